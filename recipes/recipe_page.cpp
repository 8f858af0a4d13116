#include "recipes/recipe_page.h"

#include <algorithm>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "catalogs/amount.h"
#include "catalogs/unit_menu.h"
#include "databases/reorganise_dialogs.h"
#include "platform/cp437.h"
#include "platform/host_names.h"
#include "platform/version.h"
#include "recipes/recipe_editor.h"
#include "recipes/recipes_state.h"
#include "recipes/title_category.h"
#include "store/hand_over.h"
#include "ui/clock.h"
#include "ui/file_dialog.h"
#include "ui/help.h"
#include "ui/input_form.h"
#include "ui/keyboard.h"
#include "ui/lineedit.h"
#include "ui/output_file.h"
#include "ui/page_scroll.h"
#include "ui/printer.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {
namespace {

constexpr std::size_t kLeftHalf = 38;
constexpr std::size_t kRuleWidth = 76;
constexpr char kRuleChar = "─"_cp.Bytes[0];

// A rule of "─" with the caption after the first `lead` characters, 76 wide.
std::string Rule(std::size_t lead, std::string_view caption) {
  std::string line(lead, kRuleChar);
  line += caption;
  if (line.size() < kRuleWidth) line.append(kRuleWidth - line.size(), kRuleChar);
  return line;
}

// A half of an ingredient line laid out as amount, unit and name when it holds
// both separators; otherwise unchanged.
std::string FormatHalf(std::string_view half, std::size_t width, double factor) {
  StoredEntry parts;
  if (!SplitStoredEntry(half, parts)) return std::string(half);
  const std::string unit = Trim(parts.Unit);
  const std::string amount = Trim(ScaleAmount(parts.Amount, unit, factor));
  std::string out = amount.size() < kAmountWidth ? std::string(kAmountWidth - amount.size(), ' ') + amount : amount;
  out += ' ';
  out += PadRight(unit, std::max(kUnitWidth, unit.size()));
  out += ' ';
  out += parts.Name;
  return CutTo(out, width);
}

}  // namespace

PageLines BuildPageLines(const std::vector<std::string>& ingredientLines,
                         const std::vector<std::string>& preparationLines) {
  PageLines page;
  page.Lines.reserve(ingredientLines.size() + preparationLines.size() + 2);
  page.Lines.push_back(Rule(35, " Zutaten "));
  for (const auto& line : ingredientLines) page.Lines.push_back(CutTo(line, kPageLineWidth));
  page.LastIngredientLine = page.Lines.size();
  page.Lines.push_back(Rule(33, " Zubereitung "));
  for (const auto& line : preparationLines) page.Lines.push_back(CutTo(line, kPageLineWidth));
  return page;
}

PageScaling ScalingToPortions(std::string_view wanted, std::string_view stored) {
  const double factor = PortionFactor(wanted, stored);
  if (factor == 1) return {};
  return {factor,
          "umgerechnet auf " + FormatAmount(*ParseAmount(wanted)) + " Portionen (Rezept: " + Trim(stored) + ")"};
}

PageScaling ScalingByFactor(std::string_view factor) {
  const auto parsed = ParseAmount(factor);
  if (!PositiveNumber(factor) || parsed->Low == 1) return {};
  return {parsed->Low, "umgerechnet mit Faktor " + FormatAmount(*parsed)};
}

std::string FormatPageLine(std::string_view line, std::size_t rightHalfWidth, double factor) {
  std::string out;
  StoredEntry parts;
  if (SplitStoredEntry(line, parts)) {
    const std::string_view left = line.substr(0, std::min(kLeftHalf, line.size()));
    out = FormatHalf(left, kScreenRightHalf, factor);
    if (line.size() > kLeftHalf) {
      const std::string right = FormatHalf(line.substr(kLeftHalf), rightHalfWidth, factor);
      // A first name of full width and a second amount of seven characters would touch.
      if (!out.empty() && out.back() != ' ' && !right.empty() && right.front() != ' ') out += ' ';
      out += right;
    }
  } else {
    out = line;
  }
  std::erase(out, HeadingMark);
  return out;
}

std::string RecipePrintout(std::string_view title, std::string_view categories, const PageLines& page,
                           const PageScaling& scaling) {
  const std::string crlf = "\r\n";
  std::string text = "Rezept erstellt mit Tellario Version " + (kVersion + crlf);
  text += std::string(76, '-') + crlf + crlf;
  text += "    Titel: " + std::string(title) + crlf;
  if (!scaling.Note.empty()) text += std::string(11, ' ') + scaling.Note + crlf;
  text += "Kategorie: " + std::string(categories) + crlf;
  text += crlf;
  for (const auto& line : page.Lines) text += FormatPageLine(line, kPrintRightHalf, scaling.Factor) + crlf;
  return text;
}

// ---- dialog ----

void DrawRecordCounter(long long n, long long count) {
  WriteAtColours(67, 25, colour::kLightGrey, colour::kBlack, ZeroPad(n, 6) + "/" + ZeroPad(count, 6));
}

std::string& RecipeSignal() { return TheRecipesState().Signal; }

std::string& RecipeResult() { return TheRecipesState().Result; }

namespace {

constexpr int kFirstRow = 6;  // screen row of the page's first line
constexpr int kPageText = colour::kWhite;
constexpr int kPageBackground = colour::kBlue;
constexpr std::string_view kPrintFile = work_file::kPagePrint;

// A text taken from the recipe, painted cell by cell in the page's colours and
// cut at the screen's edge.
void PaintStored(int column, int row, std::string_view text) {
  PaintField(column, row, static_cast<int>(text.size()), text, kPageBackground, kPageText);
}

class RecipePage {
 public:
  explicit RecipePage(const RecipePageInput& input)
      : input_(input), record_(input.Record), marked_(MarkState(input.Record)) {}
  bool Run();
  bool TitleChanged() const { return titleChanged_; }
  bool EditorSaved() const { return editorSaved_; }

 private:
  std::string Title() const { return Trim(record_.Title()); }
  std::string Categories() const { return Trim(record_.Field(field::kCategories)); }
  long long RecordOffset() const { return (input_.RecordNumber - 1) * static_cast<long long>(kRecordSize); }
  void DrawFrame();
  void DrawLines();
  bool Scroll(KeyCode k);
  void ToggleMark();
  void ReadBack();
  void EditTitle();
  // The line ends inside the frame: a long Categories field is cut, and a
  // shorter one after a change leaves nothing of the one before.
  void DrawCategories() { PaintField(4, 4, 76, "Kategorie: " + Categories(), kPageBackground, kPageText); }
  void EditCategories();
  void Print();
  void AskScaling();
  void DrawScalingNote() { PaintField(4, 3, 76, scaling_.Note, kPageBackground, kPageText); }
  bool HandToEditor();

  const RecipePageInput& input_;
  RecipeIndexRecord record_;
  bool marked_;
  bool titleChanged_ = false;
  bool editorSaved_ = false;
  PageLines page_;
  PageScaling scaling_;
  int top_ = 0;
};

void RecipePage::DrawFrame() {
  SetHotkey(1, key::kF1, "F1", "Hilfe");
  SetHotkey(2, key::kEsc, "ESC", "Abbruch");
  SetHotkey(3, key::kF10, "F10", "Drucken");
  SetHotkey(4, 'M', "M", "\barkieren");
  SetHotkey(5, 'E', "E", "\bditieren");
  DrawHotkeyBar();
  DrawRecordCounter(input_.RecordNumber, input_.RecordCount);
  OpenWindow({.Number = 2,
              .Left = 1,
              .Top = 2,
              .Right = 80,
              .Bottom = 24,
              .TextColour = kPageText,
              .Background = kPageBackground,
              .TopTitle = "Titel: " + Title()});
  DrawCategories();
  PaintStored(3, 24, "Portion: " + Trim(record_.Portions()) + " " + Trim(record_.PortionKind()));
  WriteAt(65, 24, std::string("Markiert: ") + (marked_ ? "Ja" : "Nein"));
}

// Windows opened over the page (unit overview, help) leave their own colours behind.
void UsePageColours() { SetDrawColours(kPageText, kPageBackground); }

void RecipePage::DrawLines() {
  for (int r = 0; r < kPageRows; ++r) {
    const std::size_t i = static_cast<std::size_t>(top_ + r);
    const std::string line =
        i < page_.Lines.size() ? FormatPageLine(page_.Lines[i], kScreenRightHalf, scaling_.Factor) : "";
    // Lines stand from column 3; one of 78 characters (the editor's longest) begins in the margin at column 2.
    PaintField(2, kFirstRow + r, 78, line.size() > 77 ? line : " " + line, kPageBackground, kPageText);
  }
}

// Moves the page for a scrolling key; true when it moved.
bool RecipePage::Scroll(KeyCode k) {
  const int top = static_cast<int>(ScrolledTop(k, top_, static_cast<long long>(page_.Lines.size()), kPageRows));
  if (top == top_) return false;
  top_ = top;
  return true;
}

void RecipePage::ToggleMark() {
  marked_ = !marked_;
  UsePageColours();
  WriteAt(75, 24, marked_ ? "Ja  " : "Nein");
}

// Reads the record again after a change of title or categories.
void RecipePage::ReadBack() {
  RecipeIndexRecord fresh;
  if (ReadRecord(input_.IndexPath, static_cast<long>(input_.RecordNumber), fresh)) record_ = fresh;
}

void RecipePage::EditTitle() {
  if (!ChangeTitle(input_.IndexPath, RecordOffset())) return;
  titleChanged_ = true;
  ReadBack();
  UsePageColours();
  DrawHLine(2, 2, 78, static_cast<std::uint8_t>(kRuleChar));
  WriteCentred(1, 80, 2, "Titel: " + Title(), false, false);
}

void RecipePage::EditCategories() {
  if (!ChangeCategories(input_.IndexPath, RecordOffset())) return;
  ReadBack();
  DrawCategories();
}

void RecipePage::Print() {
  if (!AskYesNo(25, 19, "Drucken", "In Datei drucken")) {
    if (!WaitPrinterReady()) return;
    PrintText(kPrintFile, RecipePrintout(Title(), Categories(), page_, scaling_), "Rezept");
    return;
  }
  const std::string target = ChooseFile(Paths().OutputDir, "");
  if (target.empty() || !CheckOutputFile(target)) return;
  if (!ReplaceFile(target, RecipePrintout(Title(), Categories(), page_, scaling_)))
    ShowError("Datei " + HostNameToScreen(target) + " kann nicht geschrieben werden !");
}

// P: the recipe for another number of portions, or by a factor when its
// portions hold no number. Esc shows it as stored.
void RecipePage::AskScaling() {
  const std::string stored = Trim(record_.Portions());
  const bool byPortions = PositiveNumber(stored).has_value();
  std::string answer;
  {
    const ScreenGuard guard({.FullScreenArea = true});
    SetHotkey(1, key::kF1, "F1", "Hilfe");
    SetHotkey(2, key::kEsc, "ESC", "Abbruch");
    SetHotkey(3, key::kEnter, "CR", "Umrechnen");
    DrawHotkeyBar();
    OpenWindow({.Number = 2, .Left = 28, .Top = 11, .Right = 52, .Bottom = 15, .TopTitle = " Umrechnen "});
    InputForm form;
    form.Fields = {byPortions ? FormField{31, 13, "Portionen:", 6, stored} : FormField{31, 13, "Faktor:", 6, ""}};
    form.HelpTopic = "REZEPT";
    form.AcceptKey = key::kEnter;
    form.Labels = FormLabels::kWindow;
    form.Check = [](const std::vector<FormField>& fields) {
      if (PositiveNumber(fields[0].Value)) return true;
      ShowMessage({.Column = 22,
                   .Row = 19,
                   .Title = "Hinweis",
                   .Text = "Bitte eine Zahl über 0 eingeben (z.B. 6 oder 1,5)."_cp,
                   .Wait = NoticeWait::kAnyKey});
      return false;
    };
    if (RunInputForm(form)) answer = form.Fields[0].Value;
  }
  scaling_ = byPortions ? ScalingToPortions(answer, stored) : ScalingByFactor(answer);
  DrawScalingNote();
  DrawLines();
}

// E: the recipe goes to the editor through the hand-over file. The editor
// drops the old version by its record in the current .IND, so that record
// must be this recipe's own: its blocks are the ones this page shows.
bool RecipePage::HandToEditor() {
  const RecipeFiles files = CurrentRecipeFiles();
  const long own = static_cast<long>(input_.DatabaseRecord);
  RecipeIndexRecord stored;
  const auto same = [](const BlockPosition& a, const BlockPosition& b) {
    return a.Valid && b.Valid && a.Offset == b.Offset && a.Length == b.Length;
  };
  if (!ReadRecord(files.IndexFile, own, stored) || !same(stored.TextBlock(), record_.TextBlock()) ||
      !same(stored.IngredientBlock(), record_.IngredientBlock())) {
    ShowMessage({.Column = 13,
                 .Row = 20,
                 .Title = "Fehler",
                 .Text = "Rezept nicht in der Datenbank gefunden !  Drücke <ESC>"_cp,
                 .Wait = NoticeWait::kEsc});
    return false;
  }
  if (!scaling_.Note.empty())
    ShowCentredNotice(20, "Hinweis", "Der Editor zeigt das Rezept, wie es gespeichert ist (nicht umgerechnet).");
  Recipe recipe;
  // A damaged recipe is edited with its readable part, as the page shows it and told.
  (void)ReadRecipe(files, record_, recipe);
  if (!ReplaceFile(kEditHandOverFile, HandOverText(own, recipe)))
    FailOnFile(kEditHandOverFile, "kann nicht geschrieben werden");
  {
    const ScreenGuard guard;
    editorSaved_ = EditRecipe();
  }
  FlushKeyboard();
  return true;
}

bool RecipePage::Run() {
  const RecipeLines lines = ReadRecipeLines(CurrentRecipeFiles(), record_);
  page_ = BuildPageLines(lines.Ingredients, lines.Preparation);
  DrawFrame();
  DrawLines();
  if (!lines.Complete) ShowError("Rezept \"" + Title() + "\" ist beschädigt: gezeigt wird, was lesbar ist"_cp);
  for (;;) {
    DrawClock();
    if (!KeyPressed()) continue;
    const KeyCode k = UpCaseKey(ReadKeyCode());
    if (Scroll(k)) {
      DrawLines();
      continue;
    }
    switch (k) {
      case 'M': ToggleMark(); break;
      case 'T': EditTitle(); break;
      case 'K': EditCategories(); break;
      case key::kF8: {
        const ScreenGuard guard;
        PrintUnitOverview(true);
        break;
      }
      case 'P': AskScaling(); break;
      case 'E':
        if (HandToEditor()) return marked_;
        break;
      case key::kF10: Print(); break;
      case key::kF1: ShowHelp("REZEPT"); break;
      case key::kEsc: return marked_;
      default: break;
    }
  }
}

}  // namespace

bool ShowRecipe(const RecipePageInput& input) {
  RecipeSignal().clear();
  if (!RecipeFilesExist(CurrentRecipeFiles())) {
    ShowNoRecipeBase();  // a block file missing or unreadable: say so, as for the index
    return MarkState(input.Record);
  }
  RecipePage page(input);
  bool marked = false;
  {
    const ScreenGuard guard;
    marked = page.Run();
  }
  if (page.TitleChanged() || page.EditorSaved()) RecipeSignal() = kSignalRedraw;
  if (page.EditorSaved()) RecipeResult() = kSignalNewRecipe;
  return marked;
}

}  // namespace tellario
