#!/usr/bin/env bash
# Two real programs on one program directory: the second shows that Tellario
# is open there and ends without touching a file; once the first is killed,
# a new start opens as usual.
# Usage: writer_lock_test.sh <built program directory>; bench_store, which
# fills the database, lies in the build directory above it.
set -euo pipefail

prog_src=${1:?usage: $0 <program directory>}
. "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

filled_program_dir "$prog_src" 5
main_screen="Strg+A Rezepte anzeigen  Strg+S Rezepte suchen"
# Every file of the program directory with its size, time and checksum.
snapshot() { (cd "$prog" && find . -type f -printf '%p %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort); }

start_session
start_program
wait_for "$main_screen"
first=$(pgrep -P "$(tm display -p -t t:0 '#{pane_pid}')" -x tellario) || fail "the first program is not running"
snapshot > "$work/before"

# "t:" is the session's next free window: a bare "t" can be read as window 0, which is taken.
tm new-window -t t: "bash --norc --noprofile"
wait_for 'bash'
start_program
wait_for "Tellario ist in diesem Verzeichnis bereits geöffnet !"
press_esc
wait_for "EXIT=1"
snapshot > "$work/after"
diff "$work/before" "$work/after" > /dev/null || fail "the second program changed files: $(diff "$work/before" "$work/after")"

kill -KILL "$first"
start_program
wait_for "$main_screen"
quit_and_wait "EXIT=0"
echo "writer lock end-to-end: ok"
