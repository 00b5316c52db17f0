#!/bin/sh
# Builds the Debian package into a scratch folder, checks its control fields and file
# list, runs Debian's package checker (lintian, when it is installed: any error fails),
# unpacks it into a scratch root and starts the game from there (run-installed.sh).
# Exits 77 (skipped) without dpkg-deb or dpkg-shlibdeps (dpkg-dev).
# usage: package-deb.sh CPACK BUILD_DIR WORK_DIR VERSION
set -eu
cpack=$1
build=$2
work=$3
version=$4
here=$(cd "$(dirname "$0")" && pwd)

for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "$tool is not installed"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work"
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}
deb=$work/lumora_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || {
  echo "FAIL: no $deb"
  ls "$work"
  exit 1
}

status=0
fail() {
  echo "FAIL: $*"
  status=1
}
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = lumora ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
for dep in fonts-noto-cjk xdg-utils libsdl2-2.0-0 libsqlite3-0; do
  echo "$depends" | grep -q "\(^\|, \)$dep\( \|,\|$\)" || fail "Depends lacks $dep: $depends"
done

# Only the game, its data, its manual page, its documents and the desktop files, all
# under /usr, the program and its data where Debian keeps games.
stray=$(dpkg-deb -c "$deb" | awk '{print $6}' |
  grep -v -e '^\./$' -e '^\./usr/$' -e '^\./usr/games/$' -e '^\./usr/games/lumora$' \
    -e '^\./usr/share/$' -e '^\./usr/share/games/$' -e '^\./usr/share/games/lumora/' \
    -e '^\./usr/share/applications/' -e '^\./usr/share/metainfo/' -e '^\./usr/share/icons/' \
    -e '^\./usr/share/man/$' -e '^\./usr/share/man/man6/$' \
    -e '^\./usr/share/man/man6/lumora\.6\.gz$' -e '^\./usr/share/doc/$' \
    -e '^\./usr/share/doc/lumora/$' -e '^\./usr/share/doc/lumora/copyright$' \
    -e '^\./usr/share/doc/lumora/changelog\.gz$' || true)
[ -z "$stray" ] || fail "unexpected paths in the package: $stray"

# Debian's own checker: an error fails, warnings and notes are shown. lintian warns when
# it runs as root, which says nothing about the package.
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || {
    fail "lintian finds errors:"
    cat "$work/lintian.txt"
  }
  grep -v 'running with root privileges' "$work/lintian.txt" || true
else
  echo "lintian is not installed: the package was not checked by it"
fi

dpkg -x "$deb" "$work/root"
"$here/run-installed.sh" "$work/root/usr/games/lumora" || status=1
exit $status
