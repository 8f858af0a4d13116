#include "base/textutil.h"
#include "recipes/title_category.h"
#include "store/recipe_base.h"

namespace tellario {

// The words are read from and written into the whole Categories field: five
// names of 11 fill only its first 60 bytes, the rest keeps further stored
// words from being cut off.

std::vector<std::string> StoredCategoryWords(std::string_view record) {
  const std::string text = Trim(record.substr(field::kCategories.Offset, field::kCategories.Width));
  std::vector<std::string> words;
  if (text.empty()) return words;
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = text.find(' ', start);
    words.push_back(text.substr(start, space - start));
    if (space == std::string::npos) break;
    start = space + 1;
  }
  return words;
}

std::string RecordWithCategories(std::string_view record, const std::vector<std::string>& categories) {
  std::string text;
  for (const auto& c : categories) {
    const std::string name = Trim(c);
    if (!name.empty()) text += name + " ";
  }
  const auto stored = StoredCategoryWords(record);
  for (std::size_t i = kCategoryCount; i < stored.size(); ++i)
    if (!stored[i].empty()) text += stored[i] + " ";
  RecipeIndexRecord out{std::string(record)};
  out.SetField(field::kCategories, text);
  return out.bytes;
}

}  // namespace tellario
