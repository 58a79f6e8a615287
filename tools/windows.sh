#!/usr/bin/env bash
# Builds the Windows program folder with mingw-w64 in both widths, 64-bit into build-windows/
# and 32-bit into build-windows32/ (SALSENDCHECK_WINDOWS_BUILD_DIR and
# SALSENDCHECK_WINDOWS32_BUILD_DIR move them), runs the tests of each under Wine, each in its
# own Wine prefix, and packs salsendcheck-<version>-win64.zip and -win32.zip there.
# Installs what it needs first, and the zh_TW locale that gives Wine the code page 950.
# ccache is used when the environment asks for it (CMAKE_CXX_COMPILER_LAUNCHER=ccache).
set -euo pipefail
cd "$(dirname "$0")/.."
build64=${SALSENDCHECK_WINDOWS_BUILD_DIR:-build-windows}
build32=${SALSENDCHECK_WINDOWS32_BUILD_DIR:-build-windows32}

source tools/lib/as-root.sh
source tools/lib/time_limit.sh

# Wine's 32-bit loader, wine32, comes from the i386 architecture.
install_windows_packages() {
    dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
    local packages=(cmake make g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64 wine
                    wine32:i386 locales googletest firebird-dev librsvg2-bin icoutils xvfb
                    xdotool x11-utils openbox fonts-arphic-uming)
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

# $1: the toolchain's processor (x86_64, i686), $2: the build folder.
build_windows() {
    cmake -S . -B "$2" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$1.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DSALSENDCHECK_TESTS=ON >/dev/null
    cmake --build "$2" -j "$(nproc)"
}

# A prefix made before wine32 was installed starts no program: one without our mark, made once
# wine32 is there, is made anew.
make_prefix() {
    [ -f "$WINEPREFIX/.made-with-wine32" ] && return 0
    rm -rf "$WINEPREFIX"
    run_within --quiet 300 cmake/wine-run.sh "$WINEPREFIX" wineboot -i
    run_within 120 wineserver -w
    : >"$WINEPREFIX/.made-with-wine32"
}

# One Wine server for the build's whole run: started per program it costs seconds each time.
# $1: the build folder.
test_windows() {
    export WINEPREFIX=$PWD/$1/wine
    make_prefix
    run_within 60 wineserver -p
    # The session's own processes start with the first program and outlive it; started here,
    # they hold no pipe of a test that CTest waits on.
    run_within --quiet 120 cmake/wine-run.sh "$WINEPREFIX" wineboot
    ctest --test-dir "$1" --output-on-failure -j "$(nproc)"
    run_within 60 wineserver -k || true
}

install_windows_packages
make_locale

build_windows x86_64 "$build64"
build_windows i686 "$build32"

# One X server for both: a Wine session's desktop shows its windows on the display of the
# program that started it, so it is this one, where the window's end-to-end runs look for them.
source tools/lib/x11_session.sh
x_work=$(mktemp -d)
start_xvfb "$x_work"
export SALSENDCHECK_WINE_DISPLAY=$DISPLAY
trap 'run_within --quiet 60 wineserver -k || true; stop_xvfb; rm -rf "$x_work"' EXIT

# Wine's 32-bit loader is a 32-bit Linux program: where those cannot run (some virtual
# machines), neither can a 32-bit Windows program, and its tests are left out, saying so.
runs_32bit_programs() { /usr/lib/wine/wine --version >/dev/null 2>&1; }

# The tests pack the zips.
test_windows "$build64"
if runs_32bit_programs; then
    test_windows "$build32"
else
    echo "NOT RUN: the 32-bit Windows tests; this machine cannot run 32-bit programs" >&2
    (cd "$build32" && cpack -G ZIP >/dev/null)
fi
realpath "$build64"/salsendcheck-*-win64.zip "$build32"/salsendcheck-*-win32.zip
