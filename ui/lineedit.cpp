#include "ui/lineedit.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/textutil.h"
#include "platform/cp437.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

namespace {

// The editor's model: the text, the cursor (characters before it) and what
// one key does to them.
struct LineEditState {
  std::string text;
  int cursor = 0;
  int width = 0;  // the most characters typing and Ins may grow the text to
  bool capitalise = false;
  bool convertUmlauts = false;
  bool typingReplaces = false;  // until the first key: typing replaces the text
};

enum class EditResult { kExit, kChanged, kMoved, kBell, kNothing };

constexpr auto kUmlauts = "äöüßÄÖÜ"_cp;
constexpr std::array<std::string_view, 7> kUmlautPairs = {"ae", "oe", "ue", "ss", "Ae", "Oe", "Ue"};

}  // namespace

std::string TypedCharacters(KeyCode k, bool convertUmlauts) {
  if (convertUmlauts) {
    const std::size_t i = std::string_view(kUmlauts).find(TextOf(k));
    if (i != std::string_view::npos) return std::string(kUmlautPairs[i]);
  }
  return std::string(1, TextOf(k));
}

namespace {

// What typing k puts into the text.
std::string TypedText(KeyCode k, bool capitalise, bool convertUmlauts) {
  std::string t = TypedCharacters(k, convertUmlauts);
  if (capitalise) t[0] = static_cast<char>(UpCaseGerman(static_cast<unsigned char>(t[0])));
  return t;
}

// Overwrites at the cursor; where the typed text reaches past the end, the
// text ends with it (as the screen shows it), within the width.
EditResult Type(LineEditState& s, KeyCode k) {
  const std::string t = TypedText(k, s.capitalise, s.convertUmlauts);
  const std::size_t cursor = static_cast<std::size_t>(s.cursor);
  const std::size_t end = cursor + t.size();
  if (end <= s.text.size()) {
    s.text.replace(cursor, t.size(), t);
  } else if (end <= static_cast<std::size_t>(s.width)) {
    s.text.resize(cursor);
    s.text += t;
  } else {
    return EditResult::kNothing;
  }
  s.cursor = static_cast<int>(end);
  return EditResult::kChanged;
}

// One field on the screen: its place and width.
struct Field {
  int column;
  int row;
  int width;
  void Paint(const std::string& text, int background, int textColour) const {
    PaintField(column, row, width, text, background, textColour);
  }
};

// True for the keys that end editing.
bool IsExitKey(KeyCode k) {
  switch (k) {
    case key::kEnter:
    case key::kCtrlHome:
    case key::kDown:
    case key::kUp:
    case key::kEsc:
    case key::kPgUp: return true;
    default: return (k >= 165 && k <= 170) || (k >= 174 && k <= 224) || (k >= 226 && k <= 250);
  }
}

// Applies one key: exit keys change nothing, Left/Right beyond the text ring.
EditResult ApplyEditKey(LineEditState& s, KeyCode k) {
  const bool replacing = std::exchange(s.typingReplaces, false);
  const int length = static_cast<int>(s.text.size());
  if (IsExitKey(k)) return EditResult::kExit;
  if (replacing && (k == key::kBackspace || k == key::kDel)) {
    // Deleting an untouched proposal clears it, as a selected name in a dialog goes.
    s.text.clear();
    s.cursor = 0;
    return EditResult::kChanged;
  }
  switch (k) {
    case key::kBackspace:
      if (s.cursor == 0) return EditResult::kNothing;
      s.text.erase(static_cast<std::size_t>(--s.cursor), 1);
      return EditResult::kChanged;
    case key::CtrlKey('T'): s.text.resize(static_cast<std::size_t>(s.cursor)); return EditResult::kChanged;
    case key::CtrlKey('Y'):
      s.text.clear();
      s.cursor = 0;
      return EditResult::kChanged;
    case key::kLeft:
      if (s.cursor == 0) return EditResult::kBell;
      --s.cursor;
      return EditResult::kMoved;
    case key::kRight:
      if (s.cursor >= length) return EditResult::kBell;
      ++s.cursor;
      return EditResult::kMoved;
    case key::kDel:
      if (s.cursor >= length) return EditResult::kNothing;
      s.text.erase(static_cast<std::size_t>(s.cursor), 1);
      return EditResult::kChanged;
    case key::kIns:
      if (length >= s.width) return EditResult::kNothing;
      s.text.insert(static_cast<std::size_t>(s.cursor), 1, ' ');
      return EditResult::kChanged;
    case key::kEnd: s.cursor = length; return EditResult::kMoved;
    case key::kHome: s.cursor = 0; return EditResult::kMoved;
    default:
      if (k == 0) return EditResult::kNothing;  // an extended key without a KeyCode
      if (!replacing) return Type(s, k);
      s.text.clear();
      s.cursor = 0;
      Type(s, k);
      return EditResult::kChanged;
  }
}

}  // namespace

void PaintField(int column, int row, int width, std::string_view text, int background, int textColour) {
  const int visible = std::clamp(81 - column, 0, width);
  const std::string cells = PadRight(text, static_cast<std::size_t>(visible));
  const std::uint8_t attribute = MakeAttribute(textColour, background);
  for (int i = 0; i < visible; ++i)
    PutCell(column + i, row, static_cast<std::uint8_t>(cells[static_cast<std::size_t>(i)]), attribute);
}

void EditLine(std::string& result, int column, int row, int width, std::string_view prompt, std::string_view initial,
              KeyCode& exitKey, LineEditOptions options) {
  prompt = prompt.substr(0, kEditLineMax);
  LineEditState s;
  s.width = std::clamp(width, 0, kEditLineMax);
  // The field is painted for the width only, so the text never exceeds it.
  s.text = std::string(initial.substr(0, static_cast<std::size_t>(s.width)));
  s.capitalise = options.Capitalise;
  s.convertUmlauts = options.ConvertUmlauts;
  s.typingReplaces = options.TypingReplaces;

  WriteAt(column, row, prompt);
  // Left, Right, Ins and Del are not used blind: the cursor shows while editing.
  const bool cursorWasVisible = CursorVisible();
  CursorOn();
  const Field field{column + static_cast<int>(prompt.size()) + 1, row, s.width};
  field.Paint(s.text, kFieldBackground, kFieldText);
  for (;;) {
    GotoXY(field.column + s.cursor, row);
    if (!KeyPressed()) continue;
    const KeyCode k = ReadKeyCode();
    const EditResult r = ApplyEditKey(s, k);
    if (r == EditResult::kExit) {
      exitKey = k;
      break;
    }
    if (r == EditResult::kBell) WriteText("\a");  // the console bell, not the 500 Hz tone
    if (r == EditResult::kChanged) field.Paint(s.text, kFieldBackground, kFieldText);
  }
  field.Paint(s.text, colour::kBlack, colour::kWhite);
  GotoXY(field.column + s.cursor, row);
  if (!cursorWasVisible) CursorOff();
  result = s.text;
}

}  // namespace tellario
