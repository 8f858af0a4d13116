#include "ui/lineedit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "tests/support/testkit.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {
namespace {

constexpr int kColumn = 1, kRow = 10;
constexpr int kFieldColumn = 7;  // after the prompt "Port:" and one column

class LineEditTest : public testing::ConsoleTest {
 protected:
  // Queues key names ("End", "F10") and typed UTF-8 text ("ä") alike.
  void Script(const std::vector<std::string_view>& keys) {
    for (const auto k : keys) {
      try {
        console_.PushKey(KeyByName(k));
      } catch (const std::invalid_argument&) {
        Type(k);
      }
    }
  }
  int ShownAttr(int column, int row) const {
    return console_.ShownAtLastKey()[((row - 1) * kScreenColumns + column - 1) * 2 + 1];
  }
};

TEST_F(LineEditTest, KeysAndFlags) {
  struct Case {
    std::string initial;
    int width;
    bool capitalise, convert;
    std::vector<std::string_view> keys;
    std::string text;  // UTF-8
    int cursor;
    KeyCode exit;
    int bells;
    bool typingReplaces = false;
  };
  const Case cases[] = {
      // Overwrite and the width.
      {"LPT1", 4, false, false, {"2", "Enter"}, "2PT1", 1, key::kEnter, 0},
      {"LPT1", 4, false, false, {"2", "Ctrl+T", "Enter"}, "2", 1, key::kEnter, 0},
      {"LPT1", 4, false, false, {"End", "x", "Enter"}, "LPT1", 4, key::kEnter, 0},
      {"ab", 5, false, false, {"End", "c", "d", "Enter"}, "abcd", 4, key::kEnter, 0},
      {"abcdef", 4, false, false, {"End", "Enter"}, "abcd", 4, key::kEnter, 0},
      // Umlaut conversion and capitalising (the first letter of every typed key).
      {"", 3, false, true, {"ä", "ä", "x", "Enter"}, "aex", 3, key::kEnter, 0},
      {"abcd", 10, false, true, {"Right", "ä", "Enter"}, "aaed", 3, key::kEnter, 0},
      {"", 5, true, false, {"ü", "Enter"}, "Ü", 1, key::kEnter, 0},
      {"", 5, true, true, {"ü", "ß", "Enter"}, "UeSs", 4, key::kEnter, 0},
      {"", 5, false, false, {"ß", "Ö", "Enter"}, "ßÖ", 2, key::kEnter, 0},
      // Two letters typed on the last character: the text ends as the screen shows it.
      {"abcd", 6, false, true, {"End", "Left", "ä", "Enter"}, "abcae", 5, key::kEnter, 0},
      {"abcd", 4, false, true, {"End", "Left", "ä", "Enter"}, "abcd", 3, key::kEnter, 0},
      // Cursor keys and the bell.
      {"ab", 5, false, false, {"Left", "End", "Right", "Enter"}, "ab", 2, key::kEnter, 2},
      {"abc", 5, false, false, {"End", "Home", "X", "Right", "Left", "Enter"}, "Xbc", 1, key::kEnter, 0},
      // Deleting.
      {"abc", 5, false, false, {"Backspace", "End", "Backspace", "Enter"}, "ab", 2, key::kEnter, 0},
      {"abc", 5, false, false, {"Right", "Del", "End", "Del", "Enter"}, "ac", 2, key::kEnter, 0},
      {"abc", 5, false, false, {"Right", "Ctrl+Y", "z", "Enter"}, "z", 1, key::kEnter, 0},
      // Ins opens a blank while the text is shorter than the width.
      {"abc", 4, false, false, {"Right", "Ins", "Ins", "Enter"}, "a bc", 1, key::kEnter, 0},
      // Control characters are typed (shown as their glyphs).
      {"", 5, false, false, {"Ctrl+A", "Tab", "Enter"}, "☺○", 2, key::kEnter, 0},
      // Every exit key ends editing and is handed back; Esc keeps the edited text.
      {"abc", 5, false, false, {"x", "Esc"}, "xbc", 1, key::kEsc, 0},
      {"abc", 5, false, false, {"Up"}, "abc", 0, key::kUp, 0},
      {"abc", 5, false, false, {"Down"}, "abc", 0, key::kDown, 0},
      {"abc", 5, false, false, {"PgUp"}, "abc", 0, key::kPgUp, 0},
      {"abc", 5, false, false, {"PgDn"}, "abc", 0, key::kPgDn, 0},
      {"abc", 5, false, false, {"Ctrl+Home"}, "abc", 0, key::kCtrlHome, 0},
      {"abc", 5, false, false, {"Ctrl+Right"}, "abc", 0, key::kCtrlRight, 0},
      {"abc", 5, false, false, {"F1"}, "abc", 0, key::kF1, 0},
      {"abc", 5, false, false, {"F10"}, "abc", 0, key::kF10, 0},
      {"abc", 5, false, false, {"Shift+F3"}, "abc", 0, KeyCodeOf(KeyByName("Shift+F3")), 0},
      {"abc", 5, false, false, {"Alt+X"}, "abc", 0, key::AltKey('X'), 0},
      {"abc", 5, false, false, {"Alt+1"}, "abc", 0, KeyCodeOf(KeyByName("Alt+1")), 0},
      // Typing replaces: a typed first key replaces the initial text, Backspace or Del
      // first clears it; cursor keys keep it for editing.
      {"REZEPT.TXT", 12, false, false, {"a", "b", "Enter"}, "ab", 2, key::kEnter, 0, true},
      {"*.*", 12, true, true, {"ä", "Enter"}, "Ae", 2, key::kEnter, 0, true},
      {"REZEPT.TXT", 12, false, false, {"Right", "x", "Enter"}, "RxZEPT.TXT", 2, key::kEnter, 0, true},
      {"REZEPT.TXT", 12, false, false, {"End", "Backspace", "x", "Enter"}, "REZEPT.TXx", 10, key::kEnter, 0, true},
      {"EXPORT.TL",
       12,
       false,
       false,
       {"Backspace", "Backspace", "A", "L", "L", "E", ".", "T", "L", "Enter"},
       "ALLE.TL",
       7,
       key::kEnter,
       0,
       true},
      {"EXPORT.TL", 12, false, false, {"Del", "x", "Enter"}, "x", 1, key::kEnter, 0, true},
      {"EXPORT.TL", 12, false, false, {"Home", "Del", "Enter"}, "XPORT.TL", 0, key::kEnter, 0, true},
      {"REZEPT.TXT", 12, false, false, {"Enter"}, "REZEPT.TXT", 0, key::kEnter, 0, true},
  };
  for (const Case& c : cases) {
    const std::string what = c.initial + " " + std::to_string(c.width) + " keys " + std::to_string(c.keys.size());
    const int tones = console_.Tones();
    Script(c.keys);
    std::string result;
    KeyCode exit = 0;
    EditLine(result, kColumn, kRow, c.width, "Port:", c.initial, exit,
             {.Capitalise = c.capitalise, .ConvertUmlauts = c.convert, .TypingReplaces = c.typingReplaces});
    EXPECT_EQ(Cp437ToUtf8(result), c.text) << what;
    EXPECT_EQ(CursorColumn() - kFieldColumn, c.cursor) << what;
    EXPECT_EQ(exit, c.exit) << what;
    EXPECT_EQ(console_.Tones() - tones, c.bells) << what;
    EXPECT_FALSE(console_.KeysLeft()) << what;
  }
}

// From the terminal's UTF-8 to the text: ñ is no Esc, ½ no PgDn, ¶ no Ctrl+T, ○ no Tab.
TEST_F(LineEditTest, EveryCodePage437CharacterTypedIsInserted) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (std::size_t from = 0; from < all.size(); from += kEditLineMax) {
    const std::string chunk = all.substr(from, kEditLineMax);
    Type(Cp437ToUtf8(chunk));
    Keys({"Enter"});
    std::string result;
    KeyCode exit = 0;
    EditLine(result, 1, kRow, kEditLineMax, "", "", exit);
    EXPECT_EQ(result, chunk) << "from " << from;
    EXPECT_EQ(exit, key::kEnter);
  }
}

TEST_F(LineEditTest, PastedTextIsInsertedWithoutItsLineEndsAndControls) {
  Type(std::string(kPasteStart) + "½ Tasse\r\n\x1bOPMehl" + std::string(kPasteEnd));
  Keys({"Enter"});
  std::string result;
  KeyCode exit = 0;
  EditLine(result, kColumn, kRow, 30, "Port:", "", exit);
  EXPECT_EQ(Cp437ToUtf8(result), "½ TasseOPMehl");
  EXPECT_EQ(exit, key::kEnter);
}

TEST_F(LineEditTest, FieldColoursWhileAndAfterEditing) {
  SetColours(colour::kYellow, colour::kBlue, true);
  Keys({"a", "Enter"});
  std::string result = "xy";
  KeyCode exit = 0;
  EditLine(result, kColumn, kRow, 6, "Port:", result, exit);
  EXPECT_EQ(result, "ay");
  // While editing: the width in black on light grey right after the prompt.
  EXPECT_EQ(RowAtLastKey(kRow).substr(0, 12), "Port: ay    ");
  EXPECT_EQ(ShownAttr(1, kRow), MakeAttribute(colour::kYellow, colour::kBlue));
  for (int c = kFieldColumn; c < kFieldColumn + 6; ++c)
    EXPECT_EQ(ShownAttr(c, kRow), MakeAttribute(kFieldText, kFieldBackground)) << c;
  EXPECT_EQ(ShownAttr(kFieldColumn + 6, kRow), MakeAttribute(colour::kYellow, colour::kBlue));
  // After: white on black over the same width; the drawing colours are the caller's again.
  for (int c = kFieldColumn; c < kFieldColumn + 6; ++c)
    EXPECT_EQ(AttrAt(c, kRow), MakeAttribute(colour::kWhite, colour::kBlack)) << c;
  EXPECT_EQ(DrawTextColour(), colour::kYellow);
  EXPECT_EQ(DrawBackground(), colour::kBlue);
}

TEST_F(LineEditTest, ControlCharactersShowAsGlyphsOnTheBottomRow) {
  WriteAt(1, 24, "Zeile 24");
  Keys({"a", "Ctrl+J", "Ctrl+G", "b", "Enter"});
  std::string result;
  KeyCode exit = 0;
  EditLine(result, 1, 25, 10, "Name:", "", exit);
  EXPECT_EQ(result, "a\n\ab");
  EXPECT_EQ(Row(25, 1, 10), "Name: a◙•b");  // nothing scrolled, nothing rang
  EXPECT_EQ(Row(24, 1, 8), "Zeile 24");
  EXPECT_EQ(console_.Tones(), 0);
}

TEST_F(LineEditTest, FieldNearTheRightEdgeDoesNotWrap) {
  Keys({"End", "z", "Enter"});
  std::string result;
  KeyCode exit = 0;
  EditLine(result, 70, kRow, 20, "", "abcdefghi", exit);
  EXPECT_EQ(result, "abcdefghiz");
  EXPECT_EQ(Row(kRow, 71, 80), "abcdefghiz");
  EXPECT_EQ(Row(kRow + 1).find_first_not_of(' '), std::string::npos);
}

}  // namespace
}  // namespace tellario
