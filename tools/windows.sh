#!/usr/bin/env bash
# Builds the Windows program folder with mingw-w64 in both widths, 64-bit into build-windows/
# and 32-bit into build-windows32/ (SALSENDCHECK_WINDOWS_BUILD_DIR and
# SALSENDCHECK_WINDOWS32_BUILD_DIR move them), runs the tests of each under Wine, each in its
# own Wine prefix, and packs salsendcheck-<version>-win64.zip and -win32.zip there. The tests
# reach the Firebird server on 127.0.0.1:3050 through the bridge client library that each build
# makes; this installs what it needs first (tools/install-windows-deps.sh) and then starts the
# server unless it runs. The 64-bit build's tests that reach the server (label "server") run
# once more against a Firebird 4 server (tools/firebird4.sh). Where 32-bit programs cannot run,
# the 32-bit build has no bridge and its tests are left out, saying so. Last, it builds the zips
# again in other folders and fails unless they are the same bytes (tools/check-same-zips.sh), and
# prints their SHA-256 and paths.
# ccache is used when the environment asks for it (CMAKE_CXX_COMPILER_LAUNCHER=ccache).
set -euo pipefail
cd "$(dirname "$0")/.."
build64=${SALSENDCHECK_WINDOWS_BUILD_DIR:-build-windows}
build32=${SALSENDCHECK_WINDOWS32_BUILD_DIR:-build-windows32}

source tools/lib/time_limit.sh
source tools/lib/wine32.sh
source tools/lib/as-root.sh
source tools/lib/firebird_session.sh
source tools/lib/firebird4_root.sh

# $1: the toolchain's processor (x86_64, i686), $2: the build folder, $3: whether it has the
# bridge client library and the tests that reach the server (ON, OFF).
build_windows() {
    cmake -S . -B "$2" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$1.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DSALSENDCHECK_TESTS=ON -DSALSENDCHECK_REAL_SERVER_TESTS="$3" \
        >/dev/null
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
# $1: the build folder; the rest: more arguments for CTest.
test_windows() {
    export WINEPREFIX=$PWD/$1/wine
    make_prefix
    run_within 60 wineserver -p
    # The session's own processes start with the first program and outlive it; started here,
    # they hold no pipe of a test that CTest waits on.
    run_within --quiet 120 cmake/wine-run.sh "$WINEPREFIX" wineboot
    # Twice as many as the processors: the window runs spend much of their time waiting on
    # Wine, the X server and the Firebird server.
    ctest --test-dir "$1" --output-on-failure -j "$((2 * $(nproc)))" "${@:2}"
    run_within 60 wineserver -k || true
}

# What of a build's tests needs no Wine, for a build whose test programs cannot run: CTest runs
# each of them to list its tests before it runs any. $1: the build folder, $2: its objdump.
checks_without_wine() {
    cmake --build "$1" --target windows_zip >/dev/null
    local zip
    zip=$(realpath "$1"/salsendcheck-*.zip)
    sh tests/windows/check_zip.sh "$zip" "$2"
    bash tests/windows/check_signed_zip.sh "$1" "$zip" "$1/signed/$(basename "$zip")"
    sh tests/windows/check_manifest.sh "$1/bin/salsendcheck.exe"
    for file in "$1/bin/salsendcheck.exe" "$1/bin/salsendcheck-fb.dll"; do
        sh tests/windows/check_imports.sh "$2" "$file"
        sh tests/windows/check_pe_flags.sh "$2" "$file"
    done
    sh tests/windows/check_shared_heap.sh "$2" "$1/bin/salsendcheck.exe" \
        "$1/bin/salsendcheck-fb.dll"
}

tools/install-windows-deps.sh
tools/start-firebird.sh

bridge32=OFF
if runs_32bit_programs; then bridge32=ON; fi
build_windows x86_64 "$build64" ON
build_windows i686 "$build32" "$bridge32"

# One X server for both builds' sessions: a Wine session's desktop shows its windows on the
# display of the program that started it, so it is this one, where the front end's tests make
# theirs. The end-to-end runs have prefixes and X servers of their own.
source tools/lib/x11_session.sh
x_work=$(mktemp -d)
start_xvfb "$x_work"
export SALSENDCHECK_WINE_DISPLAY=$DISPLAY
trap 'run_within --quiet 60 wineserver -k || true; stop_firebird4_server; stop_xvfb; rm -rf "$x_work"' EXIT

# The tests pack the zips.
echo "== The 64-bit Windows tests; those that reach a server against Firebird 3 (127.0.0.1:3050)"
test_windows "$build64"
echo "== The 64-bit Windows tests that reach a server (label server), again against Firebird 4"
start_firebird4_server
test_windows "$build64" -L server
stop_firebird4_server
if [ "$bridge32" = ON ]; then
    test_windows "$build32"
else
    echo "NOT RUN: the 32-bit Windows tests and bridge; this machine cannot run 32-bit programs" >&2
    checks_without_wine "$build32" i686-w64-mingw32-objdump
fi
zips=("$(realpath "$build64"/salsendcheck-*-win64.zip)"
      "$(realpath "$build32"/salsendcheck-*-win32.zip)")
tools/check-same-zips.sh "${zips[@]}"
for zip in "${zips[@]}"; do (cd "$(dirname "$zip")" && sha256sum "$(basename "$zip")"); done
printf '%s\n' "${zips[@]}"
