#include "ui/input_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/testkit.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace tellario {
namespace {

class InputFormTest : public testing::ConsoleTest {
 protected:
  InputFormTest() {
    form_.Fields = {{12, 10, "Druckerport", 4, "LPT1"},
                    {8, 14, "Umlautkonverter [ ]", 0, " ", FieldKind::kCheckBox},
                    {8, 16, "Name", 8, "", FieldKind::kText, true}};
    form_.HelpTopic = "SYSCFG";
  }
  std::vector<std::string> Values() const {
    std::vector<std::string> v;
    for (const FormField& f : form_.Fields) v.push_back(f.Value);
    return v;
  }
  int ShownAttr(int column, int row) const {
    return console_.ShownAtLastKey()[((row - 1) * kScreenColumns + column - 1) * 2 + 1];
  }
  InputForm form_;
};

TEST_F(InputFormTest, FieldsCheckBoxesNavigationAndF10) {
  Keys({"Up", "End", "Backspace", "2", "Enter",  // field 1; Up on the first field stays there
        "q", "1", "Down",                        // the check box: a letter ticks it, a digit does nothing
        "m", "a", "Down",                        // field 3, capitalised; Down on the last field stays
        "Up", " ", "x", "F1", "F10"});
  EXPECT_TRUE(RunInputForm(form_));
  EXPECT_EQ(Values(), (std::vector<std::string>{"LPT2", "X", "MA"}));
  EXPECT_FALSE(console_.KeysLeft());
  // Labels on blue; a text value one column after its label on black; the
  // check box value and the cursor inside the brackets.
  EXPECT_EQ(RowAtLastKey(10).substr(11, 16), "Druckerport LPT2");
  EXPECT_EQ(RowAtLastKey(14).substr(7, 19), "Umlautkonverter [X]");
  EXPECT_EQ(ShownAttr(12, 10), MakeAttribute(colour::kWhite, colour::kBlue));
  EXPECT_EQ(ShownAttr(24, 10), MakeAttribute(colour::kWhite, colour::kBlack));
  EXPECT_EQ(ShownAttr(25, 14), MakeAttribute(colour::kWhite, colour::kBlue));
  EXPECT_EQ(console_.ShownCursorColumn(), 25);
  EXPECT_EQ(console_.ShownCursorRow(), 14);
  EXPECT_FALSE(CursorVisible());
}

TEST_F(InputFormTest, ControlCharacterInAValueStaysInItsField) {
  InputForm form;
  form.Fields = {{8, 16, "Name", 8, ""}};
  Keys({"a", "Ctrl+J", "b", "Enter", "F10"});
  EXPECT_TRUE(RunInputForm(form));
  EXPECT_EQ(form.Fields[0].Value, "a\nb");
  EXPECT_EQ(Row(16, 8, 20), "Name a◙b     ");
  EXPECT_EQ(Row(17).find_first_not_of(' '), std::string::npos);
}

TEST_F(InputFormTest, EscLeavesTheValuesAsGiven) {
  Keys({"9", "Down", "x", "Esc"});
  EXPECT_FALSE(RunInputForm(form_));
  EXPECT_EQ(Values(), (std::vector<std::string>{"LPT1", " ", ""}));
}

TEST_F(InputFormTest, FailedCheckStaysInTheFormAndEmptiesTheKeyboard) {
  int checks = 0;
  form_.Check = [&](const std::vector<FormField>& f) {
    ++checks;
    return f[0].Value == "LPT1";
  };
  Keys({"2", "F10", "Esc"});  // the Esc is in the keyboard buffer when the check fails
  Idle(100);
  Keys({"Home", "L", "F10"});
  EXPECT_TRUE(RunInputForm(form_));
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(form_.Fields[0].Value, "LPT1");
}

TEST_F(InputFormTest, ExtraKeysReachTheDialogAndValuesAreRedrawn) {
  form_.ExtraKeys = {static_cast<char>(key::kF4)};
  std::vector<KeyCode> seen;
  form_.OnKey = [&](KeyCode k, std::vector<FormField>& f) {
    seen.push_back(k);
    f[2].Value = "DATEI";
  };
  Keys({"Down", "F4", "F2", "Down", "F4", "F10"});  // F2 is not a form key: the check box ignores it
  EXPECT_TRUE(RunInputForm(form_));
  EXPECT_EQ(seen, (std::vector<KeyCode>{key::kF4, key::kF4}));
  EXPECT_EQ(form_.Fields[2].Value, "DATEI");
  EXPECT_EQ(RowAtLastKey(16).substr(7, 13), "Name DATEI   ");
}

// The forms of the catalogs and the recipe page: a narrow edit in a wider
// field, umlauts typed as two letters, Enter accepting, labels in the window's
// colours, and a passed-through value kept whole.
TEST_F(InputFormTest, EditWidthUmlautsAndEnterAsAcceptKey) {
  InputForm form;
  form.Fields = {{5, 4, "Info:", 12, "", FieldKind::kText, false, 4}, {5, 6, "Lang:", 3, "ABCDEFGH"}};
  form.AcceptKey = key::kEnter;
  form.ConvertUmlauts = true;
  form.Labels = FormLabels::kWindow;
  form.ExtraKeys = {static_cast<char>(key::kF8)};
  std::vector<std::size_t> current;
  form.OnKey = [&](KeyCode, std::vector<FormField>&) { current.push_back(form.Current); };
  SetDrawColours(colour::kWhite, colour::kBlue);
  Type("Käse");
  Keys({"Down", "F8", "Up", "F8", "Enter"});
  EXPECT_TRUE(RunInputForm(form));
  EXPECT_EQ(form.Fields[0].Value, "Kaes");  // four of the five typed letters fit
  EXPECT_EQ(form.Fields[1].Value, "ABCDEFGH");
  EXPECT_EQ(current, (std::vector<std::size_t>{1, 0}));
  EXPECT_EQ(RowAtLastKey(4).substr(4, 18), "Info: Kaes        ");
  EXPECT_EQ(ShownAttr(5, 4), MakeAttribute(colour::kWhite, colour::kBlue));
  EXPECT_EQ(ShownAttr(17, 4), MakeAttribute(colour::kWhite, colour::kBlack));  // the screen width beyond the edit width
}

}  // namespace
}  // namespace tellario
