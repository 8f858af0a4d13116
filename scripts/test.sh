#!/usr/bin/env bash
# Installs what is needed, checks the code's format, builds, and runs every
# test: in a normal GCC build, once more with AddressSanitizer and
# UndefinedBehaviorSanitizer, and in a clang build, all with warnings as
# errors; then every fuzz harness for a short time over its seed corpus. Each test run also has every unit
# test binary run whole, shuffled and repeated (the shuffled_test_* tests),
# so that no test depends on another.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
bash scripts/build.sh build -DTELLARIO_WERROR=ON
(cd build && ctest --output-on-failure -j"$(nproc)")
bash scripts/build.sh build-asan -DTELLARIO_WERROR=ON -DTELLARIO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$(nproc)")
CXX=clang++-19 bash scripts/build.sh build-clang -DTELLARIO_WERROR=ON
(cd build-clang && ctest --output-on-failure -j"$(nproc)")
bash scripts/fuzz.sh
