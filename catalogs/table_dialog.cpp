#include "catalogs/table_dialog.h"

#include "base/fileutil.h"
#include "ui/picklist.h"

namespace tellario {

std::string PickFromTableList(HelpId helpTopic, std::string_view title, std::string_view listFile, int background,
                              TableListPosition& position) {
  const std::string answer = ShowPickList(
      helpTopic, title, listFile, {.Background = background, .StartTop = position.Top, .StartRow = position.Row});
  position = {PickListTop(), PickListRow()};
  return answer;
}

int ChosenEntry(std::string_view answer, int entries) {
  if (answer.empty()) return 0;
  const int n = PickListNumber(answer);
  return n >= 1 && n <= entries ? n : 0;
}

int ChooseMenuItem(HelpId helpTopic, std::string_view title, std::string_view menuFile, std::string_view items,
                   TableListPosition& position) {
  if (!WriteListFile(menuFile, items)) return 0;
  const std::string answer = PickFromTableList(helpTopic, title, menuFile, colour::kBlue, position);
  DeleteFile(menuFile);
  return answer.empty() ? 0 : PickListNumber(answer);
}

}  // namespace tellario
