#!/usr/bin/env bash
# Drives the recipe editor of the real program in tmux: a new recipe typed
# with umlauts, two ingredients in a row, a heading and a preparation line
# that wraps at a hyphen; saved, found in the list and on its page, edited
# from there and saved again; the database files checked after each save.
# Usage: editor_test.sh <built program directory>
set -euo pipefail

prog_src=${1:?usage: $0 <program directory>}
. "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

fresh_program_dir "$prog_src"
dat=$data/REZEPTE.DAT
rm -f "$data"/REZEPTE.IND "$data"/REZEPTE.DAT "$data"/REZEPTE.ZUT
write_config_without_tip "$prog"

to_cp437() { printf '%s' "$1" | iconv -f UTF-8 -t CP437; }
# Pieces of record n (1-based) of the index: 218 bytes each.
record_piece() { dd if="$ind" bs=1 skip=$((($1 - 1) * 218 + $2)) count="$3" status=none; }
title_of() { record_piece "$1" 0 60 | iconv -f CP437 -t UTF-8 | sed 's/ *$//'; }
number_at() { record_piece "$1" "$2" 9 | tr -d ' '; }
# The preparation block of record n, as UTF-8 with LineEnd shown as "|".
text_of() {
  dd if="$dat" bs=1 skip="$(number_at "$1" 165)" count="$(number_at "$1" 174)" status=none |
    tr '\022' '|' | iconv -f CP437 -t UTF-8
}
size_is() { [[ -e $1 && $(stat -c %s "$1") == "$2" ]]; }
main_screen="Strg+A Rezepte anzeigen"
line1="Spätzle und geriebenen Käse in eine Form schichten, im Ofen bei 200 Grad gold-"
line2="braun backen."

start_session
start_program
wait_for "$main_screen"

# Ctrl+E: a new recipe, number 1.
tm send-keys -t t C-e
wait_for "Rezept-Eingabe"
wait_for "Nr.: 000001"
type_text "käsespätzle"
tm send-keys -t t Enter
type_text "Nudeln"
tm send-keys -t t Enter
type_text "Käse"
tm send-keys -t t Enter Enter Enter Enter
type_text "4"
tm send-keys -t t Enter
type_text "Personen"
tm send-keys -t t PageDown
for field in 500 g spätzle 200 g Bergkäse; do
  type_text "$field"
  tm send-keys -t t Enter
done
wait_for "Zutaten 003"
tm send-keys -t t Enter Enter
send_bytes 15  # Ctrl+U: the heading mark
type_text "Zum Bestreuen"
tm send-keys -t t PageDown
wait_for "001 001/001"
type_text "$line1$line2"
wait_for "014 002/002"
wait_for "$line2"
tm send-keys -t t F10
wait_for "$main_screen"

wait_until "one record in REZEPTE.IND" size_is "$ind" 218
[[ $(title_of 1) == "Käsespätzle" ]] || fail "title stored as '$(title_of 1)'"
[[ $(text_of 1) == "$line1|$line2|" ]] || fail "preparation stored as '$(text_of 1)'"
zut=$(xxd -p "$data/REZEPTE.ZUT" | tr -d '\n')
want=$( (to_cp437 "500    "; printf '\036g \037'; to_cp437 "Spätzle"; printf '\003'; to_cp437 "200    "
  printf '\036g \037'; to_cp437 "Bergkäse"; printf '\022\025'; to_cp437 "Zum Bestreuen"; printf '\022\022') | xxd -p | tr -d '\n')
[[ $zut == "$want" ]] || fail "ingredient block: $zut"
dat_size=$(stat -c %s "$dat")

# The list shows it; its page shows the ingredients and the heading.
tm send-keys -t t C-a
wait_for "000001/000001"
wait_for "Käsespätzle"
tm send-keys -t t Enter
wait_for "Bergkäse"
wait_for "Zum Bestreuen"
wait_for "Editieren"

# E: the recipe in the editor; a new title, saved again.
tm send-keys -t t E
wait_for "Rezept-Eingabe"
wait_for "Nr.: 000001"
wait_for "Käsespätzle"
tm send-keys -t t C-y
type_text "Käsespätzle überbacken"
tm send-keys -t t F10
wait_for "Käsespätzle überbacken"
wait_for "000001/000001"
press_esc
wait_for "$main_screen"

# Still one record: the new version, with the same preparation (no line
# added) in new blocks at the end of the files.
size_is "$ind" 218 || fail "REZEPTE.IND holds $(stat -c %s "$ind") bytes"
[[ $(title_of 1) == "Käsespätzle überbacken" ]] || fail "title after the edit: '$(title_of 1)'"
[[ $(text_of 1) == "$line1|$line2|" ]] || fail "preparation after the edit: '$(text_of 1)'"
[[ $(number_at 1 165) == "$dat_size" ]] || fail "the new version's text does not follow the old one"

quit_and_wait "EXIT=0 TTY=same"
left=$(find "$prog" -name '*.$$$')
[[ -z $left ]] || fail "work files left: $left"

echo "editor end-to-end: ok"
