// The built-in full-screen text editor: up to 500 lines on display rows 2-24,
// word wrap at 80 characters, loading and saving text files.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ui/keyboard.h"

namespace tellario {

// Shows the editor with the title on row 1 and the save label on F10's
// entry. With a load name, the file dialog for loading (in loadDirectory,
// a host path) opens at once.
void EditText(std::string_view title, std::string_view saveLabel, std::string_view loadDirectory,
              std::string_view loadName);

// ---- model ----

inline constexpr int kEditorLines = 500;             // lines the text holds at most
inline constexpr int kEditorRows = 23;               // text rows on the screen
inline constexpr std::size_t kLoadedLineWidth = 80;  // as long as a wrapped line may be

// The text with its cursor. Typing changes Edit, the working copy of the
// current line; Store() puts it back into Lines.
struct EditorText {
  std::vector<std::string> Lines{std::string()};
  std::string Edit;
  int Line = 1;    // current line, from 1
  int Column = 1;  // 1 to the edit line's length + 1
  int Row = 1;     // screen row of the current line, 1 to kEditorRows
  bool Modified = false;
  bool Refused = false;  // a key found no line left to wrap into; the dialog says so and clears it

  void Store() { Lines[static_cast<std::size_t>(Line - 1)] = Edit; }
  int Count() const { return static_cast<int>(Lines.size()); }
  // The line shown on screen row 1.
  int Top() const { return Line - Row + 1; }
};

// Applies an editing or cursor key (text keys, Enter, Ins, Tab, Del,
// Backspace, Ctrl+Y, the cursor keys); false for any other key.
bool ApplyEditorKey(EditorText& text, KeyCode key);

// The lines of a file's text for the editor: long lines broken into pieces of
// kLoadedLineWidth characters (nothing is dropped). broken tells whether a line was.
std::vector<std::string> EditorLinesOf(std::string_view text, bool& broken);

// Replaces the text with the loaded lines and one empty line after them;
// false (text unchanged) when they do not fit into kEditorLines.
bool LoadEditorText(EditorText& text, std::vector<std::string> lines);

// The line end a file's text uses: LF when its first line ends in a bare LF, else CR LF.
std::string LineEndOf(std::string_view bytes);
// The file's bytes: every line followed by the line end; an empty last line
// after other lines is the end of the text, so a loaded file is saved as it came.
std::string EditorFileText(const EditorText& text, std::string_view lineEnd = "\r\n");

}  // namespace tellario
