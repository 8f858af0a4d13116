# Shared tmux driving for the end-to-end scripts; sourced by them, not a test
# itself. Sourcing sets work (a temporary directory, removed on exit) and sock
# (the tmux server's name), both named for the script.

export LC_ALL=C.UTF-8
e2e_name=$(basename "$0" .sh)
work=$(mktemp -d "/tmp/tellario-e2e-${e2e_name%_test}-XXXXXX")
sock="tellario-e2e-${e2e_name%_test}-$$"

tm() { tmux -L "$sock" "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A command that fails outside a test of its own (what set -e ends the script
# on) is reported like a failed check. Inside $(...) the subshell just ends:
# the assignment around it fails in turn and reports the line.
on_error() {
  local status=$? line=$1 command=$2
  ((BASH_SUBSHELL == 0)) || exit "$status"
  fail "line $line: '$command' ended with status $status"
}
set -E
trap 'on_error "$LINENO" "$BASH_COMMAND"' ERR

screen() { tm capture-pane -p -t t; }

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  screen 2> /dev/null >&2 || echo "(no pane)" >&2
  exit 1
}

# Waits (up to 10 s) until the command succeeds; what names it in the failure.
wait_until() {
  local what=$1
  shift
  for _ in $(seq 1 200); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  fail "timed out waiting for: $what"
}

# The pane is read whole before grep looks: grep -q leaving early would end
# capture-pane by SIGPIPE, and the pipeline would fail on a match.
shows() {
  local pane
  pane=$(screen) && grep -qF -- "$1" <<< "$pane"
}
shows_match() {
  local pane
  pane=$(screen) && grep -qE -- "$1" <<< "$pane"
}
hides() {
  local pane
  pane=$(screen) && ! grep -qF -- "$1" <<< "$pane"
}

# Waits until the pane shows the text.
wait_for() { wait_until "$1" shows "$1"; }

# Waits until the pane shows a match of the extended regular expression.
wait_match() { wait_until "/$1/" shows_match "$1"; }

# Waits until the pane no longer shows the text.
wait_gone() { wait_until "'$1' to go" hides "$1"; }

row() { screen | sed -n "${1}p"; }

# Starts session t, 80 x 25, with a bare bash and no own configuration;
# arguments go to new-session (e.g. -e NAME=value).
start_session() {
  tm -f /dev/null start-server \; set -g default-terminal tmux-256color \; set -s escape-time 0 \; \
    new-session -d -s t -x 80 -y 25 "$@" "bash --norc --noprofile"
  tm set -g status off
  wait_for 'bash'
}

# True when the clock's colon on row 1 blinks: both forms show within a few seconds.
clock_blinks() {
  local clock seen_colon=no seen_blank=no
  for _ in $(seq 1 80); do
    clock=$(row 1 | cut -c64-79)
    [[ $clock =~ [0-9]{2}:[0-9]{2}$ ]] && seen_colon=yes
    [[ $clock =~ [0-9]{2}\ [0-9]{2}$ ]] && seen_blank=yes
    [[ $seen_colon == yes && $seen_blank == yes ]] && return 0
    sleep 0.05
  done
  return 1
}

# Esc goes in a call of its own, and the next key only after the program's
# 25 ms wait for a following byte: otherwise the two read as Alt+key.
press_esc() {
  tm send-keys -t t Escape
  sleep 0.05
}

# Sends the text as typed characters, never as key names.
type_text() { tm send-keys -t t -l "$1"; }

# Sends raw bytes, given in hex, for keys tmux has no name for.
send_bytes() { tm send-keys -t t -H "$@"; }

# Writes a launcher menu, so that start-up has no menu to make anew.
write_launcher_menu() { printf 'DOS aufrufen;;;;N\r\n' > "$1/TELLARIO.MNU"; }

# Writes a TELLARIO.CFG with the usual settings and no tip window at start,
# and a launcher menu: a program directory as after its first start.
write_config_without_tip() {
  write_launcher_menu "$1"
  local cfg=$1/TELLARIO.CFG
  printf '\r\nLPT1\r\n#12\r\n \r\n \r\n5\r\n' > "$cfg"
  for _ in $(seq 1 26); do printf '\r\n' >> "$cfg"; done
  printf 'X\r\n \r\n\r\n' >> "$cfg"
}

# Lays out $work/prog as a copy of the built program directory $1; sets prog,
# data and ind.
fresh_program_dir() {
  prog=$work/prog
  data=$prog/DATEN
  ind=$data/REZEPTE.IND
  cp -r "$1"/. "$prog"
}

# Lays out $work/prog from the built program directory $1 with a database of
# $2 generated recipes (bench_store, in the build directory above it) and the
# usual configuration; sets prog, data and ind.
filled_program_dir() {
  local bench
  bench=$(cd "$1/.." && pwd)/bench_store
  [[ -x $bench ]] || fail "$bench missing: build the bench_store target"
  fresh_program_dir "$1"
  rm -f "$data"/REZEPTE.IND "$data"/REZEPTE.DAT "$data"/REZEPTE.ZUT "$data"/DB-IDX.DAT
  write_config_without_tip "$prog"
  "$bench" --fill "$prog" "$2" > /dev/null || fail "bench_store --fill failed"
}

# Starts the program in $prog from the session's shell; arguments go before
# it (e.g. SHELL=/bin/sh). When it ends the shell prints EXIT=<status> and
# TTY=same or TTY=changed (whether the terminal settings came back).
start_program() {
  tm send-keys -t t "cd '$prog' && S=\$(stty -g) && clear && $* ./tellario; echo EXIT=\$? TTY=\$([ \"\$(stty -g)\" = \"\$S\" ] && echo same || echo changed)" Enter
}

# Alt+X ends the program; waits for the shell's report of its exit.
quit_and_wait() {
  tm send-keys -t t M-x
  wait_for "$1"
}
