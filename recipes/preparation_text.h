// The recipe editor's preparation text: its lines, the cursor and what every
// key of the text area does to them, and the lines a text import brings.
// Plain functions on the model; the key loop that draws it is in recipe_editor.cpp.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tellario {

inline constexpr int kTextRows = 10;              // lines visible in the window
inline constexpr std::size_t kTypedLineMax = 78;  // typing, Tab and Ins keep lines within this
inline constexpr std::size_t kImportLineMax = 77;
inline constexpr int kTypedLinesMax = 149;  // typing and Enter add lines only below this count
inline constexpr int kImportLinesMax = 150;

struct PreparationText {
  std::vector<std::string> Lines = {""};  // never empty
  int Line = 1;                           // the cursor line, from 1
  int Column = 1;                         // from 1, at most the line's length + 1
  int Row = 1;                            // window row (1-10) of the cursor line

  int Count() const { return static_cast<int>(Lines.size()); }
  std::string& Current() { return Lines[static_cast<std::size_t>(Line - 1)]; }
  const std::string& Current() const { return Lines[static_cast<std::size_t>(Line - 1)]; }
  int Top() const { return Line - Row + 1; }  // the line on window row 1
};

// Each returns true when the text changed (the caller then sets the modified flag).
// Types text (one character, or two for a converted umlaut) at the cursor: at the
// end of a line it wraps at the last space or hyphen beyond 78 characters (a
// hyphen stays at the end of the first line); inside a line it is refused when
// the line would grow beyond 78.
bool TypeText(PreparationText& t, std::string_view text);
bool InsertTab(PreparationText& t);    // 8 spaces while the line is shorter than 71
bool InsertSpace(PreparationText& t);  // Ins: one space while shorter than 78
// Del: the character at the cursor, or at the end of a line the next line's first word pulled up.
bool DeleteForward(PreparationText& t);
// Backspace: the character before the cursor, or at column 1 the join with the previous line.
bool DeleteBackward(PreparationText& t);
// Ctrl+Y: removes the cursor line (the only line is emptied).
void DeleteLine(PreparationText& t);
// Enter: splits the line at the cursor while the count is below 149.
bool SplitLine(PreparationText& t);

// Cursor keys of the text area (Left, Right, Home, End, Up, Down, PgUp, PgDn,
// Ctrl+Home, Ctrl+End); the column is kept within the line.
void MoveLeft(PreparationText& t);
void MoveRight(PreparationText& t);
void MoveHome(PreparationText& t);
void MoveEnd(PreparationText& t);
void MoveUp(PreparationText& t);
void MoveDown(PreparationText& t);
void MovePageUp(PreparationText& t);
void MovePageDown(PreparationText& t);
void MoveTextStart(PreparationText& t);
void MoveTextEnd(PreparationText& t);

// The position display: column, line and count as three digits ("001 001/001").
std::string PositionText(const PreparationText& t);

// True when a file's first bytes say it is no text: a DOS or ELF program, or NUL bytes.
bool LooksLikeProgram(std::string_view bytes);
// The lines of an imported text (already code page 437): tabs expanded, a
// closing Ctrl+Z dropped, structure bytes made blanks, and every line longer
// than 77 wrapped onto following lines (at a space or hyphen where there is one).
std::vector<std::string> ImportLines(std::string_view text);
// Inserts the lines before the cursor line (insert) or puts them in place of
// the text (replace), up to 150 lines in all. True when the text is now full.
bool ImportText(PreparationText& t, const std::vector<std::string>& lines, bool replace);

// True for the bytes that structure the stored recipe (0x03, 0x12, 0x1E,
// 0x1F) and line ends (CR, LF): typing refuses them, an import and the
// fields turn them into blanks.
bool IsStructureByte(char c);

}  // namespace tellario
