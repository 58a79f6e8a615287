#!/bin/bash
# End-to-end confirmation on the real server while another transaction holds the third of five
# bills, with WaitOnLocks=True as sites ship it: "全選" then "確認後離開" mark the first two, and
# the run waits for the third for as long as the holder keeps it.
# Usage: held_bill.sh BIN_DIR HOLD_ROWS NET_WM_PING SCENARIO
#   wait_answered: the progress window shows while the waiting statement is still in flight,
#                  the window answers the window manager's ping during the wait, and the run
#                  ends by itself, every bill marked, exit code 0, once the holder rolls back.
#   escape_stops:  Escape in the progress window stops the run during the wait: the two bills
#                  before stay marked, the held one and the rest do not, no error box comes and
#                  the window stays; after the holder rolls back, "確認後離開" marks the rest and
#                  the program ends with exit code 0. Needs a client that can cancel.
set -euo pipefail
BIN_DIR=$1
HOLD_ROWS=$2
NET_WM_PING=$3
SCENARIO=$4
source "$(dirname "$0")/../../tools/lib/x11_session.sh"
source "$(dirname "$0")/../../tools/lib/program_session.sh"
source "$(dirname "$0")/../../tools/lib/firebird_session.sh"
source "$(dirname "$0")/../../tools/lib/held_rows.sh"

HELD=S-E2E003
# The window manager's patience before it calls a window "not responding" is 5 s.
PING_TIMEOUT_MS=5000

fill_bills() {
    create_bill_tables || return 1
    {
        local i
        for i in 1 2 3 4 5; do bill_statements "S-E2E00$i" E2E UPDATE; done
        echo "COMMIT;"
    } | run_sql "$DATABASE"
}

marks() {
    query_lines "SELECT masterbillid || ' ' || COALESCE(tran_check, '-') FROM sal_temp
                 ORDER BY masterbillid" | tr '\n' ' '
}

hold_bill() {
    start_holder "$HOLD_ROWS" "UPDATE sal_temp SET state = state WHERE masterbillid = '$HELD'" \
        "$WORK" || fail "the holder did not take the row: $(cat "$HOLDER_OUT")"
}

release_holder() { end_holder rollback || fail "the holder did not roll back"; }

end_held_bill() {
    drop_holder
    end_session
    drop_database
}

# Confirms every bill and returns once the progress window shows over the waiting run.
confirm_into_the_wait() {
    start_program
    expect_window_without_error
    list_is_blank && fail "no bill is listed"
    press_select_all
    press_confirm
    wait_until "$E2E_TIMEOUT" statements_wait_for_locks ||
        fail "no statement waits for the held bill"
    wait_until "$E2E_TIMEOUT" has_progress_window || fail "no progress window during the wait"
    PROGRESS_WINDOW=$(progress_window)
    statements_wait_for_locks ||
        fail "the waiting statement ended before the progress window showed"
    [ "$(marks)" = "S-E2E001 Y S-E2E002 Y S-E2E003 - S-E2E004 - S-E2E005 - " ] ||
        fail "marks during the wait: $(marks)"
}

all_marked() {
    [ "$(marks)" = "S-E2E001 Y S-E2E002 Y S-E2E003 Y S-E2E004 Y S-E2E005 Y " ] ||
        fail "marks at the end: $(marks)"
}

wait_answered() {
    confirm_into_the_wait
    "$NET_WM_PING" "$MAIN_WINDOW" "$PING_TIMEOUT_MS" || fail "the window did not answer the ping"
    "$NET_WM_PING" "$PROGRESS_WINDOW" "$PING_TIMEOUT_MS" ||
        fail "the progress window did not answer the ping"
    statements_wait_for_locks || fail "the statement ended before the pings were answered"
    release_holder
    finish_with_exit_code
    all_marked
}

escape_stops() {
    confirm_into_the_wait
    press_key_in_window "$PROGRESS_WINDOW" Escape
    wait_until "$E2E_TIMEOUT" has_no_progress_window || fail "Escape did not end the run"
    has_ended "$PROGRAM_PID" && fail "the program ended"
    has_window_titled "$WINDOW_TITLE" || fail "the window went"
    has_no_window_titled "$APPLICATION_TITLE" || fail "an error box after the stop"
    [ "$(marks)" = "S-E2E001 Y S-E2E002 Y S-E2E003 - S-E2E004 - S-E2E005 - " ] ||
        fail "marks after the stop: $(marks)"
    release_holder
    press_confirm
    finish_with_exit_code
    all_marked
}

begin_session
trap end_held_bill EXIT
create_database || fail "could not create the database"
fill_bills || fail "could not fill the database"
install_copy
write_user_id E2E
write_connection_file "$DATABASE" "$(sysdba_password)"
printf 'WaitOnLocks=True\r\n' >>"$PROGRAM_DIR/dbxconnections.ini"
hold_bill
case "$SCENARIO" in
wait_answered | escape_stops) "$SCENARIO" ;;
*) fail "unknown scenario $SCENARIO" ;;
esac
echo "PASSED: held_bill $SCENARIO"
