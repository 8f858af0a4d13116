// Tellario: the recipe manager for the 80 x 25 text screen; with arguments, one command for a script.
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/terminal_console.h"
#include "shell/command_line.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "ui/windows.h"

int main(int argc, char** argv) {
  using namespace tellario;
  if (argc > 1) return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), ExecutableDirectory());
  const auto console = OpenTerminalConsole();
  if (!console) return 1;  // no terminal; the reason is on stderr
  SetConsole(console.get());
  SetFileFailureNotice(ShowFileFailure);
  StartUp(ExecutableDirectory());
  MainLoop();
  EndSession();
}
