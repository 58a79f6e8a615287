#!/usr/bin/env bash
# windows-screenshots.sh [BUILD_DIR]: saves the README's pictures of the Windows window, at
# 100 % (96 DPI) to docs/screenshot-windows.png and at 150 % (144 DPI) to
# docs/screenshot-windows-150.png: the demo user's bills over the tests' fake client, two ticked
# and one selected by real clicks, under Wine in a private Xvfb with openbox. From an existing
# 64-bit Windows build (build-windows/ unless told) and the Wine prefix tools/windows.sh made in
# it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-windows}")
[ -f "$build/wine/.made-with-wine32" ] || {
    echo "no Windows build with its Wine prefix in $build: run tools/windows.sh first" >&2
    exit 1
}

# $1: the DPI, $2: the picture.
save_picture() {
    WINDOW_LAYOUT_SH=$build/src/confirm/window_layout_sh.exe WINE_PREFIX_TEMPLATE=$build/wine \
        SALSENDCHECK_WINE_DISPLAY= WINE_DPI=$1 PICTURE=$PWD/$2 \
        FAKE_CLIENT_DLL=$build/tests/windows/fake/gds32.dll \
        bash tests/windows/e2e/window_runs.sh "$build/bin" "" \
        "$build/tests/windows/window_probe.exe" "$build/tests/windows/show_launcher.exe" \
        "$build/wine-runs/picture-$1" picture
    echo "$2"
}

save_picture 96 docs/screenshot-windows.png
save_picture 144 docs/screenshot-windows-150.png
