#include "ui/clock.h"

#include "base/textutil.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

void DrawClock() {
  const LocalTime now = TheConsole().Now();
  const std::string text = ZeroPad(now.day, 2) + "." + ZeroPad(now.month, 2) + "." + ZeroPad(now.year % 100, 2) +
                           " - " + ZeroPad(now.hour, 2) +
                           (now.second % 2 == 1 ? ":" : " ") + ZeroPad(now.minute, 2);
  WriteAtColours(64, 1, colour::kLightGrey, colour::kBlue, text);
  WakeWithin(1000 - now.millisecond);  // the colon changes with the next second
}

}  // namespace tellario
