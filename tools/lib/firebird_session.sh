# Functions to make and read a bill database on the test run's Firebird server (test_server.sh)
# with isql-fb, as SYSDBA; sourced by the end-to-end runs and tools/valgrind-e2e.sh, which run
# with set -euo pipefail. SQL is written here in UTF-8 and goes to the server in Big5 bytes, as
# the sales system stores its text.

source "$(dirname "${BASH_SOURCE[0]}")/test_server.sh"
BILL_SCHEMA=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../demo" && pwd)/bill-schema.sql

sysdba_password() { printf '%s' "$SERVER_PASSWORD"; }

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
    [ -n "$SERVER_PASSWORD" ] || { echo "no SYSDBA password: is firebird3.0-server installed?" >&2; return 1; }
    DATABASE_DIR=$(mktemp -d) && chmod 777 "$DATABASE_DIR" || return 1
    DATABASE=$SERVER_HOST:$DATABASE_DIR/bills.fdb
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

# Bills B0000, B0001… pending for the user $2 (UTF-8), each with an UPDATE and an INSERT row;
# $1: how many.
add_numbered_bills() {
    run_sql "$DATABASE" <<SQL
SET TERM ^;
EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN
  WHILE (i < $1) DO BEGIN
    INSERT INTO sal_master (masterbillid, chg_user) VALUES ('B' || LPAD(:i, 4, '0'), '$2');
    INSERT INTO sal_temp (masterbillid, state) VALUES ('B' || LPAD(:i, 4, '0'), 'UPDATE');
    INSERT INTO sal_temp (masterbillid, state) VALUES ('B' || LPAD(:i, 4, '0'), 'INSERT');
    i = i + 1;
  END
END^
SET TERM ;^
COMMIT;
SQL
}

rows_marked_at_least() {
    [ "$(query_lines "SELECT COUNT(*) FROM sal_temp WHERE tran_check = 'Y'" | tr -d ' ')" -ge "$1" ]
}

# How many of the numbered bills are marked, when exactly the first ones in the list's order
# are, each with both rows; else "not a prefix".
marked_prefix() {
    query_lines "SELECT masterbillid || ' ' || COUNT(tran_check) FROM sal_temp
                 GROUP BY masterbillid ORDER BY masterbillid" |
        awk '$2 == 2 && !rest { marked++; next } $2 == 0 { rest = 1; next } { bad = 1 }
             END { if (bad) print "not a prefix"; else print marked + 0 }'
}

# Prints how many of the $1 numbered bills are marked; fails unless they are the first of the
# list, each whole, at least 200 and not all.
marked_part_of() {
    local marked
    marked=$(marked_prefix)
    echo "$marked"
    [ "$marked" != "not a prefix" ] && [ "$marked" -ge 200 ] && [ "$marked" -lt "$1" ]
}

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

# In the window of a program whose connection goes over the link (MAIN_WINDOW): confirms every
# bill, cuts the link once the run has marked 200 bills, and presses Escape in the progress
# window, whose id it sets in PROGRESS_WINDOW. press_select_all and press_confirm are the
# session's, fail the script's.
stop_a_run_whose_link_died() {
    press_select_all
    press_confirm
    wait_until "$E2E_TIMEOUT" rows_marked_at_least 400 || fail "the run marked too few rows"
    cut_link
    wait_until "$E2E_TIMEOUT" has_progress_window || fail "no progress window"
    PROGRESS_WINDOW=$(progress_window | head -n 1)
    press_key_in_window "$PROGRESS_WINDOW" Escape
}
