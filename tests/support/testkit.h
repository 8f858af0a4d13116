// Test toolkit on the scripted console: a temporary program directory, keys
// typed by name, the screen read back as text and colours.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/scripted_console.h"
#include "store/recipe_base.h"
#include "ui/screen.h"  // IWYU pragma: export (the tests read and draw the screen)

namespace tellario::testing {

// A fresh temporary program directory that becomes the current directory;
// holds DATEN/ and AUSGABE/. The old current directory is restored and the
// directory removed at the end.
class TempProgramDir {
 public:
  TempProgramDir();
  ~TempProgramDir();
  TempProgramDir(const TempProgramDir&) = delete;
  TempProgramDir& operator=(const TempProgramDir&) = delete;
  const std::string& Path() const { return path_; }
  // Writes a file (bytes as given) relative to the directory.
  void Write(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;
  bool Exists(std::string_view name) const;
  // Copies a shipped file from the built program directory (e.g. "TELLARIO.HLP", "DATEN/TL.MAS").
  void CopyShipped(std::string_view name) const;

 private:
  std::string path_;
  std::string previous_;
};

// A full disk for one scope: no file this process writes may grow past the
// given size (a write beyond it fails, as on a full disk).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long old_;
  void (*oldHandler_)(int);
};

// Installs a scripted console and a clean screen state for one test.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest();
  ~ConsoleTest() override;

  // Queues keys by name ("F1", "Alt+X", "Enter", "Esc", "Ctrl+A", "x" ...).
  void Keys(std::initializer_list<std::string_view> names);
  // Queues what a terminal sending these UTF-8 bytes gives: typed characters
  // (and the keys of any control bytes or escape sequences in them).
  void Type(std::string_view utf8);
  void Idle(int milliseconds) { console_.PushIdle(milliseconds); }

  // Row (1-25) of the screen as UTF-8 text, or columns from..to of it.
  std::string Row(int row) const;
  std::string Row(int row, int from, int to) const;
  // A row, or columns from..to of it, as shown when the last key was taken (what the user saw).
  std::string RowAtLastKey(int row) const;
  std::string RowAtLastKey(int row, int from, int to) const;
  // The whole screen, rows joined with '\n'.
  std::string ScreenText() const;
  // True when some row contains the UTF-8 text.
  bool ScreenContains(std::string_view utf8) const;
  // True when some row contained it when the last key was taken.
  bool ShownAtLastKey(std::string_view utf8) const;
  int TextColourAt(int column, int row) const;
  int BackgroundAt(int column, int row) const;

  ScriptedConsole console_;
};

// The UTF-8 text as CP437 bytes (for comparing file contents).
std::string Cp(std::string_view utf8);

}  // namespace tellario::testing

namespace tellario {
// Failing comparisons of ingredients show their fields, not their bytes.
void PrintTo(const IngredientSlot& slot, std::ostream* out);
}  // namespace tellario
