#include "store/databases.h"

#include <functional>
#include <utility>

#include "base/file_change.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "platform/host.h"

namespace tellario {

namespace {
constexpr std::string_view kListFile = "DB-IDX.DAT";
constexpr std::string_view kListWorkFile = work_file::kDatabaseList;
constexpr std::string_view kDosSpecials = "!#$%&'()-@^_{}";
}  // namespace

std::vector<std::string> ReadDatabaseList(std::string_view dataDir) {
  std::string text;
  if (!ReadWholeFile(std::string(dataDir) + std::string(kListFile), text)) return {};
  return SplitTextLines(text);
}

namespace {
std::string ListText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

bool WriteDatabaseList(std::string_view dataDir, const std::vector<std::string>& lines) {
  const std::string dir(dataDir);
  CountFileStep();
  return ReplaceFileThrough(dir + std::string(kListFile), dir + std::string(kListWorkFile), ListText(lines));
}

namespace {
// Writes the lines as the list's work file and commits them in one change
// with what addFiles puts into it.
bool ChangeWithList(const std::string& dir, const std::vector<std::string>& lines,
                    const std::function<void(FileChange&)>& addFiles) {
  const std::string work = dir + std::string(kListWorkFile);
  CountFileStep();
  if (!ReplaceFile(work, ListText(lines))) return false;
  FileChange change(dir);
  addFiles(change);
  change.Replace(std::string(kListWorkFile), std::string(kListFile));
  if (change.Commit()) return true;
  DeleteFile(work);
  return false;
}
}  // namespace

bool RenameDatabaseFiles(std::string_view dataDir, const RecipeFiles& from, const RecipeFiles& to,
                         const std::vector<std::string>& lines) {
  return ChangeWithList(std::string(dataDir), lines, [&](FileChange& change) {
    for (const auto& [old, renamed] : {std::pair{from.IndexFile, to.IndexFile},
                                       {from.RecipeTextFile, to.RecipeTextFile},
                                       {from.IngredientFile, to.IngredientFile}})
      if (FileExists(old)) change.Replace(FileNameOf(ResolvePath(old)), FileNameOf(renamed));
  });
}

bool DeleteDatabaseFiles(std::string_view dataDir, const RecipeFiles& files, const std::vector<std::string>& lines) {
  return ChangeWithList(std::string(dataDir), lines, [&](FileChange& change) {
    // Whatever is there goes, readable or not, as DeleteRecipeFiles removes it: no blocks stay without their index.
    for (const std::string& path : {files.IndexFile, files.RecipeTextFile, files.IngredientFile})
      if (const std::string p = ResolvePath(path); EntryExists(p)) change.Remove(FileNameOf(p));
  });
}

std::string DatabaseNameOf(std::string_view line) {
  const std::size_t tilde = line.rfind('~');
  // Upper case as DOS names are: a list line naming "klein" means the files KLEIN.*, found whatever their case.
  return tilde == std::string_view::npos ? std::string() : UpCaseText(Trim(line.substr(tilde + 1)));
}

std::string DatabaseInformationOf(std::string_view line) {
  return Trim(line.substr(0, std::min(line.rfind('~'), line.size())));
}

std::string DatabaseListLine(std::string_view information, std::string_view name) {
  return std::string(information) + "~" + std::string(name);
}

std::string DatabaseChoiceList(const std::vector<std::string>& lines) {
  std::string text = " >>> Haupt-Datenbank <<<\r\n";
  for (const std::string& line : lines) text += " " + line + "\r\n";
  return text;
}

std::string DatabaseActionList(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    std::string information = DatabaseInformationOf(line);
    if (information.size() < 30) information.resize(30, ' ');
    text += " " + information + "~" + DatabaseNameOf(line) + "\r\n";
  }
  return text;
}

bool IsValidDatabaseName(std::string_view name) {
  if (name.empty() || name.size() > 8) return false;
  for (const char c : name)
    if (!(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9') && kDosSpecials.find(c) == std::string_view::npos)
      return false;
  // DB-IDX.DAT is the list itself; the import keeps its title checksums in CRC.DAT.
  static const char* const kReserved[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "DB-IDX", "CRC"};
  for (const char* reserved : kReserved)
    if (name == reserved) return false;
  const bool device =
      name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) && name[3] >= '1' && name[3] <= '9';
  return !device;
}

}  // namespace tellario
