#include "catalogs/unit_menu.h"

#include <string>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/work_files.h"
#include "catalogs/catalogs_state.h"
#include "catalogs/table_dialog.h"
#include "catalogs/table_file.h"
#include "catalogs/unit_table.h"
#include "platform/cp437.h"
#include "platform/host_names.h"
#include "ui/file_dialog.h"
#include "ui/input_form.h"
#include "ui/keyboard.h"
#include "ui/output_file.h"
#include "ui/printer.h"
#include "ui/screen.h"
#include "ui/text_viewer.h"
#include "ui/windows.h"

namespace tellario {

namespace {

constexpr std::string_view kMenuFile = work_file::kUnitMenu;

const std::string& TablePath() { return Paths().ActiveUnitTable; }
std::string WorkFile() { return Paths().DataDir + std::string(work_file::kUnitTable); }

void ReportMissingTable(int column) {
  ShowMessage({.Column = column,
               .Row = 19,
               .Title = "Hinweis",
               .Text = "Keine Maß-Einheiten-Datenbank gefunden !  Drück <ESC>"_cp,
               .Wait = NoticeWait::kEsc});
}

struct Choice {
  int n = 0;  // line number from 1; 0 after Esc or for no line
  UnitEntry unit;
};

// The table file itself is the pick list's list file.
Choice ChooseLine(HelpId helpTopic, std::string_view title, int background, TableListPosition& position) {
  const std::string answer = PickFromTableList(helpTopic, title, TablePath(), background, position);
  Choice choice;
  choice.n = ChosenEntry(answer, static_cast<int>(UnitLines(ReadTableFile(TablePath())).size()));
  if (choice.n != 0) choice.unit = UnitOfChoice(answer);
  return choice;
}

// The form over the unit; true on F10 (unit holds the edited texts), false on Esc.
bool EditForm(UnitEntry& unit) {
  constexpr int row = 20;
  InputForm form;
  form.Fields = {{8, row, "Maß:"_cp, 2, unit.Abbreviation, FieldKind::kText, false, int{kUnitAbbreviationWidth}},
                 {18, row, "Info:", 50, unit.Description, FieldKind::kText, false, int{kUnitDescriptionWidth}}};
  form.HelpTopic = "MASBEARB";
  form.ConvertUmlauts = UmlautConversionOn();
  if (!RunInputForm(form)) return false;
  unit.Abbreviation = form.Fields[0].Value;
  unit.Description = form.Fields[1].Value;
  return true;
}

// Shows the form for the unit and stores it as line n (0: appended).
void EditAndStore(bool adding, int n, UnitEntry unit) {
  SetHotkey(1, key::kF1, "F1", "Hilfe");
  SetHotkey(2, key::kEsc, "ESC", "Abbruch");
  SetHotkey(3, key::kF10, "F10", "Speichern");
  DrawHotkeyBar();
  OpenWindow({.Number = 2,
              .Left = 5,
              .Top = 18,
              .Right = 76,
              .Bottom = 22,
              .TopTitle = adding ? " Maß-Einheit hinzufügen "_cp.str() : " Maß-Einheit ändern "_cp.str()});
  if (!EditForm(unit)) return;
  // A table that vanished meanwhile gets the line appended.
  const int line = FileExists(TablePath()) ? n : 0;
  StoreUnitLine(line, UnitLine(unit.Abbreviation, unit.Description));
}

// One pass of EditUnit; false when changing should not go on.
bool EditUnitPass(bool adding) {
  if (adding) {
    EditAndStore(true, 0, {});
    return false;
  }
  if (!FileExists(TablePath())) {
    ReportMissingTable(13);
    return false;
  }
  TableListPosition position = TheCatalogsState().UnitEdit;
  const Choice choice = ChooseLine("NNNN", "Maß"_cp, colour::kCyan, position);
  if (choice.n == 0) return false;
  TheCatalogsState().UnitEdit = position;
  EditAndStore(false, choice.n, choice.unit);
  return true;
}

constexpr auto kMenuItems =
    " Maß-Einheit editieren...\r\n"
    " Maß-Einheit hinzufügen...\r\n"
    " Maß-Einheit löschen...\r\n"
    " Maß-Einheit Übersicht drucken...\r\n"_cp;

void DeleteChosenUnit() {
  if (!FileExists(TablePath())) {
    ReportMissingTable(11);
    return;
  }
  TableListPosition fromTop;
  const Choice choice = ChooseLine("NNNNNNN", "Maß-Einheit löschen"_cp, colour::kBlue, fromTop);
  if (choice.n == 0) return;
  WriteTableFile(TablePath(), UnitTableWithout(ReadTableFile(TablePath()), choice.n));
  ShowMessage({.Column = 24,
               .Row = 19,
               .Title = "Hinweis",
               .Text = "OK. Maß-Einheit gelöscht !"_cp,
               .Wait = NoticeWait::kNone});
  Delay(700);
}

// The overview shown (showOnly), printed, or written to a file the user
// chooses and then shown.
void WriteOverview(bool showOnly) {
  const std::string title = "Mäß-Einheiten-Übersicht"_cp;
  const std::string text = UnitOverviewText(ReadTableFile(TablePath()));
  std::string target = WorkFile();
  if (!showOnly) {
    if (!AskYesNo(19, 19, "Maß-Einheiten-Übersicht"_cp, "Übersicht in Datei drucken ?"_cp))
      return PrintText(WorkFile(), text, title);
    SetHotkey(1, key::kEsc, "ESC", "Abbruch");
    SetHotkey(2, 0, "", "Dateiname für Übersicht wählen..."_cp);
    DrawHotkeyBar();
    target = ChooseFile(Paths().OutputDir, "EINHEIT.TXT");
    if (target.empty() || !CheckOutputFile(target)) return;
  }
  if (!ReplaceFile(target, text)) {
    ShowError("Datei \"" + HostNameToScreen(target) + "\" kann nicht geschrieben werden.");
  } else {
    ShowTextFile(target, title, "NNNNN");
  }
  if (target == WorkFile()) DeleteFile(target);
}

}  // namespace

void UnitMenu() {
  for (;;) {
    const int item =
        ChooseMenuItem("NNNNNNNN", "Maß-Einheiten bearbeiten"_cp, kMenuFile, kMenuItems, TheCatalogsState().UnitMenu);
    if (item == 0) return;
    switch (item) {
      case 1:
        while (EditUnit(false)) {
        }
        break;
      case 2: EditUnit(true); break;
      case 3: DeleteUnit(); break;
      case 4: PrintUnitOverview(false); break;
      default: break;
    }
  }
}

bool EditUnit(bool adding) {
  return WithScreenSaved([adding] { return EditUnitPass(adding); });
}

void DeleteUnit() { WithScreenSaved(DeleteChosenUnit); }

void PrintUnitOverview(bool showOnly) {
  if (!FileExists(TablePath())) {
    ReportMissingTable(11);
    return;
  }
  WithScreenSaved([showOnly] { WriteOverview(showOnly); });
}

}  // namespace tellario
