// The page reader on the saved pages of real recipe sites in shared/samples/web,
// measured against the peer's (recipe-scrapers') reading that lies beside each
// page: every title and yield, and at least 95 % of the ingredient lines and
// of the instruction words.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/textutil.h"
#include "interchange/web_page_import.h"
#include "platform/cp437.h"
#include "platform/text_encoding.h"

namespace tellario {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// shared/ lies beside the repository (or beside the folder of its worktrees).
fs::path Samples() {
  for (const char* up : {"..", "../.."}) {
    const fs::path dir = fs::path(TELLARIO_SOURCE_DIR) / up / "shared" / "samples" / "web";
    if (fs::is_directory(dir)) return dir;
  }
  return {};
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Cp(const std::string& utf8) { return DecodeOutsideText(utf8, TextEncoding::Utf8).Text; }

// The words of a code page 437 text, upper case, without the punctuation around them.
std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  for (std::string w : Words(UpCaseText(text))) {
    const std::string_view marks = ",.;:()!?\"'*";
    while (!w.empty() && marks.find(w.back()) != std::string_view::npos) w.pop_back();
    while (!w.empty() && marks.find(w.front()) != std::string_view::npos) w.erase(0, 1);
    if (!w.empty()) words.push_back(w);
  }
  return words;
}

// The entries of the recipe as lines: amount, unit and the name with the
// name-only entries that continue it.
struct EntryLine {
  std::string Unit;
  std::vector<std::string> Words;
};
std::vector<EntryLine> EntryLines(const Recipe& r) {
  std::vector<EntryLine> lines;
  for (const IngredientSlot& s : r.Ingredients) {
    if (s.IsHeading()) continue;
    const bool continues = s.Amount.empty() && s.Unit.empty() && !lines.empty();
    if (!continues) lines.push_back({s.Unit, WordsOf(s.Amount)});
    for (std::string& w : WordsOf(s.Name)) lines.back().Words.push_back(std::move(w));
  }
  return lines;
}

// True when every word of the peer's line is in ours, its unit word standing for our unit.
bool SameLine(const std::string& theirs, const EntryLine& ours, UnitTableKind units) {
  for (const std::string& w : WordsOf(Cp(theirs))) {
    if (std::find(ours.Words.begin(), ours.Words.end(), w) != ours.Words.end()) continue;
    if (!ours.Unit.empty() && UnitCode(w, units) == ours.Unit) continue;
    // A unit written on the number: "200G".
    const std::size_t digits = w.find_first_not_of("0123456789,./");
    if (digits > 0 && digits != std::string::npos &&
        std::find(ours.Words.begin(), ours.Words.end(), w.substr(0, digits)) != ours.Words.end() &&
        UnitCode(w.substr(digits), units) == ours.Unit)
      continue;
    return false;
  }
  return true;
}

struct Score {
  int titles = 0, yields = 0, pages = 0;
  double lines = 0, linesFound = 0, words = 0, wordsFound = 0;
};

TEST(WebSamples, ReadsWhatThePeerReadsFromRealPages) {
  const fs::path samples = Samples();
  if (samples.empty()) GTEST_SKIP() << "no shared/samples/web beside the sources";
  const ImportTables tables{UnitTableKind::kGerman, {}, {}};
  Score total;
  for (const auto& entry : fs::recursive_directory_iterator(samples)) {
    if (entry.path().extension() != ".testhtml") continue;
    json peer = json::parse(ReadAll(fs::path(entry.path()).replace_extension(".json")));
    std::vector<Recipe> recipes;
    std::vector<ImportProblem> problems;
    ReadWebPage(
        ReadAll(entry.path()), tables, {},
        [&](ImportedRecipe&& r) {
          recipes.push_back(std::move(r.Value));
          return true;
        },
        problems);
    ++total.pages;
    ASSERT_FALSE(recipes.empty()) << entry.path();
    const Recipe& r = recipes.front();
    Score page;
    const std::string title = Cp(peer["title"].get<std::string>());
    if (r.Title == title.substr(0, r.Title.size()) && !r.Title.empty()) ++page.titles;
    const std::string yields = peer.value("yields", "");
    if (!r.Portions.empty() && yields.starts_with(Cp437ToUtf8(r.Portions))) ++page.yields;
    const std::vector<EntryLine> ours = EntryLines(r);
    for (const json& line : peer["ingredients"]) {
      ++page.lines;
      if (std::any_of(ours.begin(), ours.end(), [&](const EntryLine& o) { return SameLine(line, o, tables.Units); }))
        ++page.linesFound;
      else
        std::printf("    line not found: %s\n", line.get<std::string>().c_str());
    }
    std::map<std::string, int> preparation;
    for (const std::string& line : r.Preparation)
      for (const std::string& w : WordsOf(line)) ++preparation[w];
    for (const json& step : peer["instructions_list"])
      for (const std::string& w : WordsOf(Cp(step.get<std::string>()))) {
        ++page.words;
        if (preparation[w]-- > 0) ++page.wordsFound;
      }
    std::printf("  %-28s title %d yield %d (%s / %s) lines %.0f/%.0f words %.0f/%.0f\n",
                entry.path().filename().c_str(), page.titles, page.yields, Cp437ToUtf8(r.Portions).c_str(),
                yields.c_str(), page.linesFound, page.lines, page.wordsFound, page.words);
    total.titles += page.titles;
    total.yields += page.yields;
    total.lines += page.lines;
    total.linesFound += page.linesFound;
    total.words += page.words;
    total.wordsFound += page.wordsFound;
  }
  std::printf("  all: titles %d/%d yields %d/%d lines %.1f %% words %.1f %%\n", total.titles, total.pages, total.yields,
              total.pages, 100.0 * total.linesFound / total.lines, 100.0 * total.wordsFound / total.words);
  EXPECT_EQ(total.titles, total.pages);
  EXPECT_EQ(total.yields, total.pages);
  EXPECT_GE(total.linesFound * 100, total.lines * 95);
  EXPECT_GE(total.wordsFound * 100, total.words * 95);
}

}  // namespace
}  // namespace tellario
