#include "ui/progress_bar.h"

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {
namespace {

constexpr int kBarCells = 40;
constexpr int kBoxLeft = 16, kBoxRight = kBoxLeft + kBarCells + 9;
constexpr std::uint8_t kDoneCell = 219, kLeftCell = 176;  // full block, light shade
constexpr long long kDayMs = 24LL * 60 * 60 * 1000;

long long MillisecondsOfDay() {
  const LocalTime t = TheConsole().Now();
  return ((t.Hour * 60LL + t.Minute) * 60 + t.Second) * 1000 + t.Millisecond;
}

}  // namespace

ProgressBar::ProgressBar(ProgressBarOptions options) : options_(options), startMs_(MillisecondsOfDay()) {}

ProgressBar::~ProgressBar() {
  if (!Shown()) return;
  auto cell = covered_.begin();
  for (int r = options_.Row; r <= options_.Row + 2; ++r)
    for (int c = kBoxLeft; c <= kBoxRight; ++c, cell += 2) PutCell(c, r, cell[0], cell[1]);
}

void ProgressBar::Update(std::uint64_t done, std::uint64_t total) {
  if (!Shown() && options_.ShowAfterMs > 0) {
    const long long elapsed = (MillisecondsOfDay() - startMs_ + kDayMs) % kDayMs;  // past midnight too
    if (elapsed < options_.ShowAfterMs) return;
  }
  const int percent = total == 0 ? 100 : static_cast<int>(std::min<std::uint64_t>(done, total) * 100 / total);
  if (percent == shownPercent_) return;
  if (!Shown()) {
    for (int r = options_.Row; r <= options_.Row + 2; ++r)
      for (int c = kBoxLeft; c <= kBoxRight; ++c) covered_.insert(covered_.end(), {CharAt(c, r), AttrAt(c, r)});
    SetDrawColours(colour::kWhite, colour::kBlue);
    DrawFrame(kBoxLeft, options_.Row, kBoxRight, options_.Row + 2, frame::kSingle, false, options_.Title, "");
    SetDrawColours(colour::kWhite, colour::kBlue);
    DrawHLine(kBoxLeft + 1, options_.Row + 1, kBoxRight - kBoxLeft - 1, ' ');
  }
  shownPercent_ = percent;
  const int filled = percent * kBarCells / 100;
  SetDrawColours(colour::kWhite, colour::kBlue);
  DrawHLine(kBoxLeft + 2, options_.Row + 1, filled, kDoneCell);
  DrawHLine(kBoxLeft + 2 + filled, options_.Row + 1, kBarCells - filled, kLeftCell);
  std::string figure = std::to_string(percent) + " %";
  figure.insert(0, 5 - figure.size(), ' ');
  WriteAt(kBoxLeft + 3 + kBarCells, options_.Row + 1, figure);
  SetDrawColours(CurrentTextColour(), CurrentBackground());
  PresentScreen();
}

}  // namespace tellario
