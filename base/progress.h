// How long work tells how far it is.
#pragma once
#include <cstdint>
#include <functional>

namespace tellario {

// Told how much of the work is done of all of it, as the work goes on.
using WorkProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// How many records a long loop passes between two reports.
inline constexpr long kProgressStep = 1024;

}  // namespace tellario
