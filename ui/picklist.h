// The framed selection list that almost every choice of the program uses.
// A caller writes one entry per line into a list file, calls ShowPickList,
// reads the chosen entry from the result and deletes the file.
#pragma once
#include <string>
#include <string_view>

#include "ui/help_ids.h"
#include "ui/screen.h"

namespace tellario {

// The most entries a list file gives; further lines are ignored.
inline constexpr int kPickListEntries = 500;
// Rows of one page of the list.
inline constexpr int kPickListRows = 19;

// Shows the list file's lines (the part before a "~" is what is shown) and
// returns, on Enter, the entry number padded with blanks to 4 characters
// followed by the trimmed full line (hidden value included); on a key of
// exitKeys (KeyCode characters, letters in capitals) "&" and that key; on Esc
// the empty text. A missing file gives the "Datei ... nicht gefunden." notice
// and the empty text. F1 shows helpTopic. startTop/startRow are taken as given.
// Shown parts beyond 76 characters are cut so that the window fits the screen.
struct PickListOptions {
  bool ShowBar = true;
  int TextColour = colour::kWhite;
  int Background = colour::kBlue;
  std::string_view ExitKeys = {};  // keys that end the list with "&" and the key
  int StartTop = 0, StartRow = 0;
};
std::string ShowPickList(HelpId helpTopic, std::string_view title, std::string_view listFile,
                         const PickListOptions& options = {});

// Where a pick list was left: entries above the page and the row of the bar.
struct PickListPosition {
  int Top = 0;
  int Row = 0;
};

// Where the last list was left (entries above the page, row of the bar);
// set by every ShowPickList call that found its file.
int PickListTop();
int PickListRow();

// The entry number of an Enter result (characters 1-4); 0 when there is none.
int PickListNumber(std::string_view result);
// The entry of an Enter result (from character 5 on, trimmed).
std::string PickListEntry(std::string_view result);
// The hidden value of an entry: the text after its first "~", empty without one.
std::string PickListHiddenValue(std::string_view entry);

// Writes a list file (the bytes as given, lines ended by CR LF). A file that
// cannot be written whole is removed and reported; false then.
bool WriteListFile(std::string_view name, std::string_view bytes);

}  // namespace tellario
