#include "ui/printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <utility>

#include "base/config.h"
#include "base/file_journal.h"
#include "base/fileutil.h"
#include "base/text_lines.h"
#include "base/textutil.h"
#include "platform/cp437.h"
#include "platform/print_spooler.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/ui_state.h"
#include "ui/windows.h"

namespace tellario {
namespace {

constexpr std::size_t kPrintLineLength = 255;
// How often the target is asked again while the notice is up.
constexpr int kReadyPollMilliseconds = 1000;

std::optional<std::string>& CachedSpoolerDestination() { return TheUiState().SpoolerDestination; }

const std::string& SpoolerDestination() {
  auto& cached = CachedSpoolerDestination();
  if (!cached) cached = SpoolerDefaultDestination();
  return *cached;
}

// A printer file can take output when it (or, before it exists, its directory) is writable.
bool FileTargetReady(const std::string& path) {
  const std::string dir = DirectoryOf(path);
  ::mkdir(dir.c_str(), 0777);  // AUSGABE may have been removed while the program ran
  struct stat st {};
  // An existing target may be a file or a printer device (/dev/usb/lp0), never a directory.
  if (::stat(path.c_str(), &st) == 0)
    return (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)) && ::access(path.c_str(), W_OK) == 0;
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

bool TargetReady(const PrinterTarget& target) {
  return target.Spooler ? SpoolerAccepting(target.Destination) : FileTargetReady(target.Destination);
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
  if (!FileTargetReady(path)) return false;
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (f == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  struct stat st {};
  const bool flushed =
      std::fflush(f) == 0 && ::fstat(::fileno(f), &st) == 0 && (!S_ISREG(st.st_mode) || ::fsync(::fileno(f)) == 0);
  if (S_ISREG(st.st_mode)) {
    file_journal::Created(path);
    if (written) file_journal::Appended(path, bytes);
    if (flushed) file_journal::Synced(path);
  }
  return std::fclose(f) == 0 && written && flushed;
}

void PrintNotice(std::string_view text) { ShowCentredNotice(20, "Fehler", std::string(text) + " <TASTE>"); }

// Sends the job to the target; a job the spooler refuses goes into the port's file instead.
void SendJob(const PrinterTarget& target, std::string_view port, std::string_view title, std::string_view job) {
  if (target.Spooler) {
    // The spooler's text filter reads UTF-8; control bytes (CR, LF, form feed, ESC) pass unchanged.
    if (SubmitToSpooler(target.Destination, Cp437ToUtf8(title), Cp437TextToUtf8(job))) return;
    const PrinterTarget file = PrinterTargetFor(port, "");
    if (AppendToFile(file.Destination, job)) {
      PrintNotice("Druckauftrag abgelehnt, gespeichert in "_cp + file.Destination);
      return;
    }
    PrintNotice("Druckauftrag abgelehnt, auch "_cp + file.Destination + " nicht schreibbar"_cp);
    return;
  }
  if (!AppendToFile(target.Destination, job)) {
    PrintNotice("Druckausgabe nicht schreibbar: "_cp + target.Destination);
    return;
  }
  // Without a spooler a printer port's output lands in a file: say where, once a run.
  if (target.PortFile && !std::exchange(TheUiState().PrinterFileNamed, true))
    ShowCentredNotice(20, "Drucken", "Kein Drucker eingerichtet: Ausdruck in "_cp + target.Destination + " <TASTE>");
}

}  // namespace

bool IsPrinterPort(std::string_view port) {
  const std::string name = UpCaseText(Trim(port));
  return name == "LPT1" || name == "LPT2" || name == "LPT3";
}

PrinterTarget PrinterTargetFor(std::string_view port, std::string_view spoolerDestination) {
  std::string name = UpCaseText(Trim(port));
  if (name.empty() || name == "PRN") name = "LPT1";
  if (IsPrinterPort(name)) {
    if (!spoolerDestination.empty()) return {true, std::string(spoolerDestination)};
    return {false, HostPath(Paths().OutputDir + name + ".PRN"), true};
  }
  return {false, HostPath(Trim(port))};
}

PrinterTarget ConfiguredPrinterTarget() { return PrinterTargetFor(Config().PrinterPort, SpoolerDestination()); }

// Asking the spooler starts a child process: the first printout does it, not the start.
void SetPrinterRawMode() { CachedSpoolerDestination().reset(); }

bool WaitPrinterReady() {
  const ScreenGuard guard;
  bool ready = false;
  bool noticeShown = false;
  bool gaveUp = false;
  while (!gaveUp) {
    ready = TargetReady(ConfiguredPrinterTarget());
    if (ready) break;
    if (!noticeShown) {
      ShowMessage({.Column = 2,
                   .Row = 21,
                   .Title = "Fehler",
                   .Text = "Drucker nicht bereit. Einschalten oder <ESC> drücken für Abbruch"_cp,
                   .Wait = NoticeWait::kNone});
      noticeShown = true;
    }
    // A key brings the next check at once.
    WakeWithin(kReadyPollMilliseconds);
    if (KeyPressed()) gaveUp = ReadRawKey() == 27 && !ExtendedKey() && !TextKeyDown();
  }
  return ready;
}

std::string DecodeCodeSequence(std::string_view sequence) {
  std::string result;
  std::string rest(sequence);
  for (auto hash = rest.find('#'); hash != std::string::npos; hash = rest.find('#')) {
    const auto numberEnd = rest.find(' ', hash);
    const std::string number = rest.substr(hash + 1, numberEnd == std::string::npos ? numberEnd : numberEnd - hash - 1);
    const auto blank = rest.find(' ');
    rest = blank == std::string::npos ? std::string() : Trim(rest.substr(blank + 1));
    long long value = 0;
    if (!ParseInt(number, value)) value = 0;
    result.push_back(static_cast<char>(static_cast<unsigned char>(((value % 256) + 256) % 256)));
  }
  return result;
}

void PrintText(std::string_view workFile, std::string_view text, std::string_view title) {
  PrintText(workFile, text, title, Config().PageFeed);
}

void PrintText(std::string_view workFile, std::string_view text, std::string_view title, std::string_view pageFeed) {
  if (!ReplaceFile(workFile, text)) FailOnFile(workFile, "kann nicht geschrieben werden");
  PrintTextFile(workFile, title, pageFeed);
  DeleteFile(workFile);
}

void PrintTextFile(std::string_view fileName, std::string_view title) {
  PrintTextFile(fileName, title, Config().PageFeed);
}

namespace {

void PrintFile(std::string_view fileName, std::string_view title, std::string_view pageFeed, TextEncoding encoding) {
  const std::string shown = CutTo(title.empty() ? fileName : title, 40);
  if (!AskYesNo(28 - static_cast<int>(shown.size()) / 2, 19, "Drucken", shown + " ausdrucken")) return;
  if (!WaitPrinterReady()) return;
  TextLineReader reader(fileName);
  if (!reader.IsOpen()) {
    PrintNotice("Datei "_cp + std::string(fileName) + " nicht lesbar"_cp);
    return;
  }
  // A UTF-8 character takes up to four bytes.
  const std::size_t bytes = encoding == TextEncoding::Utf8 ? 4 * kPrintLineLength : kPrintLineLength;
  std::string job;
  std::string line;
  while (reader.ReadLine(line, bytes)) {
    if (encoding != TextEncoding::Cp437) line = CutTo(DecodeOutsideText(line, encoding).Text, kPrintLineLength);
    job += line + "\r\n";
  }
  job += DecodeCodeSequence(pageFeed) + "\r\n";
  SendJob(ConfiguredPrinterTarget(), Config().PrinterPort, shown, job);
}

}  // namespace

void PrintTextFile(std::string_view fileName, std::string_view title, std::string_view pageFeed) {
  PrintFile(fileName, title, pageFeed, TextEncoding::Cp437);
}

void PrintOutsideFile(std::string_view fileName) { PrintFile(fileName, "", Config().PageFeed, FileEncoding(fileName)); }

}  // namespace tellario
