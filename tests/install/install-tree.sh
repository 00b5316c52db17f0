#!/bin/sh
# Installs the build into a fresh prefix and checks what lands where: the game, its
# data, the desktop files, and nothing else (no tests, benchmarks or author tools).
# usage: install-tree.sh BUILD_DIR PREFIX
set -eu
build=$1
prefix=$2

rm -rf "$prefix"
# The component install writes install_manifest_game.txt, so the manifest of a real
# install (install_manifest.txt, used to uninstall) is left alone.
cmake --install "$build" --prefix "$prefix" --component game >/dev/null

status=0
fail() {
  echo "FAIL: $*"
  status=1
}

id=net.lumora_game.Lumora
data=share/games/lumora
for f in games/lumora $data/res/settings.plist $data/res/font.fnt \
         $data/res/LoadingScene.csb share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
         share/icons/hicolor/48x48/apps/$id.png share/man/man6/lumora.6.gz \
         share/doc/lumora/copyright share/doc/lumora/changelog.gz; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/games/lumora" ] || fail "games/lumora is not executable"

# Everything outside the game's own data folder, one path a line.
others=$(cd "$prefix" && find . -path ./$data -prune -o ! -type d -print | sort)
expected=$(printf '%s\n' ./games/lumora ./share/applications/$id.desktop \
  ./share/icons/hicolor/48x48/apps/$id.png ./share/icons/hicolor/scalable/apps/$id.svg \
  ./share/metainfo/$id.metainfo.xml ./share/man/man6/lumora.6.gz \
  ./share/doc/lumora/copyright ./share/doc/lumora/changelog.gz | sort)
if [ "$others" != "$expected" ]; then
  fail "unexpected files are installed:"
  echo "$others" | grep -vxF "$expected" || true
fi

# The bitmap icon is really 48 by 48 (PNG header: width and height at bytes 16 to 23).
size=$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/48x48/apps/$id.png" | tr -s ' ')
[ "$size" = " 0 0 0 48 0 0 0 48" ] || fail "the 48x48 icon measures$size"

# The data the build made and the data installed are the same files.
if ! diff -r "$build/res" "$prefix/$data/res" >/dev/null; then
  fail "$data/res differs from the build's res/"
fi

# The manual page is a page man can format without complaint.
if command -v man >/dev/null 2>&1; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/lumora.6.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the manual page has faults: $warnings"
fi
exit $status
