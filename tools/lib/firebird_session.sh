# Functions to make and read a bill database on the Firebird server at 127.0.0.1:3050 with
# isql-fb, as SYSDBA; sourced by the end-to-end runs and tools/valgrind-e2e.sh, which run with
# set -euo pipefail. SQL is written here in UTF-8 and goes to the server in Big5 bytes, as the
# sales system stores its text.

PASSWORD_FILE=/etc/firebird/3.0/SYSDBA.password
BILL_SCHEMA=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../demo" && pwd)/bill-schema.sql

sysdba_password() {
    sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$PASSWORD_FILE"
}

# The SYSDBA password of the server that DATABASE is on: DATABASE_PASSWORD when set (a private
# server's), else the shared server's.
database_password() { printf '%s' "${DATABASE_PASSWORD:-$(sysdba_password)}"; }

# Runs the UTF-8 statements on stdin, converted to Big5; extra arguments go to isql-fb.
# They are handed over as a file: isql-fb drops the bytes above 0x7F of what it reads from
# its standard input.
run_sql() {
    local script status=0
    script=$(mktemp) || return 1
    iconv -f UTF-8 -t CP950 >"$script" || { rm -f "$script"; return 1; }
    ISC_USER=SYSDBA ISC_PASSWORD=$(database_password) \
        isql-fb -q -bail -ch NONE -i "$script" "$@" || status=$?
    rm -f "$script"
    return $status
}

# Creates an empty database in a folder of its own that the server can write, and sets
# DATABASE (host:path, for a connection entry) and DATABASE_DIR.
create_database() {
    [ -r "$PASSWORD_FILE" ] || { echo "no $PASSWORD_FILE: is firebird3.0-server installed?" >&2; return 1; }
    DATABASE_DIR=$(mktemp -d) && chmod 777 "$DATABASE_DIR" || return 1
    DATABASE=127.0.0.1:$DATABASE_DIR/bills.fdb
    echo "CREATE DATABASE '$DATABASE' PAGE_SIZE 8192;" | run_sql
}

# Creates the empty bill tables in DATABASE.
create_bill_tables() {
    { cat "$BILL_SCHEMA"; echo "COMMIT;"; } | run_sql "$DATABASE"
}

# Prints the statements that add the bill $1 (UTF-8) of the user $2, with a sal_temp row for
# each state that follows: unmarked, or marked where it reads STATE=Y (INSERT=Y).
bill_statements() {
    local id=${1//\'/\'\'} user=${2//\'/\'\'} row mark
    shift 2
    printf "INSERT INTO sal_master (masterbillid, chg_user) VALUES ('%s', '%s');\n" "$id" "$user"
    for row in "$@"; do
        mark=NULL
        [ "${row#*=}" = Y ] && mark="'Y'"
        printf "INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('%s', %s, '%s');\n" \
            "$id" "$mark" "${row%=*}"
    done
}

# Best effort: it runs on the way out, whatever went wrong before.
drop_database() {
    [ -n "${DATABASE_DIR:-}" ] || return 0
    echo "DROP DATABASE;" | run_sql "$DATABASE" >/dev/null 2>&1 || true
    rm -rf "$DATABASE_DIR"
    DATABASE_DIR=
}

# Prints the rows of one text column selected by the UTF-8 query $1, one a line, in UTF-8,
# with isql's padding removed.
query_lines() {
    printf 'SET HEADING OFF;\n%s;\n' "$1" | run_sql "$DATABASE" |
        iconv -f CP950 -t UTF-8 | sed -e 's/ *$//' -e '/^$/d'
}

# At least $1 (1 by default) statements on the database wait for a row lock that another
# transaction holds.
statements_wait_for_locks() {
    [ "$(query_lines "SELECT COUNT(*) FROM MON\$STATEMENTS s
                      JOIN MON\$RECORD_STATS r ON r.MON\$STAT_ID = s.MON\$STAT_ID
                      WHERE s.MON\$STATE = 1 AND r.MON\$RECORD_WAITS > 0" | tr -d ' ')" -ge \
        "${1:-1}" ]
}
