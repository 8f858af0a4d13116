#!/usr/bin/env bash
# Drives the real program in tmux on a database of 300 generated recipes: the
# recipe list with its counter, marking (checked in the index file), the
# recipe page printed into a file, the marked list, sorting by title, a new
# database and the way back to the main one, a new category, and the end.
# Usage: recipes_test.sh <built program directory>; bench_store, which fills
# the database, lies in the build directory above it.
set -euo pipefail

prog_src=${1:?usage: $0 <program directory>}
. "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

filled_program_dir "$prog_src" 300
rm -rf "$prog/AUSGABE"

# Pieces of record n (1-based) of the index: 218 bytes each.
record_piece() { dd if="$ind" bs=1 skip=$((($1 - 1) * 218 + $2)) count="$3" status=none; }
from_cp437() { iconv -f CP437 -t UTF-8 | sed 's/ *$//'; }
title_of() { record_piece "$1" 0 60 | from_cp437; }
mark_of() { record_piece "$1" 201 1 | xxd -p; }
is_marked() { [[ $(mark_of "$1") == 4d ]]; }  # 'M'
# The smallest title by bytes: what the sort puts first. (No head here: sort
# killed by SIGPIPE would fail the pipeline.)
first_title() { xxd -p -c 218 "$ind" | cut -c1-120 | LC_ALL=C sort | sed -n 1p | xxd -r -p | from_cp437; }
exists() { [[ -e $1 ]]; }
size_is() { [[ $(stat -c %s "$1") == "$2" ]]; }
main_screen="Strg+A Rezepte anzeigen  Strg+S Rezepte suchen"

start_session
start_program
wait_for "Tellario - Version 1.4"
wait_for "$main_screen"

# The list opens on the first recipe; PgDn moves a page on.
tm send-keys -t t C-a
wait_for "000001/000300"
[[ $(row 4) == "│>       $(title_of 1)"* ]] || fail "first row is not recipe 1: $(row 4)"
tm send-keys -t t PageDown
wait_match '0000([2-9][0-9]|1[0-9]{2})/000300'
n=$((10#$(row 25 | grep -oE '[0-9]{6}/000300' | cut -c1-6)))
title=$(title_of "$n")
wait_for "│>       $title"

# M marks the recipe under the cursor, in the list and in the index.
[[ $(mark_of "$n") == 23 ]] || fail "recipe $n marked before M: $(mark_of "$n")"
tm send-keys -t t M
wait_for "│>     M $title"
wait_until "mark flag of record $n" is_marked "$n"

# Enter shows the page; F10 and J print it into a file chosen in AUSGABE.
tm send-keys -t t Enter
wait_for "Titel: $title"
wait_for "Markiert: Ja"
tm send-keys -t t F10
wait_for "In Datei drucken (J/N)?"
tm send-keys -t t j
wait_for "Dateiauswahl"
wait_for "Verzeichnis: $prog/AUSGABE"
type_text REZEPT.TXT
tm send-keys -t t Enter
wait_gone "Dateiauswahl"
printout=$prog/AUSGABE/REZEPT.TXT
wait_until "$printout" exists "$printout"
head4=$(iconv -f CP437 -t UTF-8 < "$printout" | sed -n 1,4p)
expected=$(printf 'Rezept erstellt mit Tellario Version 1.4\r\n%s\r\n\r\n    Titel: %s\r' "$(printf -- '-%.0s' $(seq 1 76))" "$title")
[[ $head4 == "$expected" ]] || fail "the printout does not begin with the heading and the title line: $(head -c 300 "$printout" | od -c)"
press_esc
wait_gone "Titel: $title"
wait_for "│>     M $title"
press_esc
wait_for "$main_screen"

# The marked list through the menu holds just that recipe.
tm send-keys -t t M-m
wait_for "Anzeigen...       Strg+M"
tm send-keys -t t Enter
wait_for "000001/000001"
[[ $(row 4) == "│>     M $title"* ]] || fail "marked list: $(row 4)"
[[ $(row 5) =~ ^│\ +│$ ]] || fail "more than one marked recipe: $(row 5)"
press_esc
wait_for "$main_screen"
# Ctrl+M too, where the terminal tells it from Enter (kitty's CSI 109;5 u).
send_bytes 1b 5b 31 30 39 3b 35 75
wait_for "000001/000001"
[[ $(row 4) == "│>     M $title"* ]] || fail "marked list by Ctrl+M: $(row 4)"
press_esc
wait_for "$main_screen"

# Ctrl+R sorts by title; the list then starts with the smallest title.
first=$(first_title)
tm send-keys -t t C-r
wait_for "Sollen die Rezept-Titel sortiert werden (J/N)?"
tm send-keys -t t j
wait_for "OK. Datenbank sortiert. <TASTE>"
tm send-keys -t t x
wait_gone "OK. Datenbank sortiert."
tm send-keys -t t C-a
wait_for "000001/000300"
[[ $(row 4) == "│>"???????"$first "* ]] || fail "sorted list starts with '$(row 4)', expected '$first'"
[[ $(title_of 1) == "$first" ]] || fail "record 1 after sorting: $(title_of 1)"
# Whole records move: the mark stays with its recipe.
marked=$(xxd -p -c 218 "$ind" | awk 'substr($0, 403, 2) == "4d" { print substr($0, 1, 120) }')
[[ $(wc -l <<< "$marked") == 1 && $(xxd -r -p <<< "$marked" | from_cp437) == "$title" ]] ||
  fail "after sorting the marked records are not just '$title'"
press_esc
wait_for "$main_screen"

# Ctrl+W, F4: a new database, which becomes the current one.
tm send-keys -t t C-w
wait_for ">>> Haupt-Datenbank <<<"
tm send-keys -t t F4
wait_for "Neue Rezept-Datenbank anlegen"
type_text TESTDB
tm send-keys -t t Enter
type_text Testdatenbank
tm send-keys -t t F10
wait_gone "Neue Rezept-Datenbank anlegen"
wait_for "│ Testdatenbank "
for ext in IND DAT ZUT; do
  [[ -f $data/TESTDB.$ext ]] || fail "DATEN/TESTDB.$ext not created"
done
[[ "$(cat "$data/DB-IDX.DAT"; printf .)" == "$(printf 'Testdatenbank~TESTDB\r\n.')" ]] ||
  fail "DB-IDX.DAT: $(od -c "$data/DB-IDX.DAT" | head -3)"
press_esc
wait_for "$main_screen"
tm send-keys -t t C-a
wait_for "Noch keine Rezepte vorhanden ! <TASTE>"
tm send-keys -t t x
wait_gone "Noch keine Rezepte vorhanden"

# Back to the main database: its first entry, where the cursor starts.
tm send-keys -t t C-w
wait_for ">>> Haupt-Datenbank <<<"
tm send-keys -t t Enter
wait_gone "Datenbank wechseln"
wait_for "$main_screen"
tm send-keys -t t C-a
wait_for "000001/000300"
press_esc
wait_for "$main_screen"

# Ctrl+O adds a category: one more 11-byte entry in REZEPTE.KAT.
kat=$data/REZEPTE.KAT
kat_size=$(stat -c %s "$kat")
tm send-keys -t t C-o
wait_for "Kategorie hinzufügen..."
tm send-keys -t t Down Enter
wait_for "Kategoriename:"
type_text Wildkraut
tm send-keys -t t Enter
wait_gone "Kategoriename:"
wait_until "REZEPTE.KAT to grow by 11 bytes" size_is "$kat" $((kat_size + 11))
xxd -p -c 11 "$kat" | grep -qx "$(printf 'Wildkraut  ' | xxd -p)" || fail "no entry 'Wildkraut' in REZEPTE.KAT"
press_esc
wait_gone "Kategorie hinzufügen..."
wait_for "$main_screen"

# Alt+X: exit code 0, the terminal as it was, no work files left behind.
quit_and_wait "EXIT=0 TTY=same"
[[ $(tm display -p -t t '#{alternate_on} #{cursor_flag}') == "0 1" ]] || fail "alternate screen or cursor not restored"
left=$(find "$prog" -name '*.$$$')
[[ -z $left ]] || fail "work files left: $left"

echo "recipes end-to-end: ok"
