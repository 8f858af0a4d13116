// The base's run state: the configuration, the program's paths and the
// crash test's step counter.
#pragma once
#include "base/config.h"
#include "base/run_state.h"

namespace tellario {

struct BaseState {
  ProgramConfig Config;
  ProgramPaths Paths;
  long FailAtFileStep = 0, FileStepsCounted = 0;
};

inline BaseState& TheBaseState() { return RunState<BaseState>(); }

}  // namespace tellario
