#!/usr/bin/env bash
# Drives every command-line command of the real binary on a program directory
# with 300 generated recipes: what each prints beside the same facts read
# from the files, the exit statuses of findings and errors, that wrong
# arguments write nothing, and the writer lock against a running full-screen
# program (two real processes).
# Usage: command_line_test.sh <built program directory>; bench_store, which
# fills the database, lies in the build directory above it.
set -euo pipefail

prog_src=${1:?usage: $0 <program directory>}
. "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

count=300
filled_program_dir "$prog_src" $count
tellario=$prog/tellario
out=$work/out
err=$work/err

# Runs the command from another directory (the program finds its own); sets status.
run() {
  status=0
  (cd "$work" && "$tellario" "$@") > "$out" 2> "$err" || status=$?
}
expect() {  # status, then a text stderr must hold (may be empty)
  [[ $status == "$1" ]] || fail "status $status, not $1: $(cat "$err")"
  [[ -z ${2:-} ]] || grep -qF -- "$2" "$err" || fail "stderr lacks '$2': $(cat "$err")"
}
# Every file of the program directory with its checksum.
snapshot() { (cd "$prog" && find . -type f -exec md5sum {} + | sort); }
# The titles of the index, one a line, as UTF-8 without trailing blanks.
index_titles() { fold -b -w218 "$ind" | cut -b1-60 | iconv -f CP437 -t UTF-8 | sed 's/ *$//'; }
listed_titles() { sed "s/^ *[0-9]*  //" "${1:-$out}"; }
listed_numbers() { sed 's/^ *\([0-9]*\)  .*/\1/' "$out" | tr '\n' ' '; }
set_byte() { printf '%s' "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }

# ---- usage, version, wrong arguments ----
run --help
expect 0
grep -qF "import [--format tl|mm|cc|web]" "$out" || fail "--help lacks the import line"
run --version
expect 0
grep -qE '^Tellario 1\.4 \(Build .+\)$' "$out" || fail "--version: $(cat "$out")"
before=$(snapshot)
for args in "frob" "list --bogus" "list --output x" "search --in nowhere Quark" "search Quark" "show" "show x" \
  "import" "import --duplicates maybe $work/none" "export --format tl" "--dir"; do
  read -ra words <<< "$args"
  run "${words[@]}"
  expect 2 "Aufruf: tellario"
done
run import "$work/missing.tl"
expect 2 "Datei nicht lesbar"
run list --database FOO
expect 2 "Datenbank FOO gibt es nicht"
run --dir "$work" list
expect 2 "kein Programmverzeichnis"
[[ $(snapshot) == "$before" ]] || fail "wrong arguments changed files"

# ---- list ----
run list
expect 0
[[ $(wc -l < "$out") == $count ]] || fail "list printed $(wc -l < "$out") lines"
diff <(listed_titles) <(index_titles) > /dev/null || fail "list titles differ from the index"
[[ $(listed_numbers | cut -d' ' -f1-3) == "1 2 3" ]] || fail "list numbers: $(head -3 "$out")"
cp "$ind" "$work/index.bak"
set_byte "$ind" $((218 * 1 + 201)) M
set_byte "$ind" $((218 * 4 + 201)) M
run list --marked
expect 0
[[ $(listed_numbers) == "2 5 " ]] || fail "list --marked: $(cat "$out")"

# ---- search: the dialog's rules, UTF-8 out ----
run search --in title suppe
expect 0
expected=$(index_titles | grep -ci suppe)
[[ $(wc -l < "$out") == "$expected" ]] || fail "search found $(wc -l < "$out"), grep $expected"
run search --in title "KÄSE"
expect 0
[[ $(grep -c "Käse" "$out") == "$(index_titles | grep -c "Käse")" && $(grep -vc "Käse" "$out") == 0 ]] ||
  fail "KÄSE (UTF-8, case folded) found: $(cat "$out")"
run search --in title suppe nach,art
expect 0
[[ $(wc -l < "$out") == "$expected" ]] || fail "every term (and a comma) must occur: $(wc -l < "$out")"
run search --in ingredients zimtstern
expect 1 "nichts gefunden"
[[ ! -s $out ]] || fail "a search without hits printed lines"
hits=$(cd "$work" && "$tellario" search --in ingredients Quark | grep -ci kuchen) || true
[[ $hits -gt 0 ]] || fail "search | grep found no Quark recipe with Kuchen in its title"

# ---- show ----
title1=$(index_titles | sed -n 1p)
run show 1
expect 0
grep -qF "    Titel: $title1" "$out" || fail "show 1 lacks its title: $(head -5 "$out")"
grep -q " Zutaten " "$out" && grep -q " Zubereitung " "$out" || fail "show 1 lacks the rules"
! grep -q $'\r' "$out" || fail "show writes CR"
run show $((count + 1))
expect 2 "gibt es nicht"

# ---- check ----
run check
expect 0 "$count Rezepte geprüft, 0 Befunde"
set_byte "$ind" $((218 * 6 + 192)) 999999999
run check
expect 1 "1 Befund"
grep -qE '^Rezept 7 ".*": Zutaten beschädigt$' "$out" || fail "check: $(cat "$out")"
run show 7
expect 1 "beschädigt"
cp "$work/index.bak" "$ind"

# ---- export ----
run export --format tl --output "$work/all.tl"
expect 0 "$count Rezepte exportiert"
[[ $(grep -c '^ZZZZZ Rezepte von "Tellario"' "$work/all.tl") == $count ]] || fail "export: not $count recipes"
set_byte "$ind" $((218 * 2 + 201)) M
run export --format web --marked --output "$work/marked.html"
expect 0 "1 Rezept exportiert"
grep -qF "$(index_titles | sed -n 3p)" "$work/marked.html" || fail "the web export lacks the marked recipe"
cp "$work/index.bak" "$ind"
# The page is read back: its format guessed from the opening tag, or named.
run import "$work/marked.html"
expect 0
grep -qF "0 Rezepte importiert, 1 Duplikat übersprungen" "$out" || fail "web import: $(cat "$out")"
run import --format web --duplicates add "$work/marked.html"
expect 0
grep -qF "1 Rezept importiert" "$out" || fail "web import add: $(cat "$out")"
[[ $(index_titles | tail -1) == "$(index_titles | sed -n 3p)" ]] || fail "the page's recipe is not the marked one"
cp "$work/index.bak" "$ind"
run export --format mm --output "$data/X.MM"
expect 2 "Datei des Programms"
[[ ! -e $data/X.MM ]] || fail "an export into DATEN was written"
run export --format mm --output "$prog/TEMP.\$\$\$"
expect 2 "Datei des Programms"
[[ ! -e $prog/TEMP.\$\$\$ ]] || fail "an export over a work file was written"

# ---- import: duplicates, several files, findings ----
run import "$work/all.tl"
expect 0
grep -qF "0 Rezepte importiert, $count Duplikate übersprungen, 0 Hinweise (AUSGABE/IMPORT.TXT)" "$out" ||
  fail "import skip: $(cat "$out")"
[[ ! -s $err ]] || fail "an import without a terminal wrote to stderr: $(cat "$err")"
run import --duplicates add --format tl "$work/all.tl"
expect 0
[[ $(($(stat -c %s "$ind") / 218)) == $((count * 2)) ]] || fail "import add did not take every recipe"
cp "$work/index.bak" "$ind"
mkdir "$work/folder"
printf 'MMMMM----- Recipe via Meal-Master (tm) v8.02\n\n      Title: Apfelkuchen\n Categories: Backen\n      Yield: 4\n\n    200 g  Mehl\n\n  Backen.\n\nMMMMM\n' \
  > "$work/folder/a.mmf"
sed 's/Apfelkuchen/Birnenkuchen/' "$work/folder/a.mmf" > "$work/folder/b.mmf"
printf 'Notizen\n' > "$work/folder/notes.txt"
run import "$work/folder" "$work/folder/a.mmf"
expect 1 "Format nicht erkannt, ausgelassen"
grep -qF "a.mmf: 1 Rezept importiert, 0 Duplikate übersprungen" "$out" || fail "folder import: $(cat "$out")"
[[ $(tail -1 "$out") == "2 Rezepte importiert, 1 Duplikat übersprungen, 0 Hinweise (AUSGABE/IMPORT.TXT)" ]] ||
  fail "folder import total: $(tail -1 "$out")"
grep -q "Gesamt (3 Dateien)" "$prog/AUSGABE/IMPORT.TXT" || fail "the report holds no totals"
run search --in title kuchen
[[ $(listed_titles <(tail -2 "$out")) == $'Apfelkuchen\nBirnenkuchen' ]] || fail "imported titles: $(tail -2 "$out")"
run import --format mm "$work/folder/notes.txt"
expect 1
grep -qF "0 Rezepte importiert" "$out" || fail "a file without recipes: $(cat "$out")"
cp "$work/index.bak" "$ind"

# ---- one writer at a time: the full-screen program holds the lock ----
start_session
start_program
wait_for "Strg+A Rezepte anzeigen"
before=$(snapshot)
run import "$work/folder/a.mmf"
expect 2 "Tellario ist in diesem Programmverzeichnis geöffnet"
run list
expect 0
[[ $(wc -l < "$out") == $count ]] || fail "list beside the running program"
[[ $(snapshot) == "$before" ]] || fail "an import beside the running program changed files"
quit_and_wait "EXIT=0"
run import "$work/folder/a.mmf"
expect 0
echo "command line end-to-end: ok"
