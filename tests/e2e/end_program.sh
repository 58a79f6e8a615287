#!/bin/bash
# "結束程式" run for real: a copy of the built program confirms many bills over a link of its
# own to the real server, and the link dies in the middle of the run, holding every byte.
# Escape stops the run, the stop goes unanswered, and once the progress window offers
# "結束程式" it is pressed (Tab to it, then Space). The process is gone within a second, with
# exit code 1, and the bills marked are the first of the list, each whole.
# Usage: end_program.sh BIN_DIR
set -euo pipefail
BIN_DIR=$1
source "$(dirname "$0")/../../tools/lib/x11_session.sh"
source "$(dirname "$0")/../../tools/lib/program_session.sh"
source "$(dirname "$0")/../../tools/lib/firebird_session.sh"
source "$(dirname "$0")/../../tools/lib/link.sh"

BILLS=5000

end_end_program() {
    end_session
    end_link
    drop_database
}

# The end button is the only one that takes the focus once the stop button is dead.
press_end_button() { xdotool windowfocus --sync "$1" key Tab space; }

begin_session
trap end_end_program EXIT
create_database || fail "could not create the database"
create_bill_tables || fail "could not create the bill tables"
add_numbered_bills "$BILLS" E2E || fail "could not fill the database"
install_copy
write_user_id E2E
start_link "$TEST_SERVER_PORT" 0 "$WORK" || fail "no link to the server"
write_connection_file "127.0.0.1/$LINK_PORT:${DATABASE#*:}" "$(sysdba_password)"

start_program
expect_window_without_error
stop_a_run_whose_link_died
# The offer shows nothing that X can read: the progress window's own time is waited out.
sleep $((STOP_OVERDUE_MSECS / 1000 + 1))
has_ended "$PROGRAM_PID" && fail "the program ended before 結束程式 was pressed"
press_end_button "$PROGRESS_WINDOW"
ends_within_ms "$PROGRAM_PID" 1000 || fail "the program still runs 1 s after 結束程式"
wait_for_exit "$PROGRAM_PID" || fail "the program did not end"
PROGRAM_PID=
[ "$EXIT_CODE" -eq 1 ] || fail "exit code $EXIT_CODE"

end_link
marked=$(marked_part_of "$BILLS") || fail "bills marked: $marked"
echo "PASSED: end_program, gone ${ENDED_AFTER_MS} ms after 結束程式, the first $marked bills marked"
