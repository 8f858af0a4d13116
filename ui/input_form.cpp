#include "ui/input_form.h"

#include "base/textutil.h"
#include "ui/help.h"
#include "ui/lineedit.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

namespace {

int LabelEnd(const FormField& f) { return f.Column + static_cast<int>(f.Label.size()); }
// A check box's value stands between its brackets, a text field's one column after the label.
int ValueColumn(const FormField& f) { return f.Kind == FieldKind::kCheckBox ? LabelEnd(f) - 2 : LabelEnd(f) + 1; }

void DrawValue(const FormField& f) {
  if (f.Kind == FieldKind::kCheckBox) {
    WriteAtColours(ValueColumn(f), f.Row, colour::kBlue, colour::kWhite, IsChecked(f) ? "X" : " ");
  } else {
    PaintField(ValueColumn(f), f.Row, f.Width, f.Value, colour::kBlack, colour::kWhite);
  }
}

bool IsExtraKey(const InputForm& form, KeyCode k) { return IsKeyIn(form.ExtraKeys, k) || k == form.AcceptKey; }

// Toggles the check box with letters and the blank until a key that leaves it.
KeyCode RunCheckBox(const InputForm& form, FormField& f) {
  for (;;) {
    GotoXY(ValueColumn(f), f.Row);
    if (!KeyPressed()) continue;
    const KeyCode k = UpCaseKey(ReadKeyCode());
    if ((k >= 'A' && k <= 'Z') || k == ' ') {
      f.Value.assign(1, IsChecked(f) ? ' ' : 'X');  // assign(count, char) sidesteps a false g++ 12 -Wrestrict warning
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
  const int editWidth = f.EditWidth > 0 ? f.EditWidth : f.Width;
  const std::string shown = CutTo(f.Value, static_cast<std::size_t>(editWidth));
  std::string edited;
  KeyCode k = 0;
  EditLine(edited, LabelEnd(f), f.Row, editWidth, "", shown, k,
           {.Capitalise = f.Capitalise, .ConvertUmlauts = form.ConvertUmlauts});
  if (edited != shown) f.Value = Trim(edited);
  DrawValue(f);
  return k;
}

}  // namespace

bool IsChecked(const FormField& field) { return field.Value == "X"; }

void DrawInputForm(const InputForm& form) {
  for (const FormField& f : form.Fields) {
    if (form.Labels == FormLabels::kWindow)
      WriteAt(f.Column, f.Row, f.Label);
    else
      WriteAtColours(f.Column, f.Row, colour::kBlue, colour::kWhite, f.Label);
    DrawValue(f);
  }
}

bool RunInputForm(InputForm& form) {
  if (form.Fields.empty()) return false;
  const std::vector<FormField> given = form.Fields;
  DrawInputForm(form);
  CursorOn();
  std::size_t& i = form.Current;
  i = 0;
  for (;;) {
    FormField& f = form.Fields[i];
    const KeyCode k = f.Kind == FieldKind::kCheckBox ? RunCheckBox(form, f) : RunTextField(form, f);
    if (k == form.AcceptKey) {
      if (!form.Check || form.Check(form.Fields)) break;
      FlushKeyboard();
    } else if (k == key::kUp) {
      if (i > 0) --i;
    } else if (k == key::kDown || k == key::kEnter) {
      if (i + 1 < form.Fields.size()) ++i;
    } else if (k == key::kF1) {
      CursorOff();
      ShowHelp(form.HelpTopic);
      CursorOn();
    } else if (k == key::kEsc) {
      form.Fields = given;
      CursorOff();
      return false;
    } else if (IsExtraKey(form, k) && form.OnKey) {
      form.OnKey(k, form.Fields);
      DrawInputForm(form);
    }
  }
  CursorOff();
  return true;
}

}  // namespace tellario
