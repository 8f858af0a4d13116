#!/usr/bin/env bash
# Builds every fuzz harness with clang (build-fuzz/) and runs each for a short
# time over a copy of its committed seed corpus (tests/fuzz/corpus/<harness>/),
# several at once. A harness that does not build, or a crash, a leak or a
# sanitizer report on any input, fails the run; the input is kept in
# build-fuzz/findings/.
# FUZZ_SECONDS sets the time per harness (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
CXX=${TELLARIO_CLANG:-clang++-19} cmake -S . -B build-fuzz -DTELLARIO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_harnesses
findings=$PWD/build-fuzz/findings
rm -rf "$findings"
mkdir -p "$findings"

run_one() {
  local harness=$1 seconds=$2 findings=$3
  local scratch
  scratch=$(mktemp -d "/tmp/tellario-fuzz-$harness-XXXXXX")
  mkdir "$scratch/corpus"
  [[ -d tests/fuzz/corpus/$harness ]] && cp tests/fuzz/corpus/"$harness"/* "$scratch/corpus/" 2>/dev/null || true
  if TMPDIR=$scratch build-fuzz/"$harness" "$scratch/corpus" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=8192 -artifact_prefix="$findings/$harness-" > "$scratch/log" 2>&1; then
    echo "fuzz $harness: ok"
    rm -rf "$scratch"
  else
    echo "fuzz $harness: FAILED (log and input in $scratch and $findings)"
    tail -30 "$scratch/log"
    return 1
  fi
}
export -f run_one

harnesses=()
for f in tests/fuzz/*_fuzz.cpp; do harnesses+=("$(basename "$f" .cpp)"); done
printf '%s\n' "${harnesses[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$findings"
