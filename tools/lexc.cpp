// Build-time compiler for the cooking lexicon.
//   lexc LEXFILE LIXFILE SOURCE   UTF-8 source -> compiled TELLARIO.LEX and its index TELLARIO.LIX
// The source holds one entry per line, "Stichwort | Erklärung"; empty lines
// and lines beginning with "#" are comments. Entries are sorted by keyword.
// A keyword longer than 20 characters, an explanation longer than an entry
// holds, a character without a code page 437 byte or a keyword given twice
// stops the build with the line that has it.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "base/fileutil.h"
#include "base/lexicon_file.h"
#include "base/textutil.h"
#include "platform/cp437.h"

namespace tellario {
namespace {

[[noreturn]] void Fail(const std::string& at, const std::string& reason) {
  std::cerr << "lexc: " << at << ": " << reason << "\n";
  std::exit(1);
}

std::string ToCp437(const std::string& utf8, const std::string& at) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = DecodeUtf8(utf8, pos);
    const int b = cp == 0xFFFD ? -1 : Cp437FromUnicode(cp);
    if (b < 0x20 || b == static_cast<unsigned char>(kLexiconFill)) Fail(at, "character not allowed in the lexicon");
    out.push_back(static_cast<char>(b));
  }
  return out;
}

// The keyword as it sorts: upper case, umlauts as their vowel, ß as SS.
std::string SortKey(const std::string& keyword) {
  std::string key;
  for (const char c : UpCaseText(keyword)) {
    switch (static_cast<unsigned char>(c)) {
      case 0x8E: key += 'A'; break;   // Ä
      case 0x99: key += 'O'; break;   // Ö
      case 0x9A: key += 'U'; break;   // Ü
      case 0xE1: key += "SS"; break;  // ß
      default: key += c;
    }
  }
  return key;
}

std::vector<LexiconEntry> ReadSource(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot read the file");
  std::vector<LexiconEntry> entries;
  std::map<std::string, std::string> seen;
  std::string line;
  for (long n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string at = path + ":" + std::to_string(n);
    if (Trim(line).empty() || line.starts_with('#')) continue;
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos) Fail(at, "no \"|\" between keyword and explanation");
    LexiconEntry e{Trim(ToCp437(line.substr(0, bar), at)), Trim(ToCp437(line.substr(bar + 1), at))};
    if (e.Keyword.empty() || e.Explanation.empty()) Fail(at, "keyword or explanation empty");
    if (e.Keyword.size() > kLexiconKeywordWidth) Fail(at, "keyword longer than 20 characters");
    if (e.Explanation.size() > kLexiconExplanationWidth)
      Fail(at, "explanation longer than " + std::to_string(kLexiconExplanationWidth) + " characters (" +
                   std::to_string(e.Explanation.size()) + ")");
    if (const auto old = seen.find(SortKey(e.Keyword)); old != seen.end())
      Fail(at, "keyword already at " + old->second);
    seen[SortKey(e.Keyword)] = at;
    entries.push_back(std::move(e));
  }
  std::stable_sort(entries.begin(), entries.end(), [](const LexiconEntry& a, const LexiconEntry& b) {
    return SortKey(a.Keyword) < SortKey(b.Keyword);
  });
  return entries;
}

void Write(const std::string& path, const std::string& bytes) {
  if (!ReplaceFile(path, bytes)) Fail(path, "cannot write the file");
}

// Reads every entry back with the program's own reader.
void Verify(const std::string& path, const std::vector<LexiconEntry>& entries) {
  const LexiconReader reader(path);
  if (!reader.Compiled() || reader.Count() != static_cast<long>(entries.size())) Fail(path, "does not read back");
  for (long n = 1; n <= reader.Count(); ++n) {
    const LexiconEntry e = reader.Entry(n);
    const LexiconEntry& want = entries[static_cast<std::size_t>(n - 1)];
    if (e.Keyword != want.Keyword || e.Explanation != want.Explanation)
      Fail(path, "entry " + want.Keyword + " does not read back");
  }
}

int Compile(const std::string& lexFile, const std::string& lixFile, const std::string& source) {
  const std::vector<LexiconEntry> entries = ReadSource(source);
  std::string lex = LexiconHeader();
  for (const LexiconEntry& e : entries) lex += EncodeLexiconEntry(e, true);
  std::string lix;
  for (const std::string& line : LexiconIndexLines(entries)) lix += line + "\r\n";
  const std::string check = lexFile + ".check";
  Write(check, lex);
  Verify(check, entries);
  RenameFile(check, lexFile);
  Write(lixFile, lix);
  std::cout << "lexc: " << entries.size() << " entries in " << lexFile << "\n";
  return 0;
}

}  // namespace
}  // namespace tellario

int main(int argc, char** argv) {
  if (argc == 4) return tellario::Compile(argv[1], argv[2], argv[3]);
  std::cerr << "usage: lexc LEXFILE LIXFILE SOURCE\n";
  return 2;
}
