# The Firebird 4 server of Debian 13 (firebird4.0-server, 4.0.5) for the tests, in a Debian 13
# root of its own, made once per machine outside the work tree and reused by every later run.
# Sourced after as-root.sh and firebird_session.sh (free_port, listening_on), under
# set -euo pipefail. The server runs from the root through the
# root's own dynamic loader and libraries, so that it sees this machine's files as the tests do:
# no chroot, no mount while it runs, and no service started inside the root.

FIREBIRD4_ROOT=${SALSENDCHECK_FIREBIRD4_ROOT:-/var/lib/salsendcheck/debian13-firebird4}

# Debian's archive, as the machine's own package sources name it.
debian_mirror() {
    sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null |
        grep -v security | head -n 1 | grep . || echo http://deb.debian.org/debian
}

# debootstrap may leave its own mount of proc behind, under the one made for the install.
unmount_proc() {
    while mountpoint -q "$1/proc"; do as_root umount "$1/proc"; done
}

# The package links its configuration files into the installation folder by absolute paths,
# which lead outside the root from here: the one a server of the tests takes from that folder
# (its character sets) becomes a copy.
settle_firebird4_root() {
    local charsets=$FIREBIRD4_ROOT/usr/lib/x86_64-linux-gnu/firebird/4.0/intl/fbintl.conf
    [ -L "$charsets" ] || return 0
    as_root cp --remove-destination "$FIREBIRD4_ROOT/etc/firebird/4.0/fbintl.conf" "$charsets"
}

make_firebird4_root() {
    [ -f "$FIREBIRD4_ROOT/.salsendcheck-made" ] || build_firebird4_root
    settle_firebird4_root
}

# Made in a folder beside and renamed into place: a failed or stopped run leaves no half root.
build_firebird4_root() {
    [ -z "$(missing_packages debootstrap)" ] || install_packages debootstrap
    local building=$FIREBIRD4_ROOT.building status=0
    unmount_proc "$building"
    as_root rm -rf "$building"
    as_root mkdir -p "$(dirname "$FIREBIRD4_ROOT")"
    echo "Making the Debian 13 root of the Firebird 4 server in $FIREBIRD4_ROOT" >&2
    as_root debootstrap --variant=minbase trixie "$building" "$(debian_mirror)" >/dev/null
    # A package may start no service: the machine's own server holds the package's port.
    printf '#!/bin/sh\nexit 101\n' | as_root tee "$building/usr/sbin/policy-rc.d" >/dev/null
    as_root chmod 755 "$building/usr/sbin/policy-rc.d"
    mountpoint -q "$building/proc" || as_root mount -t proc proc "$building/proc"
    as_root chroot "$building" sh -c 'apt-get -qq update &&
        DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=900 install -y \
            --no-install-recommends firebird4.0-server >/dev/null' || status=$?
    unmount_proc "$building"
    [ "$status" -eq 0 ] || { echo "cannot install firebird4.0-server in $building" >&2; return 1; }
    as_root touch "$building/.salsendcheck-made"
    as_root rm -rf "$FIREBIRD4_ROOT"
    as_root mv "$building" "$FIREBIRD4_ROOT"
}

# Writes the description of a server of the root's kind (tools/lib/firebird3.server says what
# the keys mean) to $1, but for SERVER_HOST, which the one who starts it adds.
describe_firebird4_kind() {
    local root=$FIREBIRD4_ROOT files=$FIREBIRD4_ROOT/usr/lib/x86_64-linux-gnu/firebird/4.0
    {
        echo "# A Firebird 4 server of the Debian 13 root $root"
        echo "SERVER_VERSION=4.0"
        echo "SERVER_PASSWORD_FILE=$root/etc/firebird/4.0/SYSDBA.password"
        echo "SERVER_PROGRAM=$root/usr/lib/firebird/4.0/bin/firebird"
        echo "SERVER_LOADER=$root/lib64/ld-linux-x86-64.so.2"
        echo "SERVER_LIBRARY_PATH=$files/lib:$root/usr/lib/x86_64-linux-gnu:$root/lib/x86_64-linux-gnu"
        echo "SERVER_FILES=$files"
        echo "SERVER_SECURITY_DATABASE=$root/var/lib/firebird/4.0/system/security4.fdb"
    } >"$1"
}

# Starts a server of the root, made first when there is none, on a free port of 127.0.0.1 with
# the package's configuration (ReadConsistency = 1 as shipped) in a folder of its own, and names
# it to the tests in SALSENDCHECK_TEST_SERVER.
start_firebird4_server() {
    make_firebird4_root
    FIREBIRD4_DIR=$(mktemp -d)
    chmod 755 "$FIREBIRD4_DIR"
    describe_firebird4_kind "$FIREBIRD4_DIR/server.env"
    export SALSENDCHECK_TEST_SERVER=$FIREBIRD4_DIR/server.env
    source "$(dirname "${BASH_SOURCE[0]}")/test_server.sh"  # the kind's description
    local port _ version
    port=$(free_port)
    mkdir "$FIREBIRD4_DIR/server"
    prepare_server_folder "$FIREBIRD4_DIR/server" "$port"
    start_server_of_folder "$FIREBIRD4_DIR/server"
    FIREBIRD4_PID=$OWN_SERVER_PID
    for _ in $(seq 1 150); do
        if listening_on "$port" || ! kill -0 "$FIREBIRD4_PID" 2>/dev/null; then break; fi
        sleep 0.2
    done
    listening_on "$port" || { echo "the Firebird 4 server did not start:" >&2;
                              cat "$FIREBIRD4_DIR"/server/{server.out,*.log} >&2; return 1; }
    echo "SERVER_HOST=127.0.0.1/$port" >>"$SALSENDCHECK_TEST_SERVER"
    source "$(dirname "${BASH_SOURCE[0]}")/test_server.sh"
    version=$(dpkg-query --admindir="$FIREBIRD4_ROOT/var/lib/dpkg" -W -f='${Version}' firebird4.0-server)
    echo "The Firebird 4 server (firebird4.0-server $version) listens on 127.0.0.1:$port" >&2
}

# The server stopped, its folder and databases removed; best effort, on the way out too.
stop_firebird4_server() {
    [ -n "${FIREBIRD4_DIR:-}" ] || return 0
    kill "$FIREBIRD4_PID" 2>/dev/null || true
    wait "$FIREBIRD4_PID" 2>/dev/null || true
    rm -rf "$FIREBIRD4_DIR"
    FIREBIRD4_DIR=
    unset SALSENDCHECK_TEST_SERVER
}
