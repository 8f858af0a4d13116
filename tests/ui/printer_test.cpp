#include "ui/printer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "base/config.h"
#include "base/fileutil.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

TEST(DecodeCodeSequence, Table) {
  struct Case {
    const char* sequence;
    std::string bytes;
  };
  const Case cases[] = {
      {"#12", "\x0c"},
      {"#27 #64", "\x1b\x40"},
      {"12", ""},
      {"", ""},
      {"#12#12", std::string(1, '\0')},  // one item that is not a number
      {"FF #12", "\x0c\x0c"},            // the cut goes to the first blank of the whole rest
      {"A B #7", "\x07\x07\x07"},
      {"#300", "\x2c"},
      {"#abc", std::string(1, '\0')},
      {"#27 #69 x", "\x1b\x45"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeCodeSequence(c.sequence), c.bytes) << c.sequence;
}

TEST(PrinterTargetFor, PortsGoToTheSpoolerOrTheirFile) {
  struct Case {
    const char* port;
    const char* spooler;
    bool toSpooler;
    const char* destination;
  };
  const Case cases[] = {
      {"LPT1", "", false, "AUSGABE/LPT1.PRN"},
      {"LPT2", "buero", true, "buero"},
      {"lpt3", "", false, "AUSGABE/LPT3.PRN"},
      {"PRN", "", false, "AUSGABE/LPT1.PRN"},
      {"", "", false, "AUSGABE/LPT1.PRN"},
      {"DRUCK.TXT", "buero", false, "DRUCK.TXT"},
      {"AUSGABE\\X.PRN", "", false, "AUSGABE/X.PRN"},
  };
  for (const auto& c : cases) {
    const PrinterTarget t = PrinterTargetFor(c.port, c.spooler);
    EXPECT_EQ(t.Spooler, c.toSpooler) << c.port;
    EXPECT_EQ(t.Destination, c.destination) << c.port;
  }
}

class PrinterTest : public testing::ConsoleTest {
 protected:
  PrinterTest() {
    // No spooler for tests, even on a machine that has one.
    ::setenv("CUPS_SERVER", "/nonexistent/tellario-test.sock", 1);
    SetPrinterRawMode();
    Config() = ProgramConfig{};
  }
  testing::TempProgramDir dir_;
};

TEST_F(PrinterTest, PrintToFileTargetByteForByte) {
  Config().PrinterPort = "LPT2";
  Config().PageFeed = "#27 #64";
  const std::string longLine(300, 'x');
  dir_.Write("PRNT.$$$", testing::Cp("Zeile 1\r\nÄpfel\n") + longLine + "\r\nEnde");
  Keys({"J", "Enter"});
  PrintTextFile("PRNT.$$$", "Rezept");
  const std::string first = testing::Cp("Zeile 1\r\nÄpfel\r\n") + std::string(255, 'x') + "\r\nEnde\r\n\x1b\x40\r\n";
  EXPECT_EQ(dir_.Read("AUSGABE/LPT2.PRN"), first);
  // The first printout of the run into the port's file says where it went; later ones do not.
  EXPECT_NE(RowAtLastKey(21).find("Kein Drucker eingerichtet: Ausdruck in AUSGABE/LPT2.PRN"), std::string::npos);
  // A second printout is appended; the explicit page feed replaces PageFeed.
  Keys({"j"});
  PrintTextFile("PRNT.$$$", "", kHelpPageFeed);
  EXPECT_EQ(dir_.Read("AUSGABE/LPT2.PRN"),
            first + testing::Cp("Zeile 1\r\nÄpfel\r\n") + std::string(255, 'x') + "\r\nEnde\r\n\x0c\r\n");
  EXPECT_FALSE(console_.KeysLeft());
}

// The work file round trip of PrintText; a directory where the work file
// must go ends the program naming the file, with nothing printed.
TEST_F(PrinterTest, PrintTextWritesPrintsAndRemovesTheWorkFile) {
  Keys({"J", "Enter"});
  PrintText("DRKTEMP.$$$", "Zeile\r\n", "Hilfe");
  EXPECT_EQ(dir_.Read("AUSGABE/LPT1.PRN"), "Zeile\r\n\x0c\r\n");  // the default page feed
  EXPECT_FALSE(dir_.Exists("DRKTEMP.$$$"));

  dir_.Write("DRKTEMP.$$$/IM_WEG", "");
  try {
    PrintText("DRKTEMP.$$$", "Zeile\r\n", "Hilfe");
    ADD_FAILURE() << "the program went on";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.ExitCode, 1);
    EXPECT_EQ(e.StderrText, "tellario: DRKTEMP.$$$: kann nicht geschrieben werden\n");
  }
  EXPECT_EQ(dir_.Read("AUSGABE/LPT1.PRN"), "Zeile\r\n\x0c\r\n");
}

TEST_F(PrinterTest, NoAnswerPrintsNothingAndTheQuestionCutsTheTitle) {
  dir_.Write("PRNT.$$$", "text\r\n");
  Keys({"N"});
  PrintTextFile("PRNT.$$$", "");
  EXPECT_FALSE(dir_.Exists("AUSGABE/LPT1.PRN"));
  const std::string title(50, 'T');
  EXPECT_THROW(PrintTextFile("PRNT.$$$", title), ScriptExhausted);
  EXPECT_TRUE(ScreenContains(std::string(40, 'T') + " ausdrucken (J/N)?"));
  EXPECT_FALSE(ScreenContains(std::string(41, 'T')));
  // The empty title shows the file name and an empty sequence sends only CR LF.
  Config().PageFeed = "";
  EXPECT_THROW(PrintTextFile("PRNT.$$$", ""), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("PRNT.$$$ ausdrucken (J/N)?"));
}

TEST_F(PrinterTest, EmptyPageFeedSendsOnlyLineEnd) {
  Config().PageFeed = "12";
  dir_.Write("A.TXT", "a\r\n");
  Keys({"J", "Enter"});
  PrintTextFile("A.TXT", "");
  EXPECT_EQ(dir_.Read("AUSGABE/LPT1.PRN"), "a\r\n\r\n");
}

// A file from outside goes out in code page 437, whatever it was written in; the program's own stay as they are.
TEST_F(PrinterTest, OutsideFilesArePrintedInTheirOwnLetters) {
  Config().PrinterPort = "DRUCK.PRN";
  Config().PageFeed = "";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Käse\r\n", "Käse"},     // UTF-8
      {"K\xE4se\r\n", "Käse"},  // Latin-1
      {"K\x84se\r\n", "Käse"},  // code page 437
  };
  for (const auto& [bytes, text] : cases) {
    dir_.Write("A.TXT", bytes);
    ::unlink("DRUCK.PRN");
    Keys({"J"});
    PrintOutsideFile("A.TXT");
    EXPECT_EQ(dir_.Read("DRUCK.PRN"), testing::Cp(text) + "\r\n\r\n") << text;
  }
}

TEST_F(PrinterTest, PortNamingAFileWritesThatFile) {
  Config().PrinterPort = "DRUCK.PRN";
  dir_.Write("A.TXT", "eins\r\n");
  Keys({"J"});
  PrintTextFile("A.TXT", "");
  EXPECT_EQ(dir_.Read("DRUCK.PRN"), "eins\r\n\x0c\r\n");
}

TEST_F(PrinterTest, TargetNotWritableShowsNoticeUntilEsc) {
  ::mkdir("AUSGABE/LPT1.PRN", 0755);  // a directory can never take the printout
  dir_.Write("A.TXT", "eins\r\n");
  ScreenCopy before;
  SaveScreen(before);
  EXPECT_THROW(WaitPrinterReady(), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("Drucker nicht bereit. Einschalten oder <ESC> drücken für Abbruch"));

  ResetScreenState();
  SaveScreen(before);
  Keys({"x", "Esc"});
  EXPECT_FALSE(WaitPrinterReady());
  ScreenCopy after;
  SaveScreen(after);
  EXPECT_EQ(before, after);
  EXPECT_FALSE(console_.KeysLeft());

  Keys({"J", "Esc"});
  PrintTextFile("A.TXT", "");
  struct stat st {};
  ASSERT_EQ(::stat("AUSGABE/LPT1.PRN", &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(PrinterTest, ReadyTargetAsksNothing) {
  EXPECT_TRUE(WaitPrinterReady());
  // The output directory is made again when it went missing.
  ::rmdir("AUSGABE");
  EXPECT_TRUE(WaitPrinterReady());
  EXPECT_FALSE(console_.KeysLeft());
}

// A spooler for tests: lpstat and lp scripts on PATH; lp keeps its arguments and input.
class FakeSpoolerTest : public PrinterTest {
 protected:
  FakeSpoolerTest() : oldPath_(::getenv("PATH")) {
    dir_.Write("bin/lpstat",
               "#!/bin/sh\n"
               "[ \"$1\" = -d ] && echo 'system default destination: kueche' && exit 0\n"
               "[ \"$1\" = -a ] && [ -e \"$0.accepting\" ] && echo \"$2 accepting requests since today\" && exit 0\n"
               "echo \"$2 not accepting requests\"\n");
    dir_.Write("bin/lp", "#!/bin/sh\necho \"$@\" > \"$0.args\"\ncat > \"$0.job\"\nexit $(cat \"$0.exit\")\n");
    dir_.Write("bin/lpstat.accepting", "");
    dir_.Write("bin/lp.exit", "0");
    ::chmod("bin/lpstat", 0755);
    ::chmod("bin/lp", 0755);
    ::setenv("PATH", (dir_.Path() + "/bin:" + oldPath_).c_str(), 1);
    SetPrinterRawMode();
  }
  ~FakeSpoolerTest() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    SetPrinterRawMode();
  }
  std::string oldPath_;
};

TEST_F(FakeSpoolerTest, JobGoesToTheDefaultDestinationAsUtf8) {
  EXPECT_TRUE(ConfiguredPrinterTarget().Spooler);
  EXPECT_EQ(ConfiguredPrinterTarget().Destination, "kueche");
  dir_.Write("PRNT.$$$", testing::Cp("Käse\r\n"));
  Keys({"J"});
  PrintTextFile("PRNT.$$$", "Rezept");
  EXPECT_EQ(dir_.Read("bin/lp.args"), "-d kueche -t Rezept -s\n");
  EXPECT_EQ(dir_.Read("bin/lp.job"), "K\xC3\xA4se\r\n\x0c\r\n");
  EXPECT_FALSE(dir_.Exists("AUSGABE/LPT1.PRN"));
}

TEST_F(FakeSpoolerTest, RefusedJobIsKeptInThePortFile) {
  dir_.Write("bin/lp.exit", "1");
  dir_.Write("PRNT.$$$", "eins\r\n");
  Keys({"J", "x"});
  PrintTextFile("PRNT.$$$", "");
  EXPECT_EQ(dir_.Read("AUSGABE/LPT1.PRN"), "eins\r\n\x0c\r\n");
  Keys({"J"});
  EXPECT_THROW(PrintTextFile("PRNT.$$$", ""), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("Druckauftrag abgelehnt, gespeichert in AUSGABE/LPT1.PRN <TASTE>"));
}

TEST_F(FakeSpoolerTest, DestinationNotAcceptingIsNotReady) {
  DeleteFile("bin/lpstat.accepting");
  Keys({"Esc"});
  EXPECT_FALSE(WaitPrinterReady());
  EXPECT_FALSE(console_.KeysLeft());
}

}  // namespace
}  // namespace tellario
