#!/usr/bin/env bash
# Drives the real program in tmux: F1 on the main screen and on a menu item
# shows the compiled help, Ctrl+H shows the manual, F1 in the manual shows
# its topic and F9 prints the manual to the file target AUSGABE/LPT1.PRN.
# Usage: help_test.sh <built program directory>
set -euo pipefail

prog_src=${1:?usage: $0 <program directory>}
# No print spooler for the test, even where one is set up.
export CUPS_SERVER=/nonexistent/tellario-e2e.sock
. "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

fresh_program_dir "$prog_src"
rm -rf "$prog/AUSGABE"
write_config_without_tip "$prog"

start_session -e CUPS_SERVER="$CUPS_SERVER"
start_program
wait_for "Tellario - Version 1.4"

# F1 on the main screen: the main topic, scrolled and closed.
tm send-keys -t t F1
wait_for ">>> Hilfe <<<"
wait_for "Tellario - Ihre Rezeptverwaltung"
wait_for "ESC Abbruch  ↑ Rauf  ↓ Runter  Bild↑ SeiteRauf  Bild↓ SeiteRunter  F9 Druck"
tm send-keys -t t End
wait_for "Handbuch ansehen"
wait_gone "Tellario - Ihre Rezeptverwaltung"
press_esc
wait_gone ">>> Hilfe <<<"
wait_for "Tellario - Version 1.4"

# F1 on a menu item shows the item's topic; the menu stays open.
tm send-keys -t t M-r
wait_for "Suchen...              Strg+S"
tm send-keys -t t Down F1
wait_for "Rezepte suchen  (Strg+S)"
press_esc
wait_gone ">>> Hilfe <<<"
wait_for "Suchen...              Strg+S"
press_esc
wait_gone "Suchen...              Strg+S"

# Ctrl+H: the manual in the viewer.
tm send-keys -t t C-h
wait_for ' Handbuch zu "Tellario" v1.4'
wait_for "Handbuch zu \"Tellario\" v1.4"
lines=$(wc -l < "$prog/HANDBUCH.TXT")
wait_for "$(printf '00001/%05d' "$lines")"
tm send-keys -t t End
wait_for "- Ende -"
tm send-keys -t t F1
wait_for "Das Handbuch"
press_esc
wait_gone ">>> Hilfe <<<"
wait_for "- Ende -"

# F9 prints the manual; without a spooler it is appended to AUSGABE/LPT1.PRN.
tm send-keys -t t F9
wait_for "HANDBUCH.TXT ausdrucken (J/N)?"
tm send-keys -t t j
wait_gone "ausdrucken (J/N)?"
wait_for "Kein Drucker eingerichtet: Ausdruck in"
tm send-keys -t t Enter
wait_gone "Kein Drucker eingerichtet"
for _ in $(seq 1 100); do [[ -s "$prog/AUSGABE/LPT1.PRN" ]] && break; sleep 0.05; done
expected=$(cat "$prog/HANDBUCH.TXT"; printf '\f\r\n.')
[[ "$(cat "$prog/AUSGABE/LPT1.PRN"; printf .)" == "$expected" ]] || fail "printout differs from the manual"
press_esc
wait_for "Tellario - Version 1.4"

quit_and_wait "EXIT=0"
echo "help and manual end-to-end: ok"
