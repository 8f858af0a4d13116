// The export command: format list, settings and the writing pass.
#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "databases/reorganise_dialogs.h"
#include "interchange/exchange.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "ui/file_dialog.h"
#include "ui/input_form.h"
#include "ui/output_file.h"
#include "ui/picklist.h"
#include "ui/progress_bar.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

namespace {

constexpr std::string_view kListFile = work_file::kList;

std::string_view DefaultName(ExportFormat format) {
  switch (format) {
    case ExportFormat::kExchange: return "EXPORT.TL";
    case ExportFormat::kWeb: return "EXPORT.HTML";
    default: return "EXPORT.LST";
  }
}

void ShowWorking(ExportFormat format) {
  switch (format) {
    case ExportFormat::kExchange:
      ShowMessage({.Column = 19,
                   .Row = 4,
                   .Title = "Export",
                   .Text = "Exportiere Daten im Tellario-Format.",
                   .Wait = NoticeWait::kNone});
      break;
    case ExportFormat::kAscii:
      ShowMessage({.Column = 20,
                   .Row = 4,
                   .Title = "Export",
                   .Text = "Exportiere Daten im ASCII-Format.",
                   .Wait = NoticeWait::kNone});
      break;
    case ExportFormat::kMealMaster:
      ShowMessage({.Column = 18,
                   .Row = 4,
                   .Title = "Export",
                   .Text = "Exportiere Daten im Mealmaster-Format.",
                   .Wait = NoticeWait::kNone});
      break;
    case ExportFormat::kWeb:
      ShowMessage({.Column = 21,
                   .Row = 4,
                   .Title = "Export",
                   .Text = "Exportiere Daten als Web-Seite.",
                   .Wait = NoticeWait::kNone});
      break;
  }
}

void ShowFileError(std::string_view text) {
  ShowMessage({.Column = 13,
               .Row = 20,
               .Title = "Fehler",
               .Text = std::string(text) + " !  Drücke <ESC>"_cp.str(),
               .Wait = NoticeWait::kEsc});
}

// The file the user names for the export (empty after Esc or a refusal).
std::string ChooseExportFile(ExportFormat format) {
  ShowEscHint("Dateiname für Export-Datei wählen..."_cp);
  const std::string path = ChooseFile(Paths().OutputDir, DefaultName(format));
  if (path.empty() || !CheckOutputFile(path)) return {};
  return path;
}

}  // namespace

UmlautOptions UmlautOptionsOf(const std::array<std::string, 10>& optionStrings) {
  return {optionStrings[0] == "X", optionStrings[1] == "X"};
}

ExportOptions ExportOptionsOf(const std::array<std::string, 10>& optionStrings) {
  return {UmlautOptionsOf(optionStrings), optionStrings[2] == "X"};
}

bool EditConverterOptions(int firstRow, int secondRow, HelpId helpTopic, std::array<std::string, 10>& optionStrings,
                          int spellingRow) {
  InputForm form;
  form.Fields = {{25, firstRow, "Konverter von ae -> ä etc. [ ]"_cp, 0, optionStrings[0], FieldKind::kCheckBox},
                 {25, secondRow, "Konverter von ä -> ae etc. [ ]"_cp, 0, optionStrings[1], FieldKind::kCheckBox}};
  if (spellingRow)
    form.Fields.push_back(
        {25, spellingRow, "Meal-Master-Schreibweise   [ ]", 0, optionStrings[2], FieldKind::kCheckBox});
  form.HelpTopic = helpTopic;
  form.Check = [](const std::vector<FormField>& fields) {
    if (!IsChecked(fields[0]) || !IsChecked(fields[1])) return true;
    ShowMessage({.Column = 11,
                 .Row = 21,
                 .Title = "Fehler",
                 .Text = "Bitte nur eine Umlautkonvertierung wählen ! <TASTE>"_cp,
                 .Wait = NoticeWait::kEsc});
    return false;
  };
  if (!RunInputForm(form)) return false;
  for (std::size_t i = 0; i < form.Fields.size(); ++i) optionStrings[i] = IsChecked(form.Fields[i]) ? "X" : " ";
  SaveConfig();
  return true;
}

void OpenSettingsWindow(int bottom, std::string_view title, std::string_view startLabel) {
  SetHotkey(1, key::kF1, "F1", "Hilfe");
  SetHotkey(2, key::kEsc, "ESC", "Abbruch");
  SetHotkey(3, key::kF10, "F10", startLabel);
  DrawHotkeyBar();
  OpenWindow({.Left = 20,
              .Top = bottom == 16 ? 9 : 6,
              .Right = 60,
              .Bottom = bottom,
              .TextColour = colour::kLightGrey,
              .TopTitle = title});
}

bool ExportSettings(ExportFormat format) {
  const ScreenGuard screen;
  OpenSettingsWindow(16, " Export-Einstellungen ", "Export starten");
  if (format == ExportFormat::kMealMaster) return EditConverterOptions(11, 13, "EXPOPT", Config().ExportOptions, 15);
  return EditConverterOptions(12, 14, "EXPOPT", Config().ExportOptions);
}

void RecipeFileWriter(bool markedOnly, ExportFormat format) {
  if (!RecipeFilesExist(CurrentRecipeFiles())) return ShowNoRecipeBase();
  const std::string path = ChooseExportFile(format);
  if (path.empty()) return;
  if (!CanCreateFile(path)) return ShowFileError("Datei konnte nicht angelegt werden");
  ShowWorking(format);
  long uncoded = 0;
  long count = 0;
  {
    ProgressBar bar({.Row = 7, .Title = "Export", .ShowAfterMs = kProgressAfterMs});
    count = WriteExportFile(CurrentRecipeFiles(), markedOnly, format, ExportOptionsOf(Config().ExportOptions), path,
                            &uncoded,
                            [&bar](long, std::size_t passed, std::size_t records) { bar.Update(passed, records); });
  }
  if (count < 0) return ShowFileError("Export-Datei konnte nicht geschrieben werden");
  if (uncoded == 0)
    return ShowMessage({.Column = 15,
                        .Row = 20,
                        .Title = "Export",
                        .Text = "OK. " + ZeroPad(count, 7) + " Rezepte exportiert. >>>Taste<<<",
                        .Wait = NoticeWait::kAnyKey});
  const std::string text = "OK. " + ZeroPad(count, 7) + " Rezepte, " + std::to_string(uncoded) +
                           Utf8ToCp437(uncoded == 1 ? " Maß" : " Maße") +
                           " ohne Meal-Master-Kürzel. >>>Taste<<<"_cp.str();
  ShowMessage({.Column = std::max(1, 38 - static_cast<int>(text.size()) / 2),
               .Row = 20,
               .Title = "Export",
               .Text = text,
               .Wait = NoticeWait::kAnyKey});
}

void ShowEscHint(std::string_view hint) {
  SetHotkey(1, key::kEsc, "ESC", "Abbruch");
  SetHotkey(2, 0, "", hint);
  DrawHotkeyBar();
}

int ChooseFormat(std::string_view hint, HelpId helpTopic, std::string_view title, std::string_view entries) {
  ShowEscHint(hint);
  if (!WriteListFile(kListFile, entries)) return 0;
  const int entry = PickListNumber(ShowPickList(helpTopic, title, kListFile));
  DeleteFile(kListFile);
  return entry;
}

void ExportMenu(bool markedOnly) {
  const int mode = ChooseFormat(
      "Format der Export-Datei wählen..."_cp, "NNNNNNN", "Export",
      " Tellario Import-Datei\r\n ASCII-Datei\r\n Meal-Master Import-Datei\r\n Web-Seite (HTML, schema.org)\r\n");
  if (mode < 1 || mode > 4) return;
  const auto format = static_cast<ExportFormat>(mode);
  if (ExportSettings(format)) RecipeFileWriter(markedOnly, format);
}

void ExportAllRecipes() { ExportMenu(false); }
void ExportMarkedRecipes() { ExportMenu(true); }

}  // namespace tellario
