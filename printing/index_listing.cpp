/*
 * Builds a text listing of the recipes, sorted by title or by first category, and shows it in the
 * viewer. ShowIndexDialog asks for the kind and the settings, puts the header and footer lines
 * into the configuration and calls BuildIndexListing, which reads them back from there. The work
 * without screens lies in WriteIndexListing: ReadListingKeys copies a fixed-size sort key out of
 * each index record, IndexListingPieces turns the sorted keys into text, and the pieces go to the
 * target file in order. The keys stay in record order throughout; only the record numbers in Order
 * are sorted, and a place in the listing is looked up through them.
 */
#include "printing/index_listing.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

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
#include "store/reorganise.h"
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
// The same work file as the kind list above. That works because ChooseKind deletes its list before
// a listing is written.
constexpr std::string_view kScreenOnlyFile = work_file::kList;

// Where the key's parts lie (see kListingKeySize).
constexpr std::size_t TitleAt(IndexKind kind) { return kind == IndexKind::kTitle ? 0 : kCategoryKey; }
// The part sorted by comes first and the other follows it directly: for categories, bytes 0-59
// hold the categories and the title starts at byte 60.
constexpr std::size_t CategoriesAt(IndexKind kind) { return kind == IndexKind::kTitle ? field::kTitle.Width : 0; }
// Lines of the body a piece holds: many pieces for the cores, each a few hundred kilobytes.
constexpr std::size_t kPieceLines = 4096;

// The key of the record at place i of the listing.
std::string_view KeyAt(const ListingKeys& keys, std::size_t i) {
  // The view points into keys.Keys and is good only as long as that buffer lives.
  return {keys.Keys.get() + static_cast<std::size_t>(keys.Order[i]) * kListingKeySize, kListingKeySize};
}

// The first category: the key's categories cut before the first blank.
std::string_view FirstCategory(std::string_view key, IndexKind kind) {
  const std::string_view categories = key.substr(CategoriesAt(kind), kCategoryKey);
  // Without a blank, find gives npos and substr keeps all 60 bytes; a field that starts with a
  // blank gives an empty category.
  return categories.substr(0, categories.find(' '));
}

// Appends the trimmed title, filled with dots to the title width.
void AppendDottedTitle(std::string& out, std::string_view key, IndexKind kind) {
  const std::string_view title = TrimmedView(key.substr(TitleAt(kind), field::kTitle.Width));
  out += title;
  if (title.size() < field::kTitle.Width) out.append(field::kTitle.Width - title.size(), '.');
}

// The blank lines around the frame are written even when all its lines are empty, so an empty
// frame still yields two line ends.
void AppendFrame(std::string& out, const IndexFrameLines& lines) {
  out += kEol;
  for (const std::string& line : lines)
    if (!line.empty()) out += CentreIndexLine(line) + std::string(kEol);
  out += kEol;
}

// The lines of places from..to-1 of the listing; a group begins where the
// title's first byte differs from the place before.
void AppendTitleLines(std::string& out, const ListingKeys& keys, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    const std::string_view key = KeyAt(keys, i);
    // The place before is looked up in the whole listing, not in from..to, so a piece that starts
    // in the middle of a group does not repeat its heading.
    if (i == 0 || KeyAt(keys, i - 1)[0] != key[0]) {
      if (i != 0) out += kEol;
      out += " --| ";
      out += key[0];
      out += " |--";
      out += kEol;
    }
    out += ' ';
    AppendDottedTitle(out, key, IndexKind::kTitle);
    out += ' ';
    out += FirstCategory(key, IndexKind::kTitle);
    out += kEol;
  }
}

// The same for categories: a group begins where the first category differs
// from the place before; the records without one come first, without a heading.
void AppendCategoryLines(std::string& out, const ListingKeys& keys, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    const std::string_view key = KeyAt(keys, i);
    const std::string_view category = FirstCategory(key, IndexKind::kCategory);
    // Place 0 is compared with an empty category. Leading records without a category therefore get
    // no heading, and the first heading gets no blank line before it.
    const std::string_view before =
        i == 0 ? std::string_view() : FirstCategory(KeyAt(keys, i - 1), IndexKind::kCategory);
    if (category != before) {
      if (!before.empty()) out += kEol;
      out += ' ';
      out += category;
      out += kEol;
      out += ' ';
      out.append(category.size(), '-');
      out += kEol;
    }
    out += " - ";
    AppendDottedTitle(out, key, IndexKind::kCategory);
    out += kEol;
  }
}

const char* KindSuffix(IndexKind kind) { return kind == IndexKind::kTitle ? ".TIT" : ".KAT"; }
const char* KindTitle(IndexKind kind) { return kind == IndexKind::kTitle ? "Titel-Index" : "Kategorie-Index"; }

// A path as the target field shows it: relative to the program directory
// when the full path would not fit the field.
std::string TargetFieldText(const std::string& path) {
  // The slash belongs to the prefix, so that a neighbouring directory whose name merely begins
  // like the program directory's is not cut. A path of exactly 56 bytes still stays whole.
  const std::string prefix = Paths().ProgramDir + "/";
  if (path.size() > kTargetWidth && path.starts_with(prefix)) return path.substr(prefix.size());
  return path;
}

// The field's text for a host path, and the host path of the field's text:
// names on the disk are UTF-8, the field holds code page 437.
std::string TargetField(const std::string& path) { return HostNameToScreen(TargetFieldText(path)); }
std::string TargetPath(const FormField& field) { return HostPath(ScreenNameToHost(field.Value)); }

std::string DefaultTarget(IndexKind kind) {
  // OutputDir is joined to the file name without a separator, so it has to end in its own slash.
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
  // The order of these two lines must agree with the values of IndexKind: ShowIndexDialog casts
  // the number returned here straight to that type.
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
  // The other code finds the fields by their place: 0 marked only, 1 output to a file, 2 target,
  // 3-5 header lines, 6-8 footer lines. A field inserted here shifts the numbers used in OnKey,
  // Check and ShowIndexDialog.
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
  // A default is offered only while all three saved lines are empty, and it goes into the middle
  // one: field 4 of 3-5 here, field 7 of 6-8 for the footer.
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
    // One trailing dot is dropped: "LISTE." reaches the field as "LISTE".
    if (chosen.ends_with('.')) chosen.pop_back();
    fields[2].Value = TargetField(chosen);
    // The file selection has replaced the hotkey bar, so the form's own keys are put back.
    DrawFormHotkeys();
  };
  form.Check = [](const std::vector<FormField>& fields) {
    // The target is looked at only when output to a file is checked; otherwise it may be empty.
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

bool ReadListingKeys(std::string_view indexPath, IndexKind kind, bool onlyMarked, ListingKeys& keys) {
  const auto count = static_cast<std::size_t>(RecipeCount(indexPath));
  // The buffer starts uninitialised. The flags in listed start at 0 and are set only after a
  // record's key is filled, so a record that was not delivered never gets into Order.
  keys.Keys = std::make_unique_for_overwrite<char[]>(count * kListingKeySize);
  std::vector<char> listed(count);
  const bool read = ReadRecordPieces(indexPath, count, [&](std::size_t first, std::string_view records) {
    // Places are computed from first, so a piece fills only its own keys and flags, whatever the
    // order the pieces come in. The flags are char because vector<bool> would pack neighbouring
    // records into one byte.
    char* key = keys.Keys.get() + first * kListingKeySize;
    for (std::size_t at = 0; at < records.size(); at += kRecordSize, key += kListingKeySize) {
      // The title lies at the very start of a record. Its width plus kCategoryKey must not exceed
      // kListingKeySize, or the copies would run into the next record's key.
      std::memcpy(key + TitleAt(kind), records.data() + at, field::kTitle.Width);
      std::memcpy(key + CategoriesAt(kind), records.data() + at + field::kCategories.Offset, kCategoryKey);
      listed[first + at / kRecordSize] = !onlyMarked || records[at + field::kMarkFlag.Offset] == kMarked;
    }
  });
  keys.Order.clear();
  for (std::size_t i = 0; i < count; ++i)
    if (listed[i]) keys.Order.push_back(static_cast<std::uint32_t>(i));
  // The whole key takes part in the sort, so records with the same title are ordered by their
  // categories, and the other way round.
  SortRecordNumbers(keys.Keys.get(), kListingKeySize, keys.Order, 0, kListingKeySize);
  return read;
}

std::string CentreIndexLine(std::string_view line) {
  if (line.find_first_not_of(' ') == std::string_view::npos) return std::string(line);
  const std::size_t length = line.size();
  const std::size_t centred = 40 + length / 2;
  // The middle of a line goes to column 40 while its end stays within 67: 20 characters get 50 -
  // 20 = 30 blanks. From 56 characters on (40 + 28 = 68) the line is centred within the 67 columns
  // instead, here with (67 - 56) / 2 = 5 blanks. A line of 67 or more gets none.
  const std::size_t blanks = centred <= kFrameLineWidth ? centred - length
                             : length < kFrameLineWidth ? (kFrameLineWidth - length) / 2
                                                        : 0;
  return std::string(blanks, ' ') + std::string(line);
}

std::vector<std::string> IndexListingPieces(const ListingKeys& keys, IndexKind kind, const IndexFrameLines& header,
                                            const IndexFrameLines& footer) {
  const std::size_t lines = keys.Order.size();
  // Rounded up: 10000 lines make 3 pieces, the last with 1808 lines. Without lines there is no
  // body piece, and the listing is just header and footer.
  const std::size_t body = (lines + kPieceLines - 1) / kPieceLines;
  std::vector<std::string> pieces(body + 2);
  AppendFrame(pieces.front(), header);
  const auto makePieces = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
      // The vector has its final size already and a piece is written by one task alone, so the
      // tasks need no lock. Slot 0 belongs to the header, hence k + 1.
      std::string& out = pieces[k + 1];
      const std::size_t first = k * kPieceLines, last = std::min(lines, first + kPieceLines);
      out.reserve((last - first) * (field::kTitle.Width + 16));  // a line for every recipe
      if (kind == IndexKind::kTitle)
        AppendTitleLines(out, keys, first, last);
      else
        AppendCategoryLines(out, keys, first, last);
    }
  };
  if (lines < kParallelRecords)
    makePieces(0, body);
  else
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, body),
                      [&](const tbb::blocked_range<std::size_t>& r) { makePieces(r.begin(), r.end()); });
  AppendFrame(pieces.back(), footer);
  return pieces;
}

ListingWritten WriteIndexListing(std::string_view indexPath, const std::string& target, IndexKind kind, bool onlyMarked,
                                 const IndexFrameLines& header, const IndexFrameLines& footer) {
  ListingKeys keys;
  if (!ReadListingKeys(indexPath, kind, onlyMarked, keys)) return ListingWritten::kNoIndex;
  // Checked before the ReplacementFile is made, so a selection without recipes leaves an existing
  // target as it was.
  if (onlyMarked && keys.Order.empty()) return ListingWritten::kNoneMarked;
  ReplacementFile file(target);
  for (const std::string& piece : IndexListingPieces(keys, kind, header, footer))
    static_cast<void>(file.Write(piece));  // a failed write fails the commit
  return file.Commit() ? ListingWritten::kDone : ListingWritten::kWriteFailed;
}

void BuildIndexListing(std::string_view listingFile, IndexKind kind, std::string_view onlyMarked) {
  const std::string working = "Erstelle und sortiere Index. Bitte warten...";
  ShowMessage({.Column = 37 - static_cast<int>(working.size()) / 2,
               .Row = 5,
               .Title = "Hinweis",
               .Text = working,
               .Wait = NoticeWait::kNone});
  // The message does not wait for a key, so the screen is presented here, before the long work
  // begins.
  PresentScreen();
  const std::string target = HostPath(listingFile);
  const ProgramConfig& config = Config();
  switch (WriteIndexListing(Paths().IndexFile, target, kind, onlyMarked == "X", config.IndexHeaderLines,
                            config.IndexFooterLines)) {
    case ListingWritten::kDone: break;
    case ListingWritten::kNoIndex: return ShowNoRecipeBase();
    case ListingWritten::kNoneMarked:
      ShowMessage({.Column = 15,
                   .Row = 20,
                   .Title = "Hinweis",
                   .Text = "Keine markierten Rezepte gefunden !  <TASTE>",
                   .Wait = NoticeWait::kAnyKey});
      return;
    case ListingWritten::kWriteFailed:
      ShowError("Datei \"" + HostNameToScreen(target) + "\" kann nicht geschrieben werden.");
      return;
  }
  ShowTextFile(target, KindTitle(kind), "NNNNNNNNNN");
  // Compared by the name passed in, since target has already gone through HostPath. A listing the
  // user asked to have in a file is kept.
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
  // The form's window is taken away after Esc as well as after the start, before any message or
  // viewer appears.
  beforeForm.Restore();
  if (!start) return;
  ProgramConfig& config = Config();
  // This is reached only after a start, so Esc leaves the configuration unchanged. It must come
  // before BuildIndexListing, which takes the frame lines from the configuration and not from the
  // form.
  for (std::size_t i = 0; i < 3; ++i) {
    config.IndexHeaderLines[i] = CutTo(form.Fields[3 + i].Value, kFrameLineWidth);
    config.IndexFooterLines[i] = CutTo(form.Fields[6 + i].Value, kFrameLineWidth);
  }
  SaveConfig();
  const std::string target = IsChecked(form.Fields[1]) ? TargetPath(form.Fields[2]) : std::string(kScreenOnlyFile);
  BuildIndexListing(target, kind, form.Fields[0].Value);
}

}  // namespace tellario
