#include "ui/session.h"

#include "base/run_state.h"

namespace tellario {

Session& TheSession() { return RunState<Session>(); }

void ResetSession() {
  ResetRunState();
  ResetScreenState();
}

}  // namespace tellario
