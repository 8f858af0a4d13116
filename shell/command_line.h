// The commands a script gives on the command line (import, export, list,
// search, show, check): the arguments, the program directory and database
// they name, and each command on the models the dialogs use. Output is UTF-8,
// messages go to stderr, in German.
#pragma once
#include <string>
#include <vector>

namespace tellario {

// Exit statuses of a command.
inline constexpr int kCommandDone = 0;
inline constexpr int kCommandFindings = 1;  // done, with something found wrong or nothing found
inline constexpr int kCommandFailed = 2;    // wrong usage, a file or database not there or not writable

// Runs the command the arguments name (without the program's own name);
// executableDir is the program directory unless --dir names another. The
// exit status.
int RunCommandLine(const std::vector<std::string>& args, const std::string& executableDir);

}  // namespace tellario
