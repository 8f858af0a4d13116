// The file-selection dialog every "choose a file" of the program uses: a
// name line (wildcard or proposed name, with the answers given earlier in
// this run) over a list of the directory's sub-directories and files.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tellario {

// Asks for a file, starting in startDirectory (a host path; the current
// directory when it is empty or cannot be entered) with the proposed name
// (code page 437) as wildcard or name ("*.*" when empty). Returns the full
// host path (a trailing "." dropped), or the empty text after Esc; show it
// with HostNameToScreen.
// The current directory and the screen are the same afterwards as before.
std::string ChooseFile(std::string_view startDirectory, std::string_view proposedName);

// ---- model ----

struct DirectoryEntry {
  std::string Name;  // as shown: code page 437
  std::string Host;  // as on disk
  bool Directory = false;
};

// True when the name holds a wildcard ("*" or "?").
bool HasWildcard(std::string_view name);
// DOS-style match of a file name against a wildcard, without regard to case
// ("*.*" matches every name, also one without an extension).
bool MatchesWildcard(std::string_view name, std::string_view wildcard);
// The entries of a directory as the dialog lists them: ".." first (unless
// at the root), then the sub-directories, then the files that match the
// wildcard, each group sorted by the shown name; hidden entries left out.
std::vector<DirectoryEntry> ListDirectory(const std::string& directory, std::string_view wildcard);
// The full host path of a host name: taken as it is when absolute, else relative
// to the directory shown; "\" counts as "/", "." and ".." are resolved.
std::string FullPath(const std::string& directory, std::string_view typed);

}  // namespace tellario
