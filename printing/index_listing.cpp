#include "printing/index_listing.h"

#include <algorithm>
#include <cstring>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "databases/reorganise_dialogs.h"
#include "platform/cp437.h"
#include "platform/host_names.h"
#include "store/recipe_base.h"
#include "ui/file_dialog.h"
#include "ui/input_form.h"
#include "ui/output_file.h"
#include "ui/picklist.h"
#include "ui/screen.h"
#include "ui/text_viewer.h"
#include "ui/windows.h"

namespace tellario {

namespace {

constexpr std::size_t kCategoryKey = 60;  // bytes of the category field the category index sorts by
constexpr std::size_t kFrameLineWidth = 67;
constexpr std::size_t kTargetWidth = 56;
constexpr std::string_view kEol = "\r\n";
constexpr std::string_view kKindFile = work_file::kList;
constexpr std::string_view kScreenOnlyFile = work_file::kList;

// Appends the trimmed title, filled with dots to the title width.
void AppendDottedTitle(std::string& out, std::string_view record) {
  const std::string_view title = TrimmedView(record.substr(field::kTitle.Offset, field::kTitle.Width));
  out += title;
  if (title.size() < field::kTitle.Width) out.append(field::kTitle.Width - title.size(), '.');
}

std::string_view FirstCategoryView(std::string_view record) {
  const std::string_view key = record.substr(field::kCategories.Offset, kCategoryKey);
  return key.substr(0, key.find(' '));
}

void AppendFrame(std::string& out, const IndexFrameLines& lines) {
  out += kEol;
  for (const std::string& line : lines)
    if (!line.empty()) out += CentreIndexLine(line) + std::string(kEol);
  out += kEol;
}

void AppendTitleBody(std::string& out, const std::vector<std::string_view>& records) {
  bool first = true;
  char group = 0;
  for (const std::string_view record : records) {
    if (first || record[0] != group) {
      if (!first) out += kEol;
      first = false;
      group = record[0];
      out += " --| " + std::string(1, group) + " |--" + std::string(kEol);
    }
    // Appended piece by piece: a listing has a line for every recipe.
    out += ' ';
    AppendDottedTitle(out, record);
    out += ' ';
    out += FirstCategoryView(record);
    out += kEol;
  }
}

void AppendCategoryBody(std::string& out, const std::vector<std::string_view>& records) {
  std::string group;
  for (const std::string_view record : records) {
    const std::string_view category = FirstCategoryView(record);
    if (category != group) {
      if (!group.empty()) out += kEol;
      group = category;
      out += " " + group + std::string(kEol);
      out += " " + std::string(group.size(), '-') + std::string(kEol);
    }
    out += " - ";
    AppendDottedTitle(out, record);
    out += kEol;
  }
}

const char* KindSuffix(IndexKind kind) { return kind == IndexKind::kTitle ? ".TIT" : ".KAT"; }
const char* KindTitle(IndexKind kind) { return kind == IndexKind::kTitle ? "Titel-Index" : "Kategorie-Index"; }

// A path as the target field shows it: relative to the program directory
// when the full path would not fit the field.
std::string TargetFieldText(const std::string& path) {
  const std::string prefix = Paths().ProgramDir + "/";
  if (path.size() > kTargetWidth && path.starts_with(prefix)) return path.substr(prefix.size());
  return path;
}

// The field's text for a host path, and the host path of the field's text:
// names on the disk are UTF-8, the field holds code page 437.
std::string TargetField(const std::string& path) { return HostNameToScreen(TargetFieldText(path)); }
std::string TargetPath(const FormField& field) { return HostPath(ScreenNameToHost(field.Value)); }

std::string DefaultTarget(IndexKind kind) {
  return TargetField(Paths().ProgramDir + "/" + Paths().OutputDir + "INDEX" + KindSuffix(kind));
}

void DrawFormHotkeys() {
  SetHotkey(1, key::kF1, "F1", "Hilfe");
  SetHotkey(2, key::kEsc, "ESC", "Abbruch");
  SetHotkey(3, key::kF4, "F4", "Zieldatei");
  SetHotkey(4, key::kF10, "F10", "Start");
  DrawHotkeyBar();
}

// The kind chosen from the two-line list; 0 after Esc.
int ChooseKind() {
  SetHotkey(1, key::kEsc, "ESC", "Abbruch");
  SetHotkey(2, 0, "", "Wählen Sie die Indexart..."_cp);
  DrawHotkeyBar();
  if (!WriteListFile(kKindFile, " Titel-Index\r\n Kategorie-Index\r\n")) return 0;
  const std::string answer = ShowPickList("NNNNNNN", "Index erstellen", kKindFile);
  DeleteFile(kKindFile);
  if (answer.empty()) return 0;
  const int kind = PickListNumber(answer);
  return kind == 1 || kind == 2 ? kind : 0;
}

InputForm IndexForm(IndexKind kind) {
  const ProgramConfig& config = Config();
  InputForm form;
  form.HelpTopic = "INDEX";
  form.Fields = {{7, 6, "Nur markierte Rezepte: [ ]", 0, " ", FieldKind::kCheckBox},
                 {7, 8, "Ausgabe in Datei: [ ]", 0, "X", FieldKind::kCheckBox},
                 {7, 10, "Zieldatei:", static_cast<int>(kTargetWidth), DefaultTarget(kind)}};
  for (int i = 0; i < 3; ++i)
    form.Fields.push_back({6, 13 + i, "", static_cast<int>(kFrameLineWidth), config.IndexHeaderLines[i]});
  for (int i = 0; i < 3; ++i)
    form.Fields.push_back({6, 18 + i, "", static_cast<int>(kFrameLineWidth), config.IndexFooterLines[i]});
  const auto allEmpty = [](const IndexFrameLines& lines) {
    return std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return l.empty(); });
  };
  if (allEmpty(config.IndexHeaderLines)) form.Fields[4].Value = KindTitle(kind) + std::string(" vom ") + TodayText();
  if (allEmpty(config.IndexFooterLines))
    form.Fields[7].Value = "Anzahl der Rezepte: " + std::to_string(RecipeCount(Paths().IndexFile));
  form.ExtraKeys = std::string(1, static_cast<char>(key::kF4));
  form.OnKey = [kind](KeyCode, std::vector<FormField>& fields) {
    SetHotkey(1, key::kEsc, "ESC", "Abbruch");
    SetHotkey(2, 0, "", "Bitte Index-Dateiname wählen..."_cp);
    DrawHotkeyBar();
    std::string chosen =
        ChooseFile(Paths().ProgramDir + "/" + Paths().OutputDir, std::string("INDEX") + KindSuffix(kind));
    if (chosen.ends_with('.')) chosen.pop_back();
    fields[2].Value = TargetField(chosen);
    DrawFormHotkeys();
  };
  form.Check = [](const std::vector<FormField>& fields) {
    if (!IsChecked(fields[1])) return true;
    if (fields[2].Value.empty()) {
      ShowCentredNotice(20, "Hinweis", "Bitte eine Zieldatei angeben !  <TASTE>");
      return false;
    }
    return CheckOutputFile(TargetPath(fields[2]));
  };
  return form;
}

}  // namespace

std::string FirstCategory(std::string_view record) { return std::string(FirstCategoryView(record)); }

std::vector<std::string_view> SortedIndexRecords(std::string_view index, IndexKind kind, bool onlyMarked) {
  std::vector<std::uint32_t> numbers;
  const std::size_t count = index.size() / kRecordSize;
  numbers.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    if (!onlyMarked || index[i * kRecordSize + field::kMarkFlag.Offset] == kMarked)
      numbers.push_back(static_cast<std::uint32_t>(i));
  // Within a category the titles stand in order too.
  if (kind == IndexKind::kTitle) {
    SortRecordNumbers(index.data(), numbers, 0, kRecordSize, false);
  } else {
    SortRecordNumbers(index.data(), numbers, field::kCategories.Offset, kCategoryKey, true);
  }
  std::vector<std::string_view> records;
  records.reserve(numbers.size());
  for (const std::uint32_t n : numbers) records.push_back(index.substr(n * kRecordSize, kRecordSize));
  return records;
}

std::string CentreIndexLine(std::string_view line) {
  if (line.find_first_not_of(' ') == std::string_view::npos) return std::string(line);
  const std::size_t length = line.size();
  const std::size_t centred = 40 + length / 2;
  const std::size_t blanks = centred <= kFrameLineWidth ? centred - length
                             : length < kFrameLineWidth ? (kFrameLineWidth - length) / 2
                                                        : 0;
  return std::string(blanks, ' ') + std::string(line);
}

std::string IndexListingText(const std::vector<std::string_view>& records, IndexKind kind,
                             const IndexFrameLines& header, const IndexFrameLines& footer) {
  std::string out;
  out.reserve(records.size() * (field::kTitle.Width + 16));  // a line for every recipe
  AppendFrame(out, header);
  if (kind == IndexKind::kTitle) {
    AppendTitleBody(out, records);
  } else {
    AppendCategoryBody(out, records);
  }
  AppendFrame(out, footer);
  return out;
}

void BuildIndexListing(std::string_view listingFile, IndexKind kind, std::string_view onlyMarked) {
  const std::string working = "Erstelle und sortiere Index. Bitte warten...";
  ShowMessage({.Column = 37 - static_cast<int>(working.size()) / 2,
               .Row = 5,
               .Title = "Hinweis",
               .Text = working,
               .Wait = NoticeWait::kNone});
  PresentScreen();
  std::string index;
  if (!ReadWholeFile(ResolvePath(Paths().IndexFile), index)) return ShowNoRecipeBase();
  const bool marked = onlyMarked == "X";
  const std::vector<std::string_view> records = SortedIndexRecords(index, kind, marked);
  if (marked && records.empty()) {
    ShowMessage({.Column = 15,
                 .Row = 20,
                 .Title = "Hinweis",
                 .Text = "Keine markierten Rezepte gefunden !  <TASTE>",
                 .Wait = NoticeWait::kAnyKey});
    return;
  }
  const std::string target = HostPath(listingFile);
  const ProgramConfig& config = Config();
  if (!ReplaceFile(target, IndexListingText(records, kind, config.IndexHeaderLines, config.IndexFooterLines))) {
    ShowError("Datei \"" + HostNameToScreen(target) + "\" kann nicht geschrieben werden.");
    return;
  }
  ShowTextFile(target, KindTitle(kind), "NNNNNNNNNN");
  if (listingFile == kScreenOnlyFile) DeleteFile(target);
}

void ShowIndexDialog() {
  if (!FileExists(Paths().IndexFile)) return ShowNoRecipeBase();
  const int chosen = ChooseKind();
  if (chosen == 0) return;
  const IndexKind kind = static_cast<IndexKind>(chosen);
  ScreenGuard beforeForm({.FullScreenArea = true});
  DrawFormHotkeys();
  OpenWindow({.Left = 4, .Top = 4, .Right = 76, .Bottom = 22, .TopTitle = " Index erstellen "});
  WriteAt(7, 12, "Kopfzeilen:");
  WriteAt(7, 17, "Fußzeilen:"_cp);
  InputForm form = IndexForm(kind);
  const bool start = RunInputForm(form);
  beforeForm.Restore();
  if (!start) return;
  ProgramConfig& config = Config();
  for (std::size_t i = 0; i < 3; ++i) {
    config.IndexHeaderLines[i] = CutTo(form.Fields[3 + i].Value, kFrameLineWidth);
    config.IndexFooterLines[i] = CutTo(form.Fields[6 + i].Value, kFrameLineWidth);
  }
  SaveConfig();
  const std::string target = IsChecked(form.Fields[1]) ? TargetPath(form.Fields[2]) : std::string(kScreenOnlyFile);
  BuildIndexListing(target, kind, form.Fields[0].Value);
}

}  // namespace tellario
