# A link of a run's own between the program and a Firebird server on 127.0.0.1 (link.pl beside
# this file): a slow one, that the run can make die. Sourced after x11_session.sh (wait_until)
# and firebird_session.sh (free_port).

LINK_SCRIPT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/link.pl
LINK_PID=

# Starts the link to the server on port $1 on a free port, LINK_PORT; $2: how late it passes each
# byte on, in milliseconds each way; $3: a folder for its files.
start_link() {
    LINK_TARGET=$1
    LINK_DELAY_MS=$2
    LINK_DIR=$3
    local _
    # A port found free may be taken before the link binds it.
    for _ in 1 2 3; do
        LINK_PORT=$(free_port) || return 1
        restart_link && return 0
    done
    return 1
}

# A fresh link on the same port, for the next connection once the last one has died. A link
# that did not start leaves its reason in link.out.
restart_link() {
    perl "$LINK_SCRIPT" "$LINK_PORT" "$LINK_TARGET" "$LINK_DELAY_MS" >"$LINK_DIR/link.out" 2>&1 &
    LINK_PID=$!
    wait_until "$E2E_TIMEOUT" link_ready_or_gone
    grep -qx ready "$LINK_DIR/link.out" || { end_link; return 1; }
}

link_ready_or_gone() {
    grep -qx ready "$LINK_DIR/link.out" 2>/dev/null || ! kill -0 "$LINK_PID" 2>/dev/null
}

# The link stops passing bytes on and holds every one, both ways, as a link that has died
# without a word; both sockets of each connection stay open.
cut_link() { kill -STOP "$LINK_PID"; }

# Both sides of every connection over the link are closed, as a network that fails closes them;
# best effort, on the way out too.
end_link() {
    [ -n "$LINK_PID" ] || return 0
    kill -KILL "$LINK_PID" 2>/dev/null || true
    wait "$LINK_PID" 2>/dev/null || true
    LINK_PID=
}
