// The paged list of recipe titles on an index file (the current database's
// .IND or a temporary index), with marking and the jump by initial letter;
// and the list of marked recipes. The cursor is the toolkit's ListModel over
// the records (a page of kListRows); the jump is plain functions on it, apart
// from the dialog. Record numbers count from 1.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ui/list_model.h"

namespace tellario {

inline constexpr int kListRows = 20;

// The cursor record of the list, from 1.
inline long long CursorRecord(const ListModel& p) { return p.Current() + 1; }

// Puts the cursor on record n (1..count) the way the jump by initial letter
// moves: down by the records stepped over, the page kept within the list.
void MoveToFound(ListModel& p, long long n);

// The first record after the cursor record (wrapping, the cursor record last)
// whose title begins with the letter; 0 when there is none. firstByte(n)
// gives the first byte of record n's title.
template <typename FirstByte>
long long FindInitial(const ListModel& p, char letter, FirstByte firstByte) {
  const long long cursor = CursorRecord(p);
  for (long long n = cursor + 1; n <= p.Count; ++n)
    if (firstByte(n) == letter) return n;
  for (long long n = 1; n <= cursor && n <= p.Count; ++n)
    if (firstByte(n) == letter) return n;
  return 0;
}

// The row text: mark column, a blank, the 60-character title.
std::string ListRowText(char markFlag, std::string_view title);

// The list on the index file; returns on Esc.
void ShowRecipeList(const std::string& indexPath);
// The list on a temporary index whose records are copies of the current
// .IND's records databaseNumbers (in order). Marks, titles and categories
// changed in the list are written through to those records at once; after
// the editor saved one of them, the numbers and the copies are renewed
// (the list closes when the database changed beyond that one recipe).
void ShowRecipeList(const std::string& indexPath, std::vector<long>& databaseNumbers);
// The list of the current database (command 201, Ctrl+A).
void ShowCurrentRecipeList();
// Copies of records of a database's index, with each copy's record number there.
struct RecordCopies {
  std::string Records;        // 218-byte records, in index order
  std::vector<long> Numbers;  // their record numbers
};
// Shows copies of records of the current .IND in the list on the temporary
// index _TEMPIND.$$$ and deletes it afterwards. Marks, titles and categories
// changed in the list reach the copies' own records at once; after the
// editor saved one of the recipes, the list renews its numbers and copies
// (and closes when the database changed beyond that one recipe).
void ShowRecordCopies(const RecordCopies& copies);
// The list of the marked recipes of the current database (command 301,
// Ctrl+M); marks and changes made there reach the database at once.
void ShowMarkedRecipes();

}  // namespace tellario
