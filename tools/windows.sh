#!/usr/bin/env bash
# Builds the Windows program folder with mingw-w64 into build-windows/
# (SALSENDCHECK_WINDOWS_BUILD_DIR moves it), runs its tests under Wine and packs
# build-windows/salsendcheck-<version>-win64.zip.
# Installs what it needs first, and the zh_TW locale that gives Wine the code page 950.
# ccache is used when the environment asks for it (CMAKE_CXX_COMPILER_LAUNCHER=ccache).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SALSENDCHECK_WINDOWS_BUILD_DIR:-build-windows}

source tools/lib/as-root.sh

install_windows_packages() {
    local packages=(cmake make g++-mingw-w64-x86-64-posix wine64 wine locales googletest
                    firebird-dev librsvg2-bin icoutils xvfb xdotool x11-utils openbox
                    fonts-arphic-uming)
    local missing=() p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] || install_packages "${missing[@]}"
}

# Without the locale Wine falls back to code page 1252.
make_locale() {
    locale -a 2>/dev/null | grep -qi '^zh_TW\.utf-\?8$' && return 0
    grep -q '^zh_TW.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
        echo 'zh_TW.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
}

install_windows_packages
make_locale

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DSALSENDCHECK_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

# One Wine server for the whole run: started per program it costs seconds each time.
export WINEPREFIX=$PWD/$build/wine
[ -f "$WINEPREFIX/system.reg" ] || cmake/wine-run.sh "$WINEPREFIX" wineboot -i >/dev/null 2>&1
wineserver -w
# One X server too: the session's desktop shows its windows on the display of the program that
# started it, so it is this one, where the window's end-to-end runs look for them.
source tools/lib/x11_session.sh
x_work=$(mktemp -d)
start_xvfb "$x_work"
export SALSENDCHECK_WINE_DISPLAY=$DISPLAY
trap 'wineserver -k 2>/dev/null || true; stop_xvfb; rm -rf "$x_work"' EXIT
wineserver -p
# The session's own processes start with the first program and outlive it; started here, they
# hold no pipe of a test that CTest waits on.
cmake/wine-run.sh "$WINEPREFIX" wineboot >/dev/null 2>&1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

(cd "$build" && cpack -G ZIP >/dev/null)
realpath "$build"/salsendcheck-*-win64.zip
