// What one run of the program keeps between calls. Each folder keeps its own
// state struct next to its code and reaches it through RunState<T>();
// ResetRunState() gives every state a fresh value (start-up and every test
// fixture run it through ResetSession, so that no test sees what another
// one left).
#pragma once

namespace tellario {

namespace run_state {
// Adds a reset to the registry; RunState does it on the first use of each state.
void Register(void (*reset)());
}  // namespace run_state

// The one instance of State for this run. Its reset is registered where it
// is first used, so a state a binary uses can never miss a reset, whatever
// the linker keeps.
template <class State>
State& RunState() {
  static State state;
  [[maybe_unused]] static const bool registered = (run_state::Register([] { state = State{}; }), true);
  return state;
}

// Resets every state used so far to its default.
void ResetRunState();

}  // namespace tellario
