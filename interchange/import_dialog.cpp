// The import command: format list, file, settings, and the run with its
// window, counters, duplicate question and report.
#include <cstdio>
#include <filesystem>
#include <optional>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "interchange/compu_chef_import.h"
#include "interchange/exchange.h"
#include "interchange/exchange_importer.h"
#include "interchange/import_run.h"
#include "interchange/meal_master_import.h"
#include "interchange/web_page_import.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/host_names.h"
#include "store/recipe_base.h"
#include "ui/file_dialog.h"
#include "ui/help.h"
#include "ui/keyboard.h"
#include "ui/progress_bar.h"
#include "ui/screen.h"
#include "ui/text_viewer.h"
#include "ui/windows.h"

namespace tellario {

namespace {

constexpr std::string_view kChecksumFile = work_file::kImportChecksums;
constexpr std::string_view kReportFile = "IMPORT.TXT";
// Looking for Esc and showing the counters is done once every so many recipes.
constexpr long kRecipesPerKeyCheck = 256;

// The formats of the list, in its order.
struct ImportFormat {
  ImportParser parser;
  // Affects only the run window's height and the wording of the last question; the parsing itself
  // depends on parser alone.
  bool mealMaster;
};
// Indexed by the menu entry less one, so the order must match the first three lines of the list in
// ImportMenu. Entry 4, the web pages, has no row here and must branch off before the lookup.
const ImportFormat kImportFormats[] = {
    {ExchangeImporter, false}, {MealMasterImporter, true}, {CompuChefImporter, false}};

std::string ChecksumPath() { return Paths().DataDir + std::string(kChecksumFile); }
std::string ReportPath() { return Paths().OutputDir + std::string(kReportFile); }

// The name without its directory.
std::string BaseName(std::string_view path) {
  // The slash is sought in the HostPath form but the cut is made in path itself, so this counts on
  // both having the same length. Without a slash the whole path is the name.
  const std::size_t slash = HostPath(path).rfind('/');
  return std::string(slash == std::string::npos ? path : path.substr(slash + 1));
}

// What the import calls back into while it runs. The methods write at fixed places beside the
// labels of OpenRunWindow, so that window must be open first: the labels start at column 4 and are
// 14 characters wide, hence the values at column 18.
class RunWindow : public ImportScreen {
 public:
  void ShowTitle(const std::string& title60) override { WriteAt(18, 15, title60); }
  void ShowCounters(const ImportCounters& counters) override {
    WriteAt(18, 11, PadRight(std::to_string(counters.Imported), 10));  // a count taken back is shorter
    WriteAt(18, 13, std::to_string(counters.Duplicates));
    if (counters.Skipped > 0) WriteAt(44, 13, "Übersprungen: "_cp.str() + std::to_string(counters.Skipped));
  }
  DuplicateAnswer AskDuplicate() override { return tellario::AskDuplicate(); }
  bool KeepGoing() override {
    // Calls 1 to 255 return at once; the 256th brings the screen up to date and looks for a key.
    // ReadKeyCode is reached only when WaitForKey(0) reports one. A key other than Esc is read and
    // dropped, and the run goes on.
    if (++recipes_ % kRecipesPerKeyCheck != 0) return true;
    PresentScreen();
    return !(TheConsole().WaitForKey(0) && ReadKeyCode() == key::kEsc);
  }
  void ShowProgress(std::uint64_t done, std::uint64_t total) override { bar_.Update(done, total); }

 private:
  long recipes_ = 0;
  ProgressBar bar_{{.Row = 18, .Title = "", .ShowAfterMs = kProgressAfterMs}};
};

void OpenRunWindow(std::string_view inputFile, bool mealMaster) {
  SetHotkey(1, key::kEsc, "ESC", "Abbruch");
  DrawHotkeyBar();
  OpenWindow({.Left = 2,
              .Top = 7,
              .Right = 79,
              .Bottom = mealMaster ? 17 : 16,
              .TextColour = colour::kGreen,
              .TopTitle = "Rezept-Import"});
  // Keeps the end of a long path, where the file name stands: 50 characters become "..." and the
  // last 41, which fill columns 18 to 61 of the window.
  const std::string shown =
      inputFile.size() > 40 ? "..." + std::string(inputFile.substr(inputFile.size() - 41)) : std::string(inputFile);
  WriteAt(4, 9, "Import-Datei: " + shown);
  WriteAt(4, 11, "  Importiert: 0");
  WriteAt(4, 13, "   Duplikate: 0");
  WriteAt(4, 15, "       Titel: ");
}

// True when the file opens and its first byte reads (a directory does not).
bool Readable(std::string_view path) {
  std::FILE* f = std::fopen(ResolvePath(path).c_str(), "rb");
  if (f == nullptr) return false;
  // Only the error flag counts, not the byte: an empty file reaches its end without an error and
  // is readable.
  std::fgetc(f);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

// Writes the report into AUSGABE and offers to show it when there is something to read.
void OfferReport(const ImportFile& input) {
  // The report is written even when it holds no notes; only the question depends on them.
  if (!ReplaceFile(ReportPath(), ImportReport({input}))) return;
  const long notes = ReportNotes(input);
  if (notes == 0) return;
  if (!AskYesNo(21, 21, "Frage",
                std::to_string(notes) + (notes == 1 ? " Hinweis" : " Hinweise") + " im Importbericht. Ansehen"))
    return;
  // The run window and its key line stand again for the last question.
  const ScreenGuard screen;
  ShowTextFile(ReportPath(), "Importbericht", "IMPBERICHT");
}

// How the run ended, in the window, before the last question.
void ShowOutcome(const ImportCounters& counters) {
  if (counters.Imported == 0) WriteAt(18, 11, "0 - nichts importiert");
  if (counters.Cancelled) WriteAt(44, 11, "Import abgebrochen (Esc)");
  // Written last and at the same place as the Esc notice; this text is the longer one, so it
  // covers that notice whole if both are set.
  if (counters.WriteFailure) {
    WriteAt(44, 11, "abgebrochen, " + std::to_string(counters.Imported) + " Rezepte importiert");
    ShowWriteFailure(counters.WriteFailure->Path, FileErrorText(counters.WriteFailure->Error));
  }
}

// The answer a key of the duplicate question gives, if any.
std::optional<DuplicateAnswer> DuplicateAnswerOf(KeyCode k) {
  // Knows capitals only, so the caller has to pass the key through UpCaseKey first.
  switch (k) {
    case 'V': return DuplicateAnswer::kDrop;
    case 'R': return DuplicateAnswer::kDropAll;
    case 'A': return DuplicateAnswer::kTake;
    case 'I': return DuplicateAnswer::kTakeAll;
    default: return std::nullopt;
  }
}

}  // namespace

DuplicateAnswer AskDuplicate() {
  ScreenGuard screen;
  OpenWindow({.Left = 20, .Top = 19, .Right = 60, .Bottom = 23, .TextColour = colour::kGreen, .TopTitle = "Hinweis"});
  WriteAt(21, 21, " Duplikat gefunden !");
  SetHotkey(1, key::kF1, "F1", "Hilfe");
  SetHotkey(2, 'V', "V", "Verwerfen");
  SetHotkey(3, 'R', "R", "Immer Verwerfen");
  SetHotkey(4, 'A', "A", "Aufnehmen");
  SetHotkey(5, 'I', "I", "Immer Aufnehmen");
  DrawHotkeyBar();
  std::optional<DuplicateAnswer> answer;
  while (!answer) {
    const KeyCode k = UpCaseKey(ReadKeyCode());
    if (k == key::kF1) ShowHelp("DUPE");
    answer = DuplicateAnswerOf(k);
  }
  // The run's picture comes back first; then its Esc key and its green on blue are set again,
  // because the question changed them and the import goes on writing into the run window.
  screen.Restore();
  SetHotkey(1, key::kEsc, "ESC", "Abbruch");
  DrawHotkeyBar();
  SetDrawColours(colour::kGreen, colour::kBlue);
  return *answer;
}

bool ImportSettings(std::string_view inputFile) {
  std::error_code ec;
  // The error_code form does not throw; a failed query shows as size 0.
  const auto size = std::filesystem::file_size(ResolvePath(inputFile), ec);
  const ScreenGuard screen;
  OpenSettingsWindow(19, " Import-Einstellungen ", "Import starten");
  WriteAt(25, 8, "Import-Datei: " + CutTo(BaseName(inputFile), 21));
  WriteAt(25, 10, "Dateigröße  : "_cp.str() + GroupThousands(std::to_string(ec ? 0 : size)));
  return EditConverterOptions(14, 16, "IMPOPT", Config().ImportOptions);
}

void ImportRun(std::string_view inputFile, ImportParser parser, bool mealMaster) {
  if (!Readable(inputFile)) {
    ShowMessage({.Column = 13,
                 .Row = 20,
                 .Title = "Fehler",
                 .Text = "Datei konnte nicht gelesen werden !  Drücke <ESC>"_cp,
                 .Wait = NoticeWait::kEsc});
    return;
  }
  ClearHotkeyBar();
  SetHotkey(1, 0, "", "Dupe-Check Initialisierung...");
  DrawHotkeyBar();
  PresentScreen();
  OpenRunWindow(inputFile, mealMaster);
  const RecipeFiles files = CurrentRecipeFiles();
  ImportFile input;
  input.Path = inputFile;
  input.Parser = parser;
  {
    // The inner block destroys the window object, and its progress bar with it, before the outcome
    // and the questions are drawn.
    RunWindow window;
    RecipeImport(files, ChecksumPath()).ImportOutsideFile(input, UmlautOptionsOf(Config().ImportOptions), window);
  }
  // If the base holds no recipe after the run, as when nothing was imported into an empty one, its
  // files are removed.
  if (RecipeCount(files.IndexFile) == 0) DeleteRecipeFiles(files);
  ShowOutcome(input.Counters);
  OfferReport(input);
  if (AskYesNo(21, 21, "Frage",
               mealMaster ? "Importierte Datei löschen"_cp.str() : "Importierte Datei löschen "_cp.str()))
    DeleteFile(inputFile);
}

// Saved web pages: the chosen file, or every file of its folder and the
// folders below it, in one run with one report.
void ImportWebPages(const std::string& chosen) {
  // Stays the chosen file on no and becomes the folder holding it on yes; FilesBelow then turns
  // either into the list of inputs.
  std::string path = chosen;
  if (AskYesNo(21, 21, "Frage", "Alle Dateien dieses Verzeichnisses importieren"))
    path = std::filesystem::path(ResolvePath(chosen)).parent_path().string();
  std::vector<ImportFile> inputs;
  for (std::string& file : FilesBelow(path)) {
    inputs.emplace_back();
    inputs.back().Path = std::move(file);
    inputs.back().Parser = WebPageImporter;
  }
  ClearHotkeyBar();
  SetHotkey(1, 0, "", "Dupe-Check Initialisierung...");
  DrawHotkeyBar();
  PresentScreen();
  OpenRunWindow(HostNameToScreen(path), false);
  const RecipeFiles files = CurrentRecipeFiles();
  {
    RunWindow window;
    ImportFiles(inputs, UmlautOptionsOf(Config().ImportOptions), files, ChecksumPath(), window,
                [](const ImportFile&) {});
  }
  if (RecipeCount(files.IndexFile) == 0) DeleteRecipeFiles(files);
  // The window shows the sums over all inputs. The notes are added up the same way below, so one
  // question covers the whole run.
  const ImportCounters counters = TotalCounters(inputs);
  ShowOutcome(counters);
  if (!ReplaceFile(ReportPath(), ImportReport(inputs))) return;
  long notes = 0;
  for (const ImportFile& input : inputs) notes += ReportNotes(input);
  if (notes > 0 &&
      AskYesNo(21, 21, "Frage",
               std::to_string(notes) + (notes == 1 ? " Hinweis" : " Hinweise") + " im Importbericht. Ansehen")) {
    const ScreenGuard screen;
    ShowTextFile(ReportPath(), "Importbericht", "IMPBERICHT");
  }
}

void ImportMenu() {
  const int entry = ChooseFormat("Format der Import-Datei wählen..."_cp, "NNNNNNNN", "Import",
                                 " Tellario Export-Datei\r\n Meal-Master Export-Datei\r\n Compu-Chef Export-Datei\r\n"
                                 " Web-Seiten (HTML, schema.org)\r\n");
  // The table lookup below relies on this check: with entry 4 handled apart, entry - 1 stays
  // within 0 to 2.
  if (entry < 1 || entry > 4) return;
  ShowEscHint("Zu importierende Datei wählen..."_cp);
  const std::string input = ChooseFile("", "");
  if (input.empty() || !FileExists(input) || !ImportSettings(input)) return;
  if (entry == 4) {
    ImportWebPages(input);
  } else {
    const ImportFormat& format = kImportFormats[entry - 1];
    ImportRun(input, format.parser, format.mealMaster);
  }
  // Reached after either kind of run, also when ImportRun gave up on an unreadable file.
  DeleteFile(ChecksumPath());
}

}  // namespace tellario
