// Build-time compiler for the help file and the manual.
//   helpc help OUTPUT SOURCE...   UTF-8 help sources -> compiled TELLARIO.HLP
//   helpc text OUTPUT SOURCE      UTF-8 text -> code page 437 with CR LF
// The help sources are described in data/src/help/README.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/fileutil.h"
#include "base/topic_file.h"
#include "platform/cp437.h"

namespace tellario {
namespace {

// Characters the help window shows per line: columns 3-79.
constexpr std::size_t kShownWidth = 77;
// Below this byte a scrambled character could become CR or LF.
constexpr unsigned char kLowestByte = 0x10;

struct Place {
  std::string file;
  std::size_t line = 0;
  std::string Text() const { return file + ":" + std::to_string(line); }
};

struct Topic {
  std::string id;
  Place place;
  std::vector<std::string> lines;  // code page 437
};

[[noreturn]] void Fail(const Place& at, const std::string& reason) {
  std::cerr << "helpc: " << at.Text() << ": " << reason << "\n";
  std::exit(1);
}

// Faults in one source must not stop everybody's build: they are reported and
// mended (the tests on the help file catch what is left).
void Warn(const Place& at, const std::string& reason) { std::cerr << "helpc: " << at.Text() << ": " << reason << "\n"; }

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail({path, 0}, "cannot read the file");
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The UTF-8 line in code page 437. A character without a byte there becomes "?";
// in help text a tab becomes blanks up to the next multiple of 8 and other
// control characters become "?".
std::string ToCp437(const std::string& utf8, const Place& at, bool allowControl) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = DecodeUtf8(utf8, pos);
    int b = cp == 0xFFFD ? -1 : Cp437FromUnicode(cp);
    if (b < 0) {
      Warn(at, "character without a code page 437 byte (or malformed UTF-8), written as ?");
      b = '?';
    }
    if (!allowControl && b == '\t') {
      do out.push_back(' ');
      while (out.size() % 8 != 0);
      continue;
    }
    if (!allowControl && b < kLowestByte) {
      Warn(at, "control character, written as ?");
      b = '?';
    }
    out.push_back(static_cast<char>(b));
  }
  return out;
}

std::size_t ShownLength(std::string_view line) { return StripColourCodes(line).size(); }

// Cuts a line that is too wide for the window at its last fitting blank.
std::vector<std::string> Wrap(std::string line) {
  std::vector<std::string> out;
  while (ShownLength(line) > kShownWidth) {
    std::size_t shown = 0, cut = std::string::npos, hard = line.size();
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (ColourCodeAt(line, i) >= 0) {
        i += 2;
        continue;
      }
      if (shown == kShownWidth) {
        hard = i;
        break;
      }
      if (line[i] == ' ') cut = i;
      ++shown;
    }
    if (line[hard] == ' ') cut = hard;
    if (cut == std::string::npos || cut == 0) {
      out.push_back(line.substr(0, hard));
      line.erase(0, hard);
    } else {
      out.push_back(line.substr(0, cut));
      line.erase(0, cut + 1);
    }
  }
  out.push_back(line);
  return out;
}

void ParseSource(const std::string& path, std::vector<Topic>& topics, std::map<std::string, Place>& seen) {
  const std::vector<std::string> lines = ReadLines(path);
  const std::string fileName = path.substr(path.rfind('/') + 1);
  bool inside = false;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Place at{fileName, n + 1};
    const std::string& line = lines[n];
    if (line == kHeadingMark) {
      inside = false;
      continue;
    }
    if (line.starts_with(kHeadingMark)) {
      const std::string id = ToCp437(line.substr(kHeadingMark.size()), at, false);
      inside = true;
      if (const auto old = seen.find(id); old != seen.end()) {
        Warn(at, "topic " + id + " is already defined at " + old->second.Text() + "; this one is left out");
        inside = false;
        continue;
      }
      seen[id] = at;
      topics.push_back({id, at, {}});
      continue;
    }
    if (!inside) continue;
    for (auto& piece : Wrap(ToCp437(line, at, false))) {
      if (piece.size() > kTopicLineLength) {
        Warn(at, "line longer than 200 characters, cut");
        piece.resize(kTopicLineLength);
      }
      topics.back().lines.push_back(std::move(piece));
    }
  }
}

std::string CompiledHelp(const std::vector<Topic>& topics) {
  std::string out = std::string(kCompiledMarker) + "\r\n";
  for (const Topic& t : topics) {
    out += std::string(kHeadingMark) + t.id + "\r\n";
    for (std::string line : t.lines) {
      ScrambleLine(line, HelpKeyTable());
      out += line + "\r\n";
    }
    out += std::string(kHeadingMark) + "\r\n";
  }
  return out;
}

// Reads every topic back with the program's own reader.
void Verify(const std::string& file, const std::vector<Topic>& topics) {
  std::vector<std::string> lines;
  for (const Topic& t : topics) {
    if (ReadTopic(file, t.id, t.lines.size() + 1, lines) != TopicStatus::kFound || lines != t.lines)
      Fail(t.place, "topic " + t.id + " does not read back as written; reword a line");
  }
}

void Write(const std::string& path, const std::string& bytes) {
  if (!ReplaceFile(path, bytes)) Fail({path, 0}, "cannot write the file");
}

int CompileHelp(const std::string& output, std::vector<std::string> sources) {
  std::sort(sources.begin(), sources.end());
  std::vector<Topic> topics;
  std::map<std::string, Place> seen;
  for (const auto& s : sources) ParseSource(s, topics, seen);
  for (const Topic& t : topics) {
    if (t.lines.size() > kHelpTopicLines)
      Warn(t.place, "topic " + t.id + " has more than 600 lines; the viewer shows the first 600");
  }
  const std::string check = output + ".check";
  Write(check, CompiledHelp(topics));
  Verify(check, topics);
  RenameFile(check, output);
  std::cout << "helpc: " << topics.size() << " topics in " << output << "\n";
  return 0;
}

int ConvertText(const std::string& output, const std::string& source) {
  std::string out;
  const std::vector<std::string> lines = ReadLines(source);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    out += ToCp437(lines[n], {source, n + 1}, true) + "\r\n";
  }
  Write(output, out);
  return 0;
}

}  // namespace
}  // namespace tellario

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "help") return tellario::CompileHelp(args[1], {args.begin() + 2, args.end()});
  if (args.size() == 3 && args[0] == "text") return tellario::ConvertText(args[1], args[2]);
  std::cerr << "usage: helpc help OUTPUT SOURCE... | helpc text OUTPUT SOURCE\n";
  return 2;
}
