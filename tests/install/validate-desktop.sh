#!/bin/sh
# Validates the installed desktop entry and AppStream metainfo with the desktop's own
# tools: desktop-file-validate (desktop-file-utils) and appstreamcli (appstream), whose
# validate-tree also checks that the metainfo's launchable and icon are installed.
# Exits 77 (skipped) when neither tool is there.
# usage: validate-desktop.sh PREFIX
set -eu
prefix=$1
id=net.lumora_game.Lumora

ran=0
status=0
if command -v desktop-file-validate >/dev/null 2>&1; then
  ran=1
  desktop-file-validate "$prefix/share/applications/$id.desktop" || status=1
fi
if command -v appstreamcli >/dev/null 2>&1; then
  ran=1
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || status=1
  appstreamcli validate-tree --no-net "$prefix" || status=1
fi
if [ "$ran" -eq 0 ]; then
  echo "neither desktop-file-validate nor appstreamcli is installed"
  exit 77
fi
exit $status
