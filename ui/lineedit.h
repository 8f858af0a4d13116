// The one-line editor every typed text goes through: overwrite typing, Ins
// opens a blank, optional capitalising and umlaut conversion, and many exit
// keys that are handed back to the caller.
#pragma once
#include <string>
#include <string_view>

#include "ui/keyboard.h"

namespace tellario {

// The longest text the editor holds.
inline constexpr int kEditLineMax = 79;

// Edits a text in a field after a prompt at (column, row); the field starts at
// column + prompt length + 1 and takes at most width characters (an initial
// text beyond the width is cut to it). The cursor starts at the field's first
// character. capitalise upper-cases what each key types (its first letter);
// convertUmlauts types ä ö ü ß Ä Ö Ü as ae oe ue ss Ae Oe Ue. Returns the edited text in result
// (also after Esc: the caller discards it) and the key that ended editing in
// exitKey. result and initial may be the same string. With typingReplaces a
// character typed as the first key replaces the whole initial text and
// Backspace or Del as the first key clears it (as in a file dialog); a cursor
// key first keeps it for editing.
// Paints a field: the text padded with blanks to the width, cell by cell (a
// control character shows as its glyph and never moves the cursor), cut at column 80.
void PaintField(int column, int row, int width, std::string_view text, int background, int textColour);

// What typing the key puts into a text: its character, or with
// convertUmlauts ä ö ü ß Ä Ö Ü as ae oe ue ss Ae Oe Ue.
std::string TypedCharacters(KeyCode k, bool convertUmlauts);

struct LineEditOptions {
  bool Capitalise = false;
  bool ConvertUmlauts = false;
  bool TypingReplaces = false;
};
void EditLine(std::string& result, int column, int row, int width, std::string_view prompt, std::string_view initial,
              KeyCode& exitKey, LineEditOptions options = {});

}  // namespace tellario
