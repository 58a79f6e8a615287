# A Firebird server of a run's own, of the test run's server's kind (test_server.sh), which the
# run may kill and start again; sourced by the runs that start the real program, after
# x11_session.sh (wait_until) and firebird_session.sh (free_port, listening_on, test_server.sh),
# under set -euo pipefail. The caller defines fail.

PRIVATE_DIR=
PRIVATE_PID=

# A Firebird server of the run's own on a free port of 127.0.0.1, with its own configuration and
# security database, so that the run may kill it; DATABASE_PASSWORD is its password from then on.
# Only its process sees that configuration.
make_private_server() {
    drop_database
    PRIVATE_DIR=$(mktemp -d)
    PRIVATE_PORT=$(free_port) || fail "no free port"
    prepare_server_folder "$PRIVATE_DIR" "$PRIVATE_PORT" ||
        fail "no security database: $(cat "$PRIVATE_DIR/server.out")"
    DATABASE_PASSWORD=$OWN_SERVER_PASSWORD
    start_private_server
    DATABASE=127.0.0.1/$PRIVATE_PORT:$PRIVATE_DIR/bills.fdb
    echo "CREATE DATABASE '$DATABASE' PAGE_SIZE 8192;" | run_sql || fail "could not create the database"
    create_bill_tables || fail "could not create the bill tables"
}

# Returns once the server listens, on the same port each time.
start_private_server() {
    start_server_of_folder "$PRIVATE_DIR"
    PRIVATE_PID=$OWN_SERVER_PID
    wait_until "$E2E_TIMEOUT" listening_on "$PRIVATE_PORT" ||
        fail "the private server does not listen: $(cat "$PRIVATE_DIR/server.out")"
}

# Kills the server, as a crash or a power cut would.
stop_private_server() {
    [ -n "$PRIVATE_PID" ] || return 0
    kill -KILL "$PRIVATE_PID" 2>/dev/null || true
    wait "$PRIVATE_PID" 2>/dev/null || true
    PRIVATE_PID=
}

# The server and its folder, databases and all; best effort, on the way out.
end_private_server() {
    stop_private_server
    [ -z "$PRIVATE_DIR" ] || rm -rf "$PRIVATE_DIR"
    PRIVATE_DIR=
}
