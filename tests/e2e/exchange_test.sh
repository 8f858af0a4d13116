#!/usr/bin/env bash
# Drives the real program in tmux: the shipped starter recipes exported in the
# exchange format, imported into a new database, exported again; both files
# must be the same, and the second import of the file finds only duplicates.
# Usage: exchange_test.sh <built program directory>
set -euo pipefail

prog_src=${1:?usage: $0 <program directory>}
. "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

fresh_program_dir "$prog_src"
rm -rf "$prog/AUSGABE"
write_config_without_tip "$prog"
main_screen="Strg+A Rezepte anzeigen"
count=$(($(stat -c %s "$data/REZEPTE.IND") / 218))
((count >= 40)) || fail "the starter database holds only $count recipes"
exists() { [[ -e $1 ]]; }

# Organisation, Export: the exchange format, the settings, the file name in AUSGABE.
export_all() {
  tm send-keys -t t M-o
  wait_for "Export..."
  tm send-keys -t t e
  wait_for "Tellario Import-Datei"
  tm send-keys -t t Enter
  wait_for "Export-Einstellungen"
  tm send-keys -t t F10
  wait_for "EXPORT.TL"
  tm send-keys -t t C-y
  type_text "$1"
  tm send-keys -t t Enter
  wait_for "OK. $(printf %07d "$count") Rezepte exportiert."
  tm send-keys -t t x
  wait_for "$main_screen"
}

# Ctrl+P: the exchange format, the file, F10; the run ends with the question.
import_file() {
  tm send-keys -t t C-p
  wait_for "Tellario Export-Datei"
  tm send-keys -t t Enter
  wait_for "Dateiauswahl"
  tm send-keys -t t C-y
  type_text "$1"
  tm send-keys -t t Enter
  wait_for "Import-Einstellungen"
  tm send-keys -t t F10
}

start_session
start_program
export_all "ERSTER.TL"
first=$prog/AUSGABE/ERSTER.TL
wait_until "$first" exists "$first"
quit_and_wait "EXIT=0"

# The old database moves aside: the program starts on an empty REZEPTE.
for ext in IND DAT ZUT; do mv "$data/REZEPTE.$ext" "$data/ALT.$ext"; done
start_program
import_file "AUSGABE/ERSTER.TL"
wait_for "Importierte Datei löschen"
wait_for "Importiert: $count"
wait_for "Duplikate: 0"
tm send-keys -t t n
wait_for "$main_screen"
export_all "ZWEITER.TL"
second=$prog/AUSGABE/ZWEITER.TL
cmp -s "$first" "$second" || fail "the export of the imported database differs from the first export"

# The same file again: every recipe is a duplicate, "Immer Verwerfen" drops them all.
import_file "AUSGABE/ERSTER.TL"
wait_for "Duplikat gefunden !"
tm send-keys -t t r
wait_for "Duplikate: $count"
wait_for "Importierte Datei löschen"
tm send-keys -t t n
wait_for "$main_screen"
[[ $(($(stat -c %s "$data/REZEPTE.IND") / 218)) == "$count" ]] || fail "duplicates were written"
exists "$data/CRC.DAT" && fail "CRC.DAT was left behind"
quit_and_wait "EXIT=0"
echo "PASS"
