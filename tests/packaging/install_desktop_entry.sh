#!/bin/bash
# Installs the build into a staging folder (DESTDIR) and checks what the desktop finds there:
# a valid menu entry that starts the installed program, and the icon in every rendered size.
# Usage: install_desktop_entry.sh BUILD_DIR PREFIX SHARE_DIR
set -euo pipefail
BUILD_DIR=$1
PREFIX=$2
SHARE_DIR=$3
STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

# The width and height of a PNG, from its IHDR chunk.
png_size() {
    local w h
    read -r w h < <(od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
    echo "${w}x${h}"
}

DESTDIR=$STAGE cmake --install "$BUILD_DIR" >"$STAGE.log" 2>&1 || { cat "$STAGE.log" >&2; rm -f "$STAGE.log"; fail "cmake --install"; }
rm -f "$STAGE.log"

entry=$STAGE$SHARE_DIR/applications/salsendcheck.desktop
[ -f "$entry" ] || fail "no desktop entry at $entry"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
exec_path=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$STAGE$exec_path" ] && [ ! -d "$STAGE$exec_path" ] || fail "Exec=$exec_path is not the installed program"
[ "$exec_path" = "$PREFIX/salsendcheck" ] || fail "Exec=$exec_path, not $PREFIX/salsendcheck"
grep -qx 'Name=銷貨單據回傳確認' "$entry" || fail "the entry's Name is not the window's title"
grep -qx 'Icon=salsendcheck' "$entry" || fail "the entry names another icon"

icons=$STAGE$SHARE_DIR/icons/hicolor
for size in 16 24 32 48 64 128 256; do
    png=$icons/${size}x${size}/apps/salsendcheck.png
    [ -f "$png" ] || fail "no $size px icon at $png"
    [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png")"
done
[ -f "$icons/scalable/apps/salsendcheck.svg" ] || fail "no scalable icon"
echo "desktop entry and icons installed under $SHARE_DIR"
