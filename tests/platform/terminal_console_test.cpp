// The terminal backend on a pseudo-terminal: the test plays the terminal on
// the master side.
#include "platform/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace tellario {
namespace {

using namespace std::chrono_literals;

class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw std::runtime_error("no pty");
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) throw std::runtime_error("no pty slave");
    Resize(80, 25);
  }
  ~PseudoTerminal() {
    ::close(slave_);
    ::close(master_);
  }
  int Slave() const { return slave_; }
  void Resize(int columns, int rows) const {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }
  void Type(std::string_view bytes) const {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the program sent, collected until it stays quiet for quietMs.
  std::string Output(int quietMs = 50) const {
    std::string out;
    char buffer[4096];
    pollfd fd{master_, POLLIN, 0};
    while (::poll(&fd, 1, quietMs) > 0) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }
  // What the program sent until `what` appears (at most two seconds).
  std::string OutputUntil(std::string_view what) const {
    std::string out;
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (out.find(what) == std::string::npos && std::chrono::steady_clock::now() < end) out += Output(10);
    return out + Output();
  }
  termios Mode() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
  }
  bool Raw() const {
    const termios t = Mode();
    return (t.c_lflag & (ICANON | ECHO | ISIG)) == 0 && (t.c_iflag & (IXON | ICRNL)) == 0;
  }

 private:
  int master_ = -1, slave_ = -1;
};

bool Contains(const std::string& s, std::string_view what) { return s.find(what) != std::string::npos; }

const std::uint8_t* ScreenWith(std::string_view text) {
  static std::uint8_t cells[kScreenBytes];
  for (int i = 0; i < kScreenBytes; i += 2) {
    cells[i] = ' ';
    cells[i + 1] = 0x07;
  }
  for (std::size_t i = 0; i < text.size(); ++i) cells[i * 2] = static_cast<std::uint8_t>(text[i]);
  return cells;
}

TEST(TerminalConsole, TakesOverTheTerminalAndGivesItBack) {
  PseudoTerminal pty;
  const termios before = pty.Mode();
  {
    TerminalConsole console(pty.Slave(), pty.Slave());
    EXPECT_TRUE(pty.Raw());
    const std::string start = pty.Output();
    for (const char* s : {"\x1b[?1049h", "\x1b[?7l", "\x1b[?25l", "\x1b[?2004h", "\x1b[>1u", "\x1b[>4;2m"}) {
      EXPECT_TRUE(Contains(start, s)) << testing::PrintToString(s);
    }
  }
  const std::string end = pty.Output();
  for (const char* s : {"\x1b[<u", "\x1b[>4m", "\x1b[?2004l", "\x1b[?25h", "\x1b[?7h", "\x1b[?1049l"}) {
    EXPECT_TRUE(Contains(end, s)) << testing::PrintToString(s);
  }
  const termios after = pty.Mode();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST(TerminalConsole, ControlKeysReachTheProgram) {
  PseudoTerminal pty;
  TerminalConsole console(pty.Slave(), pty.Slave());
  pty.Type("\x03\x13\x11\x1a\x1b[A\xc3\xa4");
  ASSERT_TRUE(console.WaitForKey(1000));
  EXPECT_EQ(console.TakeKey(), (RawKey{3, 0, true}));
  EXPECT_EQ(console.TakeKey(), (RawKey{19, 0, true}));
  EXPECT_EQ(console.TakeKey(), (RawKey{17, 0, true}));
  EXPECT_EQ(console.TakeKey(), (RawKey{26, 0, true}));
  EXPECT_EQ(console.TakeKey(), (RawKey{0, 72, false}));
  EXPECT_EQ(console.TakeKey(), (RawKey{132, 0, false, true}));
  EXPECT_FALSE(console.WaitForKey(0));
}

TEST(TerminalConsole, ZeroTimeoutStillSeesTypedKeys) {
  PseudoTerminal pty;
  TerminalConsole console(pty.Slave(), pty.Slave());
  pty.Type("x");
  ::usleep(20000);
  ASSERT_TRUE(console.WaitForKey(0));
  EXPECT_EQ(console.TakeKey(), (RawKey{'x', 0, false, true}));
}

TEST(TerminalConsole, LoneEscArrivesAfterTheShortWait) {
  PseudoTerminal pty;
  TerminalConsole console(pty.Slave(), pty.Slave());
  pty.Type("\x1b");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(console.WaitForKey(1000));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(console.TakeKey(), (RawKey{27, 0, false}));
  EXPECT_GE(waited, 20ms);
  EXPECT_LT(waited, 500ms);
}

TEST(TerminalConsole, WaitingUsesNoCpu) {
  PseudoTerminal pty;
  TerminalConsole console(pty.Slave(), pty.Slave());
  const std::clock_t cpuBefore = std::clock();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(console.WaitForKey(300));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 290ms);
  EXPECT_LT(static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC, 0.05);
}

TEST(TerminalConsole, PresentSendsChangesOnly) {
  PseudoTerminal pty;
  TerminalConsole console(pty.Slave(), pty.Slave());
  pty.Output();
  console.Present(ScreenWith("Hallo \x84"), 1, 1, false);
  const std::string first = pty.Output();
  EXPECT_TRUE(Contains(first, "Hallo ä"));
  console.Present(ScreenWith("Hallo \x84"), 1, 1, false);
  EXPECT_EQ(pty.Output(), "");
  console.Present(ScreenWith("Hallo \x94"), 1, 1, false);
  EXPECT_EQ(pty.Output(), "\x1b[1;7H\x1b[37;40;25mö");
}

TEST(TerminalConsole, SmallTerminalShowsANoticeUntilLargeEnough) {
  PseudoTerminal pty;
  TerminalConsole console(pty.Slave(), pty.Slave());
  console.Present(ScreenWith("Hallo"), 1, 1, false);
  pty.Output();

  pty.Resize(70, 20);
  ::raise(SIGWINCH);
  EXPECT_FALSE(console.WaitForKey(50));
  EXPECT_TRUE(Contains(pty.Output(), "Das Terminal ist zu klein: mindestens 80 x 25 Zeichen nötig."));
  console.Present(ScreenWith("Welt"), 1, 1, false);
  EXPECT_EQ(pty.Output(), "");
  pty.Type("\x0cJ");  // keys typed blind (Ctrl+L, J) must not act
  EXPECT_FALSE(console.WaitForKey(50));

  pty.Resize(100, 30);
  ::raise(SIGWINCH);
  EXPECT_FALSE(console.WaitForKey(50));
  const std::string redraw = pty.Output();
  EXPECT_TRUE(Contains(redraw, "\x1b[2J"));
  EXPECT_TRUE(Contains(redraw, "Welt"));
  pty.Type("x");
  ASSERT_TRUE(console.WaitForKey(1000));
  EXPECT_EQ(console.TakeKey(), (RawKey{'x', 0, false, true}));
}

TEST(TerminalConsole, WritingPastTheFileSizeLimitFailsInsteadOfKilling) {
  PseudoTerminal pty;
  TerminalConsole console(pty.Slave(), pty.Slave());
  char path[] = "/tmp/tellario-fsize-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 1024;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const std::string bytes(4096, 'x');
  const ssize_t first = ::write(fd, bytes.data(), bytes.size());  // the part below the limit
  errno = 0;
  const ssize_t second = ::write(fd, bytes.data(), bytes.size());
  const int error = errno;
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::close(fd);
  ::unlink(path);
  EXPECT_EQ(first, 1024);
  EXPECT_EQ(second, -1);
  EXPECT_EQ(error, EFBIG);
}

TEST(TerminalConsole, PastedTextArrivesAsPastedCharacters) {
  PseudoTerminal pty;
  TerminalConsole console(pty.Slave(), pty.Slave());
  pty.Type("\x1b[200~a\x1bO");  // the rest of the paste in a later read
  ASSERT_TRUE(console.WaitForKey(1000));
  pty.Type("P\n\x1b[201~\x1bOP");
  const RawKey a{'a', 0, false, true, true}, o{'O', 0, false, true, true}, p{'P', 0, false, true, true};
  EXPECT_EQ(console.TakeKey(), a);
  EXPECT_EQ(console.TakeKey(), o);
  EXPECT_EQ(console.TakeKey(), p);
  EXPECT_EQ(console.TakeKey(), (RawKey{0, 59, false}));  // F1 after the paste
}

TEST(TerminalConsole, SuspendHandsTheTerminalBackAndResumeRedrawsOrKeepsTheOutput) {
  PseudoTerminal pty;
  TerminalConsole console(pty.Slave(), pty.Slave());
  console.Present(ScreenWith("Hallo"), 1, 1, false);
  pty.Output();
  console.Suspend();
  EXPECT_FALSE(pty.Raw());
  EXPECT_TRUE(Contains(pty.Output(), "\x1b[?1049l"));
  console.Resume(false);
  EXPECT_TRUE(pty.Raw());
  const std::string back = pty.Output();
  EXPECT_TRUE(Contains(back, "\x1b[?1049h"));
  EXPECT_TRUE(Contains(back, "Hallo"));

  // Taken back over a child's output, the terminal stays on the normal screen:
  // a region is drawn over the output, and only the whole screen after it goes
  // back to the alternate screen and draws everything.
  console.Suspend();
  pty.Output();
  console.Resume(true);
  EXPECT_TRUE(pty.Raw());
  const std::string over = pty.Output();
  EXPECT_FALSE(Contains(over, "\x1b[?1049h"));
  EXPECT_FALSE(Contains(over, "\x1b[2J"));
  EXPECT_FALSE(Contains(over, "Hallo"));
  console.PresentRegion(ScreenWith("Kasten"), {1, 1, 3, 1});
  const std::string box = pty.Output();
  EXPECT_TRUE(Contains(box, "Kas"));
  EXPECT_FALSE(Contains(box, "Kast"));
  EXPECT_FALSE(Contains(box, "\x1b[?1049h"));
  console.Present(ScreenWith("Kasten"), 1, 1, false);
  const std::string whole = pty.Output();
  EXPECT_TRUE(Contains(whole, "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[H\x1b[2J"));
  EXPECT_TRUE(Contains(whole, "Kasten"));
}

// Runs body in a child process on the pty and returns its wait status.
template <typename Body>
int InChild(PseudoTerminal& pty, Body body, int stdoutFd = -1) {
  std::fflush(nullptr);  // else the child's exit writes what the test runner buffered
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (stdoutFd >= 0) {
      ::dup2(stdoutFd, STDOUT_FILENO);
      ::dup2(stdoutFd, STDERR_FILENO);
    }
    body(pty);
    ::_exit(99);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST(TerminalConsole, EndProgramRestoresFirstThenWritesTheTexts) {
  PseudoTerminal pty;
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const int status = InChild(
      pty,
      [](PseudoTerminal& p) {
        TerminalConsole console(p.Slave(), p.Slave());
        console.EndProgram(3, "Tsch\x81\xE1\n", "Fehler\n");
      },
      pipeFds[1]);
  ::close(pipeFds[1]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  char buffer[256];
  const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
  ::close(pipeFds[0]);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n > 0 ? n : 0)), "Tschüß\nFehler\n");
  EXPECT_TRUE(Contains(pty.Output(), "\x1b[?1049l"));
  EXPECT_FALSE(pty.Raw());
}

TEST(TerminalConsole, FatalSignalRestoresTheTerminal) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    PseudoTerminal pty;
    const int status = InChild(pty, [sig](PseudoTerminal& p) {
      TerminalConsole console(p.Slave(), p.Slave());
      ::raise(sig);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_TRUE(Contains(pty.Output(), "\x1b[?1049l")) << sig;
    EXPECT_FALSE(pty.Raw()) << sig;
  }
}

TEST(TerminalConsole, StopAndContinueLeaveAndReenterRawMode) {
  PseudoTerminal pty;
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A group of its own whose parent is in the same session is not orphaned,
    // so the kernel does not discard the stop signal.
    ::setpgid(0, 0);
    TerminalConsole console(pty.Slave(), pty.Slave());
    for (;;) console.WaitForKey(1000);
  }
  const auto waitFor = [&](bool raw) {
    for (int i = 0; i < 100 && pty.Raw() != raw; ++i) ::usleep(10000);
    return pty.Raw() == raw;
  };
  EXPECT_TRUE(waitFor(true));
  pty.Output();
  ::kill(pid, SIGTSTP);
  int status = 0;
  bool stopped = false;
  for (int i = 0; i < 500 && !stopped; ++i) {
    stopped = ::waitpid(pid, &status, WUNTRACED | WNOHANG) == pid && WIFSTOPPED(status);
    if (!stopped) ::usleep(10000);
  }
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(pty.Raw());
  EXPECT_TRUE(Contains(pty.Output(), "\x1b[?1049l"));
  ::kill(pid, SIGCONT);
  EXPECT_TRUE(waitFor(true));
  const std::string back = pty.OutputUntil("\x1b[2J");
  EXPECT_TRUE(Contains(back, "\x1b[?1049h"));
  EXPECT_EQ(back.find("\x1b[?1049h"), back.rfind("\x1b[?1049h"));  // entered once only
  EXPECT_TRUE(Contains(back, "\x1b[2J"));
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
}

}  // namespace
}  // namespace tellario
