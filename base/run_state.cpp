#include "base/run_state.h"

#include <cstddef>
#include <vector>

namespace tellario {

namespace {

std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}

}  // namespace

void run_state::Register(void (*reset)()) { Resets().push_back(reset); }

void ResetRunState() {
  // By index: a reset may use a state for the first time and so register it.
  for (std::size_t i = 0; i < Resets().size(); ++i) Resets()[i]();
}

}  // namespace tellario
