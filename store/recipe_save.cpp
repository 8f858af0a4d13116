#include "store/recipe_save.h"

#include <cerrno>
#include <charconv>
#include <string>
#include <vector>

#include "base/fileutil.h"
#include "base/work_files.h"
#include "platform/console.h"
#include "store/reorganise.h"

namespace tellario {
namespace {

std::string NotePath(const RecipeFiles& files) {
  return DirectoryOf(ResolvePath(files.IndexFile)) + "/" + std::string(work_file::kSaveNote);
}

bool ToNumber(std::string_view text, long& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// Equal but for the DeleteFlag, which the interrupted save may have set already.
bool SameRecord(std::string a, std::string b) {
  a[field::kDeleteFlag.Offset] = b[field::kDeleteFlag.Offset] = kLive;
  return a == b;
}

}  // namespace

std::optional<FileFailure> RecordSave(const RecipeFiles& files, long oldRecord) {
  RecipeIndexRecord old;
  if (!ReadRecord(files.IndexFile, oldRecord, old)) return std::nullopt;  // nothing to drop: a plain append
  std::string note;
  for (const std::string& path : {files.IndexFile, files.RecipeTextFile, files.IngredientFile})
    note += FileNameOf(ResolvePath(path)) + "\r\n";
  note += std::to_string(oldRecord) + "\r\n" + std::to_string(RecipeCount(files.IndexFile)) + "\r\n" + old.bytes;
  const std::string path = NotePath(files);
  CountFileStep();
  if (!ReplaceFile(path, note)) return FileFailure{path, errno};
  return std::nullopt;
}

void ForgetSave(const RecipeFiles& files) {
  CountFileStep();
  DeleteFile(NotePath(files));
}

void FinishInterruptedSave(std::string_view dataDir) {
  const std::string dir(dataDir);
  std::string note;
  if (!FileExists(dir + std::string(work_file::kSaveNote)) ||
      !ReadWholeFile(dir + std::string(work_file::kSaveNote), note))
    return;
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; lines.size() < 5 && (end = note.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(note.substr(at, end - at));
  long oldRecord = 0, countBefore = 0;
  if (lines.size() != 5 || note.size() - at != kRecordSize || !IsPlainFileName(lines[0]) ||
      !IsPlainFileName(lines[1]) || !IsPlainFileName(lines[2]) || !ToNumber(lines[3], oldRecord) ||
      !ToNumber(lines[4], countBefore))
    return;  // a damaged note: nothing is changed on its word
  const RecipeFiles files{dir + lines[0], dir + lines[1], dir + lines[2]};
  if (!FileExists(files.IndexFile)) return;  // the purge dropped the last recipe, or the database went
  RecipeIndexRecord old;
  // Without the new version the old one stays; a purge that was done already left another record there.
  if (RecipeCount(files.IndexFile) > countBefore && ReadRecord(files.IndexFile, oldRecord, old) &&
      SameRecord(old.bytes, note.substr(at)))
    (void)SetDeleteFlag(files.IndexFile, oldRecord);
  // Also drops an old version flagged in a run whose purge failed, wherever a sort has moved it since.
  if (const auto failure = PurgeIndex(files)) FailOnFileError(failure->Path, failure->Error);
}

}  // namespace tellario
