#!/usr/bin/env bash
# Drives the real program in tmux: a file of real Meal-Master recipes is
# imported into an empty database, the two-column recipe's page shows both
# columns, three recipes are marked and their shopping list is made.
# Usage: meal_master_test.sh <built program directory>
set -euo pipefail

prog_src=${1:?usage: $0 <program directory>}
samples=$(cd "$(dirname "${BASH_SOURCE[0]}")/../interchange/samples" && pwd)
. "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

fresh_program_dir "$prog_src"
rm -rf "$prog/AUSGABE"
rm -f "$data"/REZEPTE.IND "$data"/REZEPTE.DAT "$data"/REZEPTE.ZUT "$data"/DB-IDX.DAT
write_config_without_tip "$prog"
input=$work/rezepte.mmf
cat "$samples"/gourmet_mealmaster_2_col.mmf "$samples"/sporkmonger_mm_2.txt "$samples"/sporkmonger_mm_4.txt \
  "$samples"/sporkmonger_mm_8.txt "$samples"/anymeal_two_columns.mmf > "$input"
list=$prog/AUSGABE/EINKAUF.LST
exists() { [[ -e $1 ]]; }
main_screen="Strg+A Rezepte anzeigen  Strg+S Rezepte suchen"

start_session
start_program
wait_for "$main_screen"

# Ctrl+P, the Meal-Master entry, the file, F10 in the settings.
tm send-keys -t t C-p
wait_for "Meal-Master Export-Datei"
tm send-keys -t t Down Enter
wait_for "Dateiauswahl"
type_text "$input"
tm send-keys -t t Enter
wait_for "Import-Einstellungen"
tm send-keys -t t F10
# Names wider than their field went on below: the report says where.
wait_for "3 Hinweise im Importbericht. Ansehen (J/N)?"
shows "Importiert: 5" || fail "not 5 recipes imported"
tm send-keys -t t j
wait_for "Zutat auf mehrere Zeilen verteilt"
press_esc
wait_for "Importierte Datei löschen (J/N)?"
tm send-keys -t t n
wait_for "$main_screen"
exists "$input" || fail "the input file was deleted"

# The two-column recipe's page: both entries of a line side by side.
tm send-keys -t t C-a
wait_for "000001/000005"
wait_for "Chiles Rellenos de Queso"
tm send-keys -t t Enter
wait_for "Titel: Chiles Rellenos de Queso"
wait_match "Chiles, calif.; roast & +1 +Eggs; separated"
wait_match "^│ +peel"
wait_match "3/16 TL Salt"  # the unit in the active (German) table
press_esc
wait_gone "Titel: Chiles Rellenos de Queso"

# M marks the recipe under the cursor; three of them.
for title in 'Chiles Rellenos de Queso' '"21" Club Rice Pudding' '"Baloney" Cheese Dogs'; do
  wait_for "│>       $title"
  tm send-keys -t t M
  wait_for "│>     M $title"
  tm send-keys -t t Down
done
press_esc
wait_for "$main_screen"

# Ctrl+K: the form as it stands (as stored, line for line), the proposed
# EINKAUF.LST, then the list in the viewer.
tm send-keys -t t C-k
wait_for "Portionen je Rezept:"
tm send-keys -t t F10
wait_for "Dateiauswahl"
tm send-keys -t t Enter
wait_for "Einkaufsliste"
wait_match "Chiles, calif.; roast & peel +Chiles Rellenos de Queso +\(1\)"  # the name whole
press_esc
wait_for "$main_screen"
text=$(iconv -f CP437 -t UTF-8 < "$list")
grep -qF "  Zutaten für 3 Rezepte." <<< "$text" || fail "footer missing: $text"
entries=$(grep -cE '\([0-9]+\)'$'\r''?$' <<< "$text")
[[ $entries == 27 ]] || fail "$entries entry lines instead of 27: $text"  # two long names listed whole

quit_and_wait "EXIT=0"
echo "meal-master end-to-end: ok"
