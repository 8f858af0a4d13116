#include "base/config.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "base/base_state.h"
#include "base/fileutil.h"
#include "base/textutil.h"

namespace tellario {
namespace {

constexpr int kScreenSaverLine = 6;  // the one number among the texts
constexpr int kDefaultScreenSaverMinutes = 5;
constexpr std::size_t kCheckBox = 1;

struct TextLine {
  std::string* field;
  std::size_t width;
};

// The text fields of the file in line order; line 6 (the number) is left out.
std::vector<TextLine> TextLines(ProgramConfig& c) {
  std::vector<TextLine> lines = {{&c.ExternalEditor, 80},
                                 {&c.PrinterPort, 10},
                                 {&c.PageFeed, 40},
                                 {&c.UmlautConverter, kCheckBox},
                                 {&c.MealMasterUnits, kCheckBox}};
  for (auto& s : c.IndexHeaderLines) lines.push_back({&s, 67});
  for (auto& s : c.IndexFooterLines) lines.push_back({&s, 67});
  for (auto& s : c.ImportOptions) lines.push_back({&s, 80});
  for (auto& s : c.ExportOptions) lines.push_back({&s, 80});
  lines.push_back({&c.NoExitQuestion, kCheckBox});
  lines.push_back({&c.TipsAtStart, kCheckBox});
  lines.push_back({&c.LexiconSearchTerm, 40});
  return lines;
}

// Splits file bytes into lines ended by CR LF (a bare LF is accepted too);
// a DOS end-of-file mark (Ctrl+Z) ends the text.
std::vector<std::string> SplitLines(std::string_view bytes) {
  const std::size_t eof = bytes.find('\x1a');
  if (eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

// The signed 16-bit number of line 6, or the default when it holds none.
int ScreenSaverMinutesFrom(std::string_view line) {
  long long value = 0;
  if (!ParseInt(line, value) || value < -32768 || value > 32767) return kDefaultScreenSaverMinutes;
  return static_cast<int>(value);
}

}  // namespace

ProgramConfig& Config() { return TheBaseState().Config; }

void LoadConfig() {
  std::string bytes;
  if (!ReadWholeFile(kConfigFile, bytes)) return;
  const std::vector<std::string> lines = SplitLines(bytes);
  const auto lineText = [&](int n) { return n <= static_cast<int>(lines.size()) ? lines[n - 1] : std::string(); };
  ProgramConfig& c = Config();
  int n = 1;
  for (const TextLine& t : TextLines(c)) {
    if (n == kScreenSaverLine) ++n;
    *t.field = CutTo(lineText(n), t.width);
    ++n;
  }
  c.ScreenSaverMinutes = ScreenSaverMinutesFrom(lineText(kScreenSaverLine));
}

void SaveConfig() {
  ProgramConfig& c = Config();
  std::string bytes;
  int n = 1;
  for (const TextLine& t : TextLines(c)) {
    if (n == kScreenSaverLine) {
      bytes += std::to_string(c.ScreenSaverMinutes) + "\r\n";
      ++n;
    }
    bytes += *t.field + "\r\n";
    ++n;
  }
  // The settings stay in force for the run; a program directory that takes no
  // file (read-only media) must not stop the program or nag at every change.
  (void)ReplaceFile(kConfigFile, bytes);
}

ProgramPaths& Paths() { return TheBaseState().Paths; }

void InitialisePaths(const std::string& programDir) {
  ProgramPaths& p = Paths();
  p = ProgramPaths{};
  p.ProgramDir = programDir;
  p.DataDir = programDir + (programDir.ends_with('/') ? "" : "/") + "DATEN/";
  SetCurrentDatabase(p.CurrentDatabase);
  p.CategoryFile = p.DataDir + p.CurrentDatabase + ".KAT";
  SetActiveUnitTable();
}

void SetCurrentDatabase(const std::string& name) {
  ProgramPaths& p = Paths();
  p.CurrentDatabase = name;
  p.IndexFile = p.DataDir + name + ".IND";
  p.RecipeTextFile = p.DataDir + name + ".DAT";
  p.IngredientFile = p.DataDir + name + ".ZUT";
}

void SetActiveUnitTable() {
  ProgramPaths& p = Paths();
  p.ActiveUnitTable = p.DataDir + (Config().MealMasterUnits == "X" ? "MM.MAS" : "TL.MAS");
}

bool UmlautConversionOn() { return Config().UmlautConverter == "X"; }

}  // namespace tellario
