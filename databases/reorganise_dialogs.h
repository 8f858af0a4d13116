// The questions and notices around the whole-RecipeBase operations.
#pragma once
#include <optional>
#include <string_view>

#include "store/reorganise.h"

namespace tellario {

// Sorts the index file, showing the progress character at column 61, row 6.
// The sorted index replaces the file in one step.
void SortIndexFile(std::string_view indexPath, SortKey key);

// Main menu entry points (206 Ctrl+R, 303 Ctrl+D, 307 Ctrl+L, 406).
void SortRecipeIndex();
void UnmarkAll();
void DeleteMarkedRecipes();
void DeleteAllRecipes();

// Asks, clears the marks and reports; false when declined or the file is missing.
[[nodiscard]] bool UnmarkAll(std::string_view indexPath);
// Purge (after an edit, no question: PurgeIndex) or deletion of the marked
// recipes (asks first, then rebuilds the three files). The failure when the
// purge could not replace the index (left as it was, for the caller to tell).
std::optional<FileFailure> ReorganiseRecipeBase(ReorganiseMode mode);

// The notice of every entry point that finds a file of the RecipeBase missing.
void ShowNoRecipeBase();

}  // namespace tellario
