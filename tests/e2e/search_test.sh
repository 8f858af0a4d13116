#!/usr/bin/env bash
# Drives the search of the real program in tmux on a database of 300
# generated recipes: each of the four fields finds as many recipes as a grep
# over the same bytes; in the result of the title search a recipe is marked
# and renamed, and both changes are in the database's index afterwards.
# Usage: search_test.sh <built program directory>; bench_store, which fills
# the database, lies in the build directory above it.
set -euo pipefail

prog_src=${1:?usage: $0 <program directory>}
. "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"


count=300
filled_program_dir "$prog_src" $count
rm -rf "$prog/AUSGABE"

record_piece() { dd if="$ind" bs=1 skip=$((($1 - 1) * 218 + $2)) count="$3" status=none; }
title_of() { record_piece "$1" 0 60 | iconv -f CP437 -t UTF-8 | sed 's/ *$//'; }
# The record numbers whose bytes at offset (width wide) hold the term, any case.
records_with() {
  local offset=$1 width=$2 term=$3 i
  for i in $(seq 1 $count); do
    record_piece "$i" "$offset" "$width" | LC_ALL=C grep -qai -- "$term" && echo "$i"
  done
  return 0
}
# The record numbers whose block in file (position fields at offset) holds the term, any case.
blocks_with() {
  local file=$1 offset=$2 term=$3 i at length
  for i in $(seq 1 $count); do
    at=$(record_piece "$i" "$offset" 9 | tr -d ' ')
    length=$(record_piece "$i" $((offset + 9)) 9 | tr -d ' ')
    dd if="$file" iflag=skip_bytes,count_bytes skip="$at" count="$length" status=none |
      LC_ALL=C grep -qai -- "$term" && echo "$i"
  done
  return 0
}
main_screen="Strg+A Rezepte anzeigen  Strg+S Rezepte suchen"

start_session
start_program
wait_for "$main_screen"

# Searches field (1-4) for the term; the result list shows expected recipes.
search() {
  local field=$1 term=$2 expected=$3 title
  tm send-keys -t t C-s
  wait_for "Titel durchsuchen..."
  for _ in $(seq 2 "$field"); do tm send-keys -t t Down; done
  tm send-keys -t t Enter
  wait_for "Suche nach:"
  type_text "$term"
  tm send-keys -t t Enter
  ((expected > 0)) || fail "no recipe holds '$term': the fixture needs another term"
  wait_for "000001/$(printf %06d "$expected")"
}

titles=($(records_with 0 60 suppe))
search 1 suppe ${#titles[@]}
first=${titles[0]}
[[ $(row 4) == "│>       $(title_of "$first")"* ]] || fail "title search: first row $(row 4), expected recipe $first"
tm send-keys -t t M T C-y
wait_for "Titel ändern"
type_text "Gesuchte Suppe"
tm send-keys -t t Enter
wait_for "│>     M Gesuchte Suppe"
press_esc
wait_for "$main_screen"
[[ $(title_of "$first") == "Gesuchte Suppe" ]] || fail "record $first after the search: $(title_of "$first")"
[[ $(record_piece "$first" 201 1) == M ]] || fail "record $first is not marked after the search"

search 2 fisch "$(records_with 60 60 fisch | wc -l)"
press_esc
wait_for "$main_screen"
search 3 kartoffel "$(blocks_with "$data/REZEPTE.ZUT" 183 kartoffel | wc -l)"
press_esc
wait_for "$main_screen"
search 4 lachs "$(blocks_with "$data/REZEPTE.DAT" 165 lachs | wc -l)"
press_esc
wait_for "$main_screen"

quit_and_wait "EXIT=0"
left=$(find "$prog" -name '*.$$$')
[[ -z $left ]] || fail "work files left: $left"
echo "search end-to-end: ok"
