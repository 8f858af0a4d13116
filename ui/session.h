// A fresh run: start-up calls ResetSession, and so does every test fixture,
// so that no test sees what another one left.
#pragma once

namespace tellario {

// Forgets everything of the run (every folder's state, see base/run_state.h)
// and clears the screen (white on black, the whole screen as text area,
// cursor shown).
void ResetSession();

}  // namespace tellario
