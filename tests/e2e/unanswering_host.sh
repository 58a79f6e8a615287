#!/bin/bash
# End-to-end start of the built program under a private X server when the server's host does not
# answer: it drops every connection request, as a host switched off or behind a VPN that is down.
# Usage: unanswering_host.sh BIN_DIR NET_WM_PING SCENARIO
#   timeout_box: Connection Timeout=3: the driver's box once the 3 s are out (and Qt's own start
#                of half a second), after the start window; then the window with an empty list;
#                "放棄確認" ends it.
#   stop:        no Connection Timeout: a second into the start-up (and Qt's own start) a start
#                window titled with the program's title says whom it waits for, and answers the
#                window manager's ping; Escape in it opens the empty window with no box, while
#                the connect is still unanswered, and "放棄確認" ends the program within a
#                second, with exit code 0.
set -euo pipefail
BIN_DIR=$1
NET_WM_PING=$2
SCENARIO=$3
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../../tools/lib/x11_session.sh"
source "$HERE/../../tools/lib/program_session.sh"
source "$HERE/../../tools/lib/unanswering_host.sh"

PING_TIMEOUT_MS=5000

# The box comes after the start window, with the same title.
timeout_box() {
    printf 'Connection Timeout=3\r\n' >>"$PROGRAM_DIR/dbxconnections.ini"
    local start start_window took
    start=$(milliseconds)
    start_program
    start_window=$(wait_for_window "$APPLICATION_TITLE" 3) || fail "no start window"
    wait_until 10 has_window_other_than "$start_window" || fail "no box"
    took=$(($(milliseconds) - start))
    [ "$took" -ge 3000 ] && [ "$took" -lt 4500 ] || fail "the box came after $took ms"
    press_key_in_window "$(window_other_than "$start_window")" Return
    MAIN_WINDOW=$(wait_for_window "$WINDOW_TITLE") || fail "no window after the box"
    list_is_blank || fail "the list is not empty"
    press_give_up
}

stop() {
    local start
    start=$(milliseconds)
    start_program
    local window
    window=$(wait_for_window "$APPLICATION_TITLE" 3) || fail "no start window"
    local took
    took=$(($(milliseconds) - start))
    [ "$took" -lt 2500 ] || fail "the start window came after $took ms"
    has_no_window_titled "$WINDOW_TITLE" || fail "the window opened before the start ended"
    "$NET_WM_PING" "$window" "$PING_TIMEOUT_MS" || fail "the start window did not answer the ping"
    press_key_in_window "$window" Escape
    MAIN_WINDOW=$(wait_for_window "$WINDOW_TITLE") || fail "no window after the stop"
    has_no_window_titled "$APPLICATION_TITLE" || fail "a box or the start window after the stop"
    list_is_blank || fail "the list is not empty"
    press_give_up
    start=$(milliseconds)
    finish_with_exit_code
    took=$(($(milliseconds) - start))
    [ "$took" -lt 1000 ] || fail "the program ended $took ms after the press"
}

begin_session
install_copy
start_dropping_host "$WORK" || fail "the host did not start"
write_user_id E2E
write_connection_file "$HOST:/data/bills.fdb" unused
case "$SCENARIO" in
timeout_box)
    timeout_box
    finish_with_exit_code
    ;;
stop) stop ;;
*) fail "unknown scenario $SCENARIO" ;;
esac
end_dropping_host
echo "PASSED: unanswering_host $SCENARIO"
