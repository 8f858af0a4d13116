/*
 * Drives the settings form with scripted keys and checks what reaches the configuration, the
 * active unit table and the file. Enter moves to the next field, F10 stores the form and Esc drops
 * it. The fixture resets the global configuration first and then sets the unit table from it, so
 * each test starts from the defaults. A refused form stays open, which shows as ScriptExhausted
 * once the keys are used up.
 */
#include "extras/settings.h"

#include <gtest/gtest.h>

#include "base/config.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

class Settings : public testing::ConsoleTest {
 protected:
  Settings() {
    InitialisePaths(dir_.Path());
    Config() = ProgramConfig{};
    // The unit table follows from the configuration, so it must be set after the reset; otherwise
    // the choice of an earlier test would remain.
    SetActiveUnitTable();
  }
  // Moves from field 1 to field n (1-8) with Enter.
  void ToField(int n) {
    // The form opens on field 1, so n - 1 Enters are needed: ToField(6) queues five.
    for (int i = 1; i < n; ++i) Keys({"Enter"});
  }
  testing::TempProgramDir dir_;
};

TEST_F(Settings, F10StoresEveryFieldSwitchesTheUnitTableAndWritesTheFile) {
  Type("nano -w");  // the editor keeps its case
  Keys({"Enter"});
  Type("lpt2");  // the port is capitalised
  Keys({"Enter"});
  Type("#27 #64");
  // The small "x" for the Mealmaster units is stored as a capital, just as the port is. The form
  // has eight fields, and F10 is pressed in the last one.
  Keys({"Enter", "X", "Enter", "x", "Enter"});
  Type("12");
  Keys({"Enter", " ", "Enter", " ", "F10"});
  ShowSettings();
  const ProgramConfig& c = Config();
  EXPECT_EQ(c.ExternalEditor, "nano -w");
  EXPECT_EQ(c.PrinterPort, "LPT2");
  EXPECT_EQ(c.PageFeed, "#27 #64");
  EXPECT_EQ(c.UmlautConverter, "X");
  EXPECT_EQ(c.MealMasterUnits, "X");
  EXPECT_EQ(c.ScreenSaverMinutes, 12);
  EXPECT_EQ(c.NoExitQuestion, " ");
  EXPECT_EQ(c.TipsAtStart, " ");
  // An "X" in the units field selects MM.MAS; a blank selects TL.MAS, as the next test shows.
  EXPECT_EQ(Paths().ActiveUnitTable, Paths().DataDir + "MM.MAS");
  const ProgramConfig written = Config();
  // Emptying the configuration first makes sure that the values checked below come from the file
  // and are not left over in memory.
  Config() = ProgramConfig{};
  LoadConfig();
  EXPECT_EQ(Config().ExternalEditor, written.ExternalEditor);
  EXPECT_EQ(Config().ScreenSaverMinutes, 12);
  EXPECT_EQ(Config().MealMasterUnits, "X");
}

TEST_F(Settings, ScreenSaverThatIsNoNumberBecomesZeroAndEscStoresNothing) {
  // Field 6 is the screen saver. Text that is no number is accepted and counts as 0, without a
  // notice.
  ToField(6);
  Type("ab");
  Keys({"F10"});
  ShowSettings();
  EXPECT_EQ(Config().ScreenSaverMinutes, 0);
  // Four Enters lead to field 5, where the "X" would switch the unit table. After Esc both the
  // setting and the table are as before.
  Keys({"Enter", "Enter", "Enter", "Enter", "X", "Esc"});
  ShowSettings();
  EXPECT_EQ(Config().MealMasterUnits, " ");
  EXPECT_EQ(Paths().ActiveUnitTable, Paths().DataDir + "TL.MAS");
}

TEST_F(Settings, PortsThePrinterRoadCannotServeAreRefused) {
  // The port is checked when F10 is pressed. No Esc follows in the script, so the notice is still
  // on the screen when the keys run out, and the stored port is still the default.
  for (const char* port : {"LPT4", "COM1", "PRN"}) {
    ToField(2);
    Type(port);
    Keys({"F10"});
    EXPECT_THROW(ShowSettings(), ScriptExhausted) << port;
    EXPECT_TRUE(ScreenContains("Druckerport nicht vorhanden ! Drück <ESC>")) << port;
    EXPECT_EQ(Config().PrinterPort, "LPT1");
  }
  ToField(2);
  Type("LPT3");
  Keys({"F10"});
  ShowSettings();
  EXPECT_EQ(Config().PrinterPort, "LPT3");
}

TEST_F(Settings, FormShowsTheLabelsAndValuesInPlace) {
  Config().PrinterPort = "LPT1";
  Config().MealMasterUnits = " ";
  Config().TipsAtStart = "X";
  Config().ScreenSaverMinutes = 5;
  Keys({"Esc"});
  ShowSettings();
  EXPECT_EQ(RowAtLastKey(6, 4, 4) + RowAtLastKey(6, 76, 76), "┌┐");
  EXPECT_NE(RowAtLastKey(6).find(" System-Einstellungen "), std::string::npos);
  struct Label {
    int column, row;
    const char* text;  // label, and for a field its value one column after it
  };
  for (const Label& l : {Label{8, 8, "Externer-Editor"}, Label{12, 10, "Druckerport LPT1"},
                         Label{9, 12, "Seitenvorschub"}, Label{8, 14, "Umlautkonverter ["},
                         Label{43, 14, "Mealmaster Einheiten [ ]"}, Label{6, 16, "Bildschirmschoner 5"},
                         Label{40, 16, "Keine Programmendefrage ["}, Label{40, 18, "Tip's bei Programmstart [X]"}}) {
    // The width is counted in the screen's code page, where each character takes one cell.
    // "Druckerport LPT1" has 16 and is read from columns 12 to 27, so a label or value shifted by
    // one column fails.
    const int width = static_cast<int>(testing::Cp(l.text).size());
    EXPECT_EQ(RowAtLastKey(l.row, l.column, l.column + width - 1), l.text);
  }
}

}  // namespace
}  // namespace tellario
