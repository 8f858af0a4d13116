/*
 * Guesses the format of an import from its first kGuessLines lines at most. Each line goes through
 * the start tests of the formats in a fixed order, and the first match decides; empty input or no
 * match gives kUnknown.
 */
#include "interchange/import_format.h"

#include "base/textutil.h"
#include "interchange/compu_chef_import.h"
#include "interchange/exchange_importer.h"
#include "interchange/import_text.h"
#include "interchange/meal_master_import.h"

namespace tellario {

namespace {

bool IsHtmlStart(std::string_view line) {
  const std::string_view text = TrimmedView(line);
  return StartsWithNoCase(text, "<!DOCTYPE HTML") || StartsWithNoCase(text, "<HTML");
}

}  // namespace

GuessedFormat GuessImportFormat(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);  // a UTF-8 byte order mark
  for (int n = 0; n < kGuessLines && !bytes.empty(); ++n) {
    // Without a line feed the rest counts as one line: substr takes it whole, and bytes becomes
    // empty, which ends the loop.
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (IsHtmlStart(line)) return GuessedFormat::kWebPage;
    if (IsExchangeStartLine(line)) return GuessedFormat::kExchange;
    if (IsMealMasterHeader(line)) return GuessedFormat::kMealMaster;
    if (IsCompuChefStartLine(line)) return GuessedFormat::kCompuChef;
  }
  return GuessedFormat::kUnknown;
}

}  // namespace tellario
