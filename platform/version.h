// The program's version, as its screens, printouts and written files name it.
#pragma once

namespace tellario {

inline constexpr char kVersion[] = "1.4";

}  // namespace tellario
