// The recipes' run state: what the recipe page tells its list.
#pragma once
#include <string>

#include "base/run_state.h"

namespace tellario {

struct RecipesState {
  std::string Signal, Result;
};

inline RecipesState& TheRecipesState() { return RunState<RecipesState>(); }

}  // namespace tellario
