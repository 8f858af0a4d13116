#include <algorithm>

#include "base/textutil.h"
#include "recipes/search.h"
#include "store/store_io.h"
#include "ui/keyboard.h"

namespace tellario {

namespace {

constexpr std::size_t kSearchedWidth = 60;  // the title, or the first 60 bytes of the categories

// The bytes translated through the UpperCaseTable into out (reused between calls).
std::string_view UpperInto(std::string_view bytes, std::string& out) {
  const auto& table = UpperCaseTable();
  out.resize(bytes.size());
  std::transform(bytes.begin(), bytes.end(), out.begin(),
                 [&table](char c) { return static_cast<char>(table[static_cast<unsigned char>(c)]); });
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
std::string_view BlockIn(std::string_view file, BlockPosition block, const std::vector<long long>& starts) {
  // Cut or not, the block is searched as far as it is its own and in the file.
  (void)LimitToOwnBytes(block, starts, static_cast<long long>(file.size()));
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
  const long count = static_cast<long>(records.size() / kRecordSize);
  std::string upper;
  for (long n = 1; n <= count; ++n) {
    if (n % kRecordsPerEscCheck == 0 && stop()) break;
    const std::string_view record = records.substr(static_cast<std::size_t>(n - 1) * kRecordSize, kRecordSize);
    bool match = false;
    switch (field) {
      case SearchField::kTitle:
        match = AllTermsOccur(UpperInto(record.substr(field::kTitle.Offset, kSearchedWidth), upper), terms);
        break;
      case SearchField::kCategories:
        match = AllTermsOccur(UpperInto(record.substr(field::kCategories.Offset, kSearchedWidth), upper), terms);
        break;
      case SearchField::kIngredients:
        match = UpperBlockMatches(UpperInto(BlockIn(blocks.Bytes(), IngredientBlockOf(record), starts), upper), terms);
        break;
      case SearchField::kPreparation:
        match = UpperBlockMatches(UpperInto(BlockIn(blocks.Bytes(), TextBlockOf(record), starts), upper), terms);
        break;
    }
    if (match) {
      result.Records += record;
      result.Numbers.push_back(n);
    }
  }
  return result;
}

}  // namespace tellario
