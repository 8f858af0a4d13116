// Facts about the host the program runs on.
#pragma once
#include <string>
#include <string_view>

namespace tellario {

// The directory that holds the running executable (from /proc/self/exe);
// empty when the system cannot tell.
std::string ExecutableDirectory();
// The file name of the running executable ("tellario"), for notices.
std::string ExecutableName();

// True when both paths name the same existing directory.
[[nodiscard]] bool SameDirectory(const std::string& a, const std::string& b);

// True when a directory entry of that path exists, whether it can be read or not.
[[nodiscard]] bool EntryExists(const std::string& path);

// True when the path names a directory (or a link to one).
[[nodiscard]] bool IsDirectory(const std::string& path);

// Creates the directory; errors (it exists, no permission) are ignored.
void MakeDirectory(const std::string& path);

// Writes every byte to the descriptor, going on after interrupted writes;
// false when it takes no more. Async-signal-safe.
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes);

}  // namespace tellario
