#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/host.h"

extern char** environ;

namespace tellario {
namespace {

// The environment of the tools: ours, with messages in the C locale so their answers can be read.
std::vector<std::string> ToolEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (!entry.starts_with("LC_ALL=") && !entry.starts_with("LANG=") && !entry.starts_with("LANGUAGE="))
      env.emplace_back(entry);
  }
  env.emplace_back("LC_ALL=C");
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> p;
  for (auto& t : texts) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

// Waits for the child; its exit status, or -1 when it did not end normally.
int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Spawn attributes that give the child default signal handling and an empty signal mask,
// whatever the program has set up for itself.
class CleanSignals {
 public:
  CleanSignals() {
    posix_spawnattr_init(&attr_);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (const int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGTTOU, SIGTTIN}) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &defaults);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~CleanSignals() { posix_spawnattr_destroy(&attr_); }
  CleanSignals(const CleanSignals&) = delete;
  CleanSignals& operator=(const CleanSignals&) = delete;
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// A shell that took the terminal for its own jobs may leave it to its dead
// process group; the program takes it back before it touches the terminal.
void TakeForeground() {
  if (::isatty(STDIN_FILENO) == 0 || ::tcgetpgrp(STDIN_FILENO) == ::getpgrp()) return;
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &old);
  ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

int RunTool(std::vector<std::string> args, std::string_view input, std::string* output) {
  return RunToolStreaming(std::move(args), input, [output](std::string_view piece) {
    if (output != nullptr) output->append(piece);
  });
}

int RunToolStreaming(std::vector<std::string> args, std::string_view input,
                     const std::function<void(std::string_view)>& onOutput) {
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return -1;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> env = ToolEnvironment();
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  const CleanSignals signals;
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, argv[0], &actions, signals.get(), argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(in[1]);
    ::close(out[0]);
    return -1;
  }
  // A tool that ends early must not kill us through SIGPIPE.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  const bool written = WriteAll(in[1], input);
  ::close(in[1]);
  ::sigaction(SIGPIPE, &previous, nullptr);
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    onOutput(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
  ::close(out[0]);
  const int status = WaitFor(pid);
  return written ? status : -1;
}

bool ToolOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (true) {
    const auto colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + std::string(name);
    struct stat st;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return true;
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

std::vector<std::string> InterpreterCommand(std::string_view command) {
  std::string interpreter;
  for (const char* name : {"COMSPEC", "SHELL"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      interpreter = value;
      break;
    }
  }
  if (interpreter.empty()) interpreter = "/bin/sh";
  const std::string line = Trimmed(command);
  if (line.empty()) return {interpreter};
  return {interpreter, "-c", line};
}

void RunProgram(std::string_view command, bool showCursor, bool clearScreen, bool saveScreen) {
  std::vector<std::string> args = InterpreterCommand(command);
  if (args.size() > 2) args[2] = Cp437TextToUtf8(args[2]);
  std::string preface = "\x1b[0m";
  if (clearScreen) preface += "\x1b[H\x1b[2J";
  if (args.size() == 1) preface += Cp437TextToUtf8("Zurück zum Programm, durch Eingabe von EXIT !\n"_cp);
  if (!showCursor) preface += "\x1b[?25l";

  TheConsole().Suspend();
  (void)WriteAll(STDOUT_FILENO, preface);  // a terminal that takes no more has no one to tell
  std::vector<char*> argv = Pointers(args);
  const CleanSignals signals;
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, signals.get(), argv.data(), environ) == 0) WaitFor(pid);
  TakeForeground();
  TheConsole().Resume(!saveScreen);
}

}  // namespace tellario
