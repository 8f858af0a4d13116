// The catalogs' run state: where the unit and category menus and lists were left.
#pragma once
#include "base/run_state.h"
#include "ui/picklist.h"

namespace tellario {

struct CatalogsState {
  PickListPosition UnitMenu, UnitEdit, CategoryMenu, CategoryEdit;
};

inline CatalogsState& TheCatalogsState() { return RunState<CatalogsState>(); }

}  // namespace tellario
