#!/usr/bin/env bash
# Drives the real program in tmux with the real ARJ on a database of 300
# generated recipes: backup (Ctrl+B), all recipes deleted, restore, and the
# files come back byte for byte with the recipes in the list; then, with
# no arj on PATH, a backup reports the failure and leaves the archive alone.
# Usage: backup_test.sh <built program directory>; bench_store, which fills
# the database, lies in the build directory above it.
set -euo pipefail

prog_src=${1:?usage: $0 <program directory>}
. "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

command -v arj > /dev/null || fail "arj is not installed (scripts/install-deps.sh)"

filled_program_dir "$prog_src" 300
mkdir "$work/saved"
cp "$data"/REZEPTE.* "$work/saved/"
first_title=$(dd if="$data/REZEPTE.IND" bs=1 count=60 status=none | iconv -f CP437 -t UTF-8 | sed 's/ *$//')
main_screen="Strg+A Rezepte anzeigen  Strg+S Rezepte suchen"
same_files() {
  for f in "$work"/saved/REZEPTE.*; do cmp -s "$f" "$data/$(basename "$f")" || return 1; done
}
ind_empty() { [[ ! -s $data/REZEPTE.IND ]]; }
# Ctrl+B and F10 in its window; waits for the outcome's notice.
backup_until() {
  tm send-keys -t t C-b
  wait_for "Sie möchten eine Sicherheitskopie Ihrer Rezepte durchführen."
  tm send-keys -t t F10
  wait_for "$1"
}

start_session
start_program
wait_for "$main_screen"

# Ctrl+B: the window, F10, the archive made by ARJ.
backup_until "OK. Backup durchgeführt. Drücken Sie <ESC>."
press_esc
wait_gone "OK. Backup durchgeführt."
arj t "$data/BACKUP.ARJ" > /dev/null || fail "the archive does not pass arj's own test"
cp "$data/BACKUP.ARJ" "$work/saved.arj"

# Every recipe deleted, then restored from the archive.
tm send-keys -t t M-o
wait_for "Alle Rezepte löschen"
tm send-keys -t t l
wait_for "Wirklich ALLE Rezepte löschen (J/N)?"
tm send-keys -t t j
wait_for "Sind Sie sich wirklich sicher (J/N)?"
tm send-keys -t t j
wait_for "OK. Alle Rezepte gelöscht. <TASTE>"
tm send-keys -t t x
wait_gone "OK. Alle Rezepte gelöscht."
ind_empty || fail "the recipes were not deleted"
tm send-keys -t t M-s
wait_for "Restauration durchführen"
tm send-keys -t t r
wait_for "Sie möchten gesicherte Rezepte restaurieren."
tm send-keys -t t F10
wait_for "OK. Restauration durchgeführt. Drücken Sie <ESC>."
press_esc
same_files || fail "restored files differ from the backed-up ones"
[[ -z $(find "$data" -name '*.$$$') ]] || fail "work files left in DATEN: $(ls "$data")"
tm send-keys -t t C-a
wait_for "$first_title"
press_esc
wait_for "$main_screen"
quit_and_wait "EXIT=0"

# Without arj on PATH the backup reports the failure; archive and data stay.
echo "changed" >> "$data/REZEPTE.DAT"
cp "$data/REZEPTE.DAT" "$work/changed.dat"
tm send-keys -t t "clear; PATH=/nonexistent ./tellario; echo EXIT=\$?" Enter
wait_for "$main_screen"
backup_until "Das Archivprogramm ARJ ist nicht installiert ! <ESC>"
press_esc
cmp -s "$data/BACKUP.ARJ" "$work/saved.arj" || fail "the archive changed after a failed backup"
cmp -s "$data/REZEPTE.DAT" "$work/changed.dat" || fail "the database changed after a failed backup"
quit_and_wait "EXIT=0"
echo "backup end-to-end: ok"
