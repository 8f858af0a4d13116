// The start-up recovery of an interrupted change on an arbitrary commit mark
// and the reorganisation's work files: afterwards no work file and no mark is
// left, and nothing outside the data directory was touched.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/fileutil.h"
#include "base/work_files.h"
#include "fuzz_support.h"

using namespace tellario;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InstallConsole();
  static const std::string dir = [] {
    std::filesystem::create_directories(fuzz::ScratchDir() + "/DATEN");
    return fuzz::ScratchDir() + "/DATEN/";
  }();
  std::string_view parts[4];
  fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), parts);
  fuzz::WriteBytes(dir + "AENDERN.OK$", parts[0]);
  const char* work[3] = {"REZEPTE.ZU$", "REZEPTE.DA$", "REZEPTE.IN$"};
  for (int i = 0; i < 3; ++i)
    if (!parts[i + 1].empty()) fuzz::WriteBytes(dir + work[i], parts[i + 1]);

  RecoverInterruptedWork(fuzz::ScratchDir());
  for (const char* name : work)
    if (FileExists(dir + name)) std::abort();
  if (FileExists(dir + "AENDERN.OK$")) std::abort();
  // Only the data directory itself lies beside it.
  for (const auto& entry : std::filesystem::directory_iterator(fuzz::ScratchDir()))
    if (entry.path().filename() != "DATEN") std::abort();
  for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry.path());
  return 0;
}
