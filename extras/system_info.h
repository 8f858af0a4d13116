// The system-information screen: this machine's real figures in the layout
// of the old DOS screen (system version, what the program runs under,
// processor, memory, host and user, free space of the file systems).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tellario {

// ---- model: parsers of /proc texts, and the figures of this machine ----

// The processor's model name from /proc/cpuinfo; empty when it names none.
std::string CpuModelFrom(std::string_view cpuinfo);
// MemAvailable of /proc/meminfo in bytes (MemFree when the kernel is too old); -1 when missing.
long long AvailableMemoryFrom(std::string_view meminfo);

struct MountedFileSystem {
  std::string MountPoint;  // host path, escapes of mountinfo undone
  std::string Type;
  std::string Device;  // major:minor
};
// The real (not pseudo) file systems of /proc/self/mountinfo, each device once (its first mount).
std::vector<MountedFileSystem> RealFileSystemsFrom(std::string_view mountinfo);
// The file systems with the one holding path first, the others in their order.
std::vector<MountedFileSystem> OwnFirst(std::vector<MountedFileSystem> systems, std::string_view path);

// What the program runs under: a terminal multiplexer, a desktop session,
// a remote login, or "keiner". env gives an environment variable ("" when unset).
std::string RunsUnder(const std::function<std::string(const char*)>& env);

struct SystemFigures {
  std::string OsVersion;
  std::string RunsUnder;
  std::string Processor;
  long long FreeMemory = -1;  // bytes
  std::string HostName;
  std::string UserName;
  struct Space {
    std::string Label;  // the mount point, as short as it can be told
    long long FreeKilobytes = 0;
  };
  std::vector<Space> FileSystems;  // the program's own first
};
// The figures of this machine, with procDir in place of /proc (tests give fixtures).
SystemFigures ReadSystemFigures(std::string_view procDir, std::string_view programDir);

// ---- dialog ----

// Main menu entry point (103).
void ShowSystemInfo();

}  // namespace tellario
