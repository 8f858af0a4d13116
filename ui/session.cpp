/*
 * Empties the run state first, then sets the screen's starting values.
 */
#include "ui/session.h"

#include "base/run_state.h"
#include "ui/screen.h"

namespace tellario {

void ResetSession() {
  ResetRunState();
  ResetScreenState();
}

}  // namespace tellario
