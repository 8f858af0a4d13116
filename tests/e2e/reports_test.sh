#!/usr/bin/env bash
# Drives the real program in tmux on a database of 1500 generated recipes:
# the inventory's figures, a title index written into AUSGABE, a lexicon
# search with "Weiter suchen" to its end, and settings changed, kept over a
# restart and read back in the dialog.
# Usage: reports_test.sh <built program directory>; bench_store, which fills
# the database, lies in the build directory above it.
set -euo pipefail

prog_src=${1:?usage: $0 <program directory>}
. "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"


filled_program_dir "$prog_src" 1500
rm -rf "$prog/AUSGABE"
main_screen="Strg+A Rezepte anzeigen  Strg+S Rezepte suchen"
categories=$(($(stat -c %s "$data/REZEPTE.KAT") / 11))
mm_units=$(grep -c '' "$data/MM.MAS")
exists() { [[ -e $1 ]]; }
cfg_line() { sed -n "${1}p" "$prog/TELLARIO.CFG" | tr -d '\r'; }

start_session
start_program

# Ctrl+I: the inventory of the generated database.
tm send-keys -t t Tab
wait_for "Rezept-Anzahl: 1.500"
wait_for "Markierte Rezepte: 0"
wait_for "Kategorien: $categories"
press_esc
wait_gone "Rezept-Anzahl"

# The title index into its proposed file in AUSGABE, shown in the viewer.
tm send-keys -t t M-o
wait_for "Inde"
tm send-keys -t t x
wait_for "Kategorie-Index"
tm send-keys -t t Enter
wait_for "Nur markierte Rezepte: [ ]"
wait_for "Anzahl der Rezepte: 1500"
tm send-keys -t t F10
listing=$prog/AUSGABE/INDEX.TIT
wait_until "$listing" exists "$listing"
wait_for " --| "
text=$(iconv -f CP437 -t UTF-8 < "$listing")
grep -qF "Titel-Index vom $(date +%d.%m.%Y)" <<< "$text" || fail "no head line in the listing"
grep -qF "Anzahl der Rezepte: 1500" <<< "$text" || fail "no foot line in the listing"
[[ $(grep -c '\.\.\.' <<< "$text") == 1500 ]] || fail "the listing does not hold 1500 titles"
press_esc
wait_for "$main_screen"
[[ $(cfg_line 11) == "Anzahl der Rezepte: 1500" ]] || fail "foot line not stored: $(cfg_line 11)"

# F8: the lexicon; "apfel" finds Apfel, then Granatapfel, then no more.
tm send-keys -t t F8
wait_for "Suchen im Lexikon"
tm send-keys -t t Enter
wait_for "Lexikon - Suchen nach..."
type_text apfel
tm send-keys -t t Enter
wait_for '"Apfel"'
wait_for "ENTER Weiter suchen"
tm send-keys -t t Enter
wait_for '"Granatapfel"'
tm send-keys -t t Enter
wait_for 'Keine (weiteren) Übereinstimmung "apfel" gefunden ! <TASTE>'
tm send-keys -t t x
wait_for "Index des Lexikon"
press_esc
wait_for "$main_screen"
[[ $(cfg_line 35) == apfel ]] || fail "search term not stored: $(cfg_line 35)"

# The settings: Mealmaster units ticked and 9 blanking minutes, kept over a restart.
tm send-keys -t t M-s
wait_for "System-Einstellungen..."
tm send-keys -t t e
wait_for "Druckerport LPT1"
tm send-keys -t t Enter Enter Enter Enter
type_text x
tm send-keys -t t Enter
type_text 9
tm send-keys -t t F10
wait_gone "Druckerport LPT1"
[[ $(cfg_line 5) == X && $(cfg_line 6) == 9 ]] || fail "settings not written: '$(cfg_line 5)' '$(cfg_line 6)'"
quit_and_wait "EXIT=0"
start_program
tm send-keys -t t M-s
wait_for "System-Einstellungen..."
tm send-keys -t t e
wait_for "Mealmaster Einheiten [X]"
wait_for "Bildschirmschoner 9"
press_esc
wait_gone "Mealmaster Einheiten"
# The inventory counts the units of the table now active.
tm send-keys -t t Tab
wait_for "Maß-Einheiten: $mm_units"
press_esc
quit_and_wait "EXIT=0"
