#include "extras/text_editor.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/fileutil.h"
#include "base/textutil.h"
#include "platform/cp437.h"
#include "platform/host_names.h"
#include "platform/text_encoding.h"
#include "ui/file_dialog.h"
#include "ui/help.h"
#include "ui/output_file.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {
namespace {

constexpr std::size_t kWrapWidth = 79;  // a longer line wraps
constexpr std::size_t kLineWidth = 80;
constexpr std::size_t kTabWidth = 8;
constexpr int kEnterLimit = kEditorLines - 1;  // Enter opens no line beyond this count

std::string& LineAt(EditorText& t, int line) { return t.Lines[static_cast<std::size_t>(line - 1)]; }
auto Index(int line) { return static_cast<std::vector<std::string>::difference_type>(line - 1); }
std::size_t Offset(int column) { return static_cast<std::size_t>(column - 1); }

// The edit line becomes the text's current line, the column kept within it.
void Fetch(EditorText& t) {
  t.Edit = LineAt(t, t.Line);
  t.Column = std::min(t.Column, static_cast<int>(t.Edit.size()) + 1);
}

// One line down (or up); on the last (first) screen row the text scrolls instead.
void StepDown(EditorText& t) {
  ++t.Line;
  if (t.Row < kEditorRows) ++t.Row;
}
void StepUp(EditorText& t) {
  --t.Line;
  if (t.Row > 1) --t.Row;
}

// Inserts a line after the current one and makes it current.
void OpenLineBelow(EditorText& t, std::string text) {
  t.Store();
  t.Lines.insert(t.Lines.begin() + Index(t.Line + 1), std::move(text));
  StepDown(t);
  t.Edit = LineAt(t, t.Line);
}

// Breaks the over-long edit line after its last blank or hyphen (which goes),
// or after 80 characters; the cursor goes to the end of the new line.
void WordWrap(EditorText& t) {
  const std::size_t at = t.Edit.find_last_of(" -");
  std::string rest;
  if (at != std::string::npos) {
    rest = t.Edit.substr(at + 1);
    t.Edit.resize(at);
  } else {
    rest = t.Edit.substr(kLineWidth);
    t.Edit.resize(kLineWidth);
  }
  OpenLineBelow(t, std::move(rest));
  t.Column = static_cast<int>(t.Edit.size()) + 1;
}

void Type(EditorText& t, char c) {
  // A full text has no line left for a wrap: the line takes no more characters.
  if (t.Count() >= kEditorLines && t.Edit.size() >= kWrapWidth) {
    t.Refused = true;
    return;
  }
  t.Edit.insert(Offset(t.Column), 1, c);
  ++t.Column;
  if (t.Edit.size() > kWrapWidth) WordWrap(t);
}

void Enter(EditorText& t) {
  if (t.Count() >= kEnterLimit) return;
  std::string rest;
  if (t.Line < t.Count()) {
    rest = t.Edit.substr(Offset(t.Column));
    t.Edit.resize(Offset(t.Column));
  }
  OpenLineBelow(t, std::move(rest));
  t.Column = 1;
}

void Delete(EditorText& t) {
  if (Offset(t.Column) < t.Edit.size()) {
    t.Edit.erase(Offset(t.Column), 1);
    return;
  }
  if (t.Line == t.Count()) return;
  std::string joined = t.Edit + LineAt(t, t.Line + 1);
  if (joined.size() <= kLineWidth) {
    t.Edit = std::move(joined);
    t.Lines.erase(t.Lines.begin() + Index(t.Line + 1));
    return;
  }
  const std::size_t blank = joined.rfind(' ', kLineWidth - 1);
  const std::size_t cut = blank != std::string::npos ? blank : kLineWidth;
  LineAt(t, t.Line + 1) = joined.substr(blank != std::string::npos ? cut + 1 : cut);
  joined.resize(cut);
  t.Edit = std::move(joined);
  t.Column = std::min(t.Column, static_cast<int>(t.Edit.size()) + 1);
}

// At column 1: the first word and its blank (a line without a blank: all of
// it) go to the end of the line above when it then has at most 80 characters.
void Backspace(EditorText& t) {
  if (t.Column > 1) {
    t.Edit.erase(Offset(t.Column - 1), 1);
    --t.Column;
    return;
  }
  if (t.Line == 1) return;
  std::string& above = LineAt(t, t.Line - 1);
  const std::size_t blank = t.Edit.find(' ');
  const std::size_t moved = blank == std::string::npos ? t.Edit.size() : blank + 1;
  if (above.size() + moved > kLineWidth) return;
  const int joinColumn = static_cast<int>(above.size()) + 1;
  above += t.Edit.substr(0, moved);
  if (blank == std::string::npos) {
    t.Lines.erase(t.Lines.begin() + Index(t.Line));
  } else {
    t.Edit.erase(0, moved);
    t.Store();
  }
  StepUp(t);
  t.Edit = LineAt(t, t.Line);
  t.Column = joinColumn;
}

void DeleteLine(EditorText& t) {
  if (t.Line < t.Count()) {
    t.Lines.erase(t.Lines.begin() + Index(t.Line));
    Fetch(t);
  } else {
    t.Edit.clear();
    t.Column = 1;
  }
}

void PageUp(EditorText& t) {
  t.Store();
  t.Line = std::max(1, t.Line - kEditorRows);
  if (t.Line < t.Row) t.Row = 1;
  Fetch(t);
}

// A page down; near the end the last line stays on the last screen row, or,
// with less than a page below, the cursor goes to the last line and the
// screen shows the last page whole (not one line above empty rows).
void PageDown(EditorText& t) {
  t.Store();
  if (t.Count() - t.Line >= kEditorRows) {
    t.Line += kEditorRows;
    if (t.Top() + kEditorRows - 1 > t.Count()) t.Line = std::max(1, t.Count() - kEditorRows + 1) + t.Row - 1;
  } else {
    t.Line = t.Count();
    t.Row = std::min(kEditorRows, t.Count());
  }
  Fetch(t);
}

// Keys that change the text; true when the key was one of them.
bool ApplyChange(EditorText& t, KeyCode key) {
  if (IsTextKey(key)) {
    Type(t, TextOf(key));
  } else if (key == key::kEnter) {
    Enter(t);
  } else if (key == key::kIns) {
    if (t.Edit.size() < kLineWidth) t.Edit.insert(Offset(t.Column), 1, ' ');
  } else if (key == key::kTab) {
    if (t.Edit.size() >= kLineWidth - kTabWidth) return true;
    t.Edit.insert(Offset(t.Column), kTabWidth, ' ');
    t.Column += static_cast<int>(kTabWidth);
  } else if (key == key::kDel) {
    Delete(t);
  } else if (key == key::kBackspace) {
    Backspace(t);
  } else if (key == key::CtrlKey('Y')) {
    DeleteLine(t);
  } else {
    return false;
  }
  t.Modified = true;
  return true;
}

}  // namespace

bool ApplyEditorKey(EditorText& t, KeyCode key) {
  if (ApplyChange(t, key)) return true;
  const int end = static_cast<int>(t.Edit.size()) + 1;
  switch (key) {
    case key::kUp:
      if (t.Line > 1) {
        t.Store();
        StepUp(t);
        Fetch(t);
      }
      return true;
    case key::kDown:
      if (t.Line < t.Count()) {
        t.Store();
        StepDown(t);
        Fetch(t);
      }
      return true;
    case key::kPgUp: PageUp(t); return true;
    case key::kPgDn: PageDown(t); return true;
    case key::kHome: t.Column = 1; return true;
    case key::kEnd: t.Column = end; return true;
    case key::kLeft: t.Column = std::max(1, t.Column - 1); return true;
    case key::kRight: t.Column = std::min(end, t.Column + 1); return true;
    default: return false;
  }
}

std::vector<std::string> EditorLinesOf(std::string_view text, bool& broken) {
  broken = false;
  std::vector<std::string> lines;
  for (const std::string& line : SplitTextLines(text)) {
    if (line.size() <= kLoadedLineWidth) {
      lines.push_back(line);
      continue;
    }
    broken = true;
    for (std::size_t at = 0; at < line.size(); at += kLoadedLineWidth)
      lines.push_back(line.substr(at, kLoadedLineWidth));
  }
  return lines;
}

bool LoadEditorText(EditorText& t, std::vector<std::string> lines) {
  if (static_cast<int>(lines.size()) >= kEditorLines) return false;
  lines.emplace_back();
  t.Lines = std::move(lines);
  t.Line = t.Column = t.Row = 1;
  t.Edit = t.Lines.front();
  t.Modified = true;
  return true;
}

std::string LineEndOf(std::string_view bytes) {
  const std::size_t lf = bytes.find('\n');
  return lf != std::string_view::npos && (lf == 0 || bytes[lf - 1] != '\r') ? "\n" : "\r\n";
}

std::string EditorFileText(const EditorText& t, std::string_view lineEnd) {
  // The empty last line is where the cursor goes after the text's last line
  // end, not a line of its own: written, a file would grow by one empty line
  // with every load and save.
  std::size_t count = t.Lines.size();
  if (count > 1 && t.Lines.back().empty()) --count;
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) (bytes += t.Lines[i]) += lineEnd;
  return bytes;
}

// ---- the dialog ----

namespace {

constexpr std::uintmax_t kLargestLoad = 1 << 20;  // far more than 499 lines of 78 characters

struct EditorSession {
  EditorText text;
  TextEncoding encoding = TextEncoding::Cp437;  // what a loaded file was written in; saved the same way
  std::string lineEnd = "\r\n";                 // a loaded file's line end (LF files stay LF)
  std::string loadDirectory;
  std::string loadedPath;  // the file loaded last
  long replaced = 0;       // its characters code page 437 lacks: saved, they come out as close letters
};

std::string ShownName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return HostNameToScreen(slash == std::string::npos ? path : path.substr(slash + 1));
}

void PutRow(int row, std::string_view text, int textColour, int background) {
  const std::uint8_t attribute = MakeAttribute(textColour, background);
  for (int c = 1; c <= kScreenColumns; ++c) {
    const auto at = static_cast<std::size_t>(c - 1);
    PutCell(c, row, at < text.size() ? static_cast<std::uint8_t>(text[at]) : ' ', attribute);
  }
}

void DrawEditorFrame(std::string_view title, std::string_view saveLabel) {
  SetDrawColours(colour::kLightGrey, colour::kBlack);
  FullScreenArea();
  ClearTextArea();
  PutRow(1, " " + std::string(title), colour::kBlue, colour::kLightGrey);
  ClearHotkeyBar();
  AddHotkey(key::kF1, "F1", "Hilfe");
  AddHotkey(key::kEsc, "ESC", "Abbruch");
  AddHotkey(key::kF3, "F3", "Import ASCII");
  AddHotkey(key::kF10, "F10", saveLabel);
  DrawHotkeyBar();
}

void DrawEditorText(const EditorText& t) {
  for (int row = 1; row <= kEditorRows; ++row) {
    const int line = t.Top() + row - 1;
    const std::string_view shown = line == t.Line      ? std::string_view(t.Edit)
                                   : line <= t.Count() ? std::string_view(t.Lines[static_cast<std::size_t>(line - 1)])
                                                       : std::string_view();
    PutRow(row + 1, shown, colour::kLightGrey, colour::kBlack);
  }
  SetDrawColours(colour::kBlue, colour::kLightGrey);
  WriteAt(69, kScreenRows, ZeroPad(t.Column, 3) + " " + ZeroPad(t.Line, 3) + "/" + ZeroPad(t.Count(), 3));
  SetDrawColours(colour::kLightGrey, colour::kBlack);
  GotoXY(std::min(t.Column, kScreenColumns), t.Row + 1);
}

void ShowEditorNotice(std::string_view text) {
  ShowMessage({.Column = 13, .Row = 20, .Title = "Hinweis", .Text = text, .Wait = NoticeWait::kEsc});
}
void ShowLineLimit() { ShowEditorNotice("Maximale Anzahl Zeilen erreicht !  Drücke <ESC>"_cp); }

void LoadFile(EditorSession& s, std::string_view proposedName) {
  const std::string path = ChooseFile(s.loadDirectory, proposedName);
  if (path.empty()) return;
  if (!FileExists(path)) {
    ShowError("Datei nicht gefunden ! " + ShownName(path));
    return;
  }
  std::error_code ec;
  std::string bytes;
  if (std::filesystem::file_size(path, ec) > kLargestLoad || ec) {
    ShowEditorNotice("Datei zu lang für den Editor !  Drücke <ESC>"_cp);
    return;
  }
  if (!ReadWholeFile(path, bytes)) {
    ShowError("Datei " + ShownName(path) + " konnte nicht gelesen werden !");
    return;
  }
  const DecodedText decoded = DecodeOutsideText(bytes);
  bool broken = false;
  // A text the editor cannot hold whole is refused: saved again it would come out short.
  if (!LoadEditorText(s.text, EditorLinesOf(decoded.Text, broken))) {
    ShowEditorNotice("Datei zu lang für den Editor (mehr als 499 Zeilen) !  Drücke <ESC>"_cp);
    return;
  }
  s.encoding = decoded.Encoding;
  s.lineEnd = LineEndOf(bytes);
  s.loadedPath = path;
  s.replaced = decoded.Unmapped + decoded.Invalid;
  if (s.text.Count() == kEditorLines) ShowLineLimit();
  if (broken) ShowEditorNotice("Lange Zeilen wurden nach 80 Zeichen umbrochen !  Drücke <ESC>"_cp);
  if (s.replaced > 0)
    ShowEditorNotice(std::to_string(s.replaced) + " Zeichen werden beim Speichern ersetzt !  Drücke <ESC>"_cp);
}

// True unless the target is the loaded file with characters the editor
// replaced and the user keeps it from being written over.
bool MayWriteOver(const EditorSession& s, const std::string& path) {
  std::error_code ec;
  if (s.replaced == 0 || !std::filesystem::equivalent(path, s.loadedPath, ec)) return true;
  return AskYesNo(13, 12, "Frage", std::to_string(s.replaced) + " ersetzte Zeichen: Datei trotzdem überschreiben"_cp);
}

// True when the editor ends: the text was saved, or the user gives it up.
bool SaveFile(EditorSession& s) {
  s.text.Store();
  const std::string path = ChooseFile(CurrentDirectory() + "/TEMP", "");
  if (path.empty()) return AskYesNo(20, 12, "Frage", "Text wirklich nicht speichern");
  if (!MayWriteOver(s, path) || !CheckOutputFile(path)) return false;
  if (ReplaceFile(path, EncodeOutsideText(EditorFileText(s.text, s.lineEnd), s.encoding))) return true;
  // The text stays in the editor, to be saved under another name.
  ShowError("Datei " + ShownName(path) + " konnte nicht angelegt werden !");
  return false;
}

}  // namespace

void EditText(std::string_view title, std::string_view saveLabel, std::string_view loadDirectory,
              std::string_view loadName) {
  ScreenGuard screen({.FullScreenArea = true, .DrawColours = true});
  EditorSession s;
  s.loadDirectory = std::string(loadDirectory);
  s.text.Edit = s.text.Lines.front();
  DrawEditorFrame(title, saveLabel);
  CursorOn();
  if (!loadName.empty()) LoadFile(s, loadName);
  for (;;) {
    DrawEditorText(s.text);
    const KeyCode k = ReadKeyCode();
    if (ApplyEditorKey(s.text, k)) {
      if (std::exchange(s.text.Refused, false)) ShowLineLimit();
      continue;
    }
    if (k == key::kF1) ShowHelp("TEXTEDIT");
    if (k == key::kF3) LoadFile(s, "");
    if (k == key::kF10 && SaveFile(s)) break;
    if (k == key::kEsc &&
        (!s.text.Modified || AskYesNo(14, 19, "Eingabe beenden", "Wirklich Eingabe beenden ohne zu speichern")))
      break;
  }
  CursorOff();
}

}  // namespace tellario
