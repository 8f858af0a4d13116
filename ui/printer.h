// The only road to the printer. Every printout is first written to a text
// file; PrintTextFile asks, waits for the printer and sends the file. The
// port (LPT1-LPT3) goes to the system print spooler when one is set up,
// otherwise it is appended to AUSGABE/LPTn.PRN; any other port name is a file.
#pragma once
#include <string>
#include <string_view>

namespace tellario {

// The page feed of the help viewer's printout, whatever PageFeed holds.
inline constexpr std::string_view kHelpPageFeed = "#12";

// Start-up step: the host target of LPT1 (spooler or file) is settled anew by the next printout.
void SetPrinterRawMode();
// True when the target of PrinterPort is ready, false when the user gave up with Esc.
bool WaitPrinterReady();
// The bytes of a code sequence ("#27 #64" -> ESC @).
std::string DecodeCodeSequence(std::string_view sequence);
// Prints the existing text file followed by PageFeed; title replaces the file name in the question.
void PrintTextFile(std::string_view fileName, std::string_view title);
// The same with the given page-feed sequence.
void PrintTextFile(std::string_view fileName, std::string_view title, std::string_view pageFeed);
// Prints a file from outside in its own letters, as the text viewer shows it:
// UTF-8 and Latin-1 are recognised and printed in code page 437.
void PrintOutsideFile(std::string_view fileName);
// Writes the text into the work file, prints it as PrintTextFile does and
// removes it. A work file that cannot be written ends the program naming it.
void PrintText(std::string_view workFile, std::string_view text, std::string_view title);
void PrintText(std::string_view workFile, std::string_view text, std::string_view title, std::string_view pageFeed);

// True for the port names the printer road serves as printers: LPT1-LPT3.
bool IsPrinterPort(std::string_view port);

// Where a printer port's output goes on this machine.
struct PrinterTarget {
  bool Spooler = false;
  std::string Destination;  // spooler destination, or the file appended to
  bool PortFile = false;    // a printer port's file in AUSGABE: no spooler is set up
};
// The target of a port name, given the spooler's default destination (empty: no spooler).
PrinterTarget PrinterTargetFor(std::string_view port, std::string_view spoolerDestination);
// The target of the configured PrinterPort.
PrinterTarget ConfiguredPrinterTarget();

}  // namespace tellario
