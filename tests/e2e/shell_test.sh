#!/usr/bin/env bash
# Drives the real program in tmux through the DOS shell (Alt+J): the terminal
# is handed over in its normal mode, a command runs, the program spends no
# CPU while it waits, a size change meanwhile is followed, and EXIT brings
# back the main screen with its ticking clock; the start menu runs an entry
# in its directory and keeps its output on view. Usage: shell_test.sh <built program directory>
set -euo pipefail

prog_src=${1:?usage: $0 <program directory>}
. "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

fresh_program_dir "$prog_src"
write_config_without_tip "$prog"
printf 'DOS aufrufen;;;;N\r\nAusgabe zeigen;DATEN;echo;"$(pwd)";J\r\n' > "$prog/TELLARIO.MNU"
main_screen="Strg+A Rezepte anzeigen  Strg+S Rezepte suchen"

start_session
start_program SHELL=/bin/sh
wait_for "$main_screen"
pid=$(pgrep -P "$(tm display -p -t t '#{pane_pid}')" -x tellario) || fail "no tellario process in the pane"

tm send-keys -t t M-j
wait_for "Zurück zum Programm, durch Eingabe von EXIT !"
hides "$main_screen" || fail "the shell runs on the program's screen"
[[ $(tm display -p -t t '#{alternate_on}') == 0 ]] || fail "the shell runs on the alternate screen"

# Cooked mode: the line is echoed and edited by the terminal, the command runs.
type_text "echo ABC\$((6*7))"
tm send-keys -t t Enter
wait_for "ABC42"

# The program waits for its child without using CPU.
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep 2
used=$(($(ticks) - before))
((used * 100 < $(getconf CLK_TCK) * 2 * 5)) || fail "CPU used while the shell ran: $used ticks in 2 s"

# A smaller window meanwhile: back in the program it asks for a larger one.
tm resize-window -t t -x 70 -y 20
type_text "exit"
tm send-keys -t t Enter
wait_for "Das Terminal ist zu klein"
hides "$main_screen" || fail "main screen drawn into a window too small"
tm resize-window -t t -x 80 -y 25
wait_for "$main_screen"
[[ $(tm display -p -t t '#{alternate_on}') == 1 ]] || fail "not back on the alternate screen"
hides "ABC42" || fail "the shell's output shows on the program's screen"

# The clock goes on ticking: its colon blinks.
clock_blinks || fail "the clock stands still after the shell"

# Keys reach the program again.
tm send-keys -t t M-d
wait_for "Tellario v1.4..."
press_esc
wait_gone "Tellario v1.4..."

# Ctrl+G: the start menu; an entry that waits keeps its output on view and
# draws the notice box over it until a key.
tm send-keys -t t C-g
wait_for "Ausgabe zeigen"
tm send-keys -t t Down Enter
wait_for "<TASTE>"
shows "$prog/DATEN" || fail "the entry did not run in its directory, or its output was wiped"
top=$(row 22) middle=$(row 23)
[[ ${top:63:14} == "┌──Hinweis───┐" && ${middle:63:14} == "│  <TASTE>   │" ]] || fail "no notice box at column 64, row 22"
[[ $(tm display -p -t t '#{alternate_on}') == 0 ]] || fail "the notice is not drawn over the output"
hides "Programm starten" || fail "the program's screen is drawn around the notice"
tm send-keys -t t x
wait_for "$main_screen"
hides "<TASTE>" || fail "the notice stays"
hides "$prog/DATEN" || fail "the output stays on the program's screen"
[[ $(tm display -p -t t '#{alternate_on}') == 1 ]] || fail "not back on the alternate screen"

quit_and_wait "EXIT=0 TTY=same"
