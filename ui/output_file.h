// The one check before a file the user named (a printout into a file, the
// unit overview, an export, a listing, the shopping list) is written.
#pragma once
#include <string_view>

namespace tellario {

// True when the path names one of the program's own files: anything in
// DATEN, the settings, help, launcher and lexicon files, the manual, the executable.
bool IsProgramFile(std::string_view path);

// True when the path names a file the running program holds or may need at
// its next start: the writer lock, a work file, the commit mark of a change.
bool IsFileInUse(std::string_view path);

// True when no output may go to the path: a program file or one in use.
bool IsProtectedOutput(std::string_view path);

// True when the file may be written now: the program's own files and those in use are refused
// with a notice, an existing file outside AUSGABE is replaced only when the
// user says yes; files in AUSGABE, the program's output, are replaced.
bool CheckOutputFile(std::string_view path);

}  // namespace tellario
