#!/usr/bin/env bash
# Builds the tool's packages.
#   tools/package.sh            the Debian package: installs what building it needs, makes a
#                               Release build in build-package/ (SALSENDCHECK_BUILD_DIR moves it)
#                               and runs CPack there; prints the path of the .deb. The package
#                               installs the program's folder /opt/salsendcheck and the command
#                               /usr/bin/salsendcheck.
#   tools/package.sh --windows  the Windows zips, win32 and win64: installs what building them
#                               needs (tools/install-windows-deps.sh), makes Release builds of
#                               only what they hold in build-package-win32/ and -win64/, and packs
#                               them (packaging/windows/pack-zip.sh); prints each zip's SHA-256,
#                               then the zips' paths.
#   tools/package.sh --sign CERT KEY [--pass-file FILE] [--timestamp URL]
#                               the same, with the programs signed before they are zipped, with
#                               the certificate chain CERT and the private key KEY (PEM or DER),
#                               the key's pass phrase read from FILE, and an RFC 3161 time stamp
#                               from the time-stamp server at URL.
set -euo pipefail

usage() {
    echo "usage: tools/package.sh [--windows | --sign CERT KEY [--pass-file FILE]" \
        "[--timestamp URL]]" >&2
    exit 2
}

# The files named are taken from where the caller is.
windows=
sign=()
while [ $# -gt 0 ]; do
    case $1 in
        --windows) windows=1; shift ;;
        --sign) [ $# -ge 3 ] || usage
            sign+=(--sign "$(realpath -e "$2")" "$(realpath -e "$3")"); windows=1; shift 3 ;;
        --pass-file) [ $# -ge 2 ] || usage; sign+=(--pass-file "$(realpath -e "$2")"); shift 2 ;;
        --timestamp) [ $# -ge 2 ] || usage; sign+=(--timestamp "$2"); shift 2 ;;
        *) usage ;;
    esac
done

cd "$(dirname "$0")/.."
source tools/lib/as-root.sh
build=${SALSENDCHECK_BUILD_DIR:-build-package}

# What CPack needs to work out the package's library dependencies.
install_packaging_tools() {
    command -v dpkg-shlibdeps >/dev/null && command -v file >/dev/null && return 0
    install_packages dpkg-dev file
}

debian_package() {
    tools/install-deps.sh
    install_packaging_tools
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSALSENDCHECK_TESTS=OFF \
        -DSALSENDCHECK_BENCH=OFF >/dev/null
    cmake --build "$build" -j "$(nproc)"
    (cd "$build" && cpack >/dev/null)
    realpath "$build"/salsendcheck_*.deb
}

# $1: the toolchain's processor (x86_64, i686), $2: the build folder, then pack-zip.sh's
# options. Prints the zip's SHA-256; the zip's path is in ZIP.
windows_zip() {
    cmake -S . -B "$2" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$1.cmake" --no-warn-unused-cli \
        -DCMAKE_BUILD_TYPE=Release -DSALSENDCHECK_TESTS=OFF >/dev/null
    cmake --build "$2" -j "$(nproc)" --target salsendcheck dbxfb
    ZIP=$(sed -n 's/^SALSENDCHECK_WINDOWS_ZIP:INTERNAL=//p' "$2/CMakeCache.txt")
    packaging/windows/pack-zip.sh "$2" "$ZIP" "${@:3}"
}

if [ -z "$windows" ]; then
    debian_package
    exit 0
fi
tools/install-windows-deps.sh
windows_zip i686 "$build-win32" "${sign[@]}"
zips=("$ZIP")
windows_zip x86_64 "$build-win64" "${sign[@]}"
zips+=("$ZIP")
printf '%s\n' "${zips[@]}"
