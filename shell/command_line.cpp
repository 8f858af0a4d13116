#include "shell/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "interchange/compu_chef_import.h"
#include "interchange/exchange.h"
#include "interchange/exchange_importer.h"
#include "interchange/export_format.h"
#include "interchange/import_format.h"
#include "interchange/import_run.h"
#include "interchange/meal_master_import.h"
#include "interchange/web_page_import.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/host_names.h"
#include "platform/version.h"
#include "platform/writer_lock.h"
#include "recipes/recipe_page.h"
#include "recipes/search.h"
#include "store/databases.h"
#include "store/recipe_base.h"
#include "store/recipe_reader.h"
#include "store/store_io.h"
#include "ui/output_file.h"

namespace tellario {

namespace {

// ---- what the commands say ----

// A command that cannot go on: the message (UTF-8) and the exit status.
struct CommandError {
  std::string Message;
  int Status = kCommandFailed;
  bool ShowUsage = false;
};

[[noreturn]] void Fail(std::string message) { throw CommandError{std::move(message)}; }
[[noreturn]] void Misused(std::string message) { throw CommandError{std::move(message), kCommandFailed, true}; }

// A reader that went away (a closed pipe) takes no more; the command's own work goes on.
void Out(std::string_view utf8) { (void)WriteAll(STDOUT_FILENO, utf8); }
void Say(std::string_view utf8) { (void)WriteAll(STDERR_FILENO, "tellario: " + std::string(utf8) + "\n"); }
// A stored (code page 437) text for the terminal: every byte as its glyph, so
// no control byte of a damaged record reaches it.
std::string Shown(std::string_view cp437) { return Cp437ToUtf8(cp437); }
// A number as the messages write it: 1 234 567.
std::string Count(long long n) {
  std::string digits = std::to_string(n);
  for (std::size_t at = digits.size(); at > 3 && digits[at - 4] != '-'; at -= 3) digits.insert(at - 3, " ");
  return digits;
}

// "1 Rezept", "2 Rezepte".
std::string Counted(long long n, std::string_view one, std::string_view many) {
  return Count(n) + " " + std::string(n == 1 ? one : many);
}

constexpr std::string_view kUsageLine =
    "Aufruf: tellario [import|export|list|search|show|check] [OPTIONEN] ...  (tellario --help zeigt alles)";

constexpr std::string_view kUsage = R"(Aufruf: tellario [BEFEHL] [OPTIONEN] ...

Ohne Befehl startet das Vollbild-Programm.

Befehle:
  import [--format tl|mm|cc|web] [--duplicates skip|add] [--database NAME] DATEI|ORDNER...
        importiert die Rezepte der Dateien (eines Ordners: jeder Datei darin);
        ohne --format wird das Format an den ersten Zeilen erkannt;
        skip (Vorgabe) lässt Duplikate aus, add nimmt alle auf
  export --format tl|ascii|mm|web [--marked] [--database NAME] --output DATEI
        exportiert alle (oder die markierten) Rezepte in die Datei
  list [--marked] [--database NAME]
        Nummer und Titel jedes (markierten) Rezepts, in gespeicherter Reihenfolge
  search --in title|categories|ingredients|preparation [--database NAME] BEGRIFF...
        Nummer und Titel jedes Rezepts, in dem jeder Begriff vorkommt
  show [--database NAME] NUMMER
        das Rezept, wie die Rezeptseite es druckt
  check [--database NAME]
        liest jeden Datensatz und Block und nennt jeden beschädigten

Optionen:
  --dir VERZEICHNIS  das Programmverzeichnis (sonst das Verzeichnis des Programms)
  --database NAME    eine Datenbank aus DB-IDX.DAT (sonst REZEPTE)
  -h, --help         diese Hilfe
  --version          Version und Build

Formate: tl Tellario-Austausch, mm Meal-Master, cc Compu-Chef, web Webseite, ascii Text.
Ausgabe in UTF-8, Meldungen auf der Standardfehlerausgabe.
Rückgabewert: 0 erledigt, 1 erledigt mit Befund (beschädigte Rezepte, nichts
gefunden, eine Datei ohne Rezepte), 2 falscher Aufruf, Datei nicht lesbar oder
nicht schreibbar, Datenbank nicht vorhanden.
)";

// ---- the console of a command: no screen, no keys ----

class CommandConsole final : public Console {
 public:
  void Present(const std::uint8_t*, int, int, bool) override {}
  void PresentRegion(const std::uint8_t*, const ScreenRegion&) override {}
  bool WaitForKey(int) override { return false; }
  RawKey TakeKey() override { return {27, 0}; }
  void FlushKeys() override {}
  LocalTime Now() override { return LocalTimeNow(); }
  void Sleep(int) override {}  // nobody waits for a notice here
  void Tone(int, int) override {}
  void Suspend() override {}
  void Resume(bool) override {}
  // The program's own ends (a file that cannot be written) are failures of the command.
  [[noreturn]] void EndProgram(int exitCode, std::string_view stdoutText, std::string_view stderrText) override {
    // The exit status tells the failure when an output takes no more.
    (void)WriteAll(STDOUT_FILENO, Cp437TextToUtf8(stdoutText));
    (void)WriteAll(STDERR_FILENO, Cp437TextToUtf8(stderrText));
    std::exit(exitCode == 0 ? kCommandDone : kCommandFailed);
  }
};

// The progress of long work on stderr, when stderr is a terminal: done, of
// how many where known, and the rate; a few times a second at most.
class Progress {
 public:
  Progress(std::string what, long long total) : what_(std::move(what)), total_(total), shown_(::isatty(2) == 1) {}
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress() {
    if (drawn_) (void)WriteAll(STDERR_FILENO, "\r\033[K");  // progress only: a lost line costs nothing
  }
  void Update(long long done) {
    if (!shown_ || (done & 1023) != 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::string line = "\r" + what_ + ": " + Count(done);
    if (total_ > 0) line += " von " + Count(total_);
    line += " Rezepte";
    if (seconds > 0) line += ", " + Count(static_cast<long long>(static_cast<double>(done) / seconds)) + "/s";
    (void)WriteAll(STDERR_FILENO, line + "\033[K");  // the same
    drawn_ = true;
  }

 private:
  std::string what_;
  long long total_;
  bool shown_, drawn_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), last_ = start_;
};

// ---- arguments ----

struct Arguments {
  std::string Command;
  std::map<std::string, std::string, std::less<>> Options;  // a flag has the empty value
  std::vector<std::string> Operands;

  bool Has(std::string_view option) const { return Options.contains(option); }
  std::string Value(std::string_view option, std::string_view fallback = {}) const {
    const auto it = Options.find(option);
    return it == Options.end() ? std::string(fallback) : it->second;
  }
};

struct KnownOption {
  std::string_view Name;
  bool TakesValue;
};
constexpr KnownOption kOptions[] = {{"--dir", true}, {"--database", true}, {"--format", true}, {"--duplicates", true},
                                    {"--in", true},  {"--output", true},   {"--marked", false}};

// The options wherever they stand; the first operand is the command.
Arguments Parse(const std::vector<std::string>& args) {
  Arguments a;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnd || !arg.starts_with("-") || arg == "-") {
      a.Operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const auto option =
        std::find_if(std::begin(kOptions), std::end(kOptions), [&](const KnownOption& o) { return o.Name == name; });
    if (option == std::end(kOptions)) Misused("unbekannte Option " + arg);
    if (a.Has(name)) Misused("Option " + name + " doppelt angegeben");
    if (!option->TakesValue) {
      if (equals != std::string::npos) Misused("Option " + name + " nimmt keinen Wert");
      a.Options[name] = "";
    } else if (equals != std::string::npos) {
      a.Options[name] = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      a.Options[name] = args[++i];
    } else {
      Misused("Option " + name + " braucht einen Wert");
    }
  }
  if (a.Operands.empty()) Misused("Befehl fehlt");
  a.Command = a.Operands.front();
  a.Operands.erase(a.Operands.begin());
  return a;
}

// The value of an option that must be one of the choices.
std::string_view Choice(const Arguments& a, std::string_view option, std::initializer_list<std::string_view> choices,
                        std::string_view fallback = {}) {
  const std::string value = a.Value(option, fallback);
  for (std::string_view c : choices)
    if (c == value) return c;
  std::string list;
  for (std::string_view c : choices) list += (list.empty() ? "" : "|") + std::string(c);
  Misused(value.empty() ? std::string(option) + " " + list + " fehlt"
                        : "unbekannter Wert " + value + " für " + std::string(option) + " (" + list + ")");
}

// A path the user gave, made absolute before the command enters the program directory.
std::string Absolute(const std::string& path) { return std::filesystem::absolute(path).lexically_normal().string(); }

// ---- program directory and database ----

// Enters the program directory, reads its configuration and makes the
// database named by --database current; its files.
RecipeFiles OpenDatabase(const Arguments& a, const std::string& executableDir) {
  const std::string dir = a.Has("--dir") ? Absolute(a.Value("--dir")) : executableDir;
  if (!IsDirectory(dir + "/DATEN")) Fail("kein Programmverzeichnis (DATEN fehlt): " + dir);
  if (!ChangeDirectory(dir)) Fail("Programmverzeichnis nicht zugänglich: " + dir);
  InitialisePaths(CurrentDirectory());
  Config() = ProgramConfig{};
  if (FileExists(kConfigFile)) LoadConfig();
  SetActiveUnitTable();  // the configuration's unit table, for the web page's units
  const std::string name = UpCaseText(Utf8ToCp437(a.Value("--database", kStandardDatabase)));
  bool listed = name == kStandardDatabase;
  for (const std::string& line : ReadDatabaseList(Paths().DataDir)) listed = listed || DatabaseNameOf(line) == name;
  if (!IsValidDatabaseName(name) || !listed) Fail("Datenbank " + Shown(name) + " gibt es nicht (DB-IDX.DAT)");
  SetCurrentDatabase(name);
  return CurrentRecipeFiles();
}

// The operands must be exactly count (a command with a fixed number of them).
void ExpectOperands(const Arguments& a, std::size_t count, std::string_view what) {
  if (a.Operands.size() != count)
    Misused(count == 0 ? "überzählige Angabe " + a.Operands.front() : std::string(what) + " fehlt");
}

// "  12  Titel" lines for the records (number and title), appended to out.
void AppendListLine(long long number, std::string_view record, std::string& out) {
  std::string n = std::to_string(number);
  if (n.size() < 6) n.insert(0, 6 - n.size(), ' ');
  out += n;
  out += "  ";
  out += Shown(TrimmedView(record.substr(field::kTitle.Offset, field::kTitle.Width), TrimSides::kRight));
  out += '\n';
}

// Writes out when it has grown large, and at the end.
void FlushWhenLarge(std::string& out, bool atEnd = false) {
  if (atEnd || out.size() >= (1 << 20)) {
    Out(out);
    out.clear();
  }
}

// ---- list, search, show, check ----

int ListCommand(const Arguments& a, const std::string& executableDir) {
  ExpectOperands(a, 0, "");
  const RecipeFiles files = OpenDatabase(a, executableDir);
  const bool marked = a.Has("--marked");
  const MappedFile index(files.IndexFile);
  const std::string_view records = index.Bytes();
  std::string out;
  for (std::size_t at = 0; at + kRecordSize <= records.size(); at += kRecordSize) {
    if (marked && records[at + field::kMarkFlag.Offset] != kMarked) continue;
    AppendListLine(static_cast<long long>(at / kRecordSize) + 1, records.substr(at, kRecordSize), out);
    FlushWhenLarge(out);
  }
  FlushWhenLarge(out, true);
  return kCommandDone;
}

int SearchCommand(const Arguments& a, const std::string& executableDir) {
  const std::string_view in = Choice(a, "--in", {"title", "categories", "ingredients", "preparation"});
  if (a.Operands.empty()) Misused("Suchbegriff fehlt");
  // The terms as the dialog takes them from its comma-separated text.
  std::string text;
  for (const std::string& term : a.Operands) text += (text.empty() ? "" : ",") + Utf8ToCp437(term);
  const std::vector<std::string> terms = SearchTerms(text);
  if (std::any_of(terms.begin(), terms.end(), [](const std::string& t) { return t.empty(); }))
    Misused("leerer Suchbegriff");
  const RecipeFiles files = OpenDatabase(a, executableDir);
  const SearchField field = in == "title"         ? SearchField::kTitle
                            : in == "categories"  ? SearchField::kCategories
                            : in == "ingredients" ? SearchField::kIngredients
                                                  : SearchField::kPreparation;
  const RecordCopies hits = ScanRecipes(files, field, terms, [] { return false; });
  std::string out;
  for (std::size_t i = 0; i < hits.Numbers.size(); ++i) {
    AppendListLine(hits.Numbers[i], std::string_view(hits.Records).substr(i * kRecordSize, kRecordSize), out);
    FlushWhenLarge(out);
  }
  FlushWhenLarge(out, true);
  if (!hits.Numbers.empty()) return kCommandDone;
  Say("nichts gefunden");
  return kCommandFindings;
}

// A record number given on the command line: 1 to count.
long RecordNumber(const std::string& text, long count) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || n < 1) Misused("keine Rezeptnummer: " + text);
  if (n > count)
    Fail("Rezept " + text + " gibt es nicht (die Datenbank hat " + Counted(count, "Rezept", "Rezepte") + ")");
  return n;
}

int ShowCommand(const Arguments& a, const std::string& executableDir) {
  ExpectOperands(a, 1, "Rezeptnummer");
  const RecipeFiles files = OpenDatabase(a, executableDir);
  RecipeIndexRecord record;
  const long n = RecordNumber(a.Operands.front(), RecipeCount(files.IndexFile));
  if (!ReadRecord(files.IndexFile, n, record)) Fail("Rezept " + a.Operands.front() + " nicht lesbar");
  const RecipeLines lines = ReadRecipeLines(files, record);
  const std::string printout = RecipePrintout(Trim(record.Title()), Trim(record.Field(field::kCategories)),
                                              BuildPageLines(lines.Ingredients, lines.Preparation));
  std::string out;
  for (std::size_t at = 0; at < printout.size();) {
    std::size_t end = printout.find("\r\n", at);
    if (end == std::string::npos) end = printout.size();
    out += Shown(std::string_view(printout).substr(at, end - at)) + "\n";
    at = end + 2;
  }
  Out(out);
  if (lines.Complete) return kCommandDone;
  Say("Rezept " + a.Operands.front() + " ist beschädigt: gezeigt wird, was lesbar ist");
  return kCommandFindings;
}

int CheckCommand(const Arguments& a, const std::string& executableDir) {
  ExpectOperands(a, 0, "");
  const RecipeFiles files = OpenDatabase(a, executableDir);
  std::string index;
  if (FileExists(files.IndexFile) && !ReadWholeFile(files.IndexFile, index))
    Fail("Index nicht lesbar: " + Shown(HostNameToScreen(files.IndexFile)));
  const RecipeReader reader(files, index);
  const long long count = static_cast<long long>(index.size() / kRecordSize);
  Progress progress("Prüfung", count);
  RecipeIndexRecord record;
  std::string out;
  long long damaged = 0;
  for (long long n = 1; n <= count; ++n) {
    progress.Update(n);
    record.bytes.assign(index, static_cast<std::size_t>(n - 1) * kRecordSize, kRecordSize);
    const RecipeReader::Damage damage = reader.DamageOf(record);
    if (!damage.Ingredients && !damage.Text) continue;
    ++damaged;
    out += "Rezept " + std::to_string(n) + " \"" + Shown(Trim(record.Title())) + "\": ";
    out += damage.Ingredients && damage.Text ? "Zutaten und Zubereitung"
           : damage.Ingredients              ? "Zutaten"
                                             : "Zubereitung";
    out += " beschädigt\n";
    FlushWhenLarge(out);
  }
  if (const std::size_t torn = index.size() % kRecordSize; torn != 0) {
    ++damaged;
    out += "Index: die letzten " + std::to_string(torn) + " Bytes sind kein ganzer Datensatz\n";
  }
  FlushWhenLarge(out, true);
  Say(Counted(count, "Rezept", "Rezepte") + " geprüft, " + Counted(damaged, "Befund", "Befunde"));
  return damaged == 0 ? kCommandDone : kCommandFindings;
}

// ---- export ----

// The export formats as --format names them.
struct ExportChoice {
  std::string_view Name;
  ExportFormat Format;
};
constexpr ExportChoice kExportFormats[] = {{"tl", ExportFormat::kExchange},
                                           {"ascii", ExportFormat::kAscii},
                                           {"mm", ExportFormat::kMealMaster},
                                           {"web", ExportFormat::kWeb}};

int ExportCommand(const Arguments& a, const std::string& executableDir) {
  ExpectOperands(a, 0, "");
  const std::string_view name = Choice(a, "--format", {"tl", "ascii", "mm", "web"});
  const ExportChoice& choice = *std::find_if(std::begin(kExportFormats), std::end(kExportFormats),
                                             [&](const ExportChoice& c) { return c.Name == name; });
  if (a.Value("--output").empty()) Misused("--output DATEI fehlt");
  const std::string output = Absolute(a.Value("--output"));
  const RecipeFiles files = OpenDatabase(a, executableDir);
  if (IsProtectedOutput(output)) Fail("in eine Datei des Programms wird nicht exportiert: " + output);
  const bool marked = a.Has("--marked");
  Progress progress("Export", marked ? 0 : RecipeCount(files.IndexFile));  // how many are marked is not known
  long uncoded = 0;
  const long written =
      WriteExportFile(files, marked, choice.Format, ExportOptionsOf(Config().ExportOptions), output, &uncoded,
                      [&progress](long done, std::size_t, std::size_t) { progress.Update(done); });
  if (written < 0) Fail("Datei kann nicht geschrieben werden: " + output);
  Say(Counted(written, "Rezept", "Rezepte") + " exportiert nach " + output +
      (uncoded > 0 ? ", " + Counted(uncoded, "Maß", "Maße") + " ohne Meal-Master-Kürzel" : ""));
  return kCommandDone;
}

// ---- import ----

// The import formats, as --format names them and the guess finds them.
struct ImportChoice {
  std::string_view Name;
  GuessedFormat Guess;
  ImportParser Parser;
};
constexpr ImportChoice kImportFormats[] = {{"tl", GuessedFormat::kExchange, ExchangeImporter},
                                           {"mm", GuessedFormat::kMealMaster, MealMasterImporter},
                                           {"cc", GuessedFormat::kCompuChef, CompuChefImporter},
                                           {"web", GuessedFormat::kWebPage, WebPageImporter}};

// The first bytes of the file, enough for the guess.
std::string FileHead(const std::string& path) {
  const StoreFile file(path, StoreFile::kRead);
  return file.IsOpen() ? file.ReadAt(0, 64 * 1024) : std::string();
}

// A file the import is to read; one found in a folder is left out when its format is not known.
struct InputFile {
  std::string Path;
  bool InFolder = false;
};

// The parser for the file: the one --format names or the one its first lines
// show; none for a file in a folder whose format is unknown.
ImportParser ParserOfFile(const Arguments& a, const InputFile& input) {
  const std::string& path = input.Path;
  const auto found = [](auto matches) {
    return std::find_if(std::begin(kImportFormats), std::end(kImportFormats), matches);
  };
  if (a.Has("--format")) {
    const std::string_view name = Choice(a, "--format", {"tl", "mm", "cc", "web"});
    return found([&](const ImportChoice& c) { return c.Name == name; })->Parser;
  }
  const GuessedFormat guess = GuessImportFormat(FileHead(path));
  const auto it = found([&](const ImportChoice& c) { return c.Guess == guess; });
  if (it != std::end(kImportFormats)) return it->Parser;
  if (!input.InFolder) Fail("Format nicht erkannt (--format angeben): " + path);
  Say("Format nicht erkannt, ausgelassen: " + path);
  return nullptr;
}

// The files the operands name, in order: a folder stands for its files, by name.
std::vector<InputFile> InputFiles(const Arguments& a) {
  if (a.Operands.empty()) Misused("DATEI oder ORDNER fehlt");
  std::vector<InputFile> inputs;
  for (const std::string& operand : a.Operands) {
    const std::string path = Absolute(operand);
    if (!IsDirectory(path)) {
      if (!FileExists(path)) Fail("Datei nicht lesbar: " + operand);
      inputs.push_back({path});
      continue;
    }
    std::vector<std::string> names;
    for (const HostDirectoryEntry& e : ReadHostDirectory(path))
      if (!e.Directory && !e.Host.starts_with('.')) names.push_back(e.Host);
    std::sort(names.begin(), names.end());
    if (names.empty()) Fail("Ordner ohne Dateien: " + operand);
    for (const std::string& name : names) inputs.push_back({path + "/" + name, true});
  }
  return inputs;
}

// The run's screen: answers the duplicate question once for all, shows progress.
class CommandImportScreen : public ImportScreen {
 public:
  explicit CommandImportScreen(bool addDuplicates)
      : answer_(addDuplicates ? DuplicateAnswer::kTakeAll : DuplicateAnswer::kDropAll) {}
  void ShowTitle(const std::string&) override {}
  void ShowCounters(const ImportCounters& counters) override {
    progress_.Update(done_ + counters.Imported + counters.Duplicates);
  }
  DuplicateAnswer AskDuplicate() override { return answer_; }
  bool KeepGoing() override { return true; }
  // The recipes of the files before the current one.
  void FileDone(const ImportCounters& counters) { done_ += counters.Imported + counters.Duplicates; }

 private:
  DuplicateAnswer answer_;
  long long done_ = 0;
  Progress progress_{"Import", 0};
};

std::string Summary(const ImportCounters& counters, long notes) {
  std::string s = Counted(counters.Imported, "Rezept", "Rezepte") + " importiert, " +
                  Counted(counters.Duplicates, "Duplikat", "Duplikate") + " übersprungen";
  if (counters.Skipped > 0) s += ", " + Counted(counters.Skipped, "unlesbares", "unlesbare") + " ausgelassen";
  return s + ", " + Counted(notes, "Hinweis", "Hinweise");
}

int ImportCommand(const Arguments& a, const std::string& executableDir) {
  const bool add = Choice(a, "--duplicates", {"skip", "add"}, "skip") == "add";
  std::vector<ImportFile> inputs;
  int status = kCommandDone;
  for (const InputFile& file : InputFiles(a)) {
    ImportFile input;
    input.Path = file.Path;
    input.Parser = ParserOfFile(a, file);
    if (input.Parser == nullptr)
      status = kCommandFindings;
    else
      inputs.push_back(std::move(input));
  }
  const RecipeFiles files = OpenDatabase(a, executableDir);
  // A reader that goes away (tellario import ... | head -1) must not end the run halfway.
  std::signal(SIGPIPE, SIG_IGN);
  const std::optional<WriterLock> lock = TryLockWriter(Paths().DataDir);
  if (!lock) Fail("Tellario ist in diesem Programmverzeichnis geöffnet, nichts importiert: " + Paths().ProgramDir);
  MakeDirectory("AUSGABE");
  CommandImportScreen screen(add);
  const std::string checksums = Paths().DataDir + "CRC.DAT";
  long notes = 0;
  ImportFiles(inputs, UmlautOptionsOf(Config().ImportOptions), files, checksums, screen, [&](const ImportFile& f) {
    screen.FileDone(f.Counters);
    notes += ReportNotes(f);
    if (!f.Read) {
      Say("Datei nicht lesbar: " + f.Path);
      status = kCommandFailed;
      return;
    }
    const ImportCounters& c = f.Counters;
    if (c.Imported + c.Duplicates + c.Skipped == 0 && status == kCommandDone) status = kCommandFindings;
    Out(f.Path + ": " + Summary(c, ReportNotes(f)) + "\n");
  });
  DeleteFile(checksums);
  if (RecipeCount(files.IndexFile) == 0) DeleteRecipeFiles(files);
  const std::string report = Paths().OutputDir + "IMPORT.TXT";
  const bool reported = ReplaceFile(report, ImportReport(inputs));
  Out(Summary(TotalCounters(inputs), notes) + (reported ? " (" + report + ")" : "") + "\n");
  if (!reported) {
    Say("Importbericht kann nicht geschrieben werden: " + report);
    status = kCommandFailed;
  }
  return status;
}

// ---- the table ----

struct KnownCommand {
  std::string_view Name;
  std::initializer_list<std::string_view> Options;  // besides --dir
  int (*Run)(const Arguments&, const std::string& executableDir);
};
const KnownCommand kCommands[] = {
    {"import", {"--format", "--duplicates", "--database"}, ImportCommand},
    {"export", {"--format", "--marked", "--database", "--output"}, ExportCommand},
    {"list", {"--marked", "--database"}, ListCommand},
    {"search", {"--in", "--database"}, SearchCommand},
    {"show", {"--database"}, ShowCommand},
    {"check", {"--database"}, CheckCommand},
};

int Dispatch(const std::vector<std::string>& args, const std::string& executableDir) {
  const std::string& first = args.front();
  if (first == "--help" || first == "-h") {
    Out(kUsage);
    return kCommandDone;
  }
  if (first == "--version") {
    Out(std::string("Tellario ") + kVersion + " (Build " TELLARIO_BUILD ")\n");
    return kCommandDone;
  }
  const Arguments a = Parse(args);
  const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [&](const KnownCommand& c) { return c.Name == a.Command; });
  if (command == std::end(kCommands)) Misused("unbekannter Befehl " + a.Command);
  for (const auto& [option, value] : a.Options) {
    if (option != "--dir" &&
        std::find(command->Options.begin(), command->Options.end(), option) == command->Options.end())
      Misused("Option " + option + " gehört nicht zu " + a.Command);
  }
  return command->Run(a, executableDir);
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, const std::string& executableDir) {
  CommandConsole console;
  SetConsole(&console);
  try {
    return Dispatch(args, executableDir);
  } catch (const CommandError& e) {
    Say(e.Message);
    if (e.ShowUsage) (void)WriteAll(STDERR_FILENO, std::string(kUsageLine) + "\n");  // as Say: stderr may be gone
    return e.Status;
  }
}

}  // namespace tellario
