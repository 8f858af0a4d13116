// Which import format a file is in, guessed from its first lines.
#pragma once
#include <string_view>

namespace tellario {

enum class GuessedFormat { kUnknown, kExchange, kMealMaster, kCompuChef, kWebPage };

// How many lines the guess looks at.
inline constexpr int kGuessLines = 200;

// The format of the first line (of the first kGuessLines) that names one: the
// exchange format's head, a Meal-Master or REZKONV header, a Compu-Chef line
// of asterisks, an HTML page's opening tag.
GuessedFormat GuessImportFormat(std::string_view bytes);

}  // namespace tellario
