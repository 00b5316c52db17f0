#!/bin/sh
# The story commands as a writer runs them: exit status, "file:line:column: error:"
# lines, the book path for a compiled book, the JSON report and the graph files.
#   cli_test.sh BIN_DIR STORY_DIR WORK_DIR
set -u
bin=$1
story=$2
work=$3
passed=0
failed=0
ok() { passed=$((passed + 1)); }
no() { failed=$((failed + 1)); echo "FAIL: $1"; }

rm -rf "$work"
mkdir -p "$work/src"

"$bin/story-compile" -o "$work/book.plist" --pictures "$story/pictures.txt" "$story" \
  2>"$work/compile.err"
if [ $? -eq 0 ] && grep -q '<key>branch_tmeet</key>' "$work/book.plist"; then ok; else
  no "the shipped source compiles"; cat "$work/compile.err"; fi

"$bin/story-lint" --pictures "$story/pictures.txt" "$story" >"$work/lint.out"
if [ $? -eq 0 ] && [ ! -s "$work/lint.out" ]; then ok; else no "the shipped source lints clean"; fi

"$bin/story-lint" --book "$work/book.plist" >"$work/lint-book.out"
if [ $? -eq 0 ]; then ok; else no "the compiled book lints clean"; fi

# A broken reference in the source: reported at its line and column, nothing written.
cp "$story"/*.story "$work/src/"
sed 's/^opening -> hello$/opening -> helo/' "$story/01_hinata.story" >"$work/src/01_hinata.story"
line=$(grep -n '^opening -> helo$' "$work/src/01_hinata.story" | cut -d: -f1)
"$bin/story-compile" -o "$work/broken.plist" "$work/src" 2>"$work/broken.err"
status=$?
if [ $status -eq 1 ] && [ ! -e "$work/broken.plist" ] &&
   grep -q "01_hinata.story:$line:12: error: no choice set \"helo\" in follower 1" "$work/broken.err"
then ok; else no "a broken source is refused at file:line:column"; cat "$work/broken.err"; fi

# A compiled book is checked by book path.
sed 's|<string>com.example.lumora</string>|<string>Not A Package</string>|' "$work/book.plist" \
  >"$work/bad.plist"
"$bin/story-lint" --book "$work/bad.plist" >"$work/bad.out"
if [ $? -eq 1 ] && grep -q "bad.plist: error: app.PACKAGE_NAME: " "$work/bad.out"; then ok; else
  no "a broken compiled book is reported by its path"; cat "$work/bad.out"; fi

# JSON: issues and figures.
"$bin/story-lint" --json --book "$work/bad.plist" >"$work/bad.json"
if grep -q '"errors": 1' "$work/bad.json" && grep -q '"path": "app.PACKAGE_NAME"' "$work/bad.json" &&
   grep -q '"longest_path": ' "$work/bad.json"; then ok; else no "the JSON report"; fi

# Graphs: seven DOT files, with or without Graphviz.
"$bin/story-graph" --no-svg --out "$work/graphs" "$story" 2>"$work/graph.err"
count=$(grep -l '^digraph follower' "$work"/graphs/follower*.dot 2>/dev/null | wc -l)
if [ "$count" -eq 7 ]; then ok; else no "seven DOT graphs"; fi

# Length: a row per follower and route, and the whole game's figure.
"$bin/story-length" "$story" >"$work/length.out"
if [ $? -eq 0 ] && grep -q '^ *1 .* kind ' "$work/length.out" &&
   grep -q '^first way to the true ending' "$work/length.out"; then ok; else
  no "the length report"; cat "$work/length.out"; fi
"$bin/story-length" --speed fast "$story" >/dev/null 2>&1
if [ $? -eq 2 ]; then ok; else no "a wrong reading speed exits 2"; fi

"$bin/story-lint" >/dev/null 2>&1
if [ $? -eq 2 ]; then ok; else no "a wrong command line exits 2"; fi

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
