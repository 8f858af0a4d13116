#include "platform/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <iterator>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/key_decoder.h"

namespace tellario {
namespace {

// No autowrap, hidden cursor, bracketed paste, kitty "disambiguate" and
// xterm modifyOtherKeys 2 (so Ctrl+M and Ctrl+I are told from Enter and Tab).
// The SGR reset comes last because terminals that do not know CSI > 4;2 m
// may take it for underline.
constexpr std::string_view kModesOn = "\x1b[?7l\x1b[?25l\x1b[?2004h\x1b[>1u\x1b[>4;2m\x1b[0m";
constexpr std::string_view kModesOff = "\x1b[<u\x1b[>4m\x1b[0m\x1b[?2004l\x1b[?25h\x1b[?7h";
// The program's screen is the alternate one, cleared on the way in.
constexpr std::string_view kAlternateOn = "\x1b[?1049h";
constexpr std::string_view kAlternateOff = "\x1b[?1049l";
constexpr std::string_view kClear = "\x1b[H\x1b[2J";

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

// What the signal handlers need; there is only one terminal console at a time.
struct TerminalState {
  int in = -1, out = -1;
  termios saved{}, raw{};
  volatile std::sig_atomic_t wantRaw = 0;  // the program runs in raw mode (not suspended)
  volatile std::sig_atomic_t isRaw = 0;
  volatile std::sig_atomic_t alternate = 1;  // raw mode on the alternate screen, not over a child's output
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t redraw = 0;
  int wakeRead = -1, wakeWrite = -1;
  bool active = false;
  struct sigaction oldFatal[std::size(kFatalSignals)]{};
  struct sigaction oldOther[std::size(kOtherSignals)]{};
  struct sigaction oldFileSize {};
  std::terminate_handler oldTerminate = nullptr;
};
TerminalState g;

// Async-signal-safe; does nothing when already in that mode.
void EnterRaw() {
  if (g.isRaw) return;
  ::tcsetattr(g.in, TCSANOW, &g.raw);
  // A terminal that takes no more has no one to tell.
  if (g.alternate) (void)WriteAll(g.out, kAlternateOn);
  (void)WriteAll(g.out, kModesOn);
  if (g.alternate) (void)WriteAll(g.out, kClear);
  g.isRaw = 1;
}

void LeaveRaw() {
  if (!g.isRaw) return;
  (void)WriteAll(g.out, kModesOff);  // the same: nothing else can show it
  if (g.alternate) (void)WriteAll(g.out, kAlternateOff);
  ::tcsetattr(g.in, TCSADRAIN, &g.saved);
  g.isRaw = 0;
}

void Wake() {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(g.wakeWrite, &byte, 1);
}

void InstallHandler(int sig, void (*handler)(int), struct sigaction* old) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  for (const int s : kFatalSignals) sigaddset(&sa.sa_mask, s);
  for (const int s : kOtherSignals) sigaddset(&sa.sa_mask, s);
  sa.sa_flags = SA_RESTART;
  ::sigaction(sig, &sa, old);
}

void Unblock(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Restores the terminal, then lets the signal do what it did before.
void OnFatalSignal(int sig) {
  // While a child program has the terminal, its Ctrl+C and Ctrl+\ are its own.
  if (!g.wantRaw && !g.isRaw && (sig == SIGINT || sig == SIGQUIT)) return;
  LeaveRaw();
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    if (kFatalSignals[i] == sig) ::sigaction(sig, &g.oldFatal[i], nullptr);
  }
  Unblock(sig);
  ::raise(sig);
}

void OnStop(int) {
  const int savedErrno = errno;
  LeaveRaw();
  struct sigaction mine {};
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  ::sigaction(SIGTSTP, &dfl, &mine);
  Unblock(SIGTSTP);
  ::raise(SIGTSTP);  // stops here until continued
  ::sigaction(SIGTSTP, &mine, nullptr);
  if (g.wantRaw) {
    EnterRaw();
    g.redraw = 1;
    Wake();
  }
  errno = savedErrno;
}

// Also after a stop we did not see (SIGSTOP): the shell may have reset the
// terminal's mode and written over the screen meanwhile.
void OnContinue(int) {
  const int savedErrno = errno;
  if (g.wantRaw) {
    if (g.isRaw) {
      ::tcsetattr(g.in, TCSANOW, &g.raw);
    } else {
      EnterRaw();
    }
    g.redraw = 1;
    Wake();
  }
  errno = savedErrno;
}

void OnResize(int) {
  const int savedErrno = errno;
  g.resized = 1;
  Wake();
  errno = savedErrno;
}

void OnTerminate() {
  LeaveRaw();  // so that the reason is printed on the normal screen
  if (g.oldTerminate != nullptr) g.oldTerminate();
  std::abort();
}

void RestoreAtExit() { LeaveRaw(); }

// A write past the file size limit then fails with EFBIG, which the writer
// reports like any write error, instead of killing the program with the
// terminal raw. (A handler, unlike SIG_IGN, is not inherited by child programs.)
void OnFileSizeLimit(int) {}

// Blocks the handled signals while normal code changes the terminal mode.
class SignalGuard {
 public:
  SignalGuard() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kFatalSignals) sigaddset(&set, s);
    for (const int s : kOtherSignals) sigaddset(&set, s);
    ::sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalGuard() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;

 private:
  sigset_t old_;
};

termios RawModeOf(termios t) {
  // No signals, no flow control, no translation: Ctrl+C, S, Q, Z reach the program.
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

// A region of no cells: over a child's output nothing of the screen shows yet.
constexpr ScreenRegion kNoCells{1, 1, 0, 0};

int MillisecondsUntil(std::chrono::steady_clock::time_point when) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

[[noreturn]] void TerminalLost(const char* what) {
  LeaveRaw();
  std::fprintf(stderr, "tellario: Terminal: %s\n", what);
  std::exit(1);
}

}  // namespace

TerminalConsole::TerminalConsole(int inputFd, int outputFd) : in_(inputFd), out_(outputFd) {
  const char* term = std::getenv("TERM");
  stream_.LinuxConsole = term != nullptr && std::string_view(term) == "linux";
  scrolling_ = term != nullptr && HasScrollRegions(term) ? Scrolling::kScrollRegions : Scrolling::kCellsOnly;
  if (g.active) throw std::logic_error("a terminal console is already open");
  if (::tcgetattr(in_, &g.saved) != 0) throw std::runtime_error(std::string("tcgetattr: ") + std::strerror(errno));
  int pipeFds[2];
  if (::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  SignalGuard guard;
  g.in = in_;
  g.out = out_;
  g.raw = RawModeOf(g.saved);
  g.wakeRead = pipeFds[0];
  g.wakeWrite = pipeFds[1];
  g.resized = 0;
  g.redraw = 0;
  g.active = true;
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    InstallHandler(kFatalSignals[i], OnFatalSignal, &g.oldFatal[i]);
  }
  InstallHandler(SIGTSTP, OnStop, &g.oldOther[0]);
  InstallHandler(SIGCONT, OnContinue, &g.oldOther[1]);
  InstallHandler(SIGWINCH, OnResize, &g.oldOther[2]);
  InstallHandler(SIGXFSZ, OnFileSizeLimit, &g.oldFileSize);
  g.oldTerminate = std::set_terminate(OnTerminate);
  static const bool atExitRegistered = std::atexit(RestoreAtExit) == 0;
  (void)atExitRegistered;
  g.wantRaw = 1;
  g.alternate = 1;
  EnterRaw();
  Redraw();
}

TerminalConsole::~TerminalConsole() {
  SignalGuard guard;
  g.wantRaw = 0;
  LeaveRaw();
  std::set_terminate(g.oldTerminate);
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) ::sigaction(kFatalSignals[i], &g.oldFatal[i], nullptr);
  for (std::size_t i = 0; i < std::size(kOtherSignals); ++i) ::sigaction(kOtherSignals[i], &g.oldOther[i], nullptr);
  ::sigaction(SIGXFSZ, &g.oldFileSize, nullptr);
  ::close(g.wakeRead);
  ::close(g.wakeWrite);
  g.wakeRead = g.wakeWrite = -1;
  g.active = false;
}

// A terminal that takes no more has no one to tell.
void TerminalConsole::Send(std::string_view bytes) const { (void)WriteAll(out_, bytes); }

void TerminalConsole::Present(const std::uint8_t* cells, int column, int row, bool cursorVisible) {
  std::copy(cells, cells + kScreenBytes, frame_.Cells.begin());
  frame_.Column = column;
  frame_.Row = row;
  frame_.CursorVisible = cursorVisible;
  region_.reset();
  Show();
}

void TerminalConsole::PresentRegion(const std::uint8_t* cells, const ScreenRegion& region) {
  std::copy(cells, cells + kScreenBytes, frame_.Cells.begin());
  frame_.CursorVisible = false;
  region_ = region;
  Show();
}

void TerminalConsole::Show() {
  if (suspended_ || tooSmall_) return;
  if (region_) {
    Send(RenderRegion(frame_, *region_));
    shownKnown_ = false;  // outside the region the terminal shows what it showed
    return;
  }
  if (!g.alternate) {  // over a child's output: back to the program's own screen
    SignalGuard guard;
    g.alternate = 1;
    Send(kAlternateOn);
    shownKnown_ = false;
  }
  const std::string bytes = RenderFrame(shownKnown_ ? &shown_ : nullptr, frame_, scrolling_);
  if (!bytes.empty()) Send(bytes);  // one write for the whole change
  shown_ = frame_;
  shownKnown_ = true;
}

void TerminalConsole::Redraw() {
  if (suspended_) return;
  winsize size{};
  tooSmall_ = ::ioctl(out_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
              (size.ws_col < kScreenColumns || size.ws_row < kScreenRows);
  shownKnown_ = false;
  if (tooSmall_) {
    keys_.clear();
    region_.reset();  // the notice wipes what was shown around the region
    Send(TooSmallNotice(size.ws_col, size.ws_row));
  } else {
    Show();
  }
}

void TerminalConsole::HandleWakeups() {
  char drain[64];
  while (::read(g.wakeRead, drain, sizeof drain) > 0) {
  }
  const bool resized = g.resized != 0, redraw = g.redraw != 0;
  g.resized = 0;
  g.redraw = 0;
  if (resized || redraw) Redraw();
}

void TerminalConsole::DecodePending(bool timedOut) {
  while (!pending_.empty()) {
    const KeyDecode d = DecodeKey(pending_, timedOut, stream_);
    if (d.Status == DecodeStatus::kPartial) break;
    // Keys typed while the too-small notice hides the screen would act unseen.
    if (d.Status == DecodeStatus::kComplete && !tooSmall_) keys_.push_back(d.Key);
    pending_.erase(0, d.Length);
  }
}

void TerminalConsole::ReadInput() {
  char buffer[512];
  const ssize_t n = ::read(in_, buffer, sizeof buffer);
  if (n == 0) TerminalLost("Eingabe beendet");
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN) return;
    TerminalLost(std::strerror(errno));
  }
  pending_.append(buffer, static_cast<std::size_t>(n));
  lastInput_ = Clock::now();
  DecodePending(false);
}

bool TerminalConsole::WaitUntil(const Clock::time_point* deadline) {
  for (bool first = true;; first = false) {
    if (!keys_.empty()) return true;
    int wait = -1;
    if (!pending_.empty()) {
      // An unfinished sequence is decided once no byte followed for a moment.
      const Clock::time_point decide = lastInput_ + std::chrono::milliseconds(kEscapeWaitMilliseconds);
      if (Clock::now() >= decide) {
        DecodePending(true);
        continue;
      }
      wait = MillisecondsUntil(decide);
    }
    if (deadline != nullptr) {
      if (!first && Clock::now() >= *deadline) return false;  // the first pass looks even at timeout 0
      const int left = MillisecondsUntil(*deadline);
      if (wait < 0 || left < wait) wait = left;
    }
    pollfd fds[2] = {{in_, POLLIN, 0}, {g.wakeRead, POLLIN, 0}};
    const int ready = ::poll(fds, 2, wait);
    if (ready < 0) {
      if (errno == EINTR) continue;
      TerminalLost(std::strerror(errno));
    }
    if (fds[1].revents & POLLIN) HandleWakeups();
    if (fds[0].revents & POLLIN) {
      ReadInput();
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      TerminalLost("Verbindung beendet");
    }
  }
}

bool TerminalConsole::WaitForKey(int timeoutMs) {
  if (timeoutMs == kWaitForever) return WaitUntil(nullptr);
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  return WaitUntil(&deadline);
}

RawKey TerminalConsole::TakeKey() {
  WaitUntil(nullptr);
  const RawKey key = keys_.front();
  keys_.pop_front();
  return key;
}

void TerminalConsole::FlushKeys() {
  keys_.clear();
  pending_.clear();
  ::tcflush(in_, TCIFLUSH);
}

LocalTime TerminalConsole::Now() { return LocalTimeNow(); }

void TerminalConsole::Sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void TerminalConsole::Tone(int /*hertz*/, int milliseconds) {
  // A terminal has no tone of a given pitch; its bell stands in for the
  // speaker. The program goes on (and reads keys) while a tone sounds; only
  // a second tone waits for the first to end, so that both are heard.
  const Clock::time_point now = Clock::now();
  if (now < toneEnds_) Sleep(MillisecondsUntil(toneEnds_));
  Send("\a");
  toneEnds_ = std::max(now, toneEnds_) + std::chrono::milliseconds(milliseconds);
}

void TerminalConsole::Suspend() {
  if (suspended_) return;
  SignalGuard guard;
  suspended_ = true;
  g.wantRaw = 0;
  LeaveRaw();
}

void TerminalConsole::Resume(bool keepOutput) {
  if (!suspended_) return;
  {
    SignalGuard guard;
    suspended_ = false;
    g.wantRaw = 1;
    g.alternate = keepOutput ? 0 : 1;
    EnterRaw();
  }
  pending_.clear();
  stream_.Pasting = false;
  if (keepOutput) region_ = kNoCells;
  Redraw();
}

void TerminalConsole::EndProgram(int exitCode, std::string_view stdoutText, std::string_view stderrText) {
  {
    SignalGuard guard;
    g.wantRaw = 0;
    LeaveRaw();
  }
  // The program ends either way; an output that takes no more cannot be told.
  (void)WriteAll(STDOUT_FILENO, Cp437TextToUtf8(stdoutText));
  (void)WriteAll(STDERR_FILENO, Cp437TextToUtf8(stderrText));
  std::exit(exitCode);
}

std::unique_ptr<Console> OpenTerminalConsole() {
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    std::fputs("tellario: Tellario läuft nur in einem Terminal (Standardeingabe und -ausgabe).\n", stderr);
    return nullptr;
  }
  try {
    return std::make_unique<TerminalConsole>(STDIN_FILENO, STDOUT_FILENO);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tellario: Terminal: %s\n", e.what());
    return nullptr;
  }
}

}  // namespace tellario
