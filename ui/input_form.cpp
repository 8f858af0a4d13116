#include "ui/input_form.h"

#include "base/textutil.h"
#include "ui/help.h"
#include "ui/lineedit.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

namespace {

int LabelEnd(const FormField& f) { return f.column + static_cast<int>(f.label.size()); }
// A check box's value stands between its brackets, a text field's one column after the label.
int ValueColumn(const FormField& f) { return f.kind == FieldKind::kCheckBox ? LabelEnd(f) - 2 : LabelEnd(f) + 1; }

void DrawValue(const FormField& f) {
  if (f.kind == FieldKind::kCheckBox) {
    WriteAtColours(ValueColumn(f), f.row, colour::kBlue, colour::kWhite, IsChecked(f) ? "X" : " ");
  } else {
    PaintField(ValueColumn(f), f.row, f.width, f.value, colour::kBlack, colour::kWhite);
  }
}

bool IsExtraKey(const InputForm& form, KeyCode k) {
  return IsKeyIn(form.extraKeys, k) || k == form.acceptKey;
}

// Toggles the check box with letters and the blank until a key that leaves it.
KeyCode RunCheckBox(const InputForm& form, FormField& f) {
  for (;;) {
    GotoXY(ValueColumn(f), f.row);
    if (!KeyPressed()) continue;
    const KeyCode k = UpCaseKey(ReadKeyCode());
    if ((k >= 'A' && k <= 'Z') || k == ' ') {
      f.value.assign(1, IsChecked(f) ? ' ' : 'X');  // assign(count, char) sidesteps a false g++ 12 -Wrestrict warning
      DrawValue(f);
      continue;
    }
    switch (k) {
      case key::kEnter:
      case key::kUp:
      case key::kDown:
      case key::kEsc:
      case key::kF10:
      case key::kF1: return k;
      default:
        if (IsExtraKey(form, k)) return k;
    }
  }
}

KeyCode RunTextField(const InputForm& form, FormField& f) {
  const int editWidth = f.editWidth > 0 ? f.editWidth : f.width;
  const std::string shown = CutTo(f.value, static_cast<std::size_t>(editWidth));
  std::string edited;
  KeyCode k = 0;
  EditLine(edited, LabelEnd(f), f.row, editWidth, "", shown, k,
           {.capitalise = f.capitalise, .convertUmlauts = form.convertUmlauts});
  if (edited != shown) f.value = Trim(edited);
  DrawValue(f);
  return k;
}

}  // namespace

bool IsChecked(const FormField& field) { return field.value == "X"; }

void DrawInputForm(const InputForm& form) {
  for (const FormField& f : form.fields) {
    if (form.labels == FormLabels::kWindow)
      WriteAt(f.column, f.row, f.label);
    else
      WriteAtColours(f.column, f.row, colour::kBlue, colour::kWhite, f.label);
    DrawValue(f);
  }
}

bool RunInputForm(InputForm& form) {
  if (form.fields.empty()) return false;
  const std::vector<FormField> given = form.fields;
  DrawInputForm(form);
  CursorOn();
  std::size_t& i = form.current;
  i = 0;
  for (;;) {
    FormField& f = form.fields[i];
    const KeyCode k = f.kind == FieldKind::kCheckBox ? RunCheckBox(form, f) : RunTextField(form, f);
    if (k == form.acceptKey) {
      if (!form.check || form.check(form.fields)) break;
      FlushKeyboard();
    } else if (k == key::kUp) {
      if (i > 0) --i;
    } else if (k == key::kDown || k == key::kEnter) {
      if (i + 1 < form.fields.size()) ++i;
    } else if (k == key::kF1) {
      CursorOff();
      ShowHelp(form.helpTopic);
      CursorOn();
    } else if (k == key::kEsc) {
      form.fields = given;
      CursorOff();
      return false;
    } else if (IsExtraKey(form, k) && form.onKey) {
      form.onKey(k, form.fields);
      DrawInputForm(form);
    }
  }
  CursorOff();
  return true;
}

}  // namespace tellario
