#!/bin/sh
# Starts an installed game headless from outside the build tree, with a fresh HOME, and
# checks that it finds its data under share/games/lumora (through the opening screen, which
# needs the book, the layouts and the atlases), and that --data-dir still decides.
# usage: run-installed.sh LUMORA_PROGRAM
set -eu
program=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/empty"
cd "$work"

status=0
out=$(printf 'wait-screen 2 30\nscreen\nquit\n' |
  env -i PATH=/usr/bin:/bin HOME="$work/home" "$program" --headless 2>"$work/stderr") ||
  status=$?
if [ "$status" -ne 0 ] || ! echo "$out" | grep -q '"class":"OpeningScene"'; then
  echo "FAIL: the installed game did not reach the opening screen (exit $status)"
  echo "$out"
  cat "$work/stderr"
  exit 1
fi
# The save store went to the player's data folder, not beside the program.
if [ ! -f "$work/home/.local/share/lumora/save.db" ]; then
  echo "FAIL: no save store under \$HOME/.local/share/lumora"
  exit 1
fi

# --data-dir wins over the installed data: an empty folder has no book to play.
status=0
env -i PATH=/usr/bin:/bin HOME="$work/home" "$program" --headless --data-dir "$work/empty" \
  </dev/null >/dev/null 2>"$work/stderr" || status=$?
if [ "$status" -eq 0 ] || ! grep -q "resource root $work/empty" "$work/stderr"; then
  echo "FAIL: --data-dir did not replace the installed data (exit $status)"
  cat "$work/stderr"
  exit 1
fi
echo "ok: $program found its data"
