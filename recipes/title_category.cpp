#include "recipes/title_category.h"

#include <array>
#include <vector>

#include "base/config.h"
#include "base/textutil.h"
#include "catalogs/category_menu.h"
#include "platform/cp437.h"
#include "store/recipe_base.h"
#include "store/record_batch.h"
#include "ui/input_form.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

namespace {

// The record number of a byte position; 0 when the position is no record start.
long RecordNumber(long long recordOffset) {
  const auto size = static_cast<long long>(kRecordSize);
  if (recordOffset < 0 || recordOffset % size != 0) return 0;
  return static_cast<long>(recordOffset / size) + 1;
}

// The five category fields, their values the texts.
InputForm CategoryForm(const std::array<std::string, kCategoryCount>& texts) {
  static constexpr auto kSecondLabel = "Kategogie #2:"_cp;  // spelt so on purpose: the screen's own text
  InputForm form;
  for (int i = 0; i < kCategoryCount; ++i) {
    const std::string label = i == 1 ? std::string(kSecondLabel) : "Kategorie #" + std::to_string(i + 1) + ":";
    form.Fields.push_back({27, 9 + 2 * i, label, 11, texts[static_cast<std::size_t>(i)]});
  }
  form.HelpTopic = "KATAENDERN";
  form.AcceptKey = key::kEnter;
  form.ConvertUmlauts = UmlautConversionOn();
  form.Labels = FormLabels::kWindow;
  form.ExtraKeys = {static_cast<char>(key::kF8)};
  return form;
}

// Writes the changed record back; false (with a notice) when the index takes no writes.
bool WriteChangedRecord(const std::string& indexPath, long n, const RecipeIndexRecord& record) {
  if (WriteRecord(indexPath, n, record)) return true;
  ShowUnsavedChange(indexPath);
  return false;
}

}  // namespace

bool ChangeTitle(const std::string& indexPath, long long recordOffset) {
  const long n = RecordNumber(recordOffset);
  RecipeIndexRecord record;
  if (n == 0 || !ReadRecord(indexPath, n, record)) return false;
  const ScreenGuard guard({.FullScreenArea = true});
  SetHotkey(1, key::kF1, "F1", "Hilfe");
  SetHotkey(2, key::kEsc, "ESC", "Abbruch");
  SetHotkey(3, key::kEnter, "CR", "Speichern");
  DrawHotkeyBar();
  OpenWindow({.Number = 2, .Left = 5, .Top = 11, .Right = 76, .Bottom = 15, .TopTitle = " Titel ändern "_cp});
  const int width = static_cast<int>(field::kTitle.Width);
  InputForm form;
  form.Fields = {{7, 13, "Titel: ", width, Trim(record.Title())}};
  form.HelpTopic = "TITELAEND";
  form.AcceptKey = key::kEnter;
  form.ConvertUmlauts = UmlautConversionOn();
  form.Labels = FormLabels::kWindow;
  if (!RunInputForm(form)) return false;
  record.SetField(field::kTitle, form.Fields[0].Value);
  return WriteChangedRecord(indexPath, n, record);
}

bool ChangeCategories(const std::string& indexPath, long long recordOffset) {
  const long n = RecordNumber(recordOffset);
  RecipeIndexRecord record;
  if (n == 0 || !ReadRecord(indexPath, n, record)) return false;
  const ScreenGuard guard({.FullScreenArea = true});
  const auto words = StoredCategoryWords(record.bytes);
  std::array<std::string, kCategoryCount> texts;
  for (std::size_t i = 0; i < texts.size() && i < words.size(); ++i) texts[i] = words[i];
  SetHotkey(1, key::kF1, "F1", "Hilfe");
  SetHotkey(2, key::kEsc, "ESC", "Abbruch");
  SetHotkey(3, key::kF8, "F8", "Kategorie-Menü"_cp);
  SetHotkey(4, key::kEnter, "CR", "Speichern");
  DrawHotkeyBar();
  OpenWindow({.Number = 2, .Left = 22, .Top = 7, .Right = 58, .Bottom = 19, .TopTitle = " Kategorien ändern "_cp});
  InputForm form = CategoryForm(texts);
  // F8 puts the category chosen from the table into the field.
  form.OnKey = [&form](KeyCode, std::vector<FormField>& fields) {
    const std::string picked = PickCategory(false);
    if (picked != kNoCategoryChosen) fields[form.Current].Value = picked;
  };
  if (!RunInputForm(form)) return false;
  std::vector<std::string> chosen;
  for (const FormField& f : form.Fields) chosen.push_back(f.Value);
  record.bytes = RecordWithCategories(record.bytes, chosen);
  return WriteChangedRecord(indexPath, n, record);
}

}  // namespace tellario
