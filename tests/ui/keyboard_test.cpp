#include "ui/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/testkit.h"
#include "ui/clock.h"

namespace tellario {
namespace {

RawKey Extended(int scan) { return {0, static_cast<std::uint8_t>(scan), false}; }

// Every scan code of the key table with its KeyCode, run by run.
TEST(KeyCodeTest, ExtendedKeysByTheTable) {
  struct Run {
    int firstScan;
    std::vector<int> codes;
  };
  const Run runs[] = {
      {16, {209, 208, 207, 206, 205, 204, 203, 202, 201, 200}},           // Alt+Q ... Alt+P
      {30, {199, 198, 197, 196, 195, 194, 193, 192, 191}},                // Alt+A ... Alt+L
      {44, {190, 189, 188, 187, 186, 185, 184}},                          // Alt+Z ... Alt+M
      {59, {250, 249, 248, 247, 246, 245, 244, 243, 242, 241}},           // F1 ... F10
      {71, {173, 161, 172, 0, 158, 0, 159, 0, 171, 160, 170, 163, 162}},  // Home ... Del
      {84, {240, 239, 238, 237, 236, 235, 234, 233, 232, 231}},           // Shift+F1 ... F10
      {94, {230, 229, 228, 227, 226, 224, 223, 222, 221, 220}},           // Ctrl+F1 ... F10, Ctrl+F6 224
      {104, {219, 218, 217, 216, 215, 214, 213, 212, 211, 210}},          // Alt+F1 ... F10
      {114, {165, 169, 168, 167, 166, 157}},                              // Ctrl+PrtSc ... Ctrl+Home
      {120, {183, 182, 181, 180, 179, 178, 177, 176, 175, 174}},          // Alt+1 ... Alt+0
  };
  for (const Run& r : runs) {
    for (std::size_t i = 0; i < r.codes.size(); ++i) {
      const int s = r.firstScan + static_cast<int>(i);
      EXPECT_EQ(KeyCodeOf(Extended(s)), r.codes[i]) << "scan " << s;
    }
  }
  // Keys the table does not list give 0: Shift+Tab, Ctrl+PgUp, F11, and the gaps.
  for (const int s : {0, 1, 15, 26, 39, 51, 58, 69, 70, 130, 132, 133, 141, 255})
    EXPECT_EQ(KeyCodeOf(Extended(s)), 0) << "scan " << s;
}

TEST(KeyCodeTest, CharactersComeAsThemselvesExceptEsc) {
  const std::pair<int, int> cases[] = {{27, 164}, {164, 164}, {13, 13},   {8, 8},     {9, 9},    {1, 1},
                                       {26, 26},  {'a', 'a'}, {132, 132}, {225, 225}, {255, 255}};
  for (const auto& [character, code] : cases)
    EXPECT_EQ(KeyCodeOf({static_cast<std::uint8_t>(character), 0, false}), code) << character;
  EXPECT_EQ(key::AltKey('z'), 190) << "by the PC key positions";
  // Typed text keeps its byte where no command shares it, and is told apart where one does.
  const RawKey typedN{164, 0, false, true}, typedJ{'J', 0, false, true}, pastedJ{'J', 0, false, true, true};
  EXPECT_NE(KeyCodeOf(typedN), key::kEsc);
  EXPECT_EQ(TextOf(KeyCodeOf(typedN)), '\xa4');
  EXPECT_EQ(KeyCodeOf(typedJ), 'J');
  EXPECT_NE(KeyCodeOf(pastedJ), 'J');
  EXPECT_TRUE(IsTextKey(KeyCodeOf(pastedJ)) && IsTextKey(KeyCodeOf(typedN)) && !IsTextKey(key::kEsc));
  EXPECT_EQ(KeyCodeOf({0, 99, true}), 224) << "Ctrl+F6 with Ctrl held";
}

}  // namespace
}  // namespace tellario

namespace tellario {
namespace {

class KeyWaitTest : public testing::ConsoleTest {};

// An idle loop wakes only for timed work: without a request KeyPressed waits
// for a key however long (here the script ends at once, the fake clock
// unmoved); the clock asks for its next second, exactly.
TEST_F(KeyWaitTest, KeyPressedWaitsForAKeyOrTheNextTimedWork) {
  Idle(250);
  Keys({"x"});
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(console_.Now().Millisecond, 250);
  ReadKeyCode();
  EXPECT_THROW(KeyPressed(), ScriptExhausted);
  EXPECT_EQ(console_.Now().Millisecond, 250);

  DrawClock();
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(console_.Now().Second, 1);
  EXPECT_EQ(console_.Now().Millisecond, 0);
  WakeWithin(5000);
  WakeWithin(300);  // the shortest request counts
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(console_.Now().Millisecond, 300);
}

}  // namespace
}  // namespace tellario
