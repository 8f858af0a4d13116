#include <tbb/parallel_for.h>

#include <algorithm>

#include "base/textutil.h"
#include "recipes/search.h"
#include "store/store_io.h"
#include "ui/keyboard.h"

namespace tellario {

namespace {

constexpr std::size_t kSearchedWidth = 60;  // the title, or the first 60 bytes of the categories

// The bytes upper-cased into out (reused between calls).
std::string_view UpperInto(std::string_view bytes, std::string& out) {
  UpCaseInto(bytes, out);
  return out;
}

bool UpperBlockMatches(std::string_view upper, const std::vector<std::string>& terms) {
  // Most blocks lack a term altogether: one pass each rules them out.
  if (!AllTermsOccur(upper, terms)) return false;
  for (std::size_t start = 0; start < upper.size(); start += kSearchStep) {
    if (AllTermsOccur(upper.substr(start, kSearchWindow), terms)) return true;
    if (upper.size() - start <= kSearchWindow) break;  // this window reached the end
  }
  return false;
}

// The block's own bytes: a damaged length is cut where the file's next block
// starts (or the file ends), so no other recipe's text can match for it.
std::string_view BlockIn(std::string_view file, BlockPosition block, const std::vector<long long>& starts,
                         std::size_t& hint) {
  // Cut or not, the block is searched as far as it is its own and in the file.
  (void)LimitToOwnBytes(block, starts, static_cast<long long>(file.size()), hint);
  std::string_view bytes;
  (void)BlockBytes(file, block, bytes);
  return bytes;
}

}  // namespace

std::vector<std::string> SearchTerms(std::string_view text) {
  std::string rest = Trim(UpCaseText(text));
  std::vector<std::string> terms;
  for (std::size_t comma; (comma = rest.find(',')) != std::string::npos;) {
    terms.push_back(Trim(std::string_view(rest).substr(0, comma)));
    rest = Trim(std::string_view(rest).substr(comma + 1));
  }
  if (!rest.empty()) terms.push_back(rest);
  return terms;
}

bool AllTermsOccur(std::string_view upperText, const std::vector<std::string>& terms) {
  if (terms.empty()) return false;
  return std::all_of(terms.begin(), terms.end(), [upperText](const std::string& term) {
    return !term.empty() && upperText.find(term) != std::string_view::npos;
  });
}

bool BlockMatches(std::string_view block, const std::vector<std::string>& terms) {
  std::string upper;
  return UpperBlockMatches(UpperInto(block, upper), terms);
}

namespace {

// What a scan looks at: the index, the searched block file and its block starts.
struct ScanSource {
  SearchField Field;
  const std::vector<std::string>& Terms;
  std::string_view Records;
  std::string_view Blocks;
  const std::vector<long long>& Starts;
};

// Records From..To-1 (numbers from 1) scanned on one core: the matching
// numbers and the block bytes looked at.
struct Stretch {
  long From = 0, To = 0;
  std::vector<long> Hits;
  std::size_t SeenFrom = std::string_view::npos, SeenTo = 0;
};
// A stretch never spans a question to stop (it divides kRecordsPerEscCheck).
constexpr long kStretchRecords = 512;
constexpr long kChecksPerRound = 8;
static_assert(kRecordsPerEscCheck % kStretchRecords == 0);

void ScanStretch(const ScanSource& source, Stretch& stretch) {
  std::string upper;
  std::size_t hint = 0;
  const auto block = [&](BlockPosition position) {
    const std::string_view bytes = BlockIn(source.Blocks, position, source.Starts, hint);
    if (!bytes.empty()) {
      const auto from = static_cast<std::size_t>(bytes.data() - source.Blocks.data());
      stretch.SeenFrom = std::min(stretch.SeenFrom, from);
      stretch.SeenTo = std::max(stretch.SeenTo, from + bytes.size());
    }
    return UpperInto(bytes, upper);
  };
  for (long n = stretch.From; n < stretch.To; ++n) {
    const std::string_view record = source.Records.substr(static_cast<std::size_t>(n - 1) * kRecordSize, kRecordSize);
    bool match = false;
    switch (source.Field) {
      case SearchField::kTitle:
        match = AllTermsOccur(UpperInto(record.substr(field::kTitle.Offset, kSearchedWidth), upper), source.Terms);
        break;
      case SearchField::kCategories:
        match = AllTermsOccur(UpperInto(record.substr(field::kCategories.Offset, kSearchedWidth), upper), source.Terms);
        break;
      case SearchField::kIngredients: match = UpperBlockMatches(block(IngredientBlockOf(record)), source.Terms); break;
      case SearchField::kPreparation: match = UpperBlockMatches(block(TextBlockOf(record)), source.Terms); break;
    }
    if (match) stretch.Hits.push_back(n);
  }
}

}  // namespace

RecordCopies ScanRecipes(const RecipeFiles& files, SearchField field, const std::vector<std::string>& terms,
                         const std::function<bool()>& stop) {
  RecordCopies result;
  const MappedFile index(files.IndexFile);
  const bool inBlocks = field == SearchField::kIngredients || field == SearchField::kPreparation;
  // The title and category searches read no block file.
  const MappedFile blocks(field == SearchField::kIngredients   ? files.IngredientFile
                          : field == SearchField::kPreparation ? files.RecipeTextFile
                                                               : std::string());
  if (!index.IsOpen() || (inBlocks && !blocks.IsOpen())) return result;
  const std::string_view records = index.Bytes();
  const std::vector<long long> starts =
      field == SearchField::kIngredients   ? BlockStartsIn(records, field::kIngredientOffset)
      : field == SearchField::kPreparation ? BlockStartsIn(records, field::kTextOffset)
                                           : std::vector<long long>();
  const ScanSource source{field, terms, records, blocks.Bytes(), starts};
  const long count = static_cast<long>(records.size() / kRecordSize);
  // The records are scanned in rounds of stretches on the cores (a single
  // core waits on memory most of the time; a small index is done before
  // they would have started), then handed over in order with
  // the questions to stop asked where a scan one by one would ask them; at
  // the end of a round the pages of the blocks it read are given back, so
  // the scan holds no more of the block file than a round reads.
  std::vector<Stretch> stretches;
  for (long from = 1; from <= count;) {
    const long to = std::min(count + 1, (from / kRecordsPerEscCheck + kChecksPerRound) * kRecordsPerEscCheck);
    stretches.clear();
    for (long at = from; at < to; at = stretches.back().To)
      stretches.push_back({.From = at, .To = std::min(to, (at / kStretchRecords + 1) * kStretchRecords), .Hits = {}});
    if (count < static_cast<long>(kParallelRecords))
      for (Stretch& stretch : stretches) ScanStretch(source, stretch);
    else
      tbb::parallel_for(std::size_t{0}, stretches.size(), [&](std::size_t i) { ScanStretch(source, stretches[i]); });
    std::size_t seenFrom = std::string_view::npos, seenTo = 0;
    for (const Stretch& stretch : stretches) {
      if (stretch.From % kRecordsPerEscCheck == 0 && stop()) return result;
      for (const long n : stretch.Hits) {
        result.Records += records.substr(static_cast<std::size_t>(n - 1) * kRecordSize, kRecordSize);
        result.Numbers.push_back(n);
      }
      seenFrom = std::min(seenFrom, stretch.SeenFrom);
      seenTo = std::max(seenTo, stretch.SeenTo);
    }
    if (seenFrom < seenTo) blocks.ReleasePages(seenFrom, seenTo);
    from = to;
  }
  return result;
}

}  // namespace tellario
