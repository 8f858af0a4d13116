#include "store/recipe_appender.h"

#include "platform/console.h"

namespace tellario {

namespace {
constexpr long long kLargestOffset = 999999999;  // a record's nine digits
}

RecipeAppender::RecipeAppender(const RecipeFiles& files, bool durable, std::size_t batchBytes)
    : textPath_(files.RecipeTextFile),
      ingredientPath_(files.IngredientFile),
      indexPath_(files.IndexFile),
      text_(files.RecipeTextFile, StoreFile::kWrite),
      ingredients_(files.IngredientFile, StoreFile::kWrite),
      index_(files.IndexFile, StoreFile::kWrite),
      textSize_(text_.Size()),
      ingredientSize_(ingredients_.Size()),
      // A torn last record (size not a multiple of 218) is overwritten, so the
      // new records start at a record boundary.
      indexSize_(index_.Size() / static_cast<off_t>(kRecordSize) * static_cast<off_t>(kRecordSize)),
      durable_(durable),
      batchBytes_(batchBytes) {}

template <typename Build>
BlockPosition RecipeAppender::Gather(const std::string& path, off_t fileSize, std::string& pending,
                                     const Build& build) {
  const std::size_t before = pending.size();
  build(pending);
  const off_t offset = fileSize + static_cast<off_t>(before);
  const std::size_t length = pending.size() - before;
  // The record could not point past nine digits: refuse before writing anything.
  if (offset + static_cast<off_t>(length) > kLargestOffset) {
    pending.resize(before);
    FailOnFile(path, "Datei voll (999999999 Bytes)");
  }
  return BlockPosition{static_cast<long long>(offset), static_cast<long long>(length), true};
}

void RecipeAppender::Finish(std::string_view record, const BlockPosition& text, const BlockPosition& ingredients) {
  indexBytes_ += record;
  SetBlockPositions(std::span(indexBytes_).subspan(indexBytes_.size() - kRecordSize), text, ingredients);
  // A failure is kept in failure_, which the caller reads through Failure().
  if (textBytes_.size() + ingredientBytes_.size() + indexBytes_.size() >= batchBytes_) (void)TryFlush();
}

RecipeIndexRecord RecipeAppender::Append(const Recipe& recipe) {
  if (failure_) return {};
  // The blocks are built straight into the pending bytes.
  const BlockPosition text = Gather(textPath_, textSize_, textBytes_,
                                    [&recipe](std::string& out) { AppendPreparationBlock(out, recipe.Preparation); });
  const BlockPosition ingredients =
      Gather(ingredientPath_, ingredientSize_, ingredientBytes_,
             [&recipe](std::string& out) { AppendIngredientBlock(out, recipe.Ingredients); });
  RecipeIndexRecord record = BuildRecord(recipe, text, ingredients);
  Finish(record.bytes, text, ingredients);
  return record;
}

void RecipeAppender::Append(std::string_view textBlock, std::string_view ingredientBlock, std::string_view record) {
  if (failure_) return;
  const BlockPosition text =
      Gather(textPath_, textSize_, textBytes_, [textBlock](std::string& out) { out += textBlock; });
  const BlockPosition ingredients = Gather(ingredientPath_, ingredientSize_, ingredientBytes_,
                                           [ingredientBlock](std::string& out) { out += ingredientBlock; });
  Finish(record, text, ingredients);
}

std::string RecipeAppender::StoredTitle(long n) const {
  const std::size_t width = field::kTitle.Width;
  const long written = RecordsWritten();
  if (n >= written) return indexBytes_.substr(static_cast<std::size_t>(n - written) * kRecordSize, width);
  return index_.ReadAt(static_cast<off_t>(n) * static_cast<off_t>(kRecordSize), width);
}

void RecipeAppender::Flush() {
  if (const auto failure = TryFlush()) FailOnFileError(failure->Path, failure->Error);
}

std::optional<FileFailure> TryAppendRecipe(const RecipeFiles& files, const Recipe& recipe) {
  RecipeAppender appender(files, true);
  appender.Append(recipe);
  return appender.TryFlush();
}

std::optional<FileFailure> RecipeAppender::TryFlush() {
  if (failure_) return failure_;
  const off_t sizes[3] = {textSize_, ingredientSize_, indexSize_};
  const auto write = [durable = durable_](StoreFile& file, off_t& size, std::string& pending) {
    if (pending.empty()) return true;
    if (!file.TryWriteAt(size, pending) || (durable && !file.TrySync())) return false;
    size += static_cast<off_t>(pending.size());
    pending.clear();
    return true;
  };
  const std::string* failed = !write(text_, textSize_, textBytes_)                      ? &textPath_
                              : !write(ingredients_, ingredientSize_, ingredientBytes_) ? &ingredientPath_
                              : !write(index_, indexSize_, indexBytes_)                 ? &indexPath_
                                                                                        : nullptr;
  if (failed == nullptr) return std::nullopt;
  const FileFailure failure{*failed, errno};
  // The index first: it must never point at blocks that are taken back.
  if (!index_.Truncate(sizes[2]) || !ingredients_.Truncate(sizes[1]) || !text_.Truncate(sizes[0]))
    FailOnFileError(*failed, errno);
  textSize_ = sizes[0];
  ingredientSize_ = sizes[1];
  indexSize_ = sizes[2];
  textBytes_.clear();
  ingredientBytes_.clear();
  indexBytes_.clear();
  failure_ = failure;
  return failure;
}

}  // namespace tellario
