// A file of many recipes is parsed in parts on every core and taken in
// order: what is stored, the counters, the hints with their lines, the
// questions asked and a stop with Esc are those of one parse of the whole text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/config.h"
#include "base/fileutil.h"
#include "interchange/exchange_importer.h"
#include "interchange/export_format.h"
#include "interchange/import_run.h"
#include "interchange/import_text.h"
#include "interchange/meal_master_import.h"
#include "platform/scripted_console.h"
#include "platform/text_encoding.h"
#include "store/recipe_base.h"
#include "tests/interchange/recipe_values.h"
#include "tests/support/testkit.h"
#include "tools/recipe_generator.h"

namespace tellario {
namespace {

using testing::AppendExportRecipe;

using testing::TempProgramDir;

// Answers the questions in turn and writes down what it is shown; stops after so many recipes when told.
class Scripted : public ImportScreen {
 public:
  Scripted(std::vector<DuplicateAnswer> answers, long stopAfter)
      : answers_(std::move(answers)), stopAfter_(stopAfter) {}
  void ShowTitle(const std::string& title60) override { log += title60 + "\n"; }
  void ShowCounters(const ImportCounters&) override {}
  DuplicateAnswer AskDuplicate() override {
    log += "?\n";
    return asked_ < answers_.size() ? answers_[asked_++] : DuplicateAnswer::kDrop;
  }
  bool KeepGoing() override { return stopAfter_ < 0 || ++seen_ < stopAfter_; }
  void ShowProgress(std::uint64_t, std::uint64_t) override { ++progress; }

  std::string log;
  int progress = 0;

 private:
  std::vector<DuplicateAnswer> answers_;
  std::size_t asked_ = 0;
  long stopAfter_, seen_ = 0;
};

std::string Export(const Recipe& r, ExportFormat format) {
  std::string out;
  AppendExportRecipe(r, format, {}, IngredientsEnd::kEmptyLine, out);
  return out;
}

// Generated recipes (1 500: many parts' worth), most of them damaged,
// repeated or odd in a way of their own; without end lines none of them has one.
std::string ManyRecipes(ExportFormat format, int count = 1500, bool endLines = true) {
  const bool mm = format == ExportFormat::kMealMaster;
  RecipeGenerator generator(77);
  std::vector<std::string> texts;
  std::string file;
  for (int i = 0; i < count; ++i) {
    Recipe r = generator.Next();
    if (i % 10 == 5) r.Title += " mit einem Titel, der länger ist als das Feld des Satzes"_cp.str();
    std::string text = Export(r, format);
    // (The two kinds that add end lines are left out when there are to be none.)
    switch (endLines || (i % 10 != 3 && i % 10 != 9) ? i % 10 : 0) {
      case 1: text = texts[static_cast<std::size_t>(i) / 2]; break;  // a duplicate
      case 2: text.insert(text.find("\r\n") + 2, "\r\n  \r\n\x01\t \r\n"); break;
      case 3:  // a recipe the parser cannot take, or a frame without a title before one without a header
        text += mm ? "MMMMM----- Recipe via Meal-Master\r\n\r\nkein Titel\r\nTitle: Ohne Kopf\r\n\r\n"
                     "\t1\tEL\tZucker\r\n  2 x  Eier\r\n\r\nRühren.\r\n-----\r\n\r\n"_cp.str()
                   : "ZZZZZ\r\nKategorien: Kuchen\r\nZUTATEN ---------\r\nZZZZZ\r\n\r\n";
        break;
      case 4: text.erase(text.rfind(mm ? "-----" : "ZUBEREITUNG")); break;  // no end line
      case 6: text.replace(text.find("\r\n", text.size() / 2), 2, "\tmit\x1B Tab\r\n"); break;
      case 7:
        if (mm) text = text.substr(text.find("\r\n") + 2);  // no header line
        break;
      case 8:
        for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.erase(at, 1);  // LF only
        break;
      case 9: text += "\r\n\r\n-----\r\n     \r\n=====\r\n\r\nZZZZZ\r\n"; break;  // stray end lines
    }
    if (!endLines && text.rfind("-----") != std::string::npos) text.erase(text.rfind("-----"));
    texts.push_back(text);
    file += text;
  }
  return file;
}

struct Parsed {
  std::string recipes;  // each as the exchange export writes it, after its first line
  std::vector<ImportProblem> problems;
};

void Parse(std::string_view text, ImportParser parser, long linesBefore, Parsed& into) {
  ImportLines in(text);
  std::vector<ImportProblem> problems;
  parser(
      in, {},
      [&](ImportedRecipe&& r) {
        into.recipes += std::to_string(r.Line + linesBefore) + " " + Export(r.Value, ExportFormat::kExchange);
        return true;
      },
      problems);
  for (ImportProblem& p : problems) {
    p.Line += linesBefore;
    into.problems.push_back(std::move(p));
  }
}

// Every cut the frame finds, each part parsed on its own: the parts give what the whole gives.
TEST(RecipeFrame, EveryPartParsedAfreshGivesWhatTheWholeGives) {
  struct Format {
    ExportFormat format;
    ImportParser parser;
    const RecipeFrame* frame;
  };
  for (const Format& f : {Format{ExportFormat::kMealMaster, MealMasterImporter, &kMealMasterFrame},
                          Format{ExportFormat::kExchange, ExchangeImporter, &kExchangeFrame}}) {
    const auto& [format, parser, frame] = f;
    const std::string text = ManyRecipes(format);
    std::vector<std::size_t> cuts = {text.size()};
    while (const std::size_t cut = LastRecipeCut(std::string_view(text).substr(0, cuts.back()), 0, *frame))
      cuts.push_back(cut);
    cuts.push_back(0);
    EXPECT_GT(cuts.size(), 500u);
    Parsed whole, parts;
    Parse(text, parser, 0, whole);
    long lines = 0;
    for (std::size_t i = cuts.size() - 1; i > 0; --i) {
      const std::string_view part = std::string_view(text).substr(cuts[i], cuts[i - 1] - cuts[i]);
      Parse(part, parser, lines, parts);
      lines += static_cast<long>(std::count(part.begin(), part.end(), '\n'));
    }
    EXPECT_TRUE(parts.recipes == whole.recipes);
    ASSERT_EQ(parts.problems.size(), whole.problems.size());
    for (std::size_t i = 0; i < whole.problems.size(); ++i) {
      EXPECT_EQ(parts.problems[i].Line, whole.problems[i].Line) << whole.problems[i].Text;
      EXPECT_EQ(parts.problems[i].Text, whole.problems[i].Text);
    }
  }
}

struct Case {
  const char* name;
  ExportFormat format;
  ImportParser parser;
  TextEncoding encoding;
  std::vector<DuplicateAnswer> answers;
  long stopAfter;
  int count = 1500;
  bool endLines = true;
};

class ImportInPartsTest : public ::testing::TestWithParam<Case> {};

TEST_P(ImportInPartsTest, GivesWhatOneParseOfTheWholeTextGives) {
  const Case& c = GetParam();
  TempProgramDir dir;
  const RecipeFiles whole = DatabaseFiles(dir.Path() + "/DATEN/", "GANZ");
  const RecipeFiles parts = DatabaseFiles(dir.Path() + "/DATEN/", "TEILE");
  // Both databases hold some of the titles already: the check reads them from the index.
  RecipeGenerator stored(77);
  for (int i = 0; i < 30; ++i) {
    const Recipe r = stored.Next();
    if (i % 3 == 0) {
      (void)AppendRecipe(whole, r);
      (void)AppendRecipe(parts, r);
    }
  }
  std::string bytes = EncodeOutsideText(ManyRecipes(c.format, c.count, c.endLines), c.encoding);
  if (c.encoding == TextEncoding::Utf8) bytes = "\xEF\xBB\xBF" + bytes;
  ASSERT_GT(bytes.size(), 1u << 20) << "many parts";
  dir.Write("DATEI", bytes);

  const DecodedText decoded = DecodeOutsideText(bytes);
  Scripted wholeScreen(c.answers, c.stopAfter), partsScreen(c.answers, c.stopAfter);
  std::vector<ImportProblem> problems;
  const ImportCounters counters =
      ImportRecipes(decoded.Text, c.parser, {}, whole, dir.Path() + "/GANZ.CRC", wholeScreen, problems);

  std::vector<ImportFile> inputs(1);
  inputs[0].Path = dir.Path() + "/DATEI";
  inputs[0].Parser = c.parser;
  ImportFiles(inputs, {}, parts, dir.Path() + "/TEILE.CRC", partsScreen, [](const ImportFile&) {});
  const ImportFile& read = inputs[0];

  EXPECT_EQ(read.Encoding, decoded.Encoding);
  EXPECT_EQ(read.Unmapped, decoded.Unmapped);
  EXPECT_EQ(read.Counters.Imported, counters.Imported);
  EXPECT_EQ(read.Counters.Duplicates, counters.Duplicates);
  EXPECT_EQ(read.Counters.Skipped, counters.Skipped);
  EXPECT_EQ(read.Counters.Cancelled, counters.Cancelled);
  EXPECT_GT(partsScreen.progress, 5) << "read in parts";
  EXPECT_GT(counters.Duplicates + counters.Skipped, 0);
  ASSERT_EQ(read.Problems.size(), problems.size());
  EXPECT_GT(problems.size(), 50u);
  for (std::size_t i = 0; i < problems.size(); ++i) {
    EXPECT_EQ(read.Problems[i].Line, problems[i].Line) << i << " " << problems[i].Text;
    EXPECT_EQ(read.Problems[i].Text, problems[i].Text) << i;
    EXPECT_EQ(read.Problems[i].RecipeSkipped, problems[i].RecipeSkipped) << i;
  }
  EXPECT_TRUE(partsScreen.log == wholeScreen.log) << "the same titles shown and questions asked";
  for (const auto& [a, b] : {std::pair{whole.IndexFile, parts.IndexFile},
                             {whole.RecipeTextFile, parts.RecipeTextFile},
                             {whole.IngredientFile, parts.IngredientFile}}) {
    std::string first, second;
    ASSERT_TRUE(ReadWholeFile(a, first));
    ASSERT_TRUE(ReadWholeFile(b, second));
    EXPECT_TRUE(first == second) << a;
  }
  EXPECT_TRUE(dir.Read("GANZ.CRC") == dir.Read("TEILE.CRC"));
}

class ImportTablesTest : public testing::ConsoleTest {};

// The parts are parsed on other threads: the tables they need are read once,
// before any part, so a table that cannot be read ends the run on its own
// thread with nothing stored.
TEST_F(ImportTablesTest, AnUnreadableCategoryMapEndsTheRunBeforeAnyPart) {
  TempProgramDir dir;
  InitialisePaths(dir.Path());
  // There and readable by its rights, but every read fails (address 0 of the process's memory).
  std::filesystem::create_symlink("/proc/self/mem", dir.Path() + "/DATEN/KATZUORD.TXT");
  dir.Write("DATEI", ManyRecipes(ExportFormat::kMealMaster));
  const RecipeFiles files = DatabaseFiles(dir.Path() + "/DATEN/", "TEILE");
  std::vector<ImportFile> inputs(1);
  inputs[0].Path = dir.Path() + "/DATEI";
  inputs[0].Parser = MealMasterImporter;
  Scripted screen({}, -1);
  try {
    ImportFiles(inputs, {}, files, dir.Path() + "/TEILE.CRC", screen, [](const ImportFile&) {});
    FAIL() << "the program must end";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.ExitCode, 1);
    EXPECT_NE(e.StderrText.find("KATZUORD.TXT"), std::string::npos);
  }
  EXPECT_EQ(screen.progress, 0) << "no part was taken";
  EXPECT_FALSE(dir.Exists("DATEN/TEILE.IND"));
}

using A = DuplicateAnswer;
INSTANTIATE_TEST_SUITE_P(
    Formats, ImportInPartsTest,
    ::testing::Values(
        Case{"MealMaster",
             ExportFormat::kMealMaster,
             MealMasterImporter,
             TextEncoding::Cp437,
             {A::kTake, A::kDrop, A::kDrop, A::kTake, A::kDropAll},
             -1},
        Case{"MealMasterUtf8Stopped",
             ExportFormat::kMealMaster,
             MealMasterImporter,
             TextEncoding::Utf8,
             {A::kDrop, A::kTake, A::kTakeAll},
             900},
        Case{"Exchange", ExportFormat::kExchange, ExchangeImporter, TextEncoding::Cp437, {A::kTake, A::kDrop}, -1},
        Case{"ExchangeLatin1Stopped",
             ExportFormat::kExchange,
             ExchangeImporter,
             TextEncoding::Latin1,
             {A::kDrop, A::kDropAll},
             1200},
        // Nowhere to cut: read on as a whole once a part would grow too long.
        Case{"MealMasterWithoutEndLines",
             ExportFormat::kMealMaster,
             MealMasterImporter,
             TextEncoding::Utf8,
             {A::kTake, A::kDrop},
             -1,
             5000,
             false}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tellario
