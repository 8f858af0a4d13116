#include "ui/clock.h"

#include "base/textutil.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

void DrawClock() {
  const LocalTime now = TheConsole().Now();
  const std::string text = ZeroPad(now.Day, 2) + "." + ZeroPad(now.Month, 2) + "." + ZeroPad(now.Year % 100, 2) +
                           " - " + ZeroPad(now.Hour, 2) + (now.Second % 2 == 1 ? ":" : " ") + ZeroPad(now.Minute, 2);
  WriteAtColours(64, 1, colour::kLightGrey, colour::kBlue, text);
  WakeWithin(1000 - now.Millisecond);  // the colon changes with the next second
}

}  // namespace tellario
