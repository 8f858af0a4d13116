// The store's run state: where each block file's blocks start (ingredients,
// preparation), with the state of the files they were read from.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "base/run_state.h"

namespace tellario {

struct StoreState {
  struct BlockStartsCache {
    std::string Key;
    std::vector<long long> Starts;
  };
  std::array<BlockStartsCache, 2> BlockStarts;
};

inline StoreState& TheStoreState() { return RunState<StoreState>(); }

}  // namespace tellario
