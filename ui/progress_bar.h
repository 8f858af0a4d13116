// The bar of the share done that long work shows below its notice.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/progress.h"

namespace tellario {

// How long work runs before it shows a bar, where a bar is not always shown.
inline constexpr int kProgressAfterMs = 1000;

struct ProgressBarOptions {
  int Row = 7;             // the box's top row (three rows high)
  std::string_view Title;  // on the box's frame
  int ShowAfterMs = 0;     // work that ends sooner shows no bar
};

// A framed box, centred on the screen, with a bar of 40 cells and the percentage.
// Drawn on the first Update past ShowAfterMs and then only when the share
// changes; when it goes, the cells it covered come back.
class ProgressBar {
 public:
  explicit ProgressBar(ProgressBarOptions options);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
  void Update(std::uint64_t done, std::uint64_t total);
  bool Shown() const { return shownPercent_ >= 0; }
  // A WorkProgress that updates this bar.
  WorkProgress Reporter() {
    return [this](std::uint64_t done, std::uint64_t total) { Update(done, total); };
  }

 private:
  ProgressBarOptions options_;
  long long startMs_;
  int shownPercent_ = -1;
  std::vector<std::uint8_t> covered_;  // character and attribute of each cell under the box
};

}  // namespace tellario
