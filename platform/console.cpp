#include "platform/console.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "platform/cp437.h"

namespace tellario {
namespace {
Console* g_console = nullptr;
FileFailureNotice g_fileFailureNotice = nullptr;
}  // namespace

ScreenRegion OnScreen(const ScreenRegion& region) {
  return {std::max(region.Left, 1), std::max(region.Top, 1), std::min(region.Right, kScreenColumns),
          std::min(region.Bottom, kScreenRows)};
}

Console& TheConsole() {
  if (g_console == nullptr) {
    std::fputs("tellario: no console set\n", stderr);
    std::abort();
  }
  return *g_console;
}

void SetConsole(Console* console) { g_console = console; }

LocalTime LocalTimeNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm t{};
  ::localtime_r(&now.tv_sec, &t);
  return {t.tm_year + 1900,
          t.tm_mon + 1,
          t.tm_mday,
          t.tm_hour,
          t.tm_min,
          t.tm_sec,
          static_cast<int>(now.tv_nsec / 1000000)};
}

void SetFileFailureNotice(FileFailureNotice notice) { g_fileFailureNotice = notice; }

std::string FileErrorText(int error) {
  switch (error) {
    case ENOSPC: return "Datenträger voll"_cp.str();
    case EDQUOT: return "Speicherkontingent erschöpft"_cp.str();
    case EFBIG: return "Datei zu groß (Größengrenze erreicht)"_cp.str();
    case EROFS: return "Datenträger schreibgeschützt"_cp.str();
    case EACCES:
    case EPERM: return "keine Berechtigung"_cp.str();
    case EIO: return "Ein-/Ausgabefehler"_cp.str();
    case ENOENT: return "nicht vorhanden"_cp.str();
    default: return std::strerror(error);
  }
}

void FailOnFileError(std::string_view path, int error) { FailOnFile(path, FileErrorText(error)); }

void FailOnFile(std::string_view path, std::string_view reason) {
  // Once only: a failure while the notice is up ends the program at once.
  if (const FileFailureNotice notice = std::exchange(g_fileFailureNotice, nullptr)) notice(path, reason);
  std::string message = "tellario: ";
  message.append(path);
  message += ": ";
  message.append(reason);
  message += '\n';
  TheConsole().EndProgram(1, {}, message);
  std::abort();  // EndProgram never returns
}

}  // namespace tellario
