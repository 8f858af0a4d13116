#!/usr/bin/env bash
# Drives the real program in tmux: start-up in a fresh program directory, the
# main screen with its ticking clock, the pull-down menus, Alt+X with the
# farewell lines, and the terminal left as it was found. Also the start from
# another directory. Usage: main_screen_test.sh <built program directory>
set -euo pipefail

prog_src=${1:?usage: $0 <program directory>}
. "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

fresh_program_dir "$prog_src"
rm -f "$prog/TELLARIO.CFG" "$prog/TELLARIO.MNU"
rm -rf "$prog/AUSGABE"
mkdir "$work/elsewhere"

start_session

# The shell reports the exit code and whether the terminal modes came back.
start_program

# The first start makes the launcher menu after a notice that waits for a key.
wait_for "Schnellstart-Menü nicht gefunden. Default-Menü wird angelegt <TASTE>."
tm send-keys -t t x
# Without a configuration the tips are on: the first one greets, Esc closes it.
wait_for "Wußten Sie schon..."
wait_for "F5 Beim nächsten Start keine Tip's anzeigen"
press_esc
wait_gone "Wußten Sie schon..."
wait_for "Tellario - Version 1.4"
[[ $(head -c 19 "$prog/TELLARIO.MNU" 2>/dev/null) == $'DOS aufrufen;;;;N\r' ]] || fail "no default TELLARIO.MNU"
wait_for "F1 Hilfe  Alt+X Programmende  Strg+A Rezepte anzeigen  Strg+S Rezepte suchen"
[[ $(row 1) =~ ^\ \ Datei\ \ Rezept\ \ Markierte\ \ Organisation\ \ Sonstiges\ +[0-9]{2}\.[0-9]{2}\.[0-9]{2}\ -\ [0-9]{2}[:\ ][0-9]{2} ]] ||
  fail "menu bar: $(row 1)"
[[ $(row 2) == "$(printf '▓%.0s' $(seq 1 80))" ]] || fail "desktop: $(row 2)"
[[ $(tm display -p -t t '#{alternate_on}') == 1 ]] || fail "not on the alternate screen"

# The clock's colon blinks: both forms show within a few seconds.
clock_blinks || fail "the clock's colon does not blink"

# Idle at the main screen the program sleeps in its key wait.
pid=$(pgrep -P "$(tm display -p -t t '#{pane_pid}')" -x tellario) || fail "no tellario process in the pane"
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep 2
used=$(($(ticks) - before))
hz=$(getconf CLK_TCK)
((used * 100 < hz * 2 * 10)) || fail "idle CPU too high: $used ticks in 2 s"

# Every menu opens with Alt and its letter; Esc closes it at once.
declare -A first_item=([d]="Tellario v1.4..." [r]="Anzeigen...            Strg+A" [m]="Anzeigen...       Strg+M"
  [o]="Import...                    Strg+P" [s]="Handbuch ansehen...          Strg+H")
for letter in d r m o s; do
  tm send-keys -t t "M-$letter"
  wait_for "${first_item[$letter]}"
  press_esc
  wait_gone "${first_item[$letter]}"
done

# Left from the first menu opens the last one.
tm send-keys -t t M-d
wait_for "Programmende...     Strg+X"
tm send-keys -t t Left
wait_for "Restauration durchführen..."
press_esc
wait_gone "Restauration durchführen..."

# The about window, closed by any key.
tm send-keys -t t M-d
wait_for "Tellario v1.4..."
tm send-keys -t t Enter
wait_for " Über... Tellario "
tm send-keys -t t x
wait_gone " Über... Tellario "
wait_for "Tellario - Version 1.4"

quit_and_wait "EXIT=0 TTY=same"
screen | grep -qF 'Vielen Dank für die Benutzung von "Tellario" v1.4' || fail "farewell line missing"
screen | grep -qF "Und einen 'köstlichen' Tag noch ;-9" || fail "second farewell line missing"
[[ $(tm display -p -t t '#{alternate_on} #{cursor_flag}') == "0 1" ]] || fail "alternate screen or cursor not restored"

# The first start wrote the default configuration and created AUSGABE.
[[ -d "$prog/AUSGABE" ]] || fail "AUSGABE not created"
expected=$(printf '\r\nLPT1\r\n#12\r\n \r\n \r\n5\r\n'; for _ in $(seq 1 26); do printf '\r\n'; done; printf 'X\r\nX\r\n\r\n.')
[[ "$(cat "$prog/TELLARIO.CFG"; printf .)" == "$expected" ]] || fail "TELLARIO.CFG: $(od -c "$prog/TELLARIO.CFG" | head)"

# Started from another directory: the notice, Esc, exit code 0, nothing written.
tm send-keys -t t "clear; cd '$work/elsewhere' && ../prog/tellario; echo EXIT=\$?" Enter
wait_for "Starten Sie Tellario aus dem Verzeichnis wo tellario liegt !  <ESC>"
tm send-keys -t t x
sleep 0.2
screen | grep -qF "Starten Sie Tellario" || fail "the notice must wait for Esc"
press_esc
wait_for "EXIT=0"
[[ -z "$(ls -A "$work/elsewhere")" ]] || fail "files written in the other directory"

echo "main screen end-to-end: ok"
