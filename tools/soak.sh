#!/usr/bin/env bash
# A chaos soak, not part of CI: runs the real program (the build in build/, made with its e2e
# helpers if need be) in a private X server against the real Firebird server, again and again
# until MINUTES (10 by default) are up, each run with one fault at a moment drawn from the run's
# seed, and checks after each run what must always hold. Each run's seed is printed; the runs
# follow from the first one's, so `tools/soak.sh MINUTES SEED` replays a failed run first.
# Usage: tools/soak.sh [MINUTES] [SEED]
# Logs of failed runs stay in out/soak/ (SALSENDCHECK_SOAK_DIR).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${SALSENDCHECK_BUILD_DIR:-$ROOT/build}
export SALSENDCHECK_WINDOW_LAYOUT=$BUILD_DIR/window_layout.sh

# A run that takes longer than this is killed and counts as failed.
RUN_LIMIT=300
# The window manager's patience before it calls a window "not responding".
PING_TIMEOUT_MS=5000
# A stop not answered in 5 s offers "結束程式"; the margin is for a busy machine.
STOP_BOUND_MS=7000
# The program is gone this soon after "結束程式" or "放棄確認".
END_BOUND_MS=2000
# The start window shows after a second; the box of Connection Timeout=N after N seconds.
START_WINDOW_BOUND_MS=3000
TIMEOUT_BOX_MARGIN_MS=2500
# How long a run may take to finish once nothing holds it up.
RUN_END_TIMEOUT=120
# The long runs go over a link that passes each byte on this late each way: a statement takes
# twice that at least, so that a run lasts seconds on a fast machine too.
LINK_DELAY_MS=4

MINE=王小明
OTHER=李大華

# --- Drawing a run from its seed -----------------------------------------------------------

# Sets DRAWN to a number from 0 to $1 - 1. Not through $(...): a subshell's draws are lost.
draw() { DRAWN=$(((RANDOM * 32768 + RANDOM) % $1)); }

# Sets PICKED to one of the arguments.
pick() {
    local choices=("$@")
    draw ${#choices[@]}
    PICKED=${choices[$DRAWN]}
}

# A fault that comes to an idle window before the press, one time in five: BEFORE_PRESS set.
pick_before_press() { pick idle "" "" "" "" && BEFORE_PRESS=$PICKED; }

next_seed() { echo $((($1 * 1103515245 + 12345) % 2147483648)); }

# Every choice of the run, drawn before anything else can use RANDOM: the fault, its variant,
# its moment (a share of the list, in thousandths), and the bills.
draw_run() {
    RANDOM=$1
    pick held refused stop dead_link server_killed unanswering_host
    FAULT=$PICKED
    case $FAULT in
    held)
        pick True False && WAIT_ON_LOCKS=$PICKED
        pick commit rollback stays && HOLDER_END=$PICKED
        pick commit rollback && LATE_HOLDER_END=$PICKED
        draw 2500 && PAUSE_MS=$DRAWN
        ;;
    stop) pick again give_up && FOLLOW_UP=$PICKED ;;
    dead_link)
        pick cut cut_then_end end && LINK_FAULT=$PICKED
        pick_before_press
        ;;
    server_killed) pick_before_press ;;
    unanswering_host)
        pick timeout stop stop_before_timeout && HOST_FAULT=$PICKED
        # From 2 s on, the box comes after the start window, which shows after a second.
        draw 3 && CONNECTION_TIMEOUT=$((DRAWN + 2))
        draw 3000 && PAUSE_MS=$DRAWN
        ;;
    esac
    # A bill from the second of the list on; a run marked so far, from nothing (the fault comes
    # before the press) up to 60 % of the list.
    draw 1000 && SHARE=$DRAWN
    case $FAULT in
    # A short list: the fault's moment is a bill, not a time.
    held | refused | unanswering_host) draw 50 && BILL_COUNT=$((DRAWN + 6)) ;;
    # 2 s and more over the slow link, long enough for the progress window.
    *) draw 450 && BILL_COUNT=$((DRAWN + 250)) ;;
    esac
    draw_bills "$BILL_COUNT"
}

# BILL_IDS and BILL_KINDS: ids in four spellings (許 ends in the byte 0x5C, O' holds a quote), of
# kinds that the program lists while a row is unmarked, always (a deletion never sent as
# inserted, listed to everyone) or never.
draw_bills() {
    local i number prefixes=(S 銷 許 "O'")
    local kinds=(pending pending pending pending pending pending pending pending pending pending
                 pending pending pending inserted_pending inserted_pending other other
                 other_deleted mine_deleted confirmed other_inserted_deleted)
    BILL_IDS=()
    BILL_KINDS=()
    for ((i = 0; i < $1; i++)); do
        pick "${prefixes[@]}"
        printf -v number '%04d' "$i"
        BILL_IDS+=("$PICKED$number")
        pick "${kinds[@]}"
        # Two at least are listed, so that a fault can come after a bill.
        [ "$i" -ge 2 ] || PICKED=pending
        BILL_KINDS+=("$PICKED")
    done
}

describe_run() {
    local at="$((SHARE / 10)).$((SHARE % 10)) % into the list"
    local moment="once $((SHARE * 6 / 100)).$((SHARE * 6 / 10 % 10)) % of the list is marked"
    local when=$moment
    [ -z "${BEFORE_PRESS:-}" ] || when="before the press"
    case $FAULT in
    held)
        local holder="ends with a $HOLDER_END"
        [ "$HOLDER_END" != stays ] || holder="stays, then ends with a $LATE_HOLDER_END"
        echo "a bill held $at, WaitOnLocks=$WAIT_ON_LOCKS, the holder $holder, $BILL_COUNT bills"
        ;;
    refused) echo "a trigger refusing a bill $at, $BILL_COUNT bills" ;;
    stop) echo "a stop $moment, then ${FOLLOW_UP/_/ }, $BILL_COUNT bills" ;;
    dead_link)
        case $LINK_FAULT in
        cut) echo "the link cut (holding every byte) $when, then 結束程式, $BILL_COUNT bills" ;;
        cut_then_end) echo "the link cut (holding every byte) $when, then broken after the stop, $BILL_COUNT bills" ;;
        end) echo "the link broken (both sides closed) $when, $BILL_COUNT bills" ;;
        esac
        ;;
    server_killed) echo "the server killed $when, $BILL_COUNT bills" ;;
    unanswering_host)
        case $HOST_FAULT in
        timeout) echo "a host that does not answer, Connection Timeout=$CONNECTION_TIMEOUT" ;;
        stop) echo "a host that does not answer, stopped $PAUSE_MS ms into the start window" ;;
        stop_before_timeout) echo "a host that does not answer, Connection Timeout=30, stopped $PAUSE_MS ms into the start window" ;;
        esac
        ;;
    esac
}

# --- The bill database ---------------------------------------------------------------------

# Tables of the soak's own: the press under way, every update the server committed with its
# press, in order (but a holder's, which marks its transaction), and the bills refused.
add_soak_tables() {
    run_sql "$DATABASE" <<'SQL'
CREATE TABLE soak_press (n INTEGER);
INSERT INTO soak_press (n) VALUES (0);
CREATE SEQUENCE soak_update_order;
CREATE TABLE soak_updates (seq INTEGER, press INTEGER, id VARCHAR(30));
CREATE TABLE soak_refused (id VARCHAR(30));
CREATE EXCEPTION soak_refused 'bill refused';
SET TERM ^;
CREATE TRIGGER sal_temp_soak_log FOR sal_temp AFTER UPDATE AS BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'SOAK_HOLDER') IS NULL) THEN
    INSERT INTO soak_updates (seq, press, id)
      VALUES (NEXT VALUE FOR soak_update_order, (SELECT n FROM soak_press), NEW.masterbillid);
END^
CREATE TRIGGER sal_temp_soak_refuse FOR sal_temp BEFORE UPDATE AS BEGIN
  IF (EXISTS (SELECT 1 FROM soak_refused WHERE id = NEW.masterbillid)) THEN
    EXCEPTION soak_refused;
END^
SET TERM ;^
COMMIT;
SQL
}

add_bills() {
    local i
    {
        for i in "${!BILL_IDS[@]}"; do
            case ${BILL_KINDS[$i]} in
            pending) bill_statements "${BILL_IDS[$i]}" "$MINE" UPDATE ;;
            inserted_pending) bill_statements "${BILL_IDS[$i]}" "$MINE" INSERT=Y UPDATE ;;
            other) bill_statements "${BILL_IDS[$i]}" "$OTHER" UPDATE ;;
            other_deleted) bill_statements "${BILL_IDS[$i]}" "$OTHER" DELETE ;;
            mine_deleted) bill_statements "${BILL_IDS[$i]}" "$MINE" UPDATE=Y DELETE ;;
            confirmed) bill_statements "${BILL_IDS[$i]}" "$MINE" INSERT=Y ;;
            other_inserted_deleted) bill_statements "${BILL_IDS[$i]}" "$OTHER" INSERT=Y DELETE ;;
            esac
        done
        echo "COMMIT;"
    } | run_sql "$DATABASE"
    for i in "${!BILL_IDS[@]}"; do
        case ${BILL_KINDS[$i]} in
        pending | inserted_pending) echo "${BILL_IDS[$i]} pending" ;;
        other_deleted | mine_deleted) echo "${BILL_IDS[$i]} always" ;;
        *) echo "${BILL_IDS[$i]} never" ;;
        esac
    done >"$WORK/listing"
}

# A database of the run's bills, on the shared server or ($1 = private) on a server of the
# run's own.
new_bill_database() {
    if [ "${1:-}" = private ]; then
        make_private_server
    else
        create_database || fail "could not create the database"
        create_bill_tables || fail "could not create the bill tables"
    fi
    SERVER_PORT=${PRIVATE_PORT:-3050}
    add_soak_tables || fail "could not add the soak's tables"
    add_bills || fail "could not add the bills"
    marks >"$WORK/marks.start" || fail "could not read the marks"
}

# Each sal_temp row as "id state mark", '-' for no mark.
marks() {
    query_lines "SELECT masterbillid || ' ' || state || ' ' || COALESCE(tran_check, '-')
                 FROM sal_temp ORDER BY 1"
}

# The bills the program lists now, in its order (the server's order of the ids).
listed_now() {
    query_lines "SELECT masterbillid FROM sal_master ORDER BY masterbillid" >"$WORK/order" &&
        query_lines "SELECT DISTINCT masterbillid FROM sal_temp WHERE tran_check IS NULL" \
            >"$WORK/unmarked" || return 1
    awk 'FILENAME == ARGV[1] { listing[$1] = $2; next }
         FILENAME == ARGV[2] { unmarked[$0] = 1; next }
         listing[$0] == "always" || (listing[$0] == "pending" && $0 in unmarked)' \
        "$WORK/listing" "$WORK/unmarked" "$WORK/order"
}

# The connection entry beside the program, to DATABASE (through the link when there is one),
# with the extra lines $@.
write_entry() {
    local database=$DATABASE line
    [ -z "${LINK_PID:-}" ] || database=127.0.0.1/$LINK_PORT:${DATABASE#*:}
    write_connection_file "$database" "$(database_password)"
    for line in "$@"; do printf '%s\r\n' "$line" >>"$PROGRAM_DIR/dbxconnections.ini"; done
}

# --- The program ----------------------------------------------------------------------------

STARTS=0
PRESS=0
declare -A PRESS_LIST

# Starts the program on the bill database and ticks every bill; LIST holds what it lists.
start_on_bills() {
    STARTS=$((STARTS + 1))
    LIST=$WORK/list.$STARTS
    listed_now >"$LIST" || fail "could not read what is listed"
    LISTED=$(wc -l <"$LIST")
    start_program
    expect_window_without_error
    if [ "$LISTED" -gt 0 ]; then list_is_blank && fail "no bill is listed"; fi
    press_select_all
}

# "確認後離開", as the next press, over the list of the program's start.
press_confirm_counted() {
    PRESS=$((PRESS + 1))
    echo "UPDATE soak_press SET n = $PRESS; COMMIT;" | run_sql "$DATABASE" ||
        fail "could not count the press"
    PRESS_LIST[$PRESS]=$LIST
    press_confirm
}

expect_exit() {
    wait_pinging "${2:-$RUN_END_TIMEOUT}" has_ended "$PROGRAM_PID" ||
        fail "the program did not end: $(program_state)"
    wait_for_exit "$PROGRAM_PID" 1 || fail "the program did not end"
    PROGRAM_PID=
    [ "$EXIT_CODE" -eq "$1" ] || fail "exit code $EXIT_CODE, expected $1"
}

# What shows of a program that does not end as it should.
program_state() {
    local state="the window"
    has_window_titled "$WINDOW_TITLE" || state="no window"
    has_no_progress_window || state+=", the progress window"
    has_no_window_titled "$APPLICATION_TITLE" || state+=", a box or the start window"
    echo "$state; press $PRESS marked $(bills_done_in_press) bills"
}

ping_window() {
    if "$NET_WM_PING" "$1" "$PING_TIMEOUT_MS" 2>/dev/null; then
        PINGS=$((PINGS + 1))
        return 0
    fi
    # A window that went meanwhile, at the end of its run, had nothing to answer.
    window_exists "$1" || return 0
    fail "window $1 did not answer the ping"
}

window_exists() { xwininfo -id "$1" >/dev/null 2>&1; }

# As wait_until, pinging the windows at each turn: whatever the run does meanwhile, they answer.
wait_pinging() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        ping_windows
        sleep 0.2
    done
}

# The window and, when it shows, the progress window.
ping_windows() {
    local progress
    ping_window "$MAIN_WINDOW"
    progress=$(progress_window | head -n 1)
    [ -z "$progress" ] || ping_window "$progress"
}

# The error box of a failed run; Return closes it, and the window stays.
close_error_box() {
    local box
    box=$(wait_for_window "$APPLICATION_TITLE" "$RUN_END_TIMEOUT") || fail "no error box"
    ping_window "$MAIN_WINDOW"
    press_key_in_window "$box" Return
    wait_for_window_gone "$APPLICATION_TITLE" || fail "Return did not close the error box"
    expect_window_back
}

expect_window_back() {
    wait_until "$E2E_TIMEOUT" has_no_progress_window || fail "the progress window stayed"
    has_ended "$PROGRAM_PID" && fail "the program ended"
    has_window_titled "$WINDOW_TITLE" || fail "the window went"
}

run_over() { has_ended "$PROGRAM_PID" || has_window_titled "$APPLICATION_TITLE"; }

bills_done_in_press() {
    query_lines "SELECT COUNT(DISTINCT id) FROM soak_updates WHERE press = $PRESS" | tr -d ' '
}

# The run of the last press has marked $1 bills (and shows its progress window, with $2 set),
# or is over.
at_moment() {
    run_over || { [ "$(bills_done_in_press)" -ge "$1" ] &&
        { [ -z "${2:-}" ] || has_progress_window; }; }
}

# Waits for the fault's moment: MOMENT bills, SHARE of 60 % of the list, marked, and the
# progress window up with $1 set. Fails when the run ended there first: the fault came too late.
wait_for_moment() {
    MOMENT=$((LISTED * SHARE * 6 / 10000))
    wait_pinging "$RUN_END_TIMEOUT" at_moment "$MOMENT" "${1:-}" ||
        fail "the run neither came to its moment nor ended"
    ! run_over
}

# The fault has come: the run goes on to its end, or the program has ended by itself, the run
# finished before the fault (which missed_fault checks).
fault_came() {
    wait_pinging "$RUN_END_TIMEOUT" run_over || fail "the run went on after the fault"
    ! has_ended "$PROGRAM_PID"
}

# A run that ended before its fault came marked every bill, and the program ended.
missed_fault() {
    echo "MISSED: the run ended before the fault came"
    MISSED=1
    has_no_window_titled "$APPLICATION_TITLE" || fail "an error box with no fault"
    expect_exit 0
    expect_press "$PRESS" "$LISTED"
}

# Escape in the progress window: the run must end, or offer "結束程式", within its time. Sets
# STOPPED to ended, offered or finished (the run ended by itself first and the program with it).
stop_run() {
    local progress start took
    progress=$(progress_window | head -n 1)
    if [ -z "$progress" ]; then
        # The run ended on its own just now.
        wait_until "$E2E_TIMEOUT" run_over || fail "the progress window went, the run went on"
        STOPPED=finished
        return 0
    fi
    ping_window "$progress"
    start=$(milliseconds)
    key_within_bound "$progress" Escape || true
    wait_until $((STOP_BOUND_MS / 1000 + 2)) ended_or_offered "$progress" ||
        fail "neither an end nor 結束程式 $STOP_BOUND_MS ms after the stop"
    took=$(($(milliseconds) - start))
    if has_ended "$PROGRAM_PID"; then
        STOPPED=finished
    elif has_no_progress_window; then
        STOPPED=ended
    else
        STOPPED=offered
    fi
    echo "stop: $STOPPED after $took ms"
    [ "$took" -le "$STOP_BOUND_MS" ] || fail "the stop was $STOPPED only after $took ms"
}

# A key for a window that may go meanwhile: xdotool's --sync would wait for it on and on.
key_within_bound() { timeout 10 xdotool windowfocus --sync "$1" key "$2"; }

ended_or_offered() { has_ended "$PROGRAM_PID" || has_no_progress_window || end_offered "$1"; }

# "結束程式": the program is gone at once, with exit code 1.
end_program() {
    local start took
    start=$(milliseconds)
    press_end_button "$(progress_window | head -n 1)" || fail "could not press 結束程式"
    wait_until $((END_BOUND_MS / 1000 + 2)) has_ended "$PROGRAM_PID" ||
        fail "the program runs on after 結束程式"
    took=$(($(milliseconds) - start))
    echo "結束程式: gone after $took ms"
    [ "$took" -le "$END_BOUND_MS" ] || fail "the program ended $took ms after 結束程式"
    expect_exit 1
}

# "放棄確認": the program is gone at once, with exit code 0.
give_up() {
    local start took
    press_give_up
    start=$(milliseconds)
    wait_until $((END_BOUND_MS / 1000 + 2)) has_ended "$PROGRAM_PID" ||
        fail "the program runs on after 放棄確認"
    took=$(($(milliseconds) - start))
    [ "$took" -le "$END_BOUND_MS" ] || fail "the program ended $took ms after 放棄確認"
    expect_exit 0
}

# A fresh start lists the bills left and one press marks them all.
finish_afresh() {
    start_on_bills
    press_confirm_counted
    expect_exit 0
    expect_press "$PRESS" "$LISTED"
}

# The next press in the same window marks every bill listed.
finish_with_a_press() {
    press_confirm_counted
    expect_exit 0
    expect_press "$PRESS" "$LISTED"
}

# --- What must hold -------------------------------------------------------------------------

# The bills the press $1 marked, in the server's order of its updates: a prefix of the press's
# list, none twice, each bill with all its rows in one go. Prints how many; $2, $3: the least and
# the most there may be ($3 = $2 by default).
expect_press() {
    local press=$1 least=$2 most=${3:-$2} marked
    query_lines "SELECT id FROM soak_updates WHERE press = $press ORDER BY seq" \
        >"$WORK/updates.$press" || fail "could not read the updates of press $press"
    query_lines "SELECT masterbillid || ' ' || COUNT(*) FROM sal_temp GROUP BY masterbillid" \
        >"$WORK/rows" || fail "could not count the rows"
    marked=$(awk -v press="$press" '
        function bill_ends() {
            if (bill == "") return
            if (updated != rows[bill]) {
                print "press " press ": " bill " had " updated " row updates for its " rows[bill] " rows"
                bad = 1
            }
        }
        FILENAME == ARGV[1] { rows[$1] = $2; next }
        FILENAME == ARGV[2] { listed[++listed_count] = $0; next }
        $0 == bill { updated++; next }
        {
            bill_ends()
            bill = $0; updated = 1; done++
            if (seen[bill]++) { print "press " press ": " bill " marked twice"; bad = 1 }
            else if (listed[done] != bill) {
                print "press " press ": bill " done " marked is " bill ", the list has " listed[done]
                bad = 1
            }
        }
        END { bill_ends(); if (bad) exit 1; print done + 0 }' \
        "$WORK/rows" "${PRESS_LIST[$press]}" "$WORK/updates.$press") || fail "$marked"
    if [ "$marked" -lt "$least" ] || [ "$marked" -gt "$most" ]; then
        fail "press $press marked $marked bills, expected $least$([ "$most" = "$least" ] || echo " to $most")"
    fi
    echo "press $press: the first $marked of $(wc -l <"${PRESS_LIST[$press]}") bills marked"
}

# In the end every row of a bill of the first list is marked, and every other row as it was.
expect_all_marked() {
    marks >"$WORK/marks.end" || fail "could not read the marks"
    awk 'FILENAME == ARGV[1] { first[$0] = 1; next }
         { print(($1 in first) ? $1 " " $2 " Y" : $0) }' \
        "$WORK/list.1" "$WORK/marks.start" >"$WORK/marks.expected"
    diff "$WORK/marks.expected" "$WORK/marks.end" >"$WORK/marks.diff" ||
        fail "marks at the end (< expected, > found):
$(cat "$WORK/marks.diff")"
}

# --- The faults -----------------------------------------------------------------------------

# The program's connection goes over the slow link.
slow_link() {
    start_link "$SERVER_PORT" "$LINK_DELAY_MS" "$WORK" ||
        fail "no link to the server: $(cat "$WORK/link.out")"
    write_entry
}

# Sets AT_BILL to the bill at SHARE of the list and AT to its place, the first bill excepted:
# a bill before it shows the prefix.
bill_at_share() {
    AT=$((2 + SHARE * (LISTED - 1) / 1000))
    [ "$AT" -le "$LISTED" ] || AT=$LISTED
    AT_BILL=$(sed -n "${AT}p" "$LIST")
}

pause() { sleep "$((PAUSE_MS / 1000)).$(printf '%03d' $((PAUSE_MS % 1000)))"; }

sql_text() { printf '%s' "${1//\'/\'\'}"; }

# Another attachment holds the bill $1; its transaction marks itself, so that its update is
# not taken for the program's.
hold_bill() {
    local sql
    sql=$(printf "EXECUTE BLOCK AS DECLARE x INTEGER; BEGIN
  x = RDB\$SET_CONTEXT('USER_TRANSACTION', 'SOAK_HOLDER', 1);
  UPDATE sal_temp SET state = state WHERE masterbillid = '%s'; END" "$(sql_text "$1")" |
        iconv -f UTF-8 -t CP950)
    start_holder "$HOLD_ROWS" "$sql" "$WORK" || fail "the holder did not take $1: $(cat "$HOLDER_OUT")"
}

fault_held() {
    TAG=held-nowait-$HOLDER_END
    [ "$WAIT_ON_LOCKS" = False ] || TAG=held-wait-$HOLDER_END
    new_bill_database
    write_entry "WaitOnLocks=$WAIT_ON_LOCKS"
    start_on_bills
    bill_at_share
    hold_bill "$AT_BILL"
    press_confirm_counted
    if [ "$WAIT_ON_LOCKS" = True ]; then
        wait_pinging "$E2E_TIMEOUT" statements_wait_for_locks ||
            fail "no statement waits for the held bill"
        pause
        ping_windows
        held_with_wait
    else
        held_without_wait
    fi
}

# Waiting: a holder that ends lets the run go on (a commit's conflict runs the bill again); one
# that stays is stopped.
held_with_wait() {
    if [ "$HOLDER_END" != stays ]; then
        end_holder "$HOLDER_END" || fail "the holder did not $HOLDER_END"
        expect_exit 0
        expect_press 1 "$LISTED"
        return
    fi
    wait_pinging "$E2E_TIMEOUT" has_progress_window || fail "no progress window during the wait"
    ping_windows
    stop_run
    [ "$STOPPED" = ended ] || fail "a stop of a run waiting for a lock: $STOPPED"
    has_no_window_titled "$APPLICATION_TITLE" || fail "an error box after the stop"
    expect_window_back
    expect_press 1 $((AT - 1))
    end_holder "$LATE_HOLDER_END" || fail "the holder did not $LATE_HOLDER_END"
    finish_with_a_press
}

# Not waiting: the box, the bills before the held one marked; a holder that stays makes the next
# press stop there again.
held_without_wait() {
    close_error_box
    expect_press 1 $((AT - 1))
    if [ "$HOLDER_END" = stays ]; then
        press_confirm_counted
        close_error_box
        expect_press 2 $((AT - 1))
        HOLDER_END=$LATE_HOLDER_END
    fi
    end_holder "$HOLDER_END" || fail "the holder did not $HOLDER_END"
    finish_with_a_press
}

fault_refused() {
    TAG=refused
    new_bill_database
    write_entry
    start_on_bills
    bill_at_share
    echo "INSERT INTO soak_refused (id) VALUES ('$(sql_text "$AT_BILL")'); COMMIT;" |
        run_sql "$DATABASE" || fail "could not refuse $AT_BILL"
    press_confirm_counted
    close_error_box
    expect_press 1 $((AT - 1))
    echo "DELETE FROM soak_refused; COMMIT;" | run_sql "$DATABASE" || fail "could not take the refusal back"
    finish_with_a_press
}

fault_stop() {
    TAG=stop-${FOLLOW_UP//_/-}
    new_bill_database
    slow_link
    start_on_bills
    press_confirm_counted
    wait_for_moment progress || { missed_fault; return 0; }
    ping_windows
    stop_run
    case $STOPPED in
    finished) missed_fault; return 0 ;;
    offered) end_program ;;
    ended)
        has_no_window_titled "$APPLICATION_TITLE" || fail "an error box after the stop"
        expect_window_back
        ;;
    esac
    expect_press 1 "$MOMENT" "$LISTED"
    if [ "$STOPPED" = ended ] && [ "$FOLLOW_UP" = again ]; then
        finish_with_a_press
    else
        [ "$STOPPED" = offered ] || give_up
        finish_afresh
    fi
}

# The link dies before the press or at the moment: it holds every
# byte (cut), and the run is stopped and ended with "結束程式", or ends when the link then
# breaks (cut_then_end); or it breaks at once (end).
fault_dead_link() {
    TAG=link-${LINK_FAULT//_/-}
    new_bill_database
    slow_link
    start_on_bills
    MOMENT=0
    if [ -n "$BEFORE_PRESS" ]; then
        TAG=$TAG-idle
        link_dies
        press_confirm_counted
    else
        press_confirm_counted
        wait_for_moment || { missed_fault; return 0; }
        link_dies
    fi
    case $LINK_FAULT in
    end)
        fault_came || { missed_fault; return 0; }
        close_error_box
        ;;
    cut | cut_then_end) stop_on_a_dead_link || return 0 ;;
    esac
    end_link
    expect_press 1 "$MOMENT" "$LISTED"
    restart_link || fail "no link to the server again: $(cat "$WORK/link.out")"
    if [ -n "${PROGRAM_PID:-}" ]; then finish_with_a_press; else finish_afresh; fi
}

link_dies() {
    if [ "$LINK_FAULT" = end ]; then end_link; else cut_link; fi
}

# The stop's cancel goes over the dead link: "結束程式" must come.
stop_on_a_dead_link() {
    wait_until "$E2E_TIMEOUT" progress_or_ended || fail "no progress window"
    if has_ended "$PROGRAM_PID"; then end_link; missed_fault; return 1; fi
    ping_windows
    stop_run
    case $STOPPED in
    finished) end_link; missed_fault; return 1 ;;
    ended) fail "a run ended on a link that holds every byte" ;;
    esac
    ping_windows
    if [ "$LINK_FAULT" = cut ]; then
        end_program
        return 0
    fi
    end_link
    # The lost connection ends the run; whether a box says so after a stop is not ours to say.
    wait_pinging "$E2E_TIMEOUT" run_ended_after_link_end ||
        fail "the run went on after the link broke"
    # The box comes after the progress window has gone, in the same turn of the window's loop:
    # once the window has answered a ping it is on its way, and a window manager maps it soon.
    ping_window "$MAIN_WINDOW"
    if wait_until 2 has_window_titled "$APPLICATION_TITLE"; then
        echo "the broken link ended the stopped run with a box"
        close_error_box
    else
        echo "the broken link ended the stopped run without a box"
    fi
    expect_window_back
}

progress_or_ended() { has_progress_window || has_ended "$PROGRAM_PID"; }

run_ended_after_link_end() { has_no_progress_window || has_window_titled "$APPLICATION_TITLE"; }

fault_server_killed() {
    TAG=server-killed
    new_bill_database private
    slow_link
    start_on_bills
    MOMENT=0
    if [ -n "$BEFORE_PRESS" ]; then
        TAG=$TAG-idle
        stop_private_server
        PRESS=$((PRESS + 1))  # counted here only: no update can come
        PRESS_LIST[$PRESS]=$LIST
        press_confirm
    else
        press_confirm_counted
        wait_for_moment || { missed_fault; return 0; }
        stop_private_server
    fi
    if ! fault_came; then
        start_private_server
        missed_fault
        return 0
    fi
    close_error_box
    start_private_server
    expect_press "$PRESS" "$MOMENT" "$LISTED"
    finish_with_a_press
}

fault_unanswering_host() {
    TAG=host-${HOST_FAULT//_/-}
    start_dropping_host "$WORK" || fail "the host did not start"
    case $HOST_FAULT in
    timeout) DATABASE=$HOST:/data/bills.fdb write_entry "Connection Timeout=$CONNECTION_TIMEOUT" ;;
    stop) DATABASE=$HOST:/data/bills.fdb write_entry ;;
    stop_before_timeout) DATABASE=$HOST:/data/bills.fdb write_entry "Connection Timeout=30" ;;
    esac
    local start start_window took
    start=$(milliseconds)
    start_program
    start_window=$(wait_for_window "$APPLICATION_TITLE" 10) || fail "no start window"
    took=$(($(milliseconds) - start))
    [ "$took" -le "$START_WINDOW_BOUND_MS" ] || fail "the start window came after $took ms"
    ping_window "$start_window"
    if [ "$HOST_FAULT" = timeout ]; then
        timeout_box "$start" "$start_window"
    else
        stop_the_start "$start_window"
    fi
    list_is_blank || fail "the list is not empty"
    give_up
    end_dropping_host
    new_bill_database
    write_entry
    finish_afresh
}

timeout_box() {
    local bound=$((CONNECTION_TIMEOUT * 1000)) took
    wait_until $((CONNECTION_TIMEOUT + 10)) has_window_other_than "$2" || fail "no box"
    took=$(($(milliseconds) - $1))
    if [ "$took" -lt "$bound" ] || [ "$took" -ge $((bound + TIMEOUT_BOX_MARGIN_MS)) ]; then
        fail "the box of Connection Timeout=$CONNECTION_TIMEOUT came after $took ms"
    fi
    press_key_in_window "$(window_other_than "$2")" Return
    MAIN_WINDOW=$(wait_for_window "$WINDOW_TITLE") || fail "no window after the box"
}

stop_the_start() {
    pause
    has_no_window_titled "$WINDOW_TITLE" || fail "the window opened before the start ended"
    press_key_in_window "$1" Escape
    MAIN_WINDOW=$(wait_for_window "$WINDOW_TITLE") || fail "no window after the stop"
    has_no_window_titled "$APPLICATION_TITLE" || fail "a box or the start window after the stop"
}

# --- One run ---------------------------------------------------------------------------------

end_run() {
    if [ -n "${PROGRAM_PID:-}" ]; then
        kill -KILL "$PROGRAM_PID" 2>/dev/null || true
        wait "$PROGRAM_PID" 2>/dev/null || true
        PROGRAM_PID=
    fi
    drop_holder
    end_link
    end_dropping_host
    drop_database
    end_private_server
    end_session
}

# Runs the run of seed $1; writes its description, then its fault's tag and whether it hit and
# the pings answered, to the file $2.
one_run() {
    source "$ROOT/tools/lib/x11_session.sh"
    source "$ROOT/tools/lib/program_session.sh"
    source "$ROOT/tools/lib/firebird_session.sh"
    source "$ROOT/tools/lib/private_server.sh"
    source "$ROOT/tools/lib/link.sh"
    source "$ROOT/tools/lib/held_rows.sh"
    source "$ROOT/tools/lib/unanswering_host.sh"
    BIN_DIR=$BUILD_DIR/bin
    HOLD_ROWS=$BUILD_DIR/tests/e2e/hold_rows
    NET_WM_PING=$BUILD_DIR/tests/e2e/net_wm_ping
    PINGS=0
    MISSED=
    draw_run "$1"
    describe_run >"$2"
    describe_run
    begin_session
    trap end_run EXIT
    trap 'exit 143' TERM INT
    install_copy
    write_user_id "$(printf '%s' "$MINE" | iconv -f UTF-8 -t CP950)"
    "fault_$FAULT"
    expect_all_marked
    echo "$TAG ${MISSED:+missed}${MISSED:-hit} $PINGS" >>"$2"
    echo "PASSED"
}

# --- The soak --------------------------------------------------------------------------------

build_program() {
    echo "building in $BUILD_DIR"
    { cmake -S "$ROOT" -B "$BUILD_DIR" -DSALSENDCHECK_TESTS=ON &&
        cmake --build "$BUILD_DIR" -j2 --target salsendcheck hold_rows net_wm_ping window_layout
    } >"$SOAK_DIR/build.log" 2>&1 || { cat "$SOAK_DIR/build.log" >&2; exit 1; }
}

# Runs the run of seed $2 as run number $1 in a process of its own, within its time; prints its
# line and notes the outcome.
soak_run() {
    local number=$1 seed=$2 log=$SOAK_DIR/run-$1-seed-$2.log result=$SOAK_DIR/result
    local start=$SECONDS status=0 fault='' hit='' pings=0
    : >"$result"
    timeout --kill-after=10 "$RUN_LIMIT" bash "$ROOT/tools/soak.sh" --run "$seed" "$result" >"$log" 2>&1 ||
        status=$?
    read -r fault hit pings < <(sed -n 2p "$result") || true
    printf 'run %d seed %d: %s: ' "$number" "$seed" "$(sed -n 1p "$result")"
    if [ "$status" -eq 0 ]; then
        PASSED=$((PASSED + 1))
        PINGS_ANSWERED=$((PINGS_ANSWERED + pings))
        if [ "$hit" = hit ]; then
            EXERCISED[$fault]=$((${EXERCISED[$fault]:-0} + 1))
        else
            MISSED_FAULTS=$((MISSED_FAULTS + 1))
        fi
        echo "passed$([ "$hit" = hit ] || echo ", the fault came too late") ($((SECONDS - start)) s)"
        rm -f "$log"
    else
        FAILED_SEEDS+=("$seed")
        echo "FAILED ($((SECONDS - start)) s): $(grep -m 1 -E '^(FAILED|TIMED OUT)' "$log" ||
            echo "exit status $status")"
        echo "    log: $log; replay: tools/soak.sh 1 $seed"
    fi
}

# The words $2... joined by $1.
joined() {
    local separator=$1 out='' word
    shift
    for word in "$@"; do out+=${out:+$separator}$word; done
    printf '%s' "$out"
}

summary() {
    local fault exercised=() failed=
    for fault in $(printf '%s\n' "${!EXERCISED[@]}" | sort); do
        exercised+=("$fault ${EXERCISED[$fault]}")
    done
    [ ${#FAILED_SEEDS[@]} -eq 0 ] || failed=" (seeds $(joined ", " "${FAILED_SEEDS[@]}"))"
    echo "SOAK SUMMARY: seed $SEED, $RUNS runs in $((SECONDS / 60)) min $((SECONDS % 60)) s," \
        "$PASSED passed, ${#FAILED_SEEDS[@]} failed$failed; $PINGS_ANSWERED pings answered;" \
        "faults exercised: $(joined ", " "${exercised[@]}") (and $MISSED_FAULTS that came too late)"
}

soak() {
    MINUTES=${1:-10}
    SEED=${2:-$(($(date +%s%N) % 2147483647 + 1))}
    [[ "$MINUTES$SEED" =~ ^[0-9]+$ ]] || { echo "usage: tools/soak.sh [MINUTES] [SEED]" >&2; exit 2; }
    SOAK_DIR=${SALSENDCHECK_SOAK_DIR:-$ROOT/out/soak}
    rm -rf "$SOAK_DIR"
    mkdir -p "$SOAK_DIR"
    build_program
    bash "$ROOT/tools/start-firebird.sh"
    echo "soak of $MINUTES min from seed $SEED"
    RUNS=0 PASSED=0 PINGS_ANSWERED=0 MISSED_FAULTS=0
    FAILED_SEEDS=()
    declare -gA EXERCISED=()
    local deadline=$((SECONDS + MINUTES * 60)) seed=$SEED
    # At most a run a second: bounded in count as in time.
    while [ "$SECONDS" -lt "$deadline" ] && [ "$RUNS" -lt $((MINUTES * 60)) ]; do
        RUNS=$((RUNS + 1))
        soak_run "$RUNS" "$seed"
        seed=$(next_seed "$seed")
    done
    summary
    [ ${#FAILED_SEEDS[@]} -eq 0 ]
}

if [ "${1:-}" = --run ]; then
    one_run "$2" "$3"
else
    soak "$@"
fi
