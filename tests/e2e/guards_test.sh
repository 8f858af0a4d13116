#!/usr/bin/env bash
# Drives the real program in tmux on a database of 20 generated recipes: a
# printout into the program's own index file is refused and the index stays
# as it was; keys typed while the terminal is too small act as nothing (the
# marked recipes are still there); the title change shows the text cursor.
# Usage: guards_test.sh <built program directory>; bench_store, which fills
# the database, lies in the build directory above it.
set -euo pipefail

prog_src=${1:?usage: $0 <program directory>}
. "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

filled_program_dir "$prog_src" 20
main_screen="Strg+A Rezepte anzeigen  Strg+S Rezepte suchen"
same_index() { cmp -s "$ind" "$work/index.before"; }
cursor_shown() { [[ $(tm display -p -t t '#{cursor_flag}') == 1 ]]; }

start_session
start_program
wait_for "$main_screen"

# The page's printout into ../DATEN/REZEPTE.IND is refused: the index is untouched.
cp "$ind" "$work/index.before"
tm send-keys -t t C-a
wait_for "000001/000020"
tm send-keys -t t Enter
wait_for "Markiert: Nein"
tm send-keys -t t F10
wait_for "In Datei drucken (J/N)?"
tm send-keys -t t j
wait_for "Dateiauswahl"
type_text ../DATEN/REZEPTE.IND
tm send-keys -t t Enter
wait_for "Die Programmdatei"
wait_for "wird nicht überschrieben !"
press_esc
wait_gone "wird nicht überschrieben"
same_index || fail "the index was changed by the printout"

# T on the page: the title field shows the cursor, in the field.
tm send-keys -t t T
wait_for "Titel ändern"
wait_until "the text cursor in the title field" cursor_shown
[[ $(tm display -p -t t '#{cursor_y}') == 12 ]] || fail "cursor not on the title row: $(tm display -p -t t '#{cursor_x},#{cursor_y}')"
press_esc
wait_gone "Titel ändern"
press_esc
wait_for "│>"

# One recipe marked, back on the main screen; then the terminal shrinks.
tm send-keys -t t M
wait_for "│>     M "
press_esc
wait_for "$main_screen"
cp "$ind" "$work/index.before"
tm resize-window -t t -x 80 -y 24
wait_for "Das Terminal ist zu klein"
# Ctrl+L and J, typed blind, must not delete the marked recipe.
tm send-keys -t t C-l
sleep 0.2
tm send-keys -t t j
sleep 0.3
tm resize-window -t t -x 80 -y 25
wait_for "$main_screen"
hides "Rezepte löschen" || fail "a question of the blind keys stands"
same_index || fail "keys typed while the terminal was too small changed the index"

quit_and_wait "EXIT=0"
echo "guards end-to-end: ok"
