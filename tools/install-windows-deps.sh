#!/usr/bin/env bash
# Installs what building, packing and testing the Windows program need (tools/windows.sh,
# tools/package.sh) from Debian's packages: the mingw-w64 cross compilers, Wine in both widths
# with its Winelib tools, the Firebird client and server the tests reach through the bridge
# client library, zip and osslsigncode for the zips and their signatures, and the zh_TW locale
# that gives Wine the code page 950. Where 32-bit programs run, also the i386 client and Winelib
# libraries of the 32-bit bridge.
#
# The i386 packages may upgrade libraries (libc6) that a running Firebird server has loaded,
# which wedges it: this runs before the server starts (as .ci/run does), and refuses to upgrade
# an installed package while one listens on 127.0.0.1:3050.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/as-root.sh
source tools/lib/wine32.sh

packages=(cmake make g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64 wine wine32:i386
          wine64-tools libwine-dev locales googletest firebird-dev libfbclient2
          firebird3.0-server librsvg2-bin icoutils libxml2-utils xvfb xdotool x11-utils openbox
          fonts-arphic-uming zip unzip osslsigncode openssl)
packages32=(gcc-multilib libwine-dev:i386 libfbclient2:i386)

server_listens() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

install_missing() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -gt 0 ] || return 0
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    # The plan is read whole: grep -q stops at its first match, and under pipefail the writer's
    # SIGPIPE would turn a found upgrade into none.
    local plan
    plan=$(apt-get install -s -qq --no-install-recommends "${missing[@]}")
    if server_listens && grep -q '^Inst [^ ]* \[' <<<"$plan"; then
        echo "install-windows-deps: installing ${missing[*]} upgrades packages that the running" \
            "Firebird server may have loaded; install them before the server starts" \
            "(tools/install-windows-deps.sh, then tools/start-firebird.sh)" >&2
        exit 1
    fi
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

# Without the locale Wine falls back to code page 1252, and file names that are not ASCII
# cannot be made.
make_locale() {
    locale -a 2>/dev/null | grep -qi '^zh_TW\.utf-\?8$' && return 0
    grep -q '^zh_TW.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
        echo 'zh_TW.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
}

# Wine's 32-bit loader, wine32, comes from the i386 architecture.
dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
install_missing "${packages[@]}"
if runs_32bit_programs; then
    install_missing "${packages32[@]}"
fi
make_locale
