#include "recipes/recipe_editor_model.h"

#include <algorithm>

#include "base/textutil.h"

namespace tellario {

namespace {

constexpr std::size_t kZoomCategoriesWidth = 90;

// An ingredient as the page view writes it: amount right-aligned in 7, unit
// padded to 2, name padded to 27.
std::string ZoomEntry(const IngredientSlot& slot) {
  const std::string amount = Trim(slot.Amount);
  std::string text = amount.size() < kAmountWidth ? std::string(kAmountWidth - amount.size(), ' ') + amount : amount;
  text += " " + PadRight(slot.Unit, std::max(kUnitWidth, slot.Unit.size()));
  text += " " + PadRight(slot.Name, std::max(kIngredientNameWidth, slot.Name.size()));
  return text;
}

bool AllBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

EditorRecipe EditorRecipeOf(const Recipe& recipe) {
  EditorRecipe form;
  form.Header[0] = recipe.Title;
  for (std::size_t i = 0; i < recipe.Categories.size(); ++i) {
    if (i < 5)
      form.Header[1 + i] = recipe.Categories[i];
    else
      form.MoreCategories.push_back(recipe.Categories[i]);
  }
  form.Header[6] = recipe.Portions;
  form.Header[7] = recipe.PortionKind;
  const std::size_t slots = std::max<std::size_t>(2 * kGridPages, (recipe.Ingredients.size() + 1) / 2 * 2);
  form.Ingredients.assign(slots, IngredientSlot{});
  for (std::size_t i = 0; i < recipe.Ingredients.size(); ++i) {
    form.Ingredients[i] = recipe.Ingredients[i];
    form.Ingredients[i].Column = 0;
  }
  form.TextWasEmpty = recipe.Preparation.empty();
  if (!form.TextWasEmpty) form.Text.Lines = recipe.Preparation;
  return form;
}

Recipe RecipeOfEditor(const EditorRecipe& form) {
  Recipe r;
  r.Title = form.Header[0];
  r.Categories.assign(form.Header.begin() + 1, form.Header.begin() + 6);
  r.Categories.insert(r.Categories.end(), form.MoreCategories.begin(), form.MoreCategories.end());
  r.Portions = form.Header[6];
  r.PortionKind = form.Header[7];
  r.Ingredients = form.Ingredients;
  const bool stillEmpty = form.TextWasEmpty && form.Text.Count() == 1 && form.Text.Lines[0].empty();
  if (!stillEmpty) r.Preparation = form.Text.Lines;
  return r;
}

std::string& FieldText(EditorRecipe& form, int field, int page) {
  if (field <= kHeaderFields) return form.Header[static_cast<std::size_t>(field - 1)];
  IngredientSlot& slot = form.Ingredients[static_cast<std::size_t>((page - 1) * 2 + (field - kFirstGridField) / 3)];
  switch ((field - kFirstGridField) % 3) {
    case 0: return slot.Amount;
    case 1: return slot.Unit;
    default: return slot.Name;
  }
}

bool MoveFieldUp(FormPosition& p) {
  if (p.Area == 1) {
    p.Field = std::max(p.Field - 1, 1);
    return false;
  }
  if (p.Field > kFirstGridField) {
    --p.Field;
    return false;
  }
  if (p.Page == 1) return false;
  --p.Page;
  p.Field = 12;
  return true;
}

bool MoveFieldDown(FormPosition& p, int pages) {
  if (p.Area == 1) {
    p.Field = std::min(p.Field + 1, kHeaderFields);
    return false;
  }
  if (p.Field < kLastGridField) {
    ++p.Field;
    return false;
  }
  if (p.Page >= pages) return false;
  ++p.Page;
  p.Field = kFirstGridField;
  return true;
}

std::string EditedField(const std::string& old, std::string_view edited, std::size_t width, bool capitalise) {
  std::string text = Trim(edited);
  if (text == Trim(CutTo(old, width))) {
    text = old;
  } else {
    std::replace_if(text.begin(), text.end(), IsStructureByte, ' ');
    text = Trim(text, TrimSides::kRight);
  }
  if (capitalise && !text.empty()) text[0] = static_cast<char>(UpCaseGerman(static_cast<unsigned char>(text[0])));
  return text;
}

std::string ZoomText(const EditorRecipe& form) {
  std::vector<std::string> lines;
  lines.emplace_back();
  lines.push_back("     Titel: " + form.Header[0]);
  std::string categories = " Kategorie: ";
  for (int i = 1; i <= 5; ++i) categories += form.Header[static_cast<std::size_t>(i)] + " ";
  for (const std::string& word : form.MoreCategories) categories += word + " ";
  lines.push_back(CutTo(categories, kZoomCategoriesWidth));
  lines.push_back(" Portionen: " + form.Header[6] + " " + form.Header[7]);
  lines.emplace_back();
  lines.push_back(std::string(37, ' ') + "Zutaten");
  lines.emplace_back();
  const auto add = [&lines](const std::string& line) {
    if (!AllBlank(line)) lines.push_back(line);
  };
  for (int page = 1; page <= form.Pages(); ++page) {
    const IngredientSlot& first = form.Ingredients[static_cast<std::size_t>(2 * page - 2)];
    const IngredientSlot& second = form.Ingredients[static_cast<std::size_t>(2 * page - 1)];
    if (first.IsHeading()) {
      lines.push_back(first.Name.substr(1));
      add(second.IsHeading() ? second.Name.substr(1) : ZoomEntry(second));
    } else if (second.IsHeading()) {
      add(ZoomEntry(first));
      lines.push_back(second.Name.substr(1));
    } else {
      add(ZoomEntry(first) + "  " + ZoomEntry(second));
    }
  }
  lines.emplace_back();
  lines.push_back(" Zubereitung:");
  lines.emplace_back();
  for (const std::string& line : form.Text.Lines) lines.push_back(" " + line);
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace tellario
