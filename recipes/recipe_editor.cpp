#include "recipes/recipe_editor.h"

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <optional>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "catalogs/category_menu.h"
#include "catalogs/unit_table.h"
#include "databases/reorganise_dialogs.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/process.h"
#include "platform/text_encoding.h"
#include "recipes/recipe_editor_model.h"
#include "store/hand_over.h"
#include "store/recipe_appender.h"
#include "store/recipe_base.h"
#include "store/recipe_save.h"
#include "ui/file_dialog.h"
#include "ui/help.h"
#include "ui/keyboard.h"
#include "ui/lineedit.h"
#include "ui/picklist.h"
#include "ui/screen.h"
#include "ui/text_viewer.h"
#include "ui/windows.h"

namespace tellario {

namespace {

constexpr std::string_view kZoomFile = work_file::kZoom;
constexpr int kFrameText = colour::kWhite;
constexpr int kFrameBackground = colour::kBlue;
constexpr int kTextColumn = 2;  // the text area's first column
constexpr int kTextTopRow = 14;
constexpr int kTextWidth = static_cast<int>(kPreparationWidth);

struct FieldPlace {
  int column, row, width;
};
// Fields 1-14: where the text stands and how wide the field is.
constexpr FieldPlace kFields[14] = {{16, 3, 59},  {16, 5, 11}, {28, 5, 11}, {40, 5, 11}, {52, 5, 11},
                                    {64, 5, 11},  {16, 7, 4},  {37, 7, 11}, {2, 10, 7},  {10, 10, 2},
                                    {13, 10, 27}, {42, 10, 7}, {50, 10, 2}, {53, 10, 27}};
const FieldPlace& Place(int field) { return kFields[field - 1]; }

bool IsCategoryField(int field) { return field >= 2 && field <= 6; }
bool IsUnitField(int field) { return field == 10 || field == 13; }
bool IsNameField(int field) { return field == 11 || field == 14; }

class RecipeEditor {
 public:
  RecipeEditor(EditorRecipe form, long shownNumber, long ownRecord)
      : form_(std::move(form)), shownNumber_(shownNumber), ownRecord_(ownRecord) {}
  bool Run();

 private:
  enum class Step { kStay, kSaved, kLeft };

  void DrawForm();
  void PaintFieldText(int field);
  void DrawGridPage();
  void DrawIngredientNumber();
  void DrawNumberLine();
  void DrawText();
  // An entry of the key line; one without a label is left out.
  struct KeyEntry {
    KeyCode code;
    std::string_view name, label;
  };
  // F1 and ESC, the area's own keys, F10; then the number line.
  void ShowKeyLine(std::initializer_list<KeyEntry> areaKeys);
  void SetFieldHotkeys(int field);
  Step EditField();
  void PickInto(int field, std::string& text);
  Step EditText();
  Step TextKey(KeyCode k);
  void Import();
  bool ConfirmLeave();
  // The notice that the text area holds its last line.
  void ShowLinesFull();
  void Zoom();
  bool Save();
  Step Common(KeyCode k);

  EditorRecipe form_;
  FormPosition pos_;
  long shownNumber_;
  long ownRecord_;  // 0 for a new recipe
  bool modified_ = false;
  const bool umlauts_ = UmlautConversionOn();
};

void RecipeEditor::PaintFieldText(int field) {
  const FieldPlace& p = Place(field);
  PaintField(p.column, p.row, p.width, CutTo(FieldText(form_, field, pos_.Page), static_cast<std::size_t>(p.width)),
             colour::kBlack, colour::kWhite);
}

void RecipeEditor::DrawIngredientNumber() {
  SetDrawColours(kFrameText, kFrameBackground);
  WriteAt(43, 8, ZeroPad(pos_.Ingredient(), 3));
}

void RecipeEditor::DrawGridPage() {
  for (int field = kFirstGridField; field <= kLastGridField; ++field) PaintFieldText(field);
  DrawIngredientNumber();
}

void RecipeEditor::DrawNumberLine() {
  WriteAtColours(69, 25, colour::kLightGrey, colour::kBlack, "Nr.: " + ZeroPad(shownNumber_, 6));
}

void RecipeEditor::DrawText() {
  const PreparationText& t = form_.Text;
  for (int r = 0; r < kTextRows; ++r) {
    const int line = t.Top() + r;
    const std::string text = line <= t.Count() ? t.Lines[static_cast<std::size_t>(line - 1)] : "";
    PaintField(kTextColumn, kTextTopRow + r, kTextWidth, CutTo(text, kTextWidth), kFrameBackground, kFrameText);
  }
  // Ends at column 78 inside the frame; an imported text of thousands of
  // lines widens it to the left, over blanks that clear a wider one before.
  constexpr std::size_t kPositionRoom = 23;
  const std::string position = PositionText(t);
  WriteAtColours(56, 13, kFrameBackground, kFrameText,
                 std::string(kPositionRoom - std::min(kPositionRoom, position.size()), ' ') + position);
}

void RecipeEditor::ShowKeyLine(std::initializer_list<KeyEntry> areaKeys) {
  SetHotkey(1, key::kF1, "F1", "Hilfe");
  SetHotkey(2, key::kEsc, "ESC", "Abbruch");
  for (const KeyEntry& k : areaKeys)
    if (!k.label.empty()) AddHotkey(k.code, k.name, k.label);
  AddHotkey(key::kF10, "F10", "Speichern");
  DrawHotkeyBar();
  DrawNumberLine();
}

void RecipeEditor::DrawForm() {
  ShowKeyLine({{key::kF5, "F5", "Zoom"}});
  OpenWindow({.Number = 2,
              .Left = 1,
              .Top = 2,
              .Right = 80,
              .Bottom = 8,
              .TextColour = kFrameText,
              .Background = kFrameBackground,
              .TopTitle = "Rezept-Eingabe"});
  OpenWindow({.Number = 2,
              .Left = 1,
              .Top = 8,
              .Right = 80,
              .Bottom = 12,
              .TextColour = kFrameText,
              .Background = kFrameBackground,
              .TopTitle = "Zutaten 001"});
  OpenWindow({.Number = 2,
              .Left = 1,
              .Top = 12,
              .Right = 80,
              .Bottom = 24,
              .TextColour = kFrameText,
              .Background = kFrameBackground,
              .TopTitle = "Zubereitung"});
  SetDrawColours(kFrameText, kFrameBackground);
  WriteAt(2, 9, "┌Anzahl"_cp);
  WriteAt(42, 9, "┌Anzahl"_cp);
  WriteAt(6, 11, "Maß─┘  └─Zutat"_cp);
  WriteAt(46, 11, "Maß─┘  └─Zutat"_cp);
  WriteAt(80, 9, "\x18");
  WriteAt(80, 10, "▒"_cp);
  WriteAt(80, 11, "\x19");
  WriteAt(8, 3, "Titel:");
  WriteAt(3, 5, "Kategorien:");
  WriteAt(4, 7, "Portionen:");
  WriteAt(24, 7, "Portionart:");
  for (int field = 1; field <= kLastGridField; ++field) PaintFieldText(field);
  DrawIngredientNumber();
  DrawText();
}

void RecipeEditor::SetFieldHotkeys(int field) {
  static constexpr auto kCategoryMenu = "Kategorie-Menü"_cp;
  static constexpr auto kUnitMenu = "Maß-Menü"_cp;
  const std::string_view menu = pos_.Area == 1 && IsCategoryField(field) ? std::string_view(kCategoryMenu)
                                : pos_.Area == 2 && IsUnitField(field)   ? std::string_view(kUnitMenu)
                                                                         : std::string_view();
  ShowKeyLine({{key::kF5, "F5", "Zoom"}, {key::kF8, "F8", menu}});
}

// F8 on a category or unit field: the chosen name or unit becomes the text.
void RecipeEditor::PickInto(int field, std::string& text) {
  if (IsCategoryField(field)) {
    const std::string picked = PickCategory(true);
    if (picked != kNoCategoryChosen) text = picked;
    return;
  }
  if (!IsUnitField(field)) return;
  if (!FileExists(Paths().ActiveUnitTable)) {
    ShowMessage({.Column = 10,
                 .Row = 19,
                 .Title = "Hinweis",
                 .Text = "Keine Maß-Einheiten-Datenbank gefunden !  Drück <ESC>"_cp,
                 .Wait = NoticeWait::kEsc});
    return;
  }
  const std::string choice = ShowPickList("NNNNNN", "Maß"_cp, Paths().ActiveUnitTable);
  if (PickListNumber(choice) > 0) text = UnitOfChoice(choice).Abbreviation;
}

RecipeEditor::Step RecipeEditor::EditField() {
  const int field = pos_.Field;
  SetFieldHotkeys(field);
  std::string& text = FieldText(form_, field, pos_.Page);
  const std::string old = text;
  const FieldPlace& p = Place(field);
  std::string edited;
  KeyCode k = 0;
  EditLine(edited, p.column - 1, p.row, p.width, "", CutTo(text, static_cast<std::size_t>(p.width)), k,
           {.ConvertUmlauts = umlauts_});
  text = EditedField(old, edited, static_cast<std::size_t>(p.width), pos_.Area == 1 || IsNameField(field));
  if (k == key::kF8) PickInto(field, text);
  PaintFieldText(field);
  if (text != old) modified_ = true;
  switch (k) {
    case key::kUp:
      if (MoveFieldUp(pos_)) DrawGridPage();
      DrawIngredientNumber();
      return Step::kStay;
    case key::kDown:
    case key::kEnter:
      if (MoveFieldDown(pos_, form_.Pages())) DrawGridPage();
      DrawIngredientNumber();
      return Step::kStay;
    case key::kPgDn:
      if (pos_.Area == 2) return EditText();
      pos_.Area = 2;
      pos_.Field = kFirstGridField;
      DrawIngredientNumber();
      return Step::kStay;
    case key::kPgUp:
      if (pos_.Area == 2) {
        pos_.Area = 1;
        pos_.Field = 1;
        DrawIngredientNumber();
      }
      return Step::kStay;
    default: return Common(k);
  }
}

// The keys every area shares: page view, help, leaving and saving.
RecipeEditor::Step RecipeEditor::Common(KeyCode k) {
  switch (k) {
    case key::kF5: Zoom(); return Step::kStay;
    case key::kF1: ShowHelp("EDREZEPT"); return Step::kStay;
    case key::kEsc: return ConfirmLeave() ? Step::kLeft : Step::kStay;
    case key::kF10: return Save() ? Step::kSaved : Step::kStay;
    default: return Step::kStay;
  }
}

RecipeEditor::Step RecipeEditor::EditText() {
  pos_.Area = 3;
  ShowKeyLine({{key::kF3, "F3", "Import ASCII"}, {key::kF5, "F5", "Zoom"}});
  for (;;) {
    DrawText();
    const PreparationText& t = form_.Text;
    GotoXY(std::min(kTextColumn + t.Column - 1, 80), kTextTopRow + t.Row - 1);
    if (!KeyPressed()) continue;
    const KeyCode k = ReadKeyCode();
    if (k == key::kPgUp && t.Line == 1) {
      pos_.Area = 2;
      pos_.Field = kFirstGridField;
      DrawIngredientNumber();
      return Step::kStay;
    }
    const Step step = TextKey(k);
    if (step != Step::kStay) return step;
  }
}

RecipeEditor::Step RecipeEditor::TextKey(KeyCode k) {
  PreparationText& t = form_.Text;
  switch (k) {
    case key::kTab: modified_ |= InsertTab(t); break;
    case key::kIns: modified_ |= InsertSpace(t); break;
    case key::kDel:
      DeleteForward(t);
      modified_ = true;
      break;
    case key::kBackspace:
      DeleteBackward(t);
      modified_ = true;
      break;
    case key::CtrlKey('Y'):
      DeleteLine(t);
      modified_ = true;
      break;
    case key::kEnter:
      if (SplitLine(t)) modified_ = true;
      break;
    case key::kLeft: MoveLeft(t); break;
    case key::kRight: MoveRight(t); break;
    case key::kHome: MoveHome(t); break;
    case key::kEnd: MoveEnd(t); break;
    case key::kUp: MoveUp(t); break;
    case key::kDown: MoveDown(t); break;
    case key::kPgUp: MovePageUp(t); break;
    case key::kPgDn: MovePageDown(t); break;
    case key::kCtrlHome: MoveTextStart(t); break;
    case key::kCtrlEnd: MoveTextEnd(t); break;
    case key::kCtrlEnter: RunProgram("", true, true, true); break;
    case key::kF3: Import(); break;
    case key::kF5:
    case key::kF1:
    case key::kEsc:
    case key::kF10: return Common(k);
    default:
      // Typed text goes in; a structure byte would split the stored text.
      if (IsTextKey(k) && !IsStructureByte(TextOf(k))) {
        // A paste that runs into the last line is told once; the rest of it goes.
        if (!TypeText(t, TypedCharacters(k, umlauts_)) && t.Count() >= kTypedLinesMax) ShowLinesFull();
        modified_ = true;
      }
      break;
  }
  return Step::kStay;
}

void RecipeEditor::Import() {
  bool replace = true;
  if (modified_) {
    if (!AskYesNo(15, 19, "Import", "Ab aktueller Cursor-Position importieren")) {
      if (!AskYesNo(15, 19, "Import", "ACHTUNG ! Alle Eingaben überschreiben"_cp)) return;
    } else {
      replace = false;
    }
  }
  const std::string path = ChooseFile("", "");
  if (path.empty() || !FileExists(path)) return;
  modified_ = true;
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return;
  if (LooksLikeProgram(bytes) &&
      !AskYesNo(7, 19, "Achtung", "Die Datei ist möglicherweise keine ASCII-Datei. Weiter "_cp))
    return;
  const bool full = ImportText(form_.Text, ImportLines(DecodeOutsideText(bytes).Text), replace);
  DrawText();
  if (full) ShowLinesFull();
}

void RecipeEditor::ShowLinesFull() {
  ShowMessage({.Column = 13,
               .Row = 20,
               .Title = "Hinweis",
               .Text = "Maximale Anzahl Zeilen erreicht !  Drücke <ESC>"_cp,
               .Wait = NoticeWait::kEsc});
  FlushKeyboard();
}

bool RecipeEditor::ConfirmLeave() {
  return !modified_ || AskYesNo(14, 19, "Eingabe beenden", "Wirklich Eingabe beenden ohne zu speichern");
}

void RecipeEditor::Zoom() {
  {
    const ScreenGuard guard({.Cursor = true});
    if (ReplaceFile(kZoomFile, ZoomText(form_))) ShowTextFile(kZoomFile, "Rezept Seitenansicht /// Zoom", "REZEPTZOOM");
  }
  FlushKeyboard();
  DeleteFile(kZoomFile);
}

// The new version is complete in the files before the old record is flagged
// and purged; the noted save lets the next start finish what a kill cut
// short. A disk that takes not all of it gets the notice, and the editor
// stays open with what was typed (false). A purge that fails leaves the
// note: the new version is stored, and the next start drops the old one.
bool RecipeEditor::Save() {
  CursorOff();
  const RecipeFiles files = CurrentRecipeFiles();
  auto failure = ownRecord_ > 0 ? RecordSave(files, ownRecord_) : std::nullopt;
  if (!failure) failure = TryAppendRecipe(files, RecipeOfEditor(form_));
  if (failure) {
    if (ownRecord_ > 0) ForgetSave(files);
    ShowWriteFailure(failure->Path, FileErrorText(failure->Error));
    return false;
  }
  if (ownRecord_ <= 0) return true;
  const std::optional<FileFailure> purge = SetDeleteFlag(files.IndexFile, ownRecord_)
                                               ? ReorganiseRecipeBase(ReorganiseMode::kPurge)
                                               : FileFailure{files.IndexFile, errno};
  if (purge)
    ShowWriteFailure("Gespeichert. Die alte Fassung bleibt bis zum nächsten Start"_cp, purge->Path,
                     FileErrorText(purge->Error));
  else
    ForgetSave(files);
  return true;
}

bool RecipeEditor::Run() {
  DrawForm();
  for (;;) {
    const Step step = pos_.Area == 3 ? EditText() : EditField();
    if (step == Step::kSaved) return true;
    if (step == Step::kLeft) return false;
  }
}

}  // namespace

bool EditRecipe() {
  EditorRecipe form;
  long shown = RecipeCount(Paths().IndexFile) + 1;
  long own = 0;
  if (FileExists(kEditHandOverFile)) {
    std::string text;
    // Unreadable, it opens an empty form with no record of its own: saved, it is a new recipe and overwrites nothing.
    (void)ReadWholeFile(kEditHandOverFile, text);
    DeleteFile(kEditHandOverFile);
    HandedOverRecipe h = ReadHandOver(text);
    form = EditorRecipeOf(h.Value);
    shown = own = h.RecordNumber;
  }
  return RecipeEditor(std::move(form), shown, own).Run();
}

void EnterRecipe() {
  // A hand-over left by a crash is no recipe the user asked for.
  DeleteFile(kEditHandOverFile);
  const ScreenGuard guard;
  EditRecipe();
}

}  // namespace tellario
