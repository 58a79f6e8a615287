# The Firebird server that the real-server tests reach, as the test run describes it: the file
# that SALSENDCHECK_TEST_SERVER names, else firebird3.server beside this file, whose comments say
# what each key means. Sourcing this reads the description into the SERVER_* variables and sets
# SERVER_PASSWORD and TEST_SERVER_PORT; the functions lay out and start servers of the same kind, each of its own
# folder and port.

TEST_SERVER_DESCRIPTION=${SALSENDCHECK_TEST_SERVER:-$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/firebird3.server}
SERVER_HOST= SERVER_PASSWORD= SERVER_LOADER= SERVER_LIBRARY_PATH= SERVER_SECURITY_DATABASE= SERVER_SECURITY_SQL=
# shellcheck source=firebird3.server
source "$TEST_SERVER_DESCRIPTION"
if [ -z "$SERVER_PASSWORD" ]; then
    SERVER_PASSWORD=$(sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' \
        "$SERVER_PASSWORD_FILE" 2>/dev/null || true)
fi

# The port the server listens on, for a link of a run's own in front of it.
TEST_SERVER_PORT=3050
[ "${SERVER_HOST#*/}" = "$SERVER_HOST" ] || TEST_SERVER_PORT=${SERVER_HOST#*/}

# Lays out the folder $1 of a server listening on 127.0.0.1:$2 and sets OWN_SERVER_PASSWORD to
# its SYSDBA password: the described security database's copy, or a new one.
prepare_server_folder() {
    local dir=$1
    mkdir -p "$dir/lock"
    # The character sets and the plugins are found only in real folders holding real copies.
    cp -r "$SERVER_FILES/intl" "$SERVER_FILES/plugins" "$dir/"
    ln -s "$SERVER_FILES/firebird.msg" "$dir/firebird.msg"
    printf 'RemoteServicePort = %s\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %s\n' \
        "$2" "$dir/security.fdb" >"$dir/firebird.conf"
    if [ -n "$SERVER_SECURITY_DATABASE" ]; then
        cp "$SERVER_SECURITY_DATABASE" "$dir/security.fdb"
        OWN_SERVER_PASSWORD=$SERVER_PASSWORD
        return
    fi
    OWN_SERVER_PASSWORD=pw$RANDOM$RANDOM
    printf "CREATE DATABASE '%s';\nINPUT '%s';\nCREATE OR ALTER USER SYSDBA PASSWORD '%s';\nCOMMIT;\n" \
        "$dir/security.fdb" "$SERVER_SECURITY_SQL" "$OWN_SERVER_PASSWORD" >"$dir/security.sql"
    env -u ISC_USER -u ISC_PASSWORD FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock" \
        isql-fb -q -b -user SYSDBA -i "$dir/security.sql" >"$dir/server.out" 2>&1
}

# Starts the server of the folder $1 in the background, its output to $1/server.out, and sets
# OWN_SERVER_PID; only its process sees the folder's configuration.
start_server_of_folder() {
    local command=("$SERVER_PROGRAM")
    [ -z "$SERVER_LOADER" ] ||
        command=("$SERVER_LOADER" --library-path "$SERVER_LIBRARY_PATH" "$SERVER_PROGRAM")
    env -u ISC_USER -u ISC_PASSWORD FIREBIRD="$1" FIREBIRD_LOCK="$1/lock" "${command[@]}" \
        </dev/null >>"$1/server.out" 2>&1 &
    OWN_SERVER_PID=$!
}
