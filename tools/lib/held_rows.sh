# Another attachment holding rows of the bill database, as another user of the sales system
# would, through the end-to-end tests' hold_rows (tests/e2e/HoldRows.cpp); sourced after
# x11_session.sh (wait_until) and firebird_session.sh, under set -euo pipefail.

HOLDER_PID=

# Runs the statement $2 on DATABASE in a transaction of its own and returns once it holds the
# rows; $1: the hold_rows program, $3: a folder for its files. The transaction stays open until
# end_holder; the holder talks on file descriptor 7.
start_holder() {
    HOLDER_OUT=$3/holder.out
    mkfifo "$3/holder.in"
    "$1" "$DATABASE" "$(database_password)" "$2" <"$3/holder.in" >"$HOLDER_OUT" 2>&1 &
    HOLDER_PID=$!
    exec 7>"$3/holder.in"
    wait_until "$E2E_TIMEOUT" grep -qx held "$HOLDER_OUT"
}

# Ends the holder's transaction with $1, commit or rollback, and the holder.
end_holder() {
    local said=released
    [ "$1" != commit ] || said=committed
    echo "$1" >&7
    wait_until "$E2E_TIMEOUT" grep -qx "$said" "$HOLDER_OUT" || return 1
    drop_holder
}

holder_gone() { ! kill -0 "$HOLDER_PID" 2>/dev/null; }

# The holder rolls back at the end of its input and detaches, so that the database can be
# dropped; one that does not is killed. Best effort, on the way out too.
drop_holder() {
    [ -n "$HOLDER_PID" ] || return 0
    exec 7>&- 2>/dev/null || true
    wait_until "$E2E_TIMEOUT" holder_gone || kill "$HOLDER_PID" 2>/dev/null || true
    wait "$HOLDER_PID" 2>/dev/null || true
    HOLDER_PID=
}
