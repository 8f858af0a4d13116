// Fails when a source file includes one of the project's headers and uses
// none of the names that header declares: an include left behind after the
// code that needed it moved. A plain scan, not a compiler: a header counts as
// used as soon as one of its names appears as a word in the file.
// Usage: check_includes SOURCE_DIR FOLDER...
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text with comments blanked and string and character literals emptied
// (a literal's suffix such as _cp stays, as it names an operator).
std::string CodeOnly(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      out += '\n';
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const std::size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 1;
      out += ' ';
    } else if (c == 'R' && i + 1 < text.size() && text[i + 1] == '"' && (i == 0 || !IsWordChar(text[i - 1]))) {
      const std::size_t open = text.find('(', i);
      const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = text.find(close, open);
      i = end == std::string::npos ? text.size() : end + close.size() - 1;
      out += "\"\"";
    } else if (c == '"' || (c == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(text[i - 1]))))) {
      std::size_t j = i + 1;
      while (j < text.size() && text[j] != c && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
      i = std::min(j, text.size());
      out += c;
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The word that ends just before pos (blanks skipped), or "".
std::string WordBefore(const std::string& line, std::size_t pos) {
  while (pos > 0 && line[pos - 1] == ' ') --pos;
  std::size_t start = pos;
  while (start > 0 && IsWordChar(line[start - 1])) --start;
  return line.substr(start, pos - start);
}

// The names a header declares: types, namespaces, aliases, macros, functions
// at the left margin and every name given a value.
std::set<std::string> DeclaredNames(const std::string& header) {
  static const std::set<std::string> kIntroducers = {"struct",    "class", "union",   "enum",
                                                     "namespace", "using", "concept", "define"};
  static const std::set<std::string> kIgnored = {"tellario", "class", "struct", "const", "operator", "std", ""};
  std::set<std::string> names;
  for (const std::string& line : Lines(CodeOnly(header))) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < line.size();) {
      if (!IsWordChar(line[i])) {
        if (line[i] == '=' && (i + 1 >= line.size() || line[i + 1] != '=') &&
            (i == 0 || std::string("=!<>").find(line[i - 1]) == std::string::npos)) {
          names.insert(WordBefore(line, i));
        }
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < line.size() && IsWordChar(line[j])) ++j;
      words.push_back(line.substr(i, j - i));
      i = j;
    }
    for (std::size_t w = 0; w + 1 < words.size(); ++w) {
      if (kIntroducers.count(words[w]))
        names.insert(words[w + 1] == "class" && w + 2 < words.size() ? words[w + 2] : words[w + 1]);
    }
    // A function at the margin, after its attributes ([[nodiscard]]).
    std::string decl = line;
    while (decl.starts_with("[[") && decl.find("]]") != std::string::npos) {
      decl.erase(0, decl.find("]]") + 2);
      decl.erase(0, decl.find_first_not_of(' '));
    }
    const bool atMargin = !decl.empty() && IsWordChar(decl[0]);
    const std::size_t paren = decl.find('(');
    if (atMargin && paren != std::string::npos && decl.rfind("operator", paren) == std::string::npos) {
      names.insert(WordBefore(decl, paren));
    }
    if (line.find("const") != std::string::npos) {
      for (const char opener : {'{', '['}) {
        const std::size_t at = line.find(opener);
        if (at != std::string::npos) names.insert(WordBefore(line, at));
      }
    }
    const std::size_t suffix = line.find("operator\"\"");
    if (suffix != std::string::npos) names.insert(WordBefore(line, line.find('(', suffix)));
  }
  for (const std::string& ignored : kIgnored) names.erase(ignored);
  return names;
}

std::set<std::string> UsedWords(const std::string& code) {
  std::set<std::string> words;
  for (const std::string& line : Lines(code)) {
    if (line.rfind("#include", 0) == 0) continue;
    for (std::size_t i = 0; i < line.size();) {
      if (!IsWordChar(line[i])) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < line.size() && IsWordChar(line[j])) ++j;
      words.insert(line.substr(i, j - i));
      i = j;
    }
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: check_includes SOURCE_DIR FOLDER...\n";
    return 2;
  }
  const fs::path root = argv[1];
  std::map<std::string, std::set<std::string>> headerNames;
  std::vector<fs::path> files;
  for (int a = 2; a < argc; ++a) {
    if (!fs::is_directory(root / argv[a])) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / argv[a])) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".cpp" || ext == ".h") files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  int problems = 0;
  for (const fs::path& file : files) {
    const std::string text = ReadFile(file);
    const std::set<std::string> used = UsedWords(CodeOnly(text));
    for (const std::string& line : Lines(text)) {
      // An include kept for the includer's own users says so, as IWYU reads it.
      if (line.rfind("#include \"", 0) != 0 || line.find("IWYU pragma:") != std::string::npos) continue;
      const std::string include = line.substr(10, line.find('"', 10) - 10);
      const fs::path header = root / include;
      if (!fs::exists(header) || header.stem() == file.stem()) continue;
      auto [it, fresh] = headerNames.try_emplace(include);
      if (fresh) it->second = DeclaredNames(ReadFile(header));
      const bool anyUsed = std::any_of(it->second.begin(), it->second.end(),
                                       [&used](const std::string& name) { return used.count(name) > 0; });
      if (!anyUsed) {
        std::cerr << "  " << fs::relative(file, root).string() << ": " << line << " (none of its names is used)\n";
        ++problems;
      }
    }
  }
  if (problems > 0) {
    std::cerr << problems << " unused include(s): remove them, or include what is used instead\n";
    return 1;
  }
  return 0;
}
