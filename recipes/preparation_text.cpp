#include "recipes/preparation_text.h"

#include <algorithm>

#include "base/textutil.h"

namespace tellario {

namespace {

constexpr std::size_t kTabLimit = 71;  // Tab only in lines shorter than this
constexpr std::size_t kTabWidth = 8;
constexpr std::size_t kJoinLimit = 79;  // joined lines stay below this

std::size_t Length(const PreparationText& t) { return t.Current().size(); }
std::size_t Cursor(const PreparationText& t) { return static_cast<std::size_t>(t.Column - 1); }

void LimitColumn(PreparationText& t) { t.Column = std::min(t.Column, static_cast<int>(Length(t)) + 1); }

// The cursor goes to the next line (which exists); the window scrolls from row 10.
void StepDown(PreparationText& t) {
  ++t.Line;
  t.Row = std::min(t.Row + 1, kTextRows);
}

void StepUp(PreparationText& t) {
  --t.Line;
  t.Row = std::max(t.Row - 1, 1);
}

void InsertLineAfter(PreparationText& t, std::string text) {
  t.Lines.insert(t.Lines.begin() + t.Line, std::move(text));
}

void EraseLine(PreparationText& t, int line) { t.Lines.erase(t.Lines.begin() + (line - 1)); }

// Splits an overlong line at its last space (dropped) or hyphen (kept on the
// first part) such that the first part holds at most limit characters.
// False when there is no such break.
bool BreakLine(std::string_view line, std::size_t limit, std::string& keep, std::string& rest) {
  for (std::size_t i = std::min(line.size(), limit + 1); i-- > 0;) {
    if (line[i] == ' ' && i <= limit) {
      keep = line.substr(0, i);
      rest = line.substr(i + 1);
      return true;
    }
    if (line[i] == '-' && i < limit) {
      keep = line.substr(0, i + 1);
      rest = line.substr(i + 1);
      return true;
    }
  }
  return false;
}

// Position (from 1) of the first space in the text; 0 when there is none.
std::size_t FirstSpace(const std::string& text) {
  const std::size_t at = text.find(' ');
  return at == std::string::npos ? 0 : at + 1;
}

}  // namespace

bool TypeText(PreparationText& t, std::string_view text) {
  std::string& line = t.Current();
  if (Cursor(t) < line.size()) {
    if (line.size() + text.size() > kTypedLineMax) return false;
    line.insert(Cursor(t), text);
    t.Column += static_cast<int>(text.size());
    return true;
  }
  if (line.size() + text.size() <= kTypedLineMax) {
    line += text;
    t.Column = static_cast<int>(line.size()) + 1;
    return true;
  }
  if (t.Count() >= kTypedLinesMax) return false;
  std::string keep, rest;
  if (BreakLine(line, kTypedLineMax, keep, rest)) {
    line = keep;
  } else {
    rest.clear();
  }
  rest += text;
  InsertLineAfter(t, rest);
  StepDown(t);
  t.Column = static_cast<int>(rest.size()) + 1;
  return true;
}

bool InsertTab(PreparationText& t) {
  if (Length(t) >= kTabLimit) return false;
  t.Current().insert(Cursor(t), kTabWidth, ' ');
  t.Column += static_cast<int>(kTabWidth);
  return true;
}

bool InsertSpace(PreparationText& t) {
  if (Length(t) >= kTypedLineMax) return false;
  t.Current().insert(Cursor(t), 1, ' ');
  return true;
}

bool DeleteForward(PreparationText& t) {
  std::string& line = t.Current();
  if (Cursor(t) < line.size()) {
    line.erase(Cursor(t), 1);
    return true;
  }
  if (t.Line >= t.Count()) return false;
  std::string& next = t.Lines[static_cast<std::size_t>(t.Line)];
  const std::size_t w = FirstSpace(next);
  if (w > 0 && line.size() + w < kJoinLimit) {
    line += next.substr(0, w);
    next.erase(0, w);
  } else if (w == 0 && line.size() + next.size() < kJoinLimit) {
    line += next;
    EraseLine(t, t.Line + 1);
  } else {
    return false;
  }
  return true;
}

bool DeleteBackward(PreparationText& t) {
  if (t.Column > 1) {
    t.Current().erase(Cursor(t) - 1, 1);
    --t.Column;
    return true;
  }
  if (t.Line == 1) return false;
  std::string& line = t.Current();
  std::string& previous = t.Lines[static_cast<std::size_t>(t.Line - 2)];
  const std::size_t end = previous.size();
  const std::size_t w = FirstSpace(line);
  if (w > 0 && previous.size() + w - 1 < kJoinLimit) {
    previous += line.substr(0, w);
    line.erase(0, w);
  } else if (w == 0 && previous.size() + line.size() < kJoinLimit) {
    previous += line;
    EraseLine(t, t.Line);
  } else {
    return false;
  }
  StepUp(t);
  t.Column = static_cast<int>(end) + 1;
  return true;
}

void DeleteLine(PreparationText& t) {
  if (t.Count() == 1) {
    t.Lines[0].clear();
  } else {
    EraseLine(t, t.Line);
    if (t.Line > t.Count()) StepUp(t);
  }
  LimitColumn(t);
}

bool SplitLine(PreparationText& t) {
  if (t.Count() >= kTypedLinesMax) return false;
  std::string& line = t.Current();
  const std::size_t at = std::min(Cursor(t), line.size());
  std::string tail = line.substr(at);
  line.resize(at);
  InsertLineAfter(t, std::move(tail));
  StepDown(t);
  t.Column = 1;
  return true;
}

void MoveLeft(PreparationText& t) { t.Column = std::max(t.Column - 1, 1); }
void MoveRight(PreparationText& t) { t.Column = std::min(t.Column + 1, static_cast<int>(Length(t)) + 1); }
void MoveHome(PreparationText& t) { t.Column = 1; }
void MoveEnd(PreparationText& t) { t.Column = static_cast<int>(Length(t)) + 1; }

void MoveUp(PreparationText& t) {
  if (t.Line == 1) return;
  StepUp(t);
  LimitColumn(t);
}

void MoveDown(PreparationText& t) {
  if (t.Line >= t.Count()) return;
  StepDown(t);
  LimitColumn(t);
}

void MovePageUp(PreparationText& t) {
  t.Line = std::max(t.Line - kTextRows, 1);
  t.Row = std::min(t.Row, t.Line);
  LimitColumn(t);
}

void MovePageDown(PreparationText& t) {
  t.Line = std::min(t.Line + kTextRows, t.Count());
  t.Row = std::min(t.Row, t.Line);
  LimitColumn(t);
}

void MoveTextStart(PreparationText& t) {
  t.Line = 1;
  t.Row = 1;
  t.Column = 1;
}

void MoveTextEnd(PreparationText& t) {
  t.Line = t.Count();
  t.Row = std::min(t.Count(), kTextRows);
  LimitColumn(t);
}

std::string PositionText(const PreparationText& t) {
  return ZeroPad(t.Column, 3) + " " + ZeroPad(t.Line, 3) + "/" + ZeroPad(t.Count(), 3);
}

bool LooksLikeProgram(std::string_view bytes) {
  return bytes.starts_with("MZ") ||
         bytes.starts_with(
             "\x7f"
             "ELF") ||
         bytes.find('\0') != std::string_view::npos;
}

bool IsStructureByte(char c) {
  switch (c) {
    case '\x03':
    case '\n':
    case '\r':
    case '\x12':
    case '\x1e':
    case '\x1f': return true;
    default: return false;
  }
}

std::vector<std::string> ImportLines(std::string_view text) {
  if (text.ends_with('\x1a')) text.remove_suffix(1);  // the end mark of DOS text files
  std::vector<std::string> lines;
  for (const std::string& raw : SplitTextLines(text)) {
    std::string line;
    for (const char c : raw) {
      if (c == '\t')
        line.append(kTabWidth - line.size() % kTabWidth, ' ');
      else
        line += IsStructureByte(c) ? ' ' : c;
    }
    std::string keep, rest;
    while (line.size() > kImportLineMax) {
      if (!BreakLine(line, kImportLineMax, keep, rest)) {
        keep = line.substr(0, kImportLineMax);
        rest = line.substr(kImportLineMax);
      }
      lines.push_back(keep);
      line = rest;
    }
    lines.push_back(line);
  }
  return lines;
}

bool ImportText(PreparationText& t, const std::vector<std::string>& lines, bool replace) {
  if (replace) {
    t = PreparationText{};  // cursor to line 1, column 1, window row 1
    t.Lines.clear();
  }
  auto at = t.Lines.begin() + (replace ? 0 : t.Line - 1);
  for (const std::string& line : lines) {
    if (t.Count() >= kImportLinesMax) break;
    at = t.Lines.insert(at, line) + 1;
  }
  if (t.Lines.empty()) t.Lines.emplace_back();
  LimitColumn(t);
  return t.Count() >= kImportLinesMax;
}

}  // namespace tellario
