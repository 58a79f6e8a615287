# A Firebird server of a run's own, which the run may kill and start again, and free ports of
# 127.0.0.1; sourced by the runs that start the real program, after x11_session.sh (wait_until)
# and firebird_session.sh, under set -euo pipefail. The caller defines fail.

FIREBIRD_ROOT=/usr/lib/x86_64-linux-gnu/firebird/3.0
PRIVATE_DIR=
PRIVATE_PID=

# A port of 127.0.0.1 where nothing listens, below Linux's range for the local ends of
# connections (32768 on): one of those may sit on a port that nothing listens on, and a listener
# then cannot bind it.
free_port() {
    local port
    for _ in $(seq 1 100); do
        port=$((20000 + RANDOM % 12000))
        listening_on "$port" || { echo "$port"; return 0; }
    done
    return 1
}

listening_on() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# A Firebird server of the run's own on a free port of 127.0.0.1, with its own configuration,
# security database and SYSDBA password, so that the run may kill it; DATABASE_PASSWORD is its
# password from then on. Only its process sees that configuration.
make_private_server() {
    drop_database
    PRIVATE_DIR=$(mktemp -d)
    PRIVATE_PORT=$(free_port) || fail "no free port"
    DATABASE_PASSWORD=pw$RANDOM$RANDOM
    PRIVATE_ENV=(env -u ISC_USER -u ISC_PASSWORD FIREBIRD="$PRIVATE_DIR"
                 FIREBIRD_LOCK="$PRIVATE_DIR/lock")
    mkdir "$PRIVATE_DIR/lock" "$PRIVATE_DIR/intl"
    # The character sets are found only through a real folder holding real copies.
    cp "$FIREBIRD_ROOT/intl/libfbintl.so" "$FIREBIRD_ROOT/intl/fbintl.conf" "$PRIVATE_DIR/intl/"
    ln -s "$FIREBIRD_ROOT/plugins" "$PRIVATE_DIR/plugins"
    ln -s "$FIREBIRD_ROOT/firebird.msg" "$PRIVATE_DIR/firebird.msg"
    printf 'RemoteServicePort = %s\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %s\n' \
        "$PRIVATE_PORT" "$PRIVATE_DIR/security3.fdb" >"$PRIVATE_DIR/firebird.conf"
    printf "CREATE DATABASE '%s';\nINPUT '/usr/share/firebird/3.0/security.sql';\nCREATE OR ALTER USER SYSDBA PASSWORD '%s';\nCOMMIT;\n" \
        "$PRIVATE_DIR/security3.fdb" "$DATABASE_PASSWORD" >"$PRIVATE_DIR/security.sql"
    "${PRIVATE_ENV[@]}" isql-fb -q -b -user SYSDBA -i "$PRIVATE_DIR/security.sql" \
        >"$PRIVATE_DIR/server.out" 2>&1 || fail "no security database: $(cat "$PRIVATE_DIR/server.out")"
    start_private_server
    DATABASE=127.0.0.1/$PRIVATE_PORT:$PRIVATE_DIR/bills.fdb
    echo "CREATE DATABASE '$DATABASE' PAGE_SIZE 8192;" | run_sql || fail "could not create the database"
    create_bill_tables || fail "could not create the bill tables"
}

# Returns once the server listens, on the same port each time.
start_private_server() {
    "${PRIVATE_ENV[@]}" /usr/sbin/firebird >>"$PRIVATE_DIR/server.out" 2>&1 &
    PRIVATE_PID=$!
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
