/*
 * Exercises the main screen, the pull-down menus, the shortcuts, the screen saver and the main
 * loop against a scripted console with a fake clock. MainScreenTest calls the drawing and menu
 * functions directly; MainLoopTest goes through StartUp and MainLoop in a temporary directory, and
 * DispatchTest adds the shipped help and manual. Keys are queued first, then the code runs until
 * it returns, ends the program or finds the script empty. In that last case ScriptExhausted leaves
 * the screen as it stood, and the checks look at what was open at that moment.
 */
#include "shell/main_menu.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/config.h"
#include "platform/version.h"
#include "shell/commands.h"
#include "shell/startup.h"
#include "tests/support/testkit.h"
#include "ui/clock.h"
#include "ui/help_ids.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace tellario {
namespace {

using testing::ConsoleTest;
using testing::TempProgramDir;

std::string Repeated(std::string_view piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// Fills the menu tables and resets the global configuration for each test without a session start,
// so that settings left by an earlier test cannot change the outcome.
class MainScreenTest : public ConsoleTest {
 protected:
  MainScreenTest() {
    FillMainScreenTables();
    Config() = ProgramConfig{};
    CursorOff();
  }

  std::vector<std::uint8_t> Cells() const { return {ScreenCells(), ScreenCells() + kScreenBytes}; }
  // Blank means a space on black in each cell; the text colour is not looked at, since it cannot
  // be seen.
  bool ScreenIsBlank() const {
    for (int r = 1; r <= kScreenRows; ++r)
      for (int c = 1; c <= kScreenColumns; ++c)
        if (CharAt(c, r) != ' ' || BackgroundAt(c, r) != 0) return false;
    return true;
  }
};

TEST_F(MainScreenTest, MainScreenLayout) {
  DrawMainScreen();
  DrawClock();
  EXPECT_EQ(Row(1), "  Datei  Rezept  Markierte  Organisation  Sonstiges            22.12.26 - 10 00 ");
  EXPECT_EQ(TextColourAt(3, 1), colour::kRed);  // D
  EXPECT_EQ(TextColourAt(4, 1), colour::kBlack);
  EXPECT_EQ(BackgroundAt(4, 1), colour::kLightGrey);
  EXPECT_EQ(TextColourAt(64, 1), colour::kBlue);
  EXPECT_EQ(Row(2), Repeated("▓", 80)) << "the desktop pattern";
  EXPECT_EQ(TextColourAt(1, 2), colour::kLightGrey);
  EXPECT_EQ(BackgroundAt(1, 2), colour::kBlack);
  // Info box: two lines, 28 characters wide text, centred.
  EXPECT_EQ(Row(11, 25, 55), "┌─────────────────────────────┐");
  EXPECT_EQ(Row(12, 25, 55), "│      Tellario - Version 1.4 │");
  EXPECT_EQ(Row(13, 25, 55), "│                             │");
  EXPECT_EQ(Row(14, 25, 55), "└─────────────────────────────┘");
  EXPECT_EQ(TextColourAt(30, 12), colour::kWhite);
  EXPECT_EQ(BackgroundAt(30, 12), colour::kBrown);
  EXPECT_EQ(Row(25), " F1 Hilfe  Alt+X Programmende  Strg+A Rezepte anzeigen  Strg+S Rezepte suchen   ");
}

// An even second shows a blank, an odd one the colon: second 0 gives "09 05", second 1 gives
// "09:05". The main screen test above runs at an even second and therefore expects "10 00".
TEST_F(MainScreenTest, ClockColonBlinksWithTheSeconds) {
  console_.SetTime({2026, 3, 7, 9, 5, 0});
  DrawClock();
  EXPECT_EQ(Row(1, 64, 80), "07.03.26 - 09 05 ");
  console_.SetTime({2026, 3, 7, 9, 5, 1});
  DrawClock();
  EXPECT_EQ(Row(1, 64, 80), "07.03.26 - 09:05 ");
}

// The script ends while the menu is open, so RunPullDown leaves by the exception and its box stays
// on the screen for the checks. The box covers columns 3 to 33 and rows 2 to 12; the shadow
// reaches three columns further, to 36, and one row lower, to 13.
TEST_F(MainScreenTest, PullDownBoxIsDrawnUnderItsTitle) {
  DrawMainScreen();
  Keys({"Down"});
  console_.PushIdle(0);
  try {
    RunPullDown(1);
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(Row(2, 2, 36), " ┌─────────────────────────────┐   ");
  EXPECT_EQ(Row(3, 2, 36), " │ Tellario v1.4...            │   ");
  EXPECT_EQ(Row(4, 2, 36), " ├─────────────────────────────┤   ");
  EXPECT_EQ(Row(11, 2, 36), " │ Programmende...     Strg+X  │   ");
  EXPECT_EQ(Row(12, 2, 36), " └─────────────────────────────┘   ");
  EXPECT_EQ(Row(13, 4, 36), std::string(33, ' '));
  EXPECT_EQ(BackgroundAt(35, 3), colour::kBlack);  // shadow
  EXPECT_EQ(BackgroundAt(36, 13), colour::kBlack);
  EXPECT_EQ(BackgroundAt(37, 13), colour::kBrown) << "the shadow ends at column x + w + 5";
  // The bar moved to item 3, skipping the separator.
  EXPECT_EQ(BackgroundAt(4, 5), colour::kGreen);
  EXPECT_EQ(BackgroundAt(32, 5), colour::kGreen);
  EXPECT_EQ(BackgroundAt(33, 5), colour::kLightGrey);
  EXPECT_EQ(TextColourAt(5, 5), colour::kRed);  // S of System-Info
  EXPECT_EQ(BackgroundAt(5, 3), colour::kLightGrey);
  EXPECT_EQ(TextColourAt(5, 3), colour::kRed);  // T of Tellario
}

// Starting under its title at column 43, the 40 columns wide box would end at column 82. The
// shadow needs three columns beyond the right border, so the border may lie at 77 at most, and the
// box starts at 38 instead.
TEST_F(MainScreenTest, LastMenuIsMovedLeftToFit) {
  DrawMainScreen();
  Keys({"Esc"});
  const auto before = Cells();
  EXPECT_EQ(RunPullDown(5), kNoCommand);
  EXPECT_EQ(Cells(), before) << "the screen is put back";
  // From menu 4, Left goes to 3 and the two Rights to 5, so the last menu must also be placed
  // correctly when it is reached from its neighbour and not opened directly.
  Keys({"Left", "Right", "Right"});
  console_.PushIdle(0);
  try {
    RunPullDown(4);
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(Row(2, 37, 80), " ┌" + Repeated("─", 38) + "┐   ");
  EXPECT_EQ(Row(3, 40, 62), "Handbuch ansehen...    ");
}

// The keys are names for KeyByName; the result is the command of the chosen item, or kNoCommand
// after Esc.
struct PullDownCase {
  int menu;
  std::vector<std::string> keys;
  int result;
};

// The bar wraps at both ends, and Left and Right wrap between menus 1 and 5: in menu 1, Up and
// Enter give the program's end, the last item, while Left and Enter give the manual from menu 5. A
// letter chooses its item at once, in small or capital form. Keys without a meaning in the menu,
// such as q, 7 and Home, are passed over.
TEST_F(MainScreenTest, PullDownNavigation) {
  const PullDownCase cases[] = {
      {1, {"Enter"}, command::kAbout},
      {1, {"Up", "Enter"}, command::kProgramEnd},
      {1, {"Up", "Down", "Enter"}, command::kAbout},
      {1, {"Down", "Down", "Enter"}, command::kFileFunctions},
      {1, {"Down", "Up", "Enter"}, command::kAbout},
      {1, {"Left", "Enter"}, command::kManual},
      {5, {"Right", "Enter"}, command::kAbout},
      {1, {"Down", "Right", "Enter"}, command::kRecipeList},
      {5, {"Up", "Enter"}, command::kRestore},
      {3, {"e"}, command::kExportMarked},
      {3, {"E"}, command::kExportMarked},
      {3, {"Down", "Down", "Enter"}, command::kShoppingList},
      {4, {"l"}, command::kDeleteAll},
      {4, {"o"}, command::kCategories},
      {4, {"a"}, command::kUnits},
      {4, {"x"}, command::kCreateIndex},
      {2, {"d"}, command::kManageDatabases},
      {2, {"q", "7", "Home", "Esc"}, kNoCommand},
      {1, {"Esc"}, kNoCommand},
      {2, {"Left", "Esc"}, kNoCommand},
  };
  for (const PullDownCase& c : cases) {
    SCOPED_TRACE(c.menu);
    SCOPED_TRACE(c.keys.front());
    ResetScreenState();
    DrawMainScreen();
    for (const auto& k : c.keys) console_.PushKey(KeyByName(k));
    // Taken after the drawing and before the menu opens, so the comparison also catches remains of
    // a menu that Left or Right only passed through.
    const auto before = Cells();
    EXPECT_EQ(RunPullDown(c.menu), c.result);
    EXPECT_EQ(Cells(), before);
    // A key left over would mean that RunPullDown returned before the script was played to its
    // end.
    EXPECT_FALSE(console_.KeysLeft());
  }
}

// The keys as the terminal gives them, through the main screen's key reading.
TEST_F(MainScreenTest, KeysAndTheirCommands) {
  // '-' is 2Dh, the scan code of Alt+X; '$' is 24h, that of Alt+J; ';' is 3Bh, that of F1. Alt+Q
  // is the reverse: its scan code 10h is the character Ctrl+P sends. The byte alone cannot
  // separate such pairs, so the lookup takes the extended flag as well.
  const struct {
    const char* key;
    int command;
  } cases[] = {
      {"Ctrl+A", command::kRecipeList},
      {"Ctrl+S", command::kSearch},
      {"Ctrl+X", command::kExportMarked},
      {"Ctrl+O", command::kCategories},
      {"Ctrl+H", command::kManual},
      {"Backspace", command::kManual},  // the same character
      {"Tab", command::kInventory},
      {"Ctrl+M", command::kMarkedRecipes},
      {"Enter", 0},  // Ctrl+M's character without Ctrl
      {"Ctrl+Z", command::kBlankScreen},
      {"Alt+X", command::kProgramEnd},
      {"Alt+J", command::kDosShell},
      {"F1", command::kMainHelp},
      {"F8", command::kLexicon},
      {"Ctrl+C", 0},
      {"A", 0},
      // Characters whose byte is the scan code of a shortcut, and the other way round.
      {"-", 0},
      {"$", 0},
      {";", 0},
      {"Alt+Q", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    console_.PushKey(KeyByName(c.key));
    // The key has to be read first, because ExtendedKey and CtrlKeyDown tell about the key read
    // last. The Ctrl state is what separates Ctrl+M from Enter, as both give 0Dh.
    const std::uint8_t k = ReadRawKey();
    const int found = command::ForShortcut(k, ExtendedKey(), CtrlKeyDown());
    EXPECT_EQ(found, c.command);
    // An unassigned key has nothing to start, and blanking and the program's end are not required
    // to have an entry point.
    if (found != 0 && found != command::kBlankScreen && found != command::kProgramEnd) {
      EXPECT_TRUE(command::IsWired(found)) << "a shortcut starts its command";
    }
  }
}

// Every item runs a command of its own: one with an entry point, or the
// program's end that the main loop asks about first.
TEST(MenuCommands, EveryItemHasAnEntry) {
  FillMainScreenTables();
  // Collects the command ids; insert reports false in its second value as soon as an id comes up
  // twice.
  std::set<int> commands;
  for (const Menu& m : MenuTable()) {
    // An empty text ends a menu's items before the end of the array; "___" is a separator line and
    // must carry command 0.
    for (std::size_t i = 0; i < m.Items.size() && !m.Items[i].empty(); ++i) {
      SCOPED_TRACE(m.Items[i]);
      if (m.Items[i] == "___") {
        EXPECT_EQ(m.Commands[i], 0);
        continue;
      }
      EXPECT_TRUE(command::IsWired(m.Commands[i]) || m.Commands[i] == command::kProgramEnd);
      EXPECT_TRUE(commands.insert(m.Commands[i]).second) << "another item runs the same command";
    }
  }
  // Has to be changed along with the menus whenever an item is added or removed; separators do not
  // count.
  EXPECT_EQ(commands.size(), 29u);
}

// The menu items carry their help ids in their text ("label|TOPIC"): each
// must be in the table the help test checks against the help file.
TEST(MenuHelp, EveryItemsTopicIsAHelpId) {
  FillMainScreenTables();
  int items = 0;
  for (const Menu& m : MenuTable()) {
    for (const std::string& item : m.Items) {
      const std::size_t bar = item.find('|');
      if (bar == std::string::npos) continue;
      ++items;
      EXPECT_TRUE(IsHelpId(std::string_view(item).substr(bar + 1))) << item;
    }
  }
  // Without a lower bound the test would also pass if no item carried a '|' and nothing had been
  // checked.
  EXPECT_GT(items, 20);
}

// The idle time runs from 10:00:00, when the main screen is drawn. One minute later the limit is
// reached but not exceeded; 61 seconds are enough to blank.
TEST_F(MainScreenTest, ScreenBlanksAfterTheIdleMinutes) {
  Config().ScreenSaverMinutes = 1;
  DrawMainScreen();
  console_.SetTime({2026, 12, 22, 10, 1, 0});
  CheckScreenSaver();
  EXPECT_FALSE(ScreenIsBlank()) << "exactly 60 seconds is not more than a minute";
  console_.SetTime({2026, 12, 22, 10, 1, 1});
  CheckScreenSaver();
  EXPECT_TRUE(ScreenIsBlank());
}

// Eight hours pass, yet the screen stays: 0 minutes means no blanking, not blanking at once.
TEST_F(MainScreenTest, BlankingOffWithZeroMinutes) {
  Config().ScreenSaverMinutes = 0;
  DrawMainScreen();
  console_.SetTime({2026, 12, 22, 18, 0, 0});
  CheckScreenSaver();
  EXPECT_FALSE(ScreenIsBlank());
}

// Only 15 seconds pass here, but the day changes in between. The idle time then comes out as
// nearly a day (86400 - 15 = 86385 seconds), and the screen blanks.
TEST_F(MainScreenTest, MidnightCountsAsAlmostADay) {
  console_.SetTime({2026, 12, 22, 23, 59, 50});
  DrawMainScreen();
  console_.SetTime({2026, 12, 23, 0, 0, 5});
  CheckScreenSaver();
  EXPECT_TRUE(ScreenIsBlank());
}

// Runs start-up in a fresh program directory and the main loop to the end.
class MainLoopTest : public ConsoleTest {
 protected:
  MainLoopTest() {
    // Written before the start, because StartUp shows a notice and waits for a key when it has to
    // make this file itself.
    dir_.Write("TELLARIO.MNU", "DOS aufrufen;;;;N\r\n");
    Start();
  }

  // Blanking is off unless a test turns it on: a script running dry lets
  // ten minutes of fake time pass.
  void Start() {
    StartUp(dir_.Path());
    // StartUp loads the configuration, so settings for the test must come after it or they would
    // be overwritten.
    Config().ScreenSaverMinutes = 0;
    Config().TipsAtStart = " ";  // the tip window at start has tests of its own
  }

  // The result of the program's end, or exitCode -1 when it did not end.
  ProgramEnded Run() {
    // Both exceptions end here, so a test can queue further keys and call Run again. MainLoop is
    // then entered from its beginning, on the state the previous run left behind.
    try {
      MainLoop();
      EndSession();
    } catch (const ProgramEnded& e) {
      return e;
    } catch (const ScriptExhausted&) {
    }
    return {-1, "", ""};
  }

  std::vector<std::uint8_t> Cells() const { return {ScreenCells(), ScreenCells() + kScreenBytes}; }

  // True when the screen is the main screen as drawn anew (the clock too);
  // draws it anew.
  bool IsTheMainScreen() {
    // Fake time may have passed since the clock was last drawn. Without this refresh an otherwise
    // unchanged screen would differ from the new one in its clock.
    DrawClock();
    const auto shown = Cells();
    ResetScreenState();
    DrawMainScreen();
    DrawClock();
    return shown == Cells();
  }

  TempProgramDir dir_;
};

TEST_F(MainLoopTest, AltXEndsAtOnceWithTheFarewell) {
  // A new configuration has "X" in NoExitQuestion, so no question comes between the key and the
  // end.
  Keys({"Alt+X"});
  const ProgramEnded end = Run();
  EXPECT_EQ(end.ExitCode, 0);
  EXPECT_EQ(end.StdoutText, testing::Cp("\nVielen Dank für die Benutzung von \"Tellario\" v1.4\n\n"
                                        "Und einen 'köstlichen' Tag noch ;-9\n"));
  // The farewell begins with a line feed, which leaves row 1 empty and puts the text on rows 2 and
  // 4.
  EXPECT_EQ(Row(1), std::string(80, ' '));
  EXPECT_EQ(Row(2, 1, 49), "Vielen Dank für die Benutzung von \"Tellario\" v1.4");
  EXPECT_EQ(Row(4, 1, 35), "Und einen 'köstlichen' Tag noch ;-9");
  EXPECT_EQ(TextColourAt(1, 2), colour::kLightGrey);
  EXPECT_TRUE(CursorVisible());
}

TEST_F(MainLoopTest, ExitQuestionCanBeDeclined) {
  Config().NoExitQuestion = " ";
  Keys({"Alt+X"});
  console_.PushIdle(0);
  EXPECT_EQ(Run().ExitCode, -1);
  EXPECT_TRUE(ScreenContains("Programm wirklich beenden (J/N)?"));
  // N, Esc and other keys leave the main screen as it was.
  console_ = ScriptedConsole();
  // The new console gets a start-up of its own, which loads the configuration again; that is why
  // NoExitQuestion is set a second time.
  Start();
  Config().NoExitQuestion = " ";
  Keys({"Alt+X", "x", "n"});
  EXPECT_EQ(Run().ExitCode, -1);
  EXPECT_FALSE(ScreenContains("J/N"));
  EXPECT_TRUE(ScreenContains("Tellario - Version 1.4"));
  // After Esc has declined the question, Alt+D opens the first menu and Up wraps to its last item,
  // the program's end. The small j counts as yes.
  Keys({"Alt+X", "Esc", "Alt+D", "Up", "Enter", "j"});
  EXPECT_EQ(Run().ExitCode, 0) << "the menu item asks as well";
}

TEST_F(MainLoopTest, CharactersThatShareAScanCodeDoNothing) {
  // F8 is the odd one out: it has a command, kLexicon, but here too only the main screen may be
  // left at the end.
  Keys({"-", "$", ";", "Enter", "F8", "Alt+Q"});
  EXPECT_EQ(Run().ExitCode, -1);
  EXPECT_TRUE(IsTheMainScreen());
}

TEST_F(MainLoopTest, AboutWindowFromTheMenu) {
  // Opened by its hotkey, any key closes it back to the main screen.
  Keys({"Alt+D", "t", "x"});
  EXPECT_EQ(Run().ExitCode, -1);
  EXPECT_TRUE(IsTheMainScreen());
  // No key follows that could close the window, so it is still open when the script runs dry and
  // its frame can be checked.
  Keys({"Alt+D", "Enter"});
  EXPECT_EQ(Run().ExitCode, -1);
  EXPECT_EQ(Row(3, 3, 6), "┌───");
  EXPECT_EQ(Row(3, 31, 48), " Über... Tellario ");
  EXPECT_EQ(Row(5, 29, 50), "Tellario - Version 1.4");
  EXPECT_TRUE(ScreenContains("<TASTE>"));
  EXPECT_EQ(BackgroundAt(10, 10), colour::kBlue);
}

TEST_F(MainLoopTest, CtrlZBlanksTheScreen) {
  // The run-out takes ten minutes, so with a limit of 11 it is Ctrl+Z and not the idle time that
  // blanks the screen. The limit cannot stay at 0, as that turns Ctrl+Z off too.
  Config().ScreenSaverMinutes = 11;  // longer than the script's run-out
  Keys({"Ctrl+Z"});
  EXPECT_EQ(Run().ExitCode, -1);
  for (int c = 1; c <= kScreenColumns; ++c) ASSERT_EQ(CharAt(c, 1), ' ');
}

TEST_F(MainLoopTest, TheKeyThatWakesTheScreenIsExecuted) {
  Config().ScreenSaverMinutes = 11;
  Keys({"Ctrl+Z"});
  Idle(500);
  // One key does two things: it brings the screen back and opens the Rezept menu. It must not be
  // used up by the waking.
  Keys({"Alt+R"});
  console_.PushIdle(0);
  EXPECT_EQ(Run().ExitCode, -1);
  EXPECT_TRUE(ScreenContains("Datenbankverwaltung"));
  EXPECT_EQ(Row(1, 1, 10), "  Datei  R");
  EXPECT_EQ(Row(20, 1, 3), "▓▓▓");
}

TEST_F(MainLoopTest, CtrlZDoesNothingWhenBlankingIsOff) {
  Keys({"Ctrl+Z"});
  EXPECT_EQ(Run().ExitCode, -1);
  EXPECT_TRUE(ScreenContains("Tellario - Version 1.4"));
}

TEST_F(MainLoopTest, IdleMinutesBlankTheMainScreen) {
  Config().ScreenSaverMinutes = 11;
  // This run only lets the ten minutes of the run-out pass, 600 of the 660 seconds allowed, so the
  // screen is still there. The 661000 ms used below are 11 minutes and one second, just over the
  // limit.
  EXPECT_EQ(Run().ExitCode, -1);
  EXPECT_TRUE(ScreenContains("Tellario - Version 1.4"));
  Idle(661000);
  EXPECT_EQ(Run().ExitCode, -1);
  for (int c = 1; c <= kScreenColumns; ++c) ASSERT_EQ(CharAt(c, 1), ' ');
  Idle(661000);
  // Alt+M ends the blanking and opens its menu over the restored main screen, so both texts must
  // be found.
  Keys({"Alt+M"});
  console_.PushIdle(0);
  EXPECT_EQ(Run().ExitCode, -1);
  EXPECT_TRUE(ScreenContains("Einkaufsliste"));
  EXPECT_TRUE(ScreenContains("Tellario - Version 1.4"));
}

}  // namespace
}  // namespace tellario

namespace tellario {
namespace {

// The base constructor has already run StartUp when these files are copied, so the tests rely on
// help and manual being opened by their commands and not at the start.
class DispatchTest : public MainLoopTest {
 protected:
  DispatchTest() {
    dir_.CopyShipped("TELLARIO.HLP");
    dir_.CopyShipped("HANDBUCH.TXT");
  }
};

// The main topic, which names the version the program shows.
TEST_F(DispatchTest, F1ShowsTheMainHelp) {
  Keys({"F1", "Esc"});
  EXPECT_EQ(Run().ExitCode, -1);
  EXPECT_TRUE(IsTheMainScreen()) << "Esc closes it";
  Keys({"F1"});
  EXPECT_EQ(Run().ExitCode, -1);
  EXPECT_TRUE(ScreenContains(">>> Hilfe <<<"));
  EXPECT_TRUE(ScreenContains("Tellario - Ihre Rezeptverwaltung"));
  // Put together from kVersion, so a help file that names another version than the program fails
  // here.
  EXPECT_TRUE(ScreenContains(std::string("Datei          Tellario v") + kVersion + ", Programmende"));
}

TEST_F(DispatchTest, F1InAMenuShowsTheItemsTopicAndTheMenuStaysOpen) {
  Keys({"Alt+M", "Down", "F1"});
  EXPECT_EQ(Run().ExitCode, -1);
  EXPECT_TRUE(ScreenContains(">>> Hilfe <<<"));
  // The run before ended inside the help window, so the menu is opened afresh. Esc must then close
  // the help alone and leave the menu with its bar in place.
  Keys({"Alt+M", "Down", "F1", "Esc"});
  EXPECT_EQ(Run().ExitCode, -1);
  EXPECT_FALSE(ScreenContains(">>> Hilfe <<<"));
  EXPECT_TRUE(ScreenContains("Demarkieren...    Strg+D"));
  EXPECT_EQ(BackgroundAt(20, 5), colour::kGreen) << "the bar stays on the item";
}

TEST_F(DispatchTest, CtrlHAndBackspaceShowTheManual) {
  // Both keys send 08h, so the manual has to open for either of them.
  for (const char* k : {"Ctrl+H", "Backspace"}) {
    SCOPED_TRACE(k);
    Keys({k});
    EXPECT_EQ(Run().ExitCode, -1);
    EXPECT_TRUE(ScreenContains("Handbuch zu \"Tellario\" v1.4"));
  }
  Keys({"Esc"});
  EXPECT_EQ(Run().ExitCode, -1);
  EXPECT_FALSE(ScreenContains("Handbuch zu"));
  EXPECT_TRUE(ScreenContains("Tellario - Version 1.4"));
}

// Enter sends Ctrl+M's character: only Ctrl+M opens the marked recipes.
TEST_F(DispatchTest, CtrlMIsToldFromEnter) {
  // With the recipe files in place the command gets as far as its message that nothing is marked,
  // which shows that Ctrl+M really started it.
  for (const char* name : {"DATEN/REZEPTE.IND", "DATEN/REZEPTE.DAT", "DATEN/REZEPTE.ZUT"}) dir_.CopyShipped(name);
  Keys({"Enter"});
  EXPECT_EQ(Run().ExitCode, -1);
  EXPECT_TRUE(IsTheMainScreen());
  Keys({"Ctrl+M"});
  EXPECT_EQ(Run().ExitCode, -1);
  EXPECT_TRUE(ScreenContains("Keine markierten Rezepte gefunden !"));
}

}  // namespace
}  // namespace tellario
