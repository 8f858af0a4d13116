// The recipe page: one recipe shown in a scrolling window, marked, printed
// to the printer or into a file. The layout model (line array, formatting,
// printout text) is kept apart from the dialog so it can be tested by bytes.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/recipe_base.h"

namespace tellario {

// What the recipe list hands to the page: the recipe's index record with its
// place in the index file (the current .IND or a temporary index).
struct RecipePageInput {
  std::string IndexPath;
  long long RecordNumber = 0;  // from 1
  long long RecordCount = 0;
  long long DatabaseRecord = 0;  // its own record in the current .IND (E hands it to the editor)
  RecipeIndexRecord Record;
};

// The page's recipe as text lines: the " Zutaten " rule, the ingredient
// lines, the " Zubereitung " rule, the preparation lines. It holds every
// line of a recipe, however long.
struct PageLines {
  std::vector<std::string> Lines;
  std::size_t LastIngredientLine = 0;  // 1-based number of the last ingredient line
};

inline constexpr std::size_t kPageLineWidth = 79;
inline constexpr int kPageRows = 18;
// The right half of an ingredient line is cut to 39 on screen, 38 in a printout.
inline constexpr std::size_t kScreenRightHalf = 39;
inline constexpr std::size_t kPrintRightHalf = 38;

// Builds the line array from the ingredient lines (two-half form, as
// ReadRecipeLines gives them) and the preparation lines.
PageLines BuildPageLines(const std::vector<std::string>& ingredientLines,
                         const std::vector<std::string>& preparationLines);

// How the page scales its amounts: by factor, told by the note under the
// title. The default shows the recipe as stored.
struct PageScaling {
  double Factor = 1;
  std::string Note;  // "umgerechnet auf 6 Portionen (Rezept: 4)"; empty when not scaled
};
// The scaling from the stored portions to the wanted ones (both positive
// numbers, else as stored); equal numbers show the recipe as stored.
PageScaling ScalingToPortions(std::string_view wanted, std::string_view stored);
// The scaling by a factor typed as an amount ("1,5"); 1 or no number: as stored.
PageScaling ScalingByFactor(std::string_view factor);

// One line as shown or printed: ingredient halves laid out as amount (right
// in 7, scaled by factor, a longer one in full), unit (2) and name; every
// HeadingMark removed.
std::string FormatPageLine(std::string_view line, std::size_t rightHalfWidth, double factor = 1);

// The whole printout text, lines ended by CR LF; a scaled page prints its
// scaled amounts and its note under the title.
std::string RecipePrintout(std::string_view title, std::string_view categories, const PageLines& page,
                           const PageScaling& scaling = {});

// The mark state the list and the page work with: marked unless MarkFlag is "#".
inline bool MarkState(const RecipeIndexRecord& record) { return record.MarkFlag() != kNotMarked; }

// Writes record number and count at column 67 of the bottom line: 000012/000340.
void DrawRecordCounter(long long n, long long count);

// Shows the recipe page; returns the mark state the user left (it starts
// marked unless MarkFlag is "#"). Sets the list's signals as it closes:
// after the editor saved the recipe, the page closes with "###NEUREZEPT###".
bool ShowRecipe(const RecipePageInput& input);

// Signals between the page and the list: "###DRAWNEU###" asks the list to
// redraw, "###NEUREZEPT###" reports a recipe saved by the editor.
std::string& RecipeSignal();
std::string& RecipeResult();
inline constexpr std::string_view kSignalRedraw = "###DRAWNEU###";
inline constexpr std::string_view kSignalNewRecipe = "###NEUREZEPT###";

}  // namespace tellario
