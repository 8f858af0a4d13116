// The extras' run state: where the lexicon's and the tips' menus and lists
// were left, and the tip shown next.
#pragma once
#include "base/run_state.h"
#include "ui/picklist.h"

namespace tellario {

struct ExtrasState {
  PickListPosition LexiconMenu, LexiconIndex, TipsMenu;
  int TipNumber = 1;
};

inline ExtrasState& TheExtrasState() { return RunState<ExtrasState>(); }

}  // namespace tellario
