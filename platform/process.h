// Child processes: tools run without a shell and their output kept off the
// terminal, and programs run through the command interpreter with the
// terminal handed over to them.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tellario {

// Runs the tool found on PATH (args[0]) with the arguments as given, no shell,
// input on its stdin; its stdout goes into output when given (dropped
// otherwise), its stderr is dropped. Returns its exit status, or -1 when it
// could not run or did not end normally.
int RunTool(std::vector<std::string> args, std::string_view input, std::string* output);
// RunTool that hands the tool's stdout to onOutput piece by piece as the tool
// writes it, for a caller that shows the tool's progress (it blocks on the pipe).
int RunToolStreaming(std::vector<std::string> args, std::string_view input,
                     const std::function<void(std::string_view)>& onOutput);

// True when PATH holds an executable file of that name.
bool ToolOnPath(std::string_view name);

// The command interpreter and its arguments for a command line (blanks around
// it removed): COMSPEC when set, else SHELL, else /bin/sh; "-c command", or no
// argument for an empty command (an interactive shell).
std::vector<std::string> InterpreterCommand(std::string_view command);

// Runs the command line (code page 437) through the command interpreter; an
// empty command opens an interactive shell, announced by the line
// "Zurück zum Programm, durch Eingabe von EXIT !". The terminal is handed
// over in its normal mode, cleared first when clearScreen is set, with the
// cursor shown or hidden as asked, and taken back when the child has ended,
// with the program's screen as it was. Without saveScreen the child's output
// stays on view until the program draws over it (a notice over the output) or
// shows its whole screen again. Waits without using CPU.
void RunProgram(std::string_view command, bool showCursor, bool clearScreen, bool saveScreen);

}  // namespace tellario
