// Times the recipe store's whole-database operations on generated databases,
// each beside a plain tool doing comparable work on the same bytes (grep,
// sort, cp), or fills a program directory's database with generated recipes
// to try the program on. Run it without arguments for its usage.
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/config.h"
#include "base/fileutil.h"
#include "databases/reorganise_dialogs.h"
#include "extras/backup.h"
#include "interchange/exchange_importer.h"
#include "interchange/export_format.h"
#include "interchange/import_run.h"
#include "interchange/meal_master_import.h"
#include "interchange/shopping_list.h"
#include "interchange/web_page_import.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "printing/index_listing.h"
#include "printing/inventory.h"
#include "recipes/recipe_list.h"
#include "recipes/search.h"
#include "store/recipe_base.h"
#include "store/record_batch.h"
#include "tools/recipe_generator.h"

namespace tellario {
namespace {

// Nobody looks at the screen here; the keys of a timed list come from a queue
// (Esc when it is empty), none before keysFrom, and the time each was taken is kept.
class NoConsole : public Console {
 public:
  std::deque<RawKey> keys;
  std::chrono::steady_clock::time_point keysFrom;
  std::vector<std::chrono::steady_clock::time_point> taken;
  void Present(const std::uint8_t*, int, int, bool) override {}
  void PresentRegion(const std::uint8_t*, const ScreenRegion&) override {}
  bool WaitForKey(int) override { return !keys.empty() && std::chrono::steady_clock::now() >= keysFrom; }
  RawKey TakeKey() override {
    taken.push_back(std::chrono::steady_clock::now());
    if (keys.empty()) return {27, 0, false};
    const RawKey k = keys.front();
    keys.pop_front();
    return k;
  }
  void FlushKeys() override {}
  LocalTime Now() override { return {}; }
  void Sleep(int) override {}
  void Tone(int, int) override {}
  void Suspend() override {}
  void Resume(bool) override {}
  [[noreturn]] void EndProgram(int exitCode, std::string_view, std::string_view stderrText) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(stderrText.size()), stderrText.data());
    std::exit(exitCode);
  }
};

// A file step of the set-up or the timed work that failed makes every figure after it meaningless.
void Must(bool ok) {
  if (ok) return;
  std::fprintf(stderr, "bench_store: a file step failed (a full disk?)\n");
  std::exit(1);
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long long FileSize(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<long long>(size);
}

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 5;  // the quick operations are timed this often; the median counts

// The median wall time of runs calls of work, in seconds, each after an untimed setup.
template <typename Setup, typename Work>
double MedianAfter(Setup setup, Work work, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    setup();
    const auto start = Clock::now();
    work();
    times.push_back(Seconds(start));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}
template <typename Work>
double Median(Work work, int runs = kRuns) {
  return MedianAfter([] {}, work, runs);
}

// Runs a plain tool (no shell, C locale, output and messages to /dev/null) and waits for it.
void RunTool(const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::setenv("LC_ALL", "C", 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
}

// The peak resident memory of a command in megabytes, as GNU time measures
// it (a child forked from here would count this process's pages as its own).
double PeakOfCommand(const std::vector<std::string>& command, const std::string& dir) {
  std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", dir + "peak.txt"};
  timed.insert(timed.end(), command.begin(), command.end());
  RunTool(timed);
  double kilobytes = 0;
  std::ifstream(dir + "peak.txt") >> kilobytes;
  std::filesystem::remove(dir + "peak.txt");
  return kilobytes / 1024.0;
}

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in megabytes.
double StatusMegabytes(std::string_view key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(key)) return std::atof(line.c_str() + key.size()) / 1024.0;
  return 0;
}
// What this process held when the peak was last reset: the rows before
// leave memory behind, which is not the operation's. What they freed goes
// back first, so that the operation's own memory shows as new pages.
double heldAtReset = 0;
void ResetPeakMemory() {
  ::malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  heldAtReset = StatusMegabytes("VmRSS:");
}
// The peak resident memory since the last ResetPeakMemory beyond what was
// held then, in megabytes: what the operation itself took.
double PeakMegabytes() { return StatusMegabytes("VmHWM:") - heldAtReset; }
// The memory one more run of the work takes, untimed: resetting and reading
// the peak walks the process's pages, which no timed run may include.
template <typename Work>
double PeakOf(Work work) {
  ResetPeakMemory();
  work();
  return PeakMegabytes();
}

// One operation beside its anchor: both medians and their ratio (and the
// operation's peak memory when given).
void PrintPair(const std::string& operation, double seconds, const std::string& anchor, double anchorSeconds,
               double peakMegabytes = 0) {
  std::printf("  %-46s %9.1f ms   %-32s %9.1f ms   ratio %5.2f", operation.c_str(), seconds * 1e3, anchor.c_str(),
              anchorSeconds * 1e3, seconds / anchorSeconds);
  if (peakMegabytes > 0) std::printf("   peak %.0f MB", peakMegabytes);
  std::printf("\n");
}
// An operation without a plain-tool anchor, beside its goal.
void PrintAlone(const std::string& operation, double seconds, const char* goal) {
  std::printf("  %-46s %9.3f ms   goal: %s\n", operation.c_str(), seconds * 1e3, goal);
}

// The search in each field beside grep -c over the file the field lies in.
// The IND, DAT and ZUT files hold no newline, so grep stops at the first hit
// of its one line: its anchor term is one that no recipe holds, and so it
// reads every byte. The search is timed with that term and with one that hits.
void BenchSearch(const RecipeFiles& files) {
  const std::string absent = "zimtstern";
  const struct {
    SearchField field;
    const char* name;
    const char* hit;
    const std::string& file;
  } fields[] = {
      {SearchField::kTitle, "title", "suppe", files.IndexFile},
      {SearchField::kCategories, "categories", "fisch", files.IndexFile},
      {SearchField::kIngredients, "ingredients", "kartoffel", files.IngredientFile},
      {SearchField::kPreparation, "preparation", "lachs, minuten", files.RecipeTextFile},
  };
  for (const auto& f : fields) {
    const std::string file = ResolvePath(f.file);
    const double grep = Median([&] { RunTool({"grep", "-c", "-i", "-F", absent, file}); });
    const std::string anchor = "grep -ci " + absent + " " + file.substr(file.rfind('/') + 1);
    for (const std::string& text : {absent, std::string(f.hit)}) {
      std::size_t found = 0;
      const auto search = [&] {
        found = ScanRecipes(files, f.field, SearchTerms(text), [] { return false; }).Numbers.size();
      };
      const double scan = Median(search);
      const double peak = PeakOf(search);  // mapped pages of the files count
      PrintPair(std::string("search ") + f.name + " \"" + text + "\" (" + std::to_string(found) + ")", scan, anchor,
                grep, peak);
    }
  }
}

// The recipe list opened (its first page drawn) and closed at once, and the
// jump by initial letter with no title to find (Ctrl+X: no generated title
// starts with X, so every title is looked at), in the program itself. A key
// is timed from its reading to the reading of the next one: the first jump
// at once after the list opened (it waits for the titles' first letters,
// gathered from the opening on), the first one after a typing user's pause,
// and the ones after it.
void BenchList(NoConsole& console, const RecipeFiles& files) {
  constexpr RawKey kEsc{27, 0, false}, kNoMatch{24, 0, true};
  // Opened: until the first key is read; closed: from Esc read at once to the return.
  std::vector<double> opened, closed;
  for (int i = 0; i < kRuns; ++i) {
    console.keys = {kEsc};
    console.taken.clear();
    const auto start = Clock::now();
    ShowRecipeList(files.IndexFile);
    opened.push_back(std::chrono::duration<double>(console.taken[0] - start).count());
    closed.push_back(Seconds(console.taken[0]));
  }
  std::sort(opened.begin(), opened.end());
  std::sort(closed.begin(), closed.end());
  // The median answer of keys from..to-1 of a run on the given keys.
  const auto answer = [&](std::size_t jumps, std::chrono::milliseconds pause, std::size_t from, std::size_t to) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
      console.keys.assign(jumps, kNoMatch);
      console.keys.push_back(kEsc);
      console.taken.clear();
      console.keysFrom = std::chrono::steady_clock::now() + pause;
      ShowRecipeList(files.IndexFile);
      times.push_back(std::chrono::duration<double>(console.taken[to] - console.taken[from]).count() /
                      static_cast<double>(to - from));
    }
    console.keysFrom = {};
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  };
  constexpr std::size_t kJumps = 20;
  const double atOnce = answer(1, {}, 0, 1);
  const double afterPause = answer(1, std::chrono::milliseconds(100), 0, 1);
  const double later = answer(kJumps + 1, {}, 1, kJumps + 1);
  PrintAlone("recipe list, opened (first page drawn)", opened[kRuns / 2], "no visible pause");
  PrintAlone("recipe list, closed again at once (Esc)", closed[kRuns / 2], "no visible pause");
  PrintAlone("no-match jump (Ctrl+X), first key at once", atOnce, "under 1 ms at 300 000");
  PrintAlone("no-match jump (Ctrl+X), first after 100 ms", afterPause, "under 1 ms at 300 000");
  PrintAlone("no-match jump (Ctrl+X), later keys", later, "under 1 ms at 300 000");
}

// Copies a file byte for byte (the benchmark's own setup, not timed).
void CopyFile(const std::string& from, const std::string& to) {
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

// cp of the database's three files into dir/copy/, then (synced) sync of the copies: the bytes of
// the database read and written, made durable.
double CopyDatabase(const RecipeFiles& files, const std::string& dir, bool synced, int runs = kRuns) {
  std::filesystem::create_directories(dir + "copy");
  std::vector<std::string> cp = {"cp"}, sync = {"sync"};
  for (const std::string& path : {files.IndexFile, files.RecipeTextFile, files.IngredientFile}) {
    const std::string from = ResolvePath(path);
    cp.push_back(from);
    sync.push_back(dir + "copy/" + from.substr(from.rfind('/') + 1));
  }
  cp.push_back(dir + "copy/");
  return Median(
      [&] {
        RunTool(cp);
        if (synced) RunTool(sync);
      },
      runs);
}

// Sorting the index by title (and by categories) beside LC_ALL=C sort of the
// same records, one a line; each run starts from the unsorted index.
void BenchSort(const RecipeFiles& files, const std::string& dir) {
  const std::string index = ResolvePath(files.IndexFile), unsorted = dir + "unsorted.ind";
  CopyFile(index, unsorted);
  std::string bytes, lines;
  Must(ReadWholeFile(unsorted, bytes));
  for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize)
    lines.append(bytes, at, kRecordSize).push_back('\n');
  Must(ReplaceFile(dir + "records.txt", lines));
  const double megabytes = static_cast<double>(bytes.size()) / (1 << 20);
  bytes.clear();
  bytes.shrink_to_fit();
  lines.clear();
  lines.shrink_to_fit();
  const auto restore = [&] { CopyFile(unsorted, index); };
  const double anchor = Median([&] { RunTool({"sort", "-o", dir + "sorted.txt", dir + "records.txt"}); }, 3);
  const auto byTitle = [&] { SortIndexFile(files.IndexFile, SortKey::kTitle); };
  const double title = MedianAfter(restore, byTitle, 3);
  restore();
  const double titlePeak = PeakOf(byTitle);
  char label[64];
  std::snprintf(label, sizeof label, "sort by title (index %.0f MB)", megabytes);
  PrintPair(label, title, "LC_ALL=C sort of the records", anchor, titlePeak);
  const auto byCategories = [&] { SortIndexFile(files.IndexFile, SortKey::kCategories); };
  const double categories = MedianAfter(restore, byCategories, 3);
  restore();
  const double peak = PeakOf(byCategories);
  const double anchorKey = Median(
      [&] {
        RunTool({"sort", "-s", "-k1.61,1.120", "-o", dir + "sorted.txt", dir + "records.txt"});
      },
      3);
  PrintPair("sort by categories (Shell's sort)", categories, "sort -s -k1.61,1.120 of them", anchorKey, peak);
  restore();
}

// Deleting the marked recipes (every tenth) beside cp of the three files; each
// run starts from the same files. The reorganisation flushes its new files to
// disk before they replace the old ones: the second anchor does so too.
void BenchReorganise(const RecipeFiles& files, const std::string& dir) {
  const std::vector<std::string> paths = {ResolvePath(files.IndexFile), ResolvePath(files.RecipeTextFile),
                                          ResolvePath(files.IngredientFile)};
  std::filesystem::create_directories(dir + "saved");
  std::filesystem::create_directories(dir + "copy");
  for (long n = 1, count = RecipeCount(files.IndexFile); n <= count; n += 10)
    Must(SetMarkFlag(files.IndexFile, n, kMarked));
  for (const std::string& p : paths) CopyFile(p, dir + "saved/" + p.substr(p.rfind('/') + 1));
  const auto restore = [&] {
    for (const std::string& p : paths) CopyFile(dir + "saved/" + p.substr(p.rfind('/') + 1), p);
  };
  const double anchor = CopyDatabase(files, dir, false, 3);
  const double anchorSynced = CopyDatabase(files, dir, true, 3);
  ReorganiseResult result;
  const auto rebuildBase = [&] { result = RebuildRecipeBase(files, dir, ReorganiseMode::kDeleteMarked); };
  const double rebuild = MedianAfter(restore, rebuildBase, 3);
  restore();
  const double peak = PeakOf(rebuildBase);
  const std::string operation = "reorganise, " + std::to_string(result.Dropped) + " marked dropped";
  PrintPair(operation, rebuild, "cp of the three files", anchor, peak);
  PrintPair(operation, rebuild, "cp, then sync of the copies", anchorSynced);
}

void Fill(const RecipeFiles& files, long count, unsigned seed) {
  RecipeGenerator generator(seed);
  for (long i = 0; i < count; ++i) AppendRecipe(files, generator.Next());
}

// The title and the category index listing (read, sorted, written) beside
// LC_ALL=C sort of their keys, one a line: the titles, and the categories
// with the title.
void BenchIndexListings(const RecipeFiles& files, const std::string& dir) {
  std::string index;
  if (!ReadWholeFile(files.IndexFile, index)) return;
  std::string titles, categories;
  for (std::size_t at = 0; at + kRecordSize <= index.size(); at += kRecordSize) {
    titles.append(index, at, field::kTitle.Width).push_back('\n');
    categories.append(index, at + field::kCategories.Offset, 60).append(index, at, field::kTitle.Width).push_back('\n');
  }
  Must(ReplaceFile(dir + "titles.txt", titles));
  Must(ReplaceFile(dir + "categories.txt", categories));
  index.clear();
  index.shrink_to_fit();
  const struct {
    IndexKind kind;
    const char* name;
    const char* keys;
  } kinds[] = {{IndexKind::kTitle, "title index listing", "titles.txt"},
               {IndexKind::kCategory, "category index listing", "categories.txt"}};
  for (const auto& k : kinds) {
    const auto write = [&] {
      Must(WriteIndexListing(files.IndexFile, dir + "INDEX.LST", k.kind, false, {"Index", "", ""}, {}) ==
           ListingWritten::kDone);
    };
    const double listing = Median(write, 3);
    const double peak = PeakOf(write);
    const double anchor = Median([&] { RunTool({"sort", "-o", dir + "sorted.txt", dir + k.keys}); }, 3);
    PrintPair(k.name, listing, std::string("LC_ALL=C sort of the keys"), anchor, peak);
  }
}

// The shopping list of 1 000 marked recipes beside LC_ALL=C sort of its lines.
void BenchShoppingList(const RecipeFiles& files, const std::string& dir, long count) {
  const long step = std::max(1L, count / 1000);
  long marked = 0;
  for (long n = 1; n <= count && marked < 1000; n += step, ++marked) Must(SetMarkFlag(files.IndexFile, n, kMarked));
  ShoppingListContent list;
  const double build = Median([&] {
    list = BuildShoppingList(files, {});
    Must(ReplaceFile(dir + "EINKAUF.LST", list.Text));
  });
  const double sort = Median([&] { RunTool({"sort", "-o", dir + "sorted.lst", dir + "EINKAUF.LST"}); });
  const double peak = PeakOf([&] { list = BuildShoppingList(files, {}); });
  PrintPair("shopping list of " + std::to_string(list.Marked) + " marked recipes", build, "LC_ALL=C sort of the list",
            sort, peak);
  for (long n = 1; n <= count; n += step) Must(SetMarkFlag(files.IndexFile, n, kNotMarked));
}

// Records written in place through their note: one record (the title change)
// and a batch of 10 000 (the marked list's carry-back), beside the index
// replaced whole (written, synced, renamed) and a sync of the index alone.
void BenchRecordBatch(const RecipeFiles& files, const std::string& dir, long count) {
  std::string index;
  Must(ReadWholeFile(files.IndexFile, index));
  const auto batchOf = [&](long records) {
    RecordBatch batch(files.IndexFile);
    for (long n = 1; n <= records; ++n) {
      RecipeIndexRecord record{index.substr(static_cast<std::size_t>(RecordPosition(n)), kRecordSize)};
      record.bytes[field::kMarkFlag.Offset] = kMarked;
      batch.Add(n, record);
    }
    return batch;
  };
  const long many = std::min(count, 10000L);
  const double one = Median([&] { Must(batchOf(1).Commit()); });
  const double sync = Median([&] { Must(SyncFile(files.IndexFile)); });
  PrintPair("one record written through its note", one, "sync of the index", sync);
  const double batch = Median([&] { Must(batchOf(many).Commit()); });
  const double replace = Median([&] { Must(ReplaceFile(dir + "REPLACED.IND", index)); });
  PrintPair(std::to_string(many) + " records in one batch", batch, "the index replaced whole", replace);
  Must(ReplaceIndex(files.IndexFile, index));
}

// The inventory's figures (the marks counted over the index) beside cat of the index.
void BenchInventory(const RecipeFiles& files) {
  long long marked = 0;
  const double count = Median([&] { marked = CountInventory(files, "", "").Marked; });
  const double cat = Median([&] { RunTool({"cat", ResolvePath(files.IndexFile)}); });
  const double peak = PeakOf([&] { (void)CountInventory(files, "", ""); });
  PrintPair("inventory (" + std::to_string(marked) + " marked)", count, "cat of the index", cat, peak);
}

// Backup and restore beside ARJ alone doing the same on the same files: the
// difference is the archive's work copy, the check of its listing and the renames.
void BenchBackup(const std::string& dir) {
  const double backup = Median([&] { BackupDatabase(dir, "REZEPTE"); }, 3);
  std::vector<std::string> add = {"arj", "a", "-e", "-y", dir + "ANCHOR.ARJ"};
  for (const std::string& f : DatabaseFileNames(dir, "REZEPTE")) add.push_back(dir + f);
  const double arjAdd = Median([&] { RunTool(add); }, 3);
  PrintPair("BackupDatabase (archive holding the database)", backup, "arj a into such an archive", arjAdd);
  const double restore = Median([&] { RestoreArchive(dir); }, 3);
  std::filesystem::create_directory(dir + "anchor");
  const double arjExtract = Median([&] { RunTool({"arj", "e", "-y", dir + "ANCHOR.ARJ", dir + "anchor/"}); }, 3);
  PrintPair("RestoreArchive", restore, "arj e into a directory", arjExtract);
}

// Saving one changed recipe the way the editor does it (the new version
// appended, the old record flagged and purged from the index) beside cp of
// the three files.
void BenchEditSave(const RecipeFiles& files, const std::string& dir, long count) {
  long n = count / 2;
  const double save = Median([&] {
    RecipeIndexRecord record;
    Recipe recipe;
    if (!ReadRecord(files.IndexFile, n, record) || !ReadRecipe(files, record, recipe)) return;
    recipe.Preparation.push_back("Noch einmal abschmecken.");
    AppendRecipe(files, recipe);
    Must(SetDeleteFlag(files.IndexFile, n));
    Must(!PurgeIndex(files));
    ++n;
  });
  const double copy = CopyDatabase(files, dir, false);
  PrintPair("save of one changed recipe (append, purge)", save, "cp of the three files", copy);
  std::filesystem::remove_all(dir + "copy");
}

// Takes every recipe, duplicates too: nobody answers a benchmark.
class TakeAll : public ImportScreen {
 public:
  void ShowTitle(const std::string&) override {}
  void ShowCounters(const ImportCounters&) override {}
  DuplicateAnswer AskDuplicate() override { return DuplicateAnswer::kTake; }
  bool KeepGoing() override { return true; }
};

// Imports the file with the parser into the database files, as the dialog
// does (read, decoded and parsed in pieces); the counters of the run.
void ImportInto(const std::string& file, ImportParser parser, const RecipeFiles& files, const std::string& dir,
                ImportCounters& counters) {
  TakeAll screen;
  std::vector<ImportFile> inputs(1);
  inputs[0].Path = file;
  inputs[0].Parser = parser;
  ImportFiles(inputs, {}, files, dir + "CRC.DAT", screen, [](const ImportFile&) {});
  counters = inputs[0].Counters;
}

// cp of the file, then sync of the copy: the bytes an import reads and about
// as many written, made durable.
double CopyAndSync(const std::string& file, const std::string& dir) {
  return Median(
      [&] {
        RunTool({"cp", file, dir + "copied"});
        RunTool({"sync", dir + "copied"});
      },
      3);
}

// Each text export of every recipe beside cp and sync of the database's
// three files, with its peak memory; the seconds of the exchange export,
// whose file is left at dir/EXPORT.TL.
double BenchExport(const RecipeFiles& files, const std::string& dir) {
  const double anchor = CopyDatabase(files, dir, true, 3);
  const struct {
    ExportFormat format;
    const char* name;
    const char* file;
  } formats[] = {{ExportFormat::kExchange, "exchange", "EXPORT.TL"},
                 {ExportFormat::kAscii, "ASCII", "EXPORT.LST"},
                 {ExportFormat::kMealMaster, "Meal-Master", "EXPORT.MM"}};
  double exchange = 0;
  for (const auto& f : formats) {
    long written = 0;
    const auto write = [&] { written = WriteExportFile(files, false, f.format, {}, dir + f.file); };
    const double seconds = Median(write, 3);
    const double peak = PeakOf(write);
    PrintPair(std::string(f.name) + " export (" + std::to_string(written) + " recipes, " +
                  std::to_string(FileSize(dir + f.file) >> 20) + " MB)",
              seconds, "cp, then sync of the three files", anchor, peak);
    if (f.format == ExportFormat::kExchange)
      exchange = seconds;
    else
      DeleteFile(dir + f.file);
  }
  return exchange;
}

// The web page export beside the exchange export, the exchange export's import into an empty database
// beside the export, and 10 000 recipes imported into this database
// (duplicate check against all its titles) beside the same into an empty one.
void BenchExchange(const RecipeFiles& files, const std::string& dir, long count) {
  const std::string exportFile = dir + "EXPORT.TL";
  const double exported = BenchExport(files, dir);
  std::filesystem::create_directories(dir + "copy");
  // The web page writes the generated units out by a unit table beside the database.
  Paths().ActiveUnitTable = dir + "TL.MAS";
  Must(ReplaceFile(Paths().ActiveUnitTable,
                   " EL Eßlöffel (ca. 15 ml)\r\n Pr Prise\r\n St Stück\r\n TL Teelöffel\r\n"_cp.str() +
                       " g  Gramm\r\n kg Kilogramm\r\n l  Liter\r\n ml Milliliter\r\n"));
  const std::string pageFile = dir + "EXPORT.HTML";
  const double page = Median([&] { WriteExportFile(files, false, ExportFormat::kWeb, {}, pageFile); }, 3);
  PrintPair("web page export (" + std::to_string(FileSize(pageFile) >> 20) + " MB)", page, "the exchange export",
            exported);
  DeleteFile(pageFile);

  const RecipeFiles empty = DatabaseFiles(dir + "copy/", "LEER");
  ImportCounters counters;
  const auto clear = [&] { DeleteRecipeFiles(empty); };
  const auto importExport = [&] { ImportInto(exportFile, ExchangeImporter, empty, dir, counters); };
  const double imported = MedianAfter(clear, importExport, 3);
  clear();
  const double peak = PeakOf(importExport);
  const std::string operation = "exchange import into an empty database (" + std::to_string(counters.Imported) + ")";
  PrintPair(operation, imported, "the exchange export", exported, peak);
  PrintPair(operation, imported, "cp, then sync of the file", CopyAndSync(exportFile, dir));

  const long small = std::min(count, 10000L);
  const RecipeFiles source = DatabaseFiles(dir + "copy/", "ZEHNTSD");
  Fill(source, small, 815);
  const std::string smallFile = dir + "ZEHNTSD.TL";
  WriteExportFile(source, false, ExportFormat::kExchange, {}, smallFile);
  const double intoEmpty = MedianAfter(
      clear, [&] { ImportInto(smallFile, ExchangeImporter, empty, dir, counters); }, kRuns);
  const RecipeFiles full = DatabaseFiles(dir + "copy/", "REZEPTE");
  // Each run starts from a fresh copy of the database; only the import is timed.
  const double intoFull = MedianAfter(
      [&] {
        RunTool({"cp", ResolvePath(files.IndexFile), ResolvePath(files.RecipeTextFile),
                 ResolvePath(files.IngredientFile), dir + "copy/"});
      },
      [&] { ImportInto(smallFile, ExchangeImporter, full, dir, counters); }, kRuns);
  PrintPair("import of " + std::to_string(small) + " into " + std::to_string(count) + " recipes (" +
                std::to_string(counters.Duplicates) + " dup.)",
            intoFull, "the same into an empty database", intoEmpty);
  std::filesystem::remove_all(dir + "copy");
  DeleteFile(exportFile);
  DeleteFile(smallFile);
  DeleteFile(dir + "CRC.DAT");
}

// The built program: prog/tellario beside this benchmark, else the one of
// the build it was made in (a copy of the benchmark run elsewhere).
std::string BuiltProgram() {
  const std::filesystem::path beside = std::filesystem::canonical("/proc/self/exe").parent_path() / "prog/tellario";
  return std::filesystem::exists(beside) ? beside.string() : TELLARIO_PROGRAM_DIR "/tellario";
}

// The Meal-Master import of this program's Meal-Master export of every
// recipe and the exchange import of its exchange export, each into an empty
// database beside cp and sync of its file; the peak memory is the built
// program's, importing the same file in a process of its own (none without GNU time).
void BenchMealMasterImport(const RecipeFiles& files, const std::string& dir) {
  const std::string mealMaster = dir + "EXPORT.MM", exchange = dir + "EXPORT.TL";
  WriteExportFile(files, false, ExportFormat::kMealMaster, {}, mealMaster);
  WriteExportFile(files, false, ExportFormat::kExchange, {}, exchange);
  const RecipeFiles empty = DatabaseFiles(dir, "LEER");
  const std::string tellario = BuiltProgram(), prog = dir + "peak/";
  std::filesystem::create_directories(prog + "DATEN");
  const auto row = [&](const std::string& file, ImportParser parser, const std::string& format,
                       const std::string& name) {
    ImportCounters counters;
    const double seconds =
        MedianAfter([&] { DeleteRecipeFiles(empty); }, [&] { ImportInto(file, parser, empty, dir, counters); }, 3);
    double peak = 0;
    if (std::filesystem::exists(tellario)) {
      DeleteRecipeFiles(DatabaseFiles(prog + "DATEN/", "REZEPTE"));
      peak = PeakOfCommand({tellario, "--dir", prog, "import", "--format", format, file}, dir);
    }
    const std::string operation =
        name + " (" + std::to_string(counters.Imported) + " recipes, " + std::to_string(FileSize(file) >> 20) + " MB)";
    PrintPair(operation, seconds, "cp, then sync of the file", CopyAndSync(file, dir), peak);
    return seconds;
  };
  const double mealMasterSeconds = row(mealMaster, MealMasterImporter, "mm", "Meal-Master import");
  const double exchangeSeconds = row(exchange, ExchangeImporter, "tl", "exchange import");
  PrintPair("Meal-Master import", mealMasterSeconds, "exchange import of the same recipes", exchangeSeconds);
  std::filesystem::remove_all(prog);
  DeleteRecipeFiles(empty);
  DeleteFile(mealMaster);
  DeleteFile(exchange);
  DeleteFile(dir + "CRC.DAT");
  DeleteFile(dir + "copied");
}

// Answers every duplicate with "always drop", as the import command's default does.
class DropDuplicates : public ImportScreen {
 public:
  void ShowTitle(const std::string&) override {}
  void ShowCounters(const ImportCounters&) override {}
  DuplicateAnswer AskDuplicate() override { return DuplicateAnswer::kDropAll; }
  bool KeepGoing() override { return true; }
};

// The command-line commands of the built program on a program directory
// holding the database, each beside its anchor: list beside cut over the
// index, search beside grep -c over the block file, and the import of a
// Meal-Master file of up to 100 000 recipes beside the same import as the
// dialog runs it (file read, decoded, imported, report written).
void BenchCommandLine(const RecipeFiles& files, const std::string& dir, long count) {
  const std::string tellario = BuiltProgram();
  if (!std::filesystem::exists(tellario)) {
    std::printf("  (command line: %s not built)\n", tellario.c_str());
    return;
  }
  const std::string prog = dir + "cli/";
  std::filesystem::create_directories(prog + "DATEN");
  std::filesystem::create_directories(prog + "AUSGABE");
  const RecipeFiles linked = DatabaseFiles(prog + "DATEN/", "REZEPTE");
  for (const auto& [from, to] : {std::pair{files.IndexFile, linked.IndexFile},
                                 {files.RecipeTextFile, linked.RecipeTextFile},
                                 {files.IngredientFile, linked.IngredientFile}})
    std::filesystem::create_hard_link(from, to);
  const double list = Median([&] { RunTool({tellario, "--dir", prog, "list"}); });
  const double cut = Median([&] { RunTool({"cut", "-c1-60", files.IndexFile}); });
  PrintPair("tellario list (" + std::to_string(count) + ")", list, "cut -c1-60 over the index", cut);
  const double search = Median([&] {
    RunTool({tellario, "--dir", prog, "search", "--in", "ingredients", "zimtstern"});
  });
  const double grep = Median([&] { RunTool({"grep", "-c", "-i", "-F", "zimtstern", files.IngredientFile}); });
  PrintPair("tellario search --in ingredients zimtstern", search, "grep -ci zimtstern ZUT", grep);
  DeleteRecipeFiles(linked);

  const long imported = std::min(count, 100000L);
  const RecipeFiles source = DatabaseFiles(dir, "MMQUELLE");
  Fill(source, imported, 99);
  const std::string mealMaster = dir + "EXPORT.MM";
  WriteExportFile(source, false, ExportFormat::kMealMaster, {}, mealMaster);
  DeleteRecipeFiles(source);
  const double command = MedianAfter([&] { DeleteRecipeFiles(linked); },
                                     [&] {
                                       RunTool({tellario, "--dir", prog, "import", "--format", "mm", mealMaster});
                                     },
                                     3);
  const RecipeFiles empty = DatabaseFiles(dir, "LEER");
  ImportCounters counters;
  const double dialog = MedianAfter([&] { DeleteRecipeFiles(empty); },
                                    [&] {
                                      ImportFile input;
                                      input.Path = mealMaster;
                                      input.Parser = MealMasterImporter;
                                      DropDuplicates screen;
                                      Must(RecipeImport(empty, dir + "CRC.DAT").ImportOutsideFile(input, {}, screen));
                                      counters = input.Counters;
                                      Must(ReplaceFile(dir + "IMPORT.TXT", ImportReport({input})));
                                    },
                                    3);
  PrintPair("tellario import of " + std::to_string(counters.Imported) + " Meal-Master recipes", command,
            "the same import as the dialog runs it", dialog);
  DeleteRecipeFiles(empty);
  std::filesystem::remove_all(prog);
  DeleteFile(mealMaster);
  DeleteFile(dir + "CRC.DAT");
  DeleteFile(dir + "IMPORT.TXT");
}

// The groups of rows, in the order they run; --only names some of them.
constexpr const char* kGroups[] = {"read",     "list",      "search",      "sort",       "listing",
                                   "shopping", "inventory", "records",     "mealmaster", "backup",
                                   "editsave", "exchange",  "commandline", "reorganise"};

void Bench(NoConsole& console, long count, const std::vector<std::string>& only) {
  const auto wanted = [&](const char* group) {
    return only.empty() || std::find(only.begin(), only.end(), group) != only.end();
  };
  const std::string dir = std::filesystem::temp_directory_path() / ("bench_store_" + std::to_string(::getpid()) + "/");
  std::filesystem::create_directories(dir);
  const RecipeFiles files = DatabaseFiles(dir, "REZEPTE");
  std::printf("%ld recipes\n", count);

  auto start = std::chrono::steady_clock::now();
  Fill(files, count, 4711);
  double s = Seconds(start);
  std::printf("  AppendRecipe          %8.3f s  (%.1f us per recipe)  IND %lld, DAT %lld, ZUT %lld bytes\n", s,
              s * 1e6 / static_cast<double>(count), FileSize(files.IndexFile), FileSize(files.RecipeTextFile),
              FileSize(files.IngredientFile));

  if (wanted("read")) {
    start = std::chrono::steady_clock::now();
    long lines = 0;
    for (long n = 1; n <= count; ++n) {
      RecipeIndexRecord record;
      if (!ReadRecord(files.IndexFile, n, record)) break;
      const RecipeLines read = ReadRecipeLines(files, record);
      lines += static_cast<long>(read.Ingredients.size() + read.Preparation.size());
    }
    s = Seconds(start);
    std::printf("  read every recipe     %8.3f s  (%.1f us per recipe, %ld lines)\n", s,
                s * 1e6 / static_cast<double>(count), lines);
  }

  if (wanted("list")) BenchList(console, files);
  if (wanted("search")) BenchSearch(files);
  if (wanted("sort")) BenchSort(files, dir);

  if (wanted("listing")) BenchIndexListings(files, dir);
  if (wanted("shopping")) BenchShoppingList(files, dir, count);
  if (wanted("inventory")) BenchInventory(files);
  if (wanted("records")) BenchRecordBatch(files, dir, count);
  if (wanted("mealmaster")) BenchMealMasterImport(files, dir);
  if (wanted("backup")) BenchBackup(dir);
  if (wanted("editsave")) BenchEditSave(files, dir, count);
  if (wanted("exchange")) BenchExchange(files, dir, count);

  if (wanted("commandline")) BenchCommandLine(files, dir, count);
  if (wanted("reorganise")) BenchReorganise(files, dir);
  std::filesystem::remove_all(dir);
}

// The import of saved web pages (every page file below dir, one run into an
// empty database) beside recipe-scrapers reading the same pages in its own
// process (tools/web_anchor.py; its start and imports not counted).
int BenchWebPages(const std::string& pagesDir) {
  std::vector<std::string> pages;
  for (const std::string& path : FilesBelow(pagesDir))
    if (!path.ends_with(".json") && !path.ends_with(".md")) pages.push_back(path);
  if (pages.empty()) {
    std::fprintf(stderr, "bench_store --web DIR: no page files below %s\n", pagesDir.c_str());
    return 2;
  }
  const std::string dir = std::filesystem::temp_directory_path() / ("bench_web_" + std::to_string(::getpid()) + "/");
  std::filesystem::create_directories(dir);
  const RecipeFiles empty = DatabaseFiles(dir, "WEB");
  struct Quiet : ImportScreen {
    void ShowTitle(const std::string&) override {}
    void ShowCounters(const ImportCounters&) override {}
    DuplicateAnswer AskDuplicate() override { return DuplicateAnswer::kTake; }
    bool KeepGoing() override { return true; }
  } screen;
  long imported = 0;
  const double ours = MedianAfter([&] { DeleteRecipeFiles(empty); },
                                  [&] {
                                    std::vector<ImportFile> inputs(pages.size());
                                    for (std::size_t i = 0; i < pages.size(); ++i) {
                                      inputs[i].Path = pages[i];
                                      inputs[i].Parser = WebPageImporter;
                                    }
                                    ImportFiles(inputs, {}, empty, dir + "CRC.DAT", screen, [](const ImportFile&) {});
                                    imported = TotalCounters(inputs).Imported;
                                  },
                                  kRuns);
  std::string command = "/usr/bin/python3 " TELLARIO_SOURCE_DIR "/tools/web_anchor.py " + std::to_string(kRuns);
  for (const std::string& p : pages) command += " '" + p + "'";
  double anchor = 0;
  if (std::FILE* out = ::popen(command.c_str(), "r")) {
    if (std::fscanf(out, "%lf", &anchor) != 1) anchor = 0;
    ::pclose(out);
  }
  std::printf("%zu saved web pages\n", pages.size());
  if (anchor > 0) {
    PrintPair("web page import (" + std::to_string(imported) + " recipes)", ours, "recipe-scrapers on the same pages",
              anchor);
  } else {
    std::printf("  web page import (%ld recipes) %9.1f ms   (recipe-scrapers not found: python3-recipe-scrapers)\n",
                imported, ours * 1e3);
  }
  std::filesystem::remove_all(dir);
  return 0;
}

int Main(int argc, char** argv) {
  NoConsole console;
  SetConsole(&console);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "--fill") {
    const long count = std::atol(args[2].c_str());
    const std::string dataDir = args[1] + "/DATEN/";
    if (count <= 0 || !std::filesystem::is_directory(dataDir)) {
      std::fprintf(stderr, "bench_store --fill PROGDIR N: PROGDIR/DATEN must exist, N > 0\n");
      return 2;
    }
    const RecipeFiles files = DatabaseFiles(dataDir, "REZEPTE");
    Fill(files, count, static_cast<unsigned>(RecipeCount(files.IndexFile)) + 1);
    std::printf("%s now holds %ld recipes\n", ResolvePath(files.IndexFile).c_str(), RecipeCount(files.IndexFile));
    return 0;
  }
  if (args.size() == 2 && args[0] == "--web") return BenchWebPages(args[1]);
  std::vector<std::string> rest = args, only;
  if (const auto at = std::find(rest.begin(), rest.end(), "--only"); at != rest.end() && at + 1 != rest.end()) {
    for (std::size_t from = 0, to; from <= at[1].size(); from = to + 1) {
      to = std::min(at[1].find(',', from), at[1].size());
      only.push_back(at[1].substr(from, to - from));
    }
    rest.erase(at, at + 2);
  }
  const bool known = std::all_of(only.begin(), only.end(), [](const std::string& group) {
    return std::find(std::begin(kGroups), std::end(kGroups), group) != std::end(kGroups);
  });
  std::vector<long> sizes;
  if (rest.size() == 1 && rest[0] == "--all") sizes = {10000, 100000, 300000};
  if (rest.size() > 1 && rest[0] == "--sizes")
    for (std::size_t i = 1; i < rest.size(); ++i) sizes.push_back(std::atol(rest[i].c_str()));
  if (sizes.empty() || !known) {
    std::string groups;
    for (const char* group : kGroups) groups += std::string(groups.empty() ? "" : ",") + group;
    std::fprintf(
        stderr,
        "usage: bench_store --all             10 000, 100 000 and 300 000 generated recipes\n"
        "       bench_store --sizes N [N...]  the given numbers of recipes\n"
        "         either with --only G[,G...] times only those groups of rows: %s\n"
        "       bench_store --fill PROGDIR N  appends N generated recipes to PROGDIR/DATEN/REZEPTE\n"
        "       bench_store --web DIR         the import of the saved web pages below DIR beside recipe-scrapers\n",
        groups.c_str());
    return 2;
  }
  for (const long n : sizes)
    if (n > 0) Bench(console, n, only);
  return 0;
}

}  // namespace
}  // namespace tellario

int main(int argc, char** argv) { return tellario::Main(argc, argv); }
