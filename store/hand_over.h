// The EditHandOverFile (TEMP.$$$): how the recipe page hands a recipe to the
// editor. Text lines: the record number in the current .IND, title, portions,
// portion kind, the categories, the ingredient lines (first entry in columns
// 1-39, second from column 40 on), a line of the single byte 0x01, and the
// preparation lines.
#pragma once
#include <string>
#include <string_view>

#include "base/work_files.h"
#include "store/recipe_base.h"

namespace tellario {

inline constexpr std::string_view kEditHandOverFile = work_file::kList;

struct HandedOverRecipe {
  long RecordNumber = 0;  // the recipe's own record in the current .IND (0 when unreadable)
  Recipe Value;           // ingredient slots with Column 0, in order
};

// The file's bytes, lines ended by CR LF. An entry too long for the first
// half stands alone in the second, so that every entry reads back whole.
std::string HandOverText(long recordNumber, const Recipe& recipe);
// The recipe of a hand-over file: the inverse of HandOverText. A file that
// ends before the 0x01 line gives the entries so far and no preparation.
HandedOverRecipe ReadHandOver(std::string_view text);

}  // namespace tellario
