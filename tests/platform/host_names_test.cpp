/*
 * Checks file names in their two forms, UTF-8 bytes on disk and code page 437 bytes on screen. The
 * way to the screen loses information, since 0xFE replaces whatever has no counterpart; a
 * directory entry therefore has to carry the host bytes beside the shown name.
 */
#include "platform/host_names.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::Cp;

TEST(HostNames, ConvertBetweenUtf8OnDiskAndCodePage437OnScreen) {
  struct Case {
    std::string host;
    std::string shown;
  } cases[] = {
      {"REZEPT.TXT", "REZEPT.TXT"},
      {"Käse Öl ß.txt", Cp("Käse Öl ß.txt")},
      {"K\xE4se.txt", "K\xFEse.txt"},     // Latin-1 byte: not UTF-8
      {"Preis €.txt", "Preis \xFE.txt"},  // no code page 437 byte
      {"a\xC3", "a\xFE"},                 // cut sequence
      {"A\rB", "A\rB"},                   // control bytes show as their glyphs
  };
  for (const auto& c : cases) EXPECT_EQ(HostNameToScreen(c.host), c.shown) << c.host;
  EXPECT_EQ(ScreenNameToHost(Cp("Käse/Öl ß.txt")), "Käse/Öl ß.txt");
  EXPECT_EQ(ScreenNameToHost("A\\B*.?"), "A\\B*.?");
}

TEST(HostNames, DirectoryEntriesCarryBothForms) {
  testing::TempProgramDir dir;
  dir.Write("Käse.txt", "");
  dir.Write("K\xE4se.txt", "");
  auto entries = ReadHostDirectory(dir.Path());
  // The system lists entries in no fixed order, and the indexes below need one. Strings compare as
  // unsigned bytes, so the UTF-8 name (0xC3 after the K) sorts before the Latin-1 one (0xE4).
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.Host < b.Host; });
  ASSERT_EQ(entries.size(), 4u);  // AUSGABE, DATEN and the two files
  EXPECT_TRUE(entries[0].Directory);
  EXPECT_EQ(entries[2].Host, "Käse.txt");
  EXPECT_EQ(entries[2].Shown, Cp("Käse.txt"));
  EXPECT_FALSE(entries[2].Directory);
  EXPECT_EQ(entries[3].Host, "K\xE4se.txt");
  EXPECT_EQ(entries[3].Shown, "K\xFEse.txt");
  EXPECT_TRUE(ReadHostDirectory(dir.Path() + "/GIBTSNICHT").empty());
}

}  // namespace
}  // namespace tellario
