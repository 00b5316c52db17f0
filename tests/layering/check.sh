#!/bin/sh
# Fails when a lower layer includes a higher one:
# engine <- platform <- game <- screens <- app.
root=${1:-.}
status=0
check() {
  dir=$1; shift
  for higher in "$@"; do
    hits=$(grep -rnE "#include \"$higher/" "$root/$dir" 2>/dev/null)
    if [ -n "$hits" ]; then
      echo "$dir must not include $higher/:"
      echo "$hits"
      status=1
    fi
  done
}
check engine platform game screens app
check platform game screens app
check game screens app
check screens app

# The game's rules over the store and the book (game/*Rules.*, the packed records, the
# save keys and their repair, the book, its records, text and lint, the exchange) are
# plain code that tests call without building nodes: they never include the engine's
# node, widget, action or layout layers.
for file in "$root"/game/*Rules.* "$root"/game/PackedRecord.* "$root"/game/SaveKeys.* \
  "$root"/game/SaveRepair.* "$root"/game/ScenarioBook.* "$root"/game/BookText.* \
  "$root"/game/Book.* "$root"/game/BookLoader.* "$root"/game/BookPaths.* "$root"/game/BookLint.* \
  "$root"/game/Calendar.* "$root"/game/Exchange.* \
  "$root"/game/GameRandom.* "$root"/game/Saturating.h; do
  [ -f "$file" ] || continue
  hits=$(grep -nE '#include "engine/(scene|ui|actions|layout)/' "$file")
  if [ -n "$hits" ]; then
    echo "$file is a rules file and must not include the engine's scene, ui, actions or layout:"
    echo "$hits"
    status=1
  fi
done
exit $status
