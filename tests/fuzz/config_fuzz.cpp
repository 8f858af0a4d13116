// LoadConfig on an arbitrary TELLARIO.CFG; what it read is saved and read back unchanged.
#include <cstdint>
#include <cstdlib>

#include "base/config.h"
#include "fuzz_support.h"

using namespace tellario;

namespace {
bool Same(const ProgramConfig& a, const ProgramConfig& b) {
  return a.ExternalEditor == b.ExternalEditor && a.PrinterPort == b.PrinterPort && a.PageFeed == b.PageFeed &&
         a.UmlautConverter == b.UmlautConverter && a.MealMasterUnits == b.MealMasterUnits &&
         a.ScreenSaverMinutes == b.ScreenSaverMinutes && a.IndexHeaderLines == b.IndexHeaderLines &&
         a.IndexFooterLines == b.IndexFooterLines && a.ImportOptions == b.ImportOptions &&
         a.ExportOptions == b.ExportOptions && a.NoExitQuestion == b.NoExitQuestion && a.TipsAtStart == b.TipsAtStart &&
         a.LexiconSearchTerm == b.LexiconSearchTerm;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InstallConsole();
  fuzz::WriteBytes(fuzz::ScratchDir() + "/TELLARIO.CFG", std::string_view(reinterpret_cast<const char*>(data), size));
  Config() = ProgramConfig{};
  LoadConfig();
  const ProgramConfig loaded = Config();
  // Every text is cut to the width of its field in the settings form.
  if (loaded.ExternalEditor.size() > 80 || loaded.PrinterPort.size() > 10 || loaded.PageFeed.size() > 40 ||
      loaded.UmlautConverter.size() > 1 || loaded.LexiconSearchTerm.size() > 40)
    std::abort();
  for (const std::string& s : loaded.IndexHeaderLines)
    if (s.size() > 67) std::abort();
  for (const std::string& s : loaded.ImportOptions)
    if (s.size() > 80) std::abort();
  SaveConfig();
  Config() = ProgramConfig{};
  LoadConfig();
  if (!Same(loaded, Config())) std::abort();
  return 0;
}
