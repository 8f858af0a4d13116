#include "ui/output_file.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <span>
#include <string>

#include "base/config.h"
#include "base/file_change.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "platform/cp437.h"
#include "platform/writer_lock.h"
#include "ui/windows.h"

namespace tellario {
namespace {

// The path with every link and ".." resolved; empty when it does not exist.
std::string RealPath(const std::string& path) {
  char buf[PATH_MAX];
  return ::realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

// The real path of a file that may not exist yet: its directory resolved, its name kept.
std::string RealTarget(const std::string& host) {
  if (std::string real = RealPath(host); !real.empty()) return real;
  const std::size_t slash = host.rfind('/');
  const std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
  const std::string dir = RealPath(DirectoryOf(host));
  return dir.empty() ? host : dir + "/" + name;
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool InDirectory(const std::string& real, const std::string& dir) {
  const std::string realDir = RealPath(dir);
  return !realDir.empty() && DirectoryOf(real) == realDir;
}

constexpr std::string_view kOwnFiles[] = {"TELLARIO.CFG", "TELLARIO.HLP", "TELLARIO.MNU",
                                          "TELLARIO.LEX", "TELLARIO.LIX", "HANDBUCH.TXT"};

}  // namespace

bool IsProgramFile(std::string_view path) {
  const std::string real = RealTarget(ResolvePath(path));
  if (real == RealPath("/proc/self/exe")) return true;
  if (InDirectory(real, Paths().DataDir)) return true;
  if (!InDirectory(real, Paths().ProgramDir)) return false;
  const std::string name = UpCaseText(NameOf(real));
  for (const std::string_view own : kOwnFiles)
    if (name == own) return true;
  return false;
}

bool IsFileInUse(std::string_view path) {
  const std::string real = RealTarget(ResolvePath(path));
  const std::string name = UpCaseText(NameOf(real));
  const auto among = [&name](std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  constexpr std::string_view kHeld[] = {kWriterLockFile, kFileChangeMark};
  const bool workCopy = NameOf(real).ends_with(work_file::kReplacementSuffix);
  if (InDirectory(real, Paths().DataDir)) return workCopy || among(kHeld) || among(work_file::kInDataDirectory);
  if (InDirectory(real, Paths().ProgramDir)) return workCopy || among(work_file::kInProgramDirectory);
  return workCopy && InDirectory(real, Paths().ProgramDir + "/" + Paths().OutputDir);
}

bool IsProtectedOutput(std::string_view path) { return IsProgramFile(path) || IsFileInUse(path); }

bool CheckOutputFile(std::string_view path) {
  const std::string name = NameOf(HostPath(path));
  if (IsProtectedOutput(path)) {
    ShowError("Die Programmdatei " + name + " wird nicht überschrieben !"_cp);
    return false;
  }
  const std::string real = RealTarget(ResolvePath(path));
  if (!FileExists(path) || InDirectory(real, Paths().ProgramDir + "/" + Paths().OutputDir)) return true;
  return AskYesNo(10, 21, "Frage", "Die Datei " + name + " gibt es schon. Überschreiben"_cp);
}

}  // namespace tellario
