// Pieces the catalog tables' maintenance dialogs (categories, units) share.
#pragma once
#include <string>
#include <string_view>

#include "ui/help_ids.h"
#include "ui/picklist.h"
#include "ui/screen.h"

namespace tellario {

using TableListPosition = PickListPosition;

// Shows the list file as a pick list with its bar, white on background, from
// position, which is then left where the list was left; the pick list's answer.
std::string PickFromTableList(HelpId helpTopic, std::string_view title, std::string_view listFile, int background,
                              TableListPosition& position);

// The entry number (1..entries) of a pick list answer; 0 after Esc and for
// Enter on an empty list (its number lies beyond the entries).
int ChosenEntry(std::string_view answer, int entries);

// Shows a maintenance menu of the items (written to menuFile while it is
// shown) from position; the chosen item's number, 0 after Esc.
int ChooseMenuItem(HelpId helpTopic, std::string_view title, std::string_view menuFile, std::string_view items,
                   TableListPosition& position);

// Runs the dialog between saving the screen and restoring it (the whole screen as text area); the dialog's answer.
template <typename Dialog>
auto WithScreenSaved(Dialog dialog) -> decltype(dialog()) {
  const ScreenGuard guard({.FullScreenArea = true});
  return dialog();
}

}  // namespace tellario
