// The mapping of foreign category names (of Meal-Master files, Compu-Chef
// files, web pages) onto the user's own categories: DATEN/KATZUORD.TXT, a
// text file the user may edit, one "foreign name = own name" a line, lines
// beginning with ";" being comments.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace tellario {

class CategoryMap {
 public:
  CategoryMap() = default;
  // From the file's bytes (code page 437); lines without "=" are ignored.
  explicit CategoryMap(std::string_view file);
  // The own name of a foreign one, or empty. Case, hyphens against blanks and
  // "&" against "and" do not matter ("Low-fat" is "low fat").
  std::string_view Find(std::string_view foreign) const;

 private:
  std::unordered_map<std::string, std::string> names_;
};

// The mapping file of the program directory; an empty mapping without it.
CategoryMap LoadCategoryMap();

}  // namespace tellario
