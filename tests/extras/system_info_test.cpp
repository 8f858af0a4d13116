/*
 * Checks the system information in two stages. The parsing functions get fixed texts, a set of
 * made-up variables or a stored copy of the proc files, so their results do not depend on the
 * machine. The screen test then runs on the real machine and therefore looks mainly at labels and
 * positions, not at values.
 */
#include "extras/system_info.h"

#include <gtest/gtest.h>

#include <map>

#include "base/fileutil.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

// The path is built from the source directory given at compile time, so the tests find these files
// from any working directory.
const std::string kProc = std::string(TELLARIO_SOURCE_DIR) + "/tests/extras/proc";

TEST(SystemInfo, ProcessorAndMemoryFromProcTexts) {
  EXPECT_EQ(CpuModelFrom("processor\t: 0\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n"),
            "Intel(R) Xeon(R) CPU @ 2.20GHz");
  // ARM kernels name the model elsewhere; a text without one gives nothing.
  EXPECT_EQ(CpuModelFrom("processor\t: 0\nBogoMIPS\t: 108.00\nModel\t\t: Raspberry Pi 4 Model B Rev 1.4\n"),
            "Raspberry Pi 4 Model B Rev 1.4");
  EXPECT_EQ(CpuModelFrom("processor\t: 0\n"), "");
  // The texts give kB and the result is in bytes: 64 kB is 65536. MemAvailable is preferred, and
  // MemFree is taken if it is missing.
  EXPECT_EQ(AvailableMemoryFrom("MemTotal: 100 kB\nMemFree:  5 kB\nMemAvailable:  64 kB\n"), 64 * 1024);
  EXPECT_EQ(AvailableMemoryFrom("MemTotal: 100 kB\nMemFree:  5 kB\n"), 5 * 1024);
  // A value that is no number gives -1, as an empty text does, so that unknown can be told from 0
  // bytes free.
  EXPECT_EQ(AvailableMemoryFrom("MemAvailable: viel\n"), -1);
  EXPECT_EQ(AvailableMemoryFrom(""), -1);
}

TEST(SystemInfo, RealFileSystemsOncePerDeviceWithTheProgramsOwnFirst) {
  std::string mountinfo;
  ASSERT_TRUE(ReadWholeFile(kProc + "/self/mountinfo", mountinfo));
  const std::vector<MountedFileSystem> real = RealFileSystemsFrom(mountinfo);
  std::vector<std::string> points;
  for (const auto& m : real) points.push_back(m.MountPoint);
  // The kernel writes a blank in a mount point as \040, so "/media/USB Stick" also shows that such
  // escapes are decoded.
  EXPECT_EQ(points, (std::vector<std::string>{"/", "/media/USB Stick", "/home", "/home/koch/Rezeptverwaltung"}));
  const auto first = [](const std::vector<MountedFileSystem>& v) { return v.front().MountPoint; };
  // The longest mount point that contains the program's path is its own. "/home" and "/" contain
  // this one too, but are shorter.
  EXPECT_EQ(first(OwnFirst(real, "/home/koch/Rezeptverwaltung/tellario")), "/home/koch/Rezeptverwaltung");
  EXPECT_EQ(first(OwnFirst(real, "/home/kochbuch")), "/home");
  EXPECT_EQ(first(OwnFirst(real, "/opt/tellario")), "/");
  // The chosen file system is moved to the front and the others keep their order, so "/" comes
  // second here.
  EXPECT_EQ(OwnFirst(real, "/home/x")[1].MountPoint, "/");
}

TEST(SystemInfo, WhatTheProgramRunsUnder) {
  const auto with = [](std::map<std::string, std::string> vars) {
    // RunsUnder asks through a function, so the test's map takes the place of the real
    // environment. A name not in the map gives an empty text, which counts as not set.
    return RunsUnder([&vars](const char* name) { return vars.count(name) ? vars[name] : std::string(); });
  };
  // Several variables may be set at once, so the order of asking decides: tmux comes before the
  // display, and a named desktop before plain X11.
  EXPECT_EQ(with({{"TMUX", "/tmp/tmux-1000/default,1,0"}, {"DISPLAY", ":0"}}), "tmux");
  EXPECT_EQ(with({{"XDG_CURRENT_DESKTOP", "GNOME"}, {"DISPLAY", ":0"}}), "GNOME");
  EXPECT_EQ(with({{"DISPLAY", ":0"}}), "X11");
  EXPECT_EQ(with({{"SSH_CONNECTION", "10.0.0.1 5000 10.0.0.2 22"}}), "SSH-Sitzung");
  EXPECT_EQ(with({}), "keiner");
}

TEST(SystemInfo, FiguresFromFixtureProc) {
  const SystemFigures s = ReadSystemFigures(kProc, "/home/koch/Rezeptverwaltung");
  EXPECT_EQ(s.Processor, "Intel(R) Xeon(R) CPU @ 2.20GHz");
  // 40000000 * 1024 is about 41 thousand million and does not fit 32 bits, hence the LL.
  EXPECT_EQ(s.FreeMemory, 40000000LL * 1024);
  EXPECT_FALSE(s.OsVersion.empty());
  ASSERT_EQ(s.FileSystems.size(), 4u);
  // The program's own file system leads the list. Labels are cut to eight characters, so
  // "Rezeptverwaltung" becomes "Rezeptve".
  EXPECT_EQ(s.FileSystems[0].Label, "Rezeptve");  // its last part, cut to the label's width
  EXPECT_EQ(s.FileSystems[1].Label, "/");
  EXPECT_GT(s.FileSystems[1].FreeKilobytes, 0);  // "/" exists here and can be asked
  EXPECT_EQ(s.FileSystems[2].Label, "USB Stic");
  EXPECT_EQ(s.FileSystems[3].Label, "/home");
}

class SystemInfoScreen : public testing::ConsoleTest {};

// Window 1 spans (1, 2)-(80, 24): its row r is screen row r + 2, its column c screen column c + 1.
TEST_F(SystemInfoScreen, ShowsTheMachinesFiguresInTheOldLayout) {
  Keys({"x"});
  ShowSystemInfo();
  EXPECT_EQ(RowAtLastKey(2, 1, 1) + RowAtLastKey(2, 80, 80), "┌┐");
  // The title with its two frame signs takes 20 cells, which leaves 29 columns to its left and 31
  // to its right.
  EXPECT_EQ(RowAtLastKey(2, 30, 49), "─System-Information─");  // centred in the frame
  EXPECT_EQ(RowAtLastKey(3, 2, 22), " OS-Version  : Linux ");
  // What follows the label depends on the machine, so the comparison stops where the value begins.
  EXPECT_EQ(RowAtLastKey(4, 2, 16), " Multitasker : ");
  EXPECT_EQ(RowAtLastKey(5, 2, 16), " RechnerCPU  : ");
  EXPECT_EQ(RowAtLastKey(6, 2, 16), " Freier RAM  : ");
  EXPECT_NE(RowAtLastKey(6).find(" Bytes"), std::string::npos);
  EXPECT_EQ(RowAtLastKey(7, 2, 20), " Netzwerk        : ");
  EXPECT_EQ(RowAtLastKey(8, 2, 20), " Angemeldet als  : ");
  // By the offsets above, this is row 14 and column 3 of the window. The text fills all 43 cells
  // from column 4 to 46.
  EXPECT_EQ(RowAtLastKey(16, 4, 46), "Laufwerk-Informationen. Alle Angaben in KB.");
  EXPECT_EQ(BackgroundAt(4, 18), 3);   // the first file system's label on cyan
  EXPECT_EQ(BackgroundAt(13, 18), 1);  // and the gap after it, ten columns on, not
  EXPECT_EQ(RowAtLastKey(24, 35, 45), ">>>TASTE<<<");
}

}  // namespace
}  // namespace tellario
