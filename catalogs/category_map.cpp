#include "catalogs/category_map.h"

#include <vector>

#include "base/config.h"
#include "base/textutil.h"
#include "catalogs/table_file.h"

namespace tellario {
namespace {

// The words of a name in upper case, joined by one blank, "&" spelt "AND".
std::string Key(std::string_view name) {
  std::string spaced(name);
  for (char& c : spaced)
    if (c == '-') c = ' ';
  std::string key;
  for (std::string& word : Words(spaced)) {
    if (!key.empty()) key += ' ';
    key += word == "&" ? std::string("AND") : UpCaseText(word);
  }
  return key;
}

}  // namespace

CategoryMap::CategoryMap(std::string_view file) {
  for (const std::string& line : SplitTextLines(file)) {
    const std::string_view text = TrimmedView(line);
    const std::size_t equals = text.find('=');
    if (text.starts_with(';') || equals == std::string_view::npos) continue;
    const std::string_view own = TrimmedView(text.substr(equals + 1));
    if (!own.empty()) names_.emplace(Key(text.substr(0, equals)), own);
  }
}

std::string_view CategoryMap::Find(std::string_view foreign) const {
  const auto at = names_.find(Key(foreign));
  return at == names_.end() ? std::string_view() : std::string_view(at->second);
}

CategoryMap LoadCategoryMap() { return CategoryMap(ReadTableFile(Paths().DataDir + "KATZUORD.TXT")); }

}  // namespace tellario
