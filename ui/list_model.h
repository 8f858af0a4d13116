// The one list cursor under every list (pick list, recipe list, file
// dialog): count entries shown a page of rows at a time, top entries above
// the page, the bar on a row of the page. The moves are the pick list's:
// the bar moves within the page and pushes the page at its edges; PgDn, PgUp,
// End and Home move the page first and the bar once the page stands at the
// end. Each move says what it asks to redraw.
#pragma once
#include <optional>

#include "ui/keyboard.h"

namespace tellario {

enum class ListChange { kNone, kCursor, kPage };

struct ListModel {
  long long Count = 0;
  long long Top = 0;  // entries above the page
  int Row = 0;        // the bar's row on the page, from 0
  int Rows = 1;       // rows of a page
  bool Bar = true;    // without a bar, Down and Up move the page

  long long Current() const { return Top + Row; }  // the bar's entry, from 0
  long long LastTop() const { return Count > Rows ? Count - Rows : 0; }
  // The lowest row of the page that holds an entry.
  int LastRow() const;

  ListChange Down();
  ListChange Up();
  ListChange PageDown();
  ListChange PageUp();
  ListChange End();
  ListChange Home();
  // The last page with the bar on the last entry.
  void ToLast();
  // The move of a list key (Down, Up, PgDn, PgUp, End, Home); nothing for any other key.
  std::optional<ListChange> MoveByKey(KeyCode k);
};

}  // namespace tellario
