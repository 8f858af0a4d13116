#include "extras/system_info.h"

#include <pwd.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "base/fileutil.h"
#include "base/textutil.h"
#include "platform/cp437.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

namespace {

// File system types without a disk behind them.
const std::set<std::string, std::less<>> kPseudoTypes = {
    "autofs",   "binfmt_misc", "bpf",        "cgroup",    "cgroup2",  "configfs", "debugfs", "devpts",
    "devtmpfs", "efivarfs",    "fusectl",    "hugetlbfs", "mqueue",   "nsfs",     "proc",    "pstore",
    "ramfs",    "rpc_pipefs",  "securityfs", "selinuxfs", "squashfs", "sysfs",    "tmpfs",   "tracefs"};

constexpr int kFileSystemSlots = 14;  // two rows of seven, as the drives C: to P: stood
constexpr std::size_t kLabelWidth = 8;
constexpr std::size_t kSlotWidth = 10;

// mountinfo writes blanks, tabs, newlines and backslashes in paths as \ and three octal digits.
std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto octal = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '7'; };
    if (text[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out.push_back(static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0')));
      i += 3;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string_view TrimSpace(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The value after "key:" (blanks and tabs around both) on the first line that names key.
std::string ValueOf(std::string_view text, std::string_view key) {
  for (const std::string& line : SplitTextLines(text)) {
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos && TrimSpace(std::string_view(line).substr(0, colon)) == key)
      return std::string(TrimSpace(std::string_view(line).substr(colon + 1)));
  }
  return {};
}

std::string ReadText(const std::string& path) {
  std::string text;
  return ReadWholeFile(path, text) ? text : std::string();
}

bool Within(std::string_view path, std::string_view mountPoint) {
  if (mountPoint == "/") return path.starts_with('/');
  return path.starts_with(mountPoint) && (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

std::string ShortLabel(const std::string& mountPoint) {
  if (mountPoint.size() <= kLabelWidth) return mountPoint;
  return CutTo(mountPoint.substr(mountPoint.rfind('/') + 1), kLabelWidth);
}

std::string UserName() {
  if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_name != nullptr) return pw->pw_name;
  return "-";
}

std::string HostName() {
  char name[256] = {};
  return ::gethostname(name, sizeof name - 1) == 0 && name[0] != '\0' ? std::string(name) : std::string("-");
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// Dots between every three digits: GroupThousands stops after two, and this
// machine's figures (bytes of memory, kilobytes of a disk) run longer.
std::string GroupedFigure(long long n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ".");
  return digits;
}

// Texts from the system (names, paths) may hold any UTF-8; the screen holds code page 437.
std::string Shown(const std::string& utf8) { return Utf8ToCp437(utf8); }

}  // namespace

std::string CpuModelFrom(std::string_view cpuinfo) {
  for (const char* key : {"model name", "Model", "Processor", "cpu model", "cpu"}) {
    std::string value = ValueOf(cpuinfo, key);
    if (!value.empty()) return value;
  }
  return {};
}

long long AvailableMemoryFrom(std::string_view meminfo) {
  for (const char* key : {"MemAvailable", "MemFree"}) {
    const std::vector<std::string> parts = Words(ValueOf(meminfo, key));
    long long kilobytes = 0;
    if (!parts.empty() && ParseInt(parts[0], kilobytes) && kilobytes >= 0) return kilobytes * 1024;
  }
  return -1;
}

std::vector<MountedFileSystem> RealFileSystemsFrom(std::string_view mountinfo) {
  std::vector<MountedFileSystem> out;
  std::set<std::string> devices;
  for (const std::string& line : SplitTextLines(mountinfo)) {
    const std::vector<std::string> f = Words(line);
    // id parent major:minor root mount-point options [optional...] - type source super-options
    const auto dash = std::find(f.begin(), f.end(), "-");
    if (f.size() < 5 || dash == f.end() || dash + 1 == f.end() || dash - f.begin() < 6) continue;
    const std::string& type = *(dash + 1);
    if (kPseudoTypes.contains(type) || type.starts_with("fuse.gvfs") || type.starts_with("fuse.portal")) continue;
    if (!devices.insert(f[2]).second) continue;
    out.push_back({Unescape(f[4]), type, f[2]});
  }
  return out;
}

std::vector<MountedFileSystem> OwnFirst(std::vector<MountedFileSystem> systems, std::string_view path) {
  auto own = systems.end();
  for (auto it = systems.begin(); it != systems.end(); ++it)
    if (Within(path, it->MountPoint) && (own == systems.end() || it->MountPoint.size() > own->MountPoint.size()))
      own = it;
  if (own != systems.end()) std::rotate(systems.begin(), own, own + 1);
  return systems;
}

std::string RunsUnder(const std::function<std::string(const char*)>& env) {
  if (!env("TMUX").empty()) return "tmux";
  if (!env("STY").empty()) return "GNU screen";
  if (!env("ZELLIJ").empty()) return "zellij";
  for (const char* desktop : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION"})
    if (std::string name = env(desktop); !name.empty()) return name;
  if (!env("WAYLAND_DISPLAY").empty()) return "Wayland";
  if (!env("DISPLAY").empty()) return "X11";
  if (!env("SSH_CONNECTION").empty()) return "SSH-Sitzung";
  return "keiner";
}

SystemFigures ReadSystemFigures(std::string_view procDir, std::string_view programDir) {
  const std::string proc(procDir);
  SystemFigures s;
  utsname u{};
  if (::uname(&u) == 0) {
    s.OsVersion = std::string(u.sysname) + " " + u.release;
    s.Processor = u.machine;
  }
  if (std::string model = CpuModelFrom(ReadText(proc + "/cpuinfo")); !model.empty()) s.Processor = model;
  s.FreeMemory = AvailableMemoryFrom(ReadText(proc + "/meminfo"));
  s.RunsUnder = RunsUnder(Environment);
  s.HostName = HostName();
  s.UserName = UserName();
  for (const MountedFileSystem& m : OwnFirst(RealFileSystemsFrom(ReadText(proc + "/self/mountinfo")), programDir)) {
    if (static_cast<int>(s.FileSystems.size()) == kFileSystemSlots) break;
    struct statvfs st {};
    // A file system that cannot be asked shows 0, as a drive that was not ready did.
    const long long free = ::statvfs(m.MountPoint.c_str(), &st) == 0
                               ? static_cast<long long>(st.f_bavail) * static_cast<long long>(st.f_frsize) / 1024
                               : 0;
    s.FileSystems.push_back({ShortLabel(m.MountPoint), free});
  }
  return s;
}

void ShowSystemInfo() {
  const SystemFigures s = ReadSystemFigures("/proc", CurrentDirectory());
  OpenWindow(
      {.Left = 1, .Top = 2, .Right = 80, .Bottom = 24, .TopTitle = "System-Information", .BottomTitle = ">>>TASTE<<<"});
  // Window row r and column c stand at screen row r + 2 and column c + 1.
  const auto at = [](int column, int row, const std::string& text) { WriteAt(column + 1, row + 2, CutTo(text, 78)); };
  at(1, 1, " OS-Version  : " + Shown(s.OsVersion));
  at(1, 2, " Multitasker : " + Shown(s.RunsUnder));
  at(1, 3, " RechnerCPU  : " + Shown(s.Processor));
  at(1, 4, " Freier RAM  : " + (s.FreeMemory < 0 ? std::string("-") : GroupedFigure(s.FreeMemory) + " Bytes"));
  at(1, 5, " Netzwerk        : " + Shown(s.HostName));
  at(1, 6, " Angemeldet als  : " + Shown(s.UserName));
  at(3, 14, "Laufwerk-Informationen. Alle Angaben in KB.   ");
  for (std::size_t n = 0; n < s.FileSystems.size(); ++n) {
    const int i = static_cast<int>(n % 7);
    const int row = n < 7 ? 16 : 19;
    const SystemFigures::Space& space = s.FileSystems[n];
    WriteAtColours(10 * i + 4, row + 2, colour::kCyan, colour::kWhite,
                   PadRight(" " + Shown(space.Label), kLabelWidth + 1));
    // A figure too wide for its slot with dots goes without them.
    std::string figure = GroupedFigure(space.FreeKilobytes);
    if (figure.size() > kSlotWidth) figure = std::to_string(space.FreeKilobytes);
    WriteCentred(10 * i + 2, 10 * i + 12, row + 3, figure, false, false);
  }
  WaitAnyKey();
  FlushKeyboard();
}

}  // namespace tellario
