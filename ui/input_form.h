// The form convention of every dialog with several fields (settings, index
// listing, export and import options): a dialog describes its fields once and
// RunInputForm does labels, check boxes, moving between fields, F1, F10 and Esc.
//
// Usage: the dialog saves the screen, sets and draws its HotkeyBar, opens its
// window and writes any fixed texts; then it fills an InputForm and calls
// RunInputForm. On true it copies the values back to their owners (and calls
// SaveConfig for settings); on false it drops them. Then it restores the screen.
//
//   InputForm form;
//   form.fields = {{7, 6, "Nur markierte Rezepte: [ ]"_cp, 0, " ", FieldKind::kCheckBox},
//                  {7, 10, "Zieldatei:", 56, target}};
//   form.helpTopic = "INDEX";
//   form.extraKeys = {key::kF4};
//   form.onKey = [](KeyCode, std::vector<FormField>& f) { f[1].value = ...; };
//   form.convertUmlauts = UmlautConversionOn();
//   if (RunInputForm(form)) ...
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ui/help_ids.h"
#include "ui/keyboard.h"

namespace tellario {

enum class FieldKind { kText, kCheckBox };

struct FormField {
  int Column = 0;  // where the label starts
  int Row = 0;
  std::string Label;  // at most 30 characters; a check box's label ends with "[ ]"
  int Width = 0;      // text fields: the field's width on the screen (unused for check boxes)
  std::string Value;  // text fields: at most 80 characters; check boxes: "X" or blank (empty = unchecked)
  FieldKind Kind = FieldKind::kText;
  bool Capitalise = false;  // text fields: EditLine's capitalise flag
  int EditWidth = 0;        // text fields: how many characters may be typed; 0: the width
};

// How the labels are drawn: inverse (blue on white), or in the window's colours.
enum class FormLabels { kInverse, kWindow };

struct InputForm {
  std::vector<FormField> Fields;
  HelpId HelpTopic;  // shown on F1
  // Runs on F10; false keeps the form open (the check shows its own notice).
  // Empty: F10 always accepts.
  std::function<bool(const std::vector<FormField>&)> Check;
  // Further keys that leave a field (e.g. F4), handed to onKey, which may
  // change values; the fields are redrawn afterwards and the form goes on.
  std::string ExtraKeys;
  std::function<void(KeyCode, std::vector<FormField>&)> OnKey;
  // The key that ends the form with true; with Enter, Enter no longer moves on.
  KeyCode AcceptKey = key::kF10;
  bool ConvertUmlauts = false;  // text fields type ä ö ü ß as ae oe ue ss (EditLine's conversion)
  FormLabels Labels = FormLabels::kInverse;
  std::size_t Current = 0;  // the field being edited; onKey may read it
};

// True when the check box is ticked.
bool IsChecked(const FormField& field);
// Draws every label and value: check box values inside the brackets on blue,
// text values one column after the label, padded to the width, on black.
void DrawInputForm(const InputForm& form);
// Runs the form from field 1 with the cursor shown; hides the cursor at the
// end. True on the accept key with a passing check (form.fields hold the
// edited values); false on Esc (form.fields are left as they were given).
// Values are trimmed when edited; a field the user only passed through keeps
// what it held, also beyond its edit width.
bool RunInputForm(InputForm& form);

}  // namespace tellario
