#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The tables of keys and cases keep their columns: a row per line of thought.
// clang-format off
namespace tellario {
namespace {

RawKey Ch(int c, bool ctrl = false) { return {static_cast<std::uint8_t>(c), 0, ctrl}; }
RawKey Ext(int scan, bool ctrl = false) { return {0, static_cast<std::uint8_t>(scan), ctrl}; }
RawKey Txt(int c) { return {static_cast<std::uint8_t>(c), 0, false, true}; }
RawKey Pasted(int c) { return {static_cast<std::uint8_t>(c), 0, false, true, true}; }

KeyDecode Decode(std::string_view input, bool timedOut) {
  KeyStream stream;
  return DecodeKey(input, timedOut, stream);
}

// Decodes everything, as the backend does once no further byte follows.
std::vector<RawKey> DecodeAll(std::string input, KeyStream stream = {}) {
  std::vector<RawKey> keys;
  while (!input.empty()) {
    KeyDecode d = DecodeKey(input, false, stream);
    if (d.Status == DecodeStatus::kPartial) d = DecodeKey(input, true, stream);
    EXPECT_NE(d.Status, DecodeStatus::kPartial) << "still partial after the wait";
    EXPECT_GT(d.Length, 0u);
    if (d.Status == DecodeStatus::kPartial || d.Length == 0) break;
    if (d.Status == DecodeStatus::kComplete) keys.push_back(d.Key);
    input.erase(0, d.Length);
  }
  return keys;
}

struct Case {
  const char* bytes;
  RawKey key;
};

// One key each; every proper prefix must be partial.
const Case kSingleKeys[] = {
    // F1-F10: xterm SS3 and CSI, rxvt/VT220, Linux console
    {"\x1bOP", Ext(59)}, {"\x1bOS", Ext(62)}, {"\x1b[11~", Ext(59)}, {"\x1b[13~", Ext(61)},
    {"\x1b[[A", Ext(59)}, {"\x1b[[E", Ext(63)}, {"\x1b[15~", Ext(63)}, {"\x1b[17~", Ext(64)},
    {"\x1b[21~", Ext(68)},
    // Shift+F1-F10 (xterm modifier 2, old SS3 digit, rxvt F13-F20)
    {"\x1b[1;2P", Ext(84)}, {"\x1bO2Q", Ext(85)}, {"\x1bO1;2R", Ext(86)}, {"\x1b[15;2~", Ext(88)},
    {"\x1b[21;2~", Ext(93)},
    {"\x1b[25~", Ext(86)}, {"\x1b[34~", Ext(93)}, {"\x1b[21$", Ext(93)},
    // Ctrl+F1-F10 (Ctrl+F6 is scan 99); Ctrl wins over Shift as on the PC
    {"\x1b[1;5P", Ext(94, true)}, {"\x1b[17;5~", Ext(99, true)}, {"\x1b[11^", Ext(94, true)},
    {"\x1b[1;6P", Ext(94, true)}, {"\x1b[1;5R", Ext(96, true)}, {"\x1b[21^", Ext(103, true)},
    // Alt+F1-F10, also as ESC + sequence (rxvt, tmux)
    {"\x1b[1;3Q", Ext(105)}, {"\x1b[21;3~", Ext(113)}, {"\x1b\x1b[11~", Ext(104)}, {"\x1b[1;7P", Ext(104, true)},
    // arrows and the editing keys in all their forms
    {"\x1b[A", Ext(72)}, {"\x1bOA", Ext(72)}, {"\x1b[B", Ext(80)}, {"\x1b[C", Ext(77)}, {"\x1b[D", Ext(75)},
    {"\x1b[H", Ext(71)}, {"\x1bOH", Ext(71)}, {"\x1b[1~", Ext(71)}, {"\x1b[7~", Ext(71)},
    {"\x1b[F", Ext(79)}, {"\x1bOF", Ext(79)}, {"\x1b[4~", Ext(79)}, {"\x1b[8~", Ext(79)},
    {"\x1b[5~", Ext(73)}, {"\x1b[6~", Ext(81)}, {"\x1b[2~", Ext(82)}, {"\x1b[3~", Ext(83)},
    {"\x1b[a", Ext(72)}, {"\x1b[1;2A", Ext(72)}, {"\x1b[2$", Ext(82)},
    // Ctrl with arrows and editing keys (xterm, rxvt)
    {"\x1b[1;5D", Ext(115, true)}, {"\x1bOd", Ext(115, true)}, {"\x1b[1;5C", Ext(116, true)},
    {"\x1bOc", Ext(116, true)}, {"\x1b[1;5H", Ext(119, true)}, {"\x1b[7^", Ext(119, true)},
    {"\x1b[1;5F", Ext(117, true)}, {"\x1b[8^", Ext(117, true)}, {"\x1b[6;5~", Ext(118, true)},
    {"\x1b[6^", Ext(118, true)}, {"\x1b[5;5~", Ext(132, true)}, {"\x1b[2^", Ext(146, true)},
    {"\x1b[2@", Ext(146, true)}, {"\x1b[1;3A", Ext(152)}, {"\x1b\x1b[A", Ext(152)},
    // plain bytes
    {"\t", Ch(9)}, {"\r", Ch(13)}, {"\n", Ch(10, true)}, {"\x7f", Ch(8)}, {"\x08", Ch(8)}, {"\x1b[Z", Ext(15)},
    {"\x01", Ch(1, true)}, {"\x03", Ch(3, true)}, {"\x11", Ch(17, true)}, {"\x13", Ch(19, true)},
    {"\x1a", Ch(26, true)}, {"a", Txt('a')}, {"~", Txt('~')},
    // Alt+letters by PC positions, Alt+digits
    {"\x1bx", Ext(45)}, {"\x1bX", Ext(45)}, {"\x1bz", Ext(44)}, {"\x1by", Ext(21)}, {"\x1bq", Ext(16)},
    {"\x1bm", Ext(50)}, {"\x1b" "1", Ext(120)}, {"\x1b" "9", Ext(128)}, {"\x1b" "0", Ext(129)}, {"\x1b-", Ext(130)},
    // UTF-8 to CP437
    {"ä", Txt(132)}, {"ö", Txt(148)}, {"ü", Txt(129)}, {"Ä", Txt(142)}, {"Ö", Txt(153)}, {"Ü", Txt(154)},
    {"ß", Txt(225)}, {"é", Txt(130)}, {"½", Txt(171)}, {"ñ", Txt(164)}, {"¶", Txt(20)},
    // kitty keyboard protocol: Ctrl+M and Ctrl+I apart from Enter and Tab
    {"\x1b[109;5u", Ch(13, true)}, {"\x1b[105;5u", Ch(9, true)}, {"\x1b[104;5u", Ch(8, true)},
    {"\x1b[13u", Ch(13)}, {"\x1b[9u", Ch(9)}, {"\x1b[27u", Ch(27)}, {"\x1b[127u", Ch(8)},
    {"\x1b[97;5u", Ch(1, true)}, {"\x1b[97;6u", Ch(1, true)}, {"\x1b[97;69u", Ch(1, true)},
    {"\x1b[97:65;5u", Ch(1, true)}, {"\x1b[120;3u", Ext(45)}, {"\x1b[49;3u", Ext(120)},
    {"\x1b[13;5u", Ch(10, true)}, {"\x1b[9;2u", Ext(15)}, {"\x1b[97;2u", Txt('A')},
    {"\x1b[57399u", Txt('0')}, {"\x1b[57399;129u", Txt('0')}, {"\x1b[57417u", Ext(75)}, {"\x1b[57414u", Ch(13)},
    // xterm modifyOtherKeys 2
    {"\x1b[27;5;109~", Ch(13, true)}, {"\x1b[27;5;105~", Ch(9, true)}, {"\x1b[27;3;120~", Ext(45)},
    {"\x1b[27;5;13~", Ch(10, true)}, {"\x1b[27;2;65~", Txt('A')},
};

TEST(KeyDecoder, DecodesEveryFormAsThePcKey) {
  for (const Case& c : kSingleKeys) {
    const std::string bytes = c.bytes;
    const KeyDecode d = Decode(bytes, false);
    EXPECT_EQ(d.Status, DecodeStatus::kComplete) << testing::PrintToString(bytes);
    EXPECT_EQ(d.Length, bytes.size()) << testing::PrintToString(bytes);
    EXPECT_EQ(d.Key, c.key) << testing::PrintToString(bytes) << " gave " << int(d.Key.Character) << "/"
                            << int(d.Key.Scan) << (d.Key.Ctrl ? " ctrl" : "");
  }
}

TEST(KeyDecoder, WaitsForTheRestOfASplitSequence) {
  for (const Case& c : kSingleKeys) {
    const std::string bytes = c.bytes;
    for (std::size_t n = 1; n < bytes.size(); ++n) {
      EXPECT_EQ(Decode(bytes.substr(0, n), false).Status, DecodeStatus::kPartial)
          << testing::PrintToString(bytes.substr(0, n)) << " of " << testing::PrintToString(bytes);
    }
  }
}

TEST(KeyDecoder, LoneEscIsEscOnlyAfterTheWait) {
  EXPECT_EQ(Decode("\x1b", false).Status, DecodeStatus::kPartial);
  const KeyDecode d = Decode("\x1b", true);
  EXPECT_EQ(d.Status, DecodeStatus::kComplete);
  EXPECT_EQ(d.Length, 1u);
  EXPECT_EQ(d.Key, Ch(27));
}

TEST(KeyDecoder, UnfinishedPrefixesAreDecidedAfterTheWait) {
  struct Multi {
    std::string bytes;
    std::vector<RawKey> keys;
  };
  const Multi cases[] = {
      {"\x1b[", {Ext(26)}},              // Alt+[
      {"\x1bO", {Ext(24)}},              // Alt+O
      {"\x1b\x1b", {Ext(1)}},           // Alt+Esc
      {"\x1b[1;", {}},                   // a torn sequence is dropped
      {"\xc3", {}},                      // a torn UTF-8 character is dropped
  };
  for (const Multi& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

TEST(KeyDecoder, DropsWhatGivesNoKeyAndKeepsTheRest) {
  struct Multi {
    std::string bytes;
    std::vector<RawKey> keys;
  };
  const Multi cases[] = {
      {"a\x1b[99~b", {Txt('a'), Txt('b')}},          // unknown key number
      {"\x1b[1;5Xa", {Txt('a')}},                   // unknown final byte
      {"\x1b[?1;2cq", {Txt('q')}},                  // a terminal reply
      {"\x1b[1;\x03", {Ch(3, true)}},              // a sequence cut by a control character
      {"\xff" "a", {Txt('a')}},                     // not UTF-8
      {"\xc3(", {Txt('(')}},                        // bad continuation byte
      {"€x", {Txt('x')}},                           // no CP437 byte
      {"\x1b[120;7u", {}},                         // Ctrl+Alt+X has no PC key
      {"\x1b[64;7u\x1b[27;7;181~", {Txt('@'), Txt(0xE6)}},  // AltGr reported as Ctrl+Alt: @ and µ
      {"\x1b[57376u", {}},                         // kitty's F13
      {std::string(1, '\0') + "a", {Ch(' ', true), Txt('a')}},
      {"\x1bxa", {Ext(45), Txt('a')}},
      {"\x1b\x01", {Ch(27), Ch(1, true)}},
      {"\x1b\x1b[A\x1b[B", {Ext(152), Ext(80)}},
      {"\x1b \x1b!", {Ch(27), Txt(' '), Ch(27), Txt('!')}},
      {"ß\r\x1b[27u", {Txt(225), Ch(13), Ch(27)}},
  };
  for (const Multi& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

TEST(KeyDecoder, LinuxConsoleSendsShiftF1ToF8WhereRxvtSendsShiftF3ToF10) {
  const std::string bytes = "\x1b[25~\x1b[26~\x1b[28~\x1b[34~\x1b[23~";
  EXPECT_EQ(DecodeAll(bytes, KeyStream{true, false}), (std::vector<RawKey>{Ext(84), Ext(85), Ext(86), Ext(91), Ext(133)}));
  EXPECT_EQ(DecodeAll(bytes), (std::vector<RawKey>{Ext(86), Ext(87), Ext(88), Ext(93), Ext(133)}));
}

// Pasted bytes are text only: an escape sequence or a line end in them acts as nothing.
TEST(KeyDecoder, PastedTextGivesPastedCharactersOnly) {
  const std::string bytes = std::string(kPasteStart) + "a\x1bOP½\r\n\t\x7f€b" + std::string(kPasteEnd) + "c\x1bOP";
  EXPECT_EQ(DecodeAll(bytes), (std::vector<RawKey>{Pasted('a'), Pasted('O'), Pasted('P'), Pasted(171), Pasted('b'),
                                                   Txt('c'), Ext(59)}));
  KeyStream stream{false, true};
  EXPECT_EQ(DecodeKey("\x1b[20", false, stream).Status, DecodeStatus::kPartial);  // perhaps the end marker
  EXPECT_TRUE(stream.Pasting);
}

TEST(KeyDecoder, EndlessSequenceIsDroppedInsteadOfAwaited) {
  const std::string garbage = "\x1b[" + std::string(100, '1');
  const KeyDecode d = Decode(garbage, false);
  EXPECT_EQ(d.Status, DecodeStatus::kInvalid);
  EXPECT_GT(d.Length, 0u);
  EXPECT_EQ(DecodeAll(garbage + "z").back(), Txt('z'));
}

// A prefix that already decides (here: drops) a too long sequence decides it
// exactly as the whole input does, so the result does not depend on how the
// terminal's bytes were split between reads.
TEST(KeyDecoder, TooLongSequenceIsCutAlikeWhateverArrivedSoFar) {
  const std::string cases[] = {
      "\x1b[" + std::string(40, '1') + "A", "\x1b[" + std::string(40, ')') + "b",
      "\x1b[1" + std::string(40, ' ') + "~", "\x1bO" + std::string(40, '1') + "P",
      "\x1b[" + std::string(30, '0') + "$",   "\x1b\x1b[" + std::string(30, '0') + "$",
  };
  for (const std::string& bytes : cases) {
    const KeyDecode whole = Decode(bytes, false);
    for (std::size_t n = 1; n < bytes.size(); ++n) {
      const KeyDecode part = Decode(bytes.substr(0, n), false);
      if (part.Status == DecodeStatus::kPartial) continue;
      EXPECT_EQ(part.Status, whole.Status) << testing::PrintToString(bytes) << " cut at " << n;
      EXPECT_EQ(part.Length, whole.Length) << testing::PrintToString(bytes) << " cut at " << n;
      break;
    }
  }
}

}  // namespace
}  // namespace tellario
// clang-format on
