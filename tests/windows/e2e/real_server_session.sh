# The real Firebird server under the Windows program's end-to-end runs; sourced by
# window_runs.sh after wine_session.sh and tools/lib/firebird_session.sh, under set -euo pipefail.
# The program's client library is the bridge: its placeholder DLL beside the program, named as
# dbxdrivers.ini names the client, and its Winelib part in $BRIDGE_DIR, which Wine finds through
# WINEDLLPATH. Bill databases are made on the test run's server (tools/lib/test_server.sh), or
# on a private server of the run's own that it may kill. The scenarios that need more than wine_session.sh's are the
# run_* functions at the end.

source "$ROOT/tools/lib/private_server.sh"
source "$ROOT/tools/lib/unanswering_host.sh"

HOLDER_PID=
OWN_PREFIX=

# A Wine prefix of the run's own, so that runs go in parallel, each on its own X server: the
# prefix $1 (the build's) copied with hard links, but for the registry and .ini files, which Wine
# writes; else a new one.
make_own_prefix() {
    local template=$1 file
    OWN_PREFIX=$WINEPREFIX
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    if [ -f "$template/.made-with-wine32" ]; then
        cp -al "$template" "$WINEPREFIX"
        for file in "$WINEPREFIX"/*.reg "$WINEPREFIX"/drive_c/windows/*.ini; do
            if [ -e "$file" ]; then
                cp --remove-destination "$template/${file#"$WINEPREFIX"/}" "$file"
            fi
        done
    else
        # Making a prefix takes far longer than any other call.
        WINE_CALL_TIME_LIMIT=300 wine_run --quiet wineboot -i || fail "cannot make the Wine prefix"
        run_within 120 wineserver -w || fail "the new prefix's Wine server did not end"
    fi
}

# The programs go first: a database they are still attached to cannot be dropped.
end_real_server_session() {
    release_holder
    end_link
    if [ -n "$OWN_PREFIX" ]; then
        run_within --quiet "$WINE_CALL_TIME_LIMIT" wineserver -k || true
        rm -rf "$OWN_PREFIX"
    fi
    end_private_server
    drop_database
}

# The client library that the shipped dbxdrivers.ini names, from the bridge's folder; none in a
# build without the bridge, whose only run, the site's, lays out its own.
lay_out_bridge_client() {
    [ -n "$BRIDGE_DIR" ] || return 0
    local client
    client=$(sed -n 's/^VendorLib=//p' "$BIN_DIR/dbxdrivers.ini" | tr -d '\r')
    cp "$BRIDGE_DIR/$client" "$PROGRAM_DIR/" || fail "no bridge client $BRIDGE_DIR/$client"
}

# --- Bill databases -------------------------------------------------------------------------

# A fresh database with the bill tables on the shared server, in place of the run's last one;
# $1: its default character set.
create_bill_database() {
    drop_database
    unset DATABASE_PASSWORD
    create_database || fail "could not create the database"
    if [ "${1:-NONE}" != NONE ]; then
        echo "ALTER DATABASE SET DEFAULT CHARACTER SET $1; COMMIT;" | run_sql "$DATABASE" ||
            fail "could not set the character set $1"
    fi
    create_bill_tables || fail "could not create the bill tables"
}

# The bills of wine_session.sh's runs: four pending for the user in the server's order, 許 ending
# in 0x5C, an O'Neil with a quote, 許E2E002 with a marked INSERT row, and one of another user.
fill_user_bills() {
    {
        bill_statements 銷E2E001 王小明 UPDATE
        bill_statements 許E2E002 王小明 INSERT=Y UPDATE
        bill_statements "O'Neil E2E003" 王小明 UPDATE
        bill_statements S-E2E004 王小明 UPDATE
        bill_statements S-E2E005 李大華 UPDATE
        echo "COMMIT;"
    } | run_sql "$DATABASE" || fail "could not fill the database"
}

# The user's bills as the list shows them: the server's order of their ids.
LISTED_BILLS="O'Neil E2E003
S-E2E004
許E2E002
銷E2E001"

# Each sal_temp row as "id state mark", '-' for no mark, in the order of id and state.
marks() {
    query_lines "SELECT masterbillid || ' ' || state || ' ' || COALESCE(tran_check, '-')
                 FROM sal_temp ORDER BY masterbillid, state"
}

# The marks of the user's bills when exactly the bills named (UTF-8) were confirmed; the other
# user's bill and the marked INSERT row keep theirs.
marks_when_confirmed() {
    mark_line "O'Neil E2E003" UPDATE "$@"
    mark_line S-E2E004 UPDATE "$@"
    echo "S-E2E005 UPDATE -"
    echo "許E2E002 INSERT Y"
    mark_line 許E2E002 UPDATE "$@"
    mark_line 銷E2E001 UPDATE "$@"
}

# "$1 $2 Y" when the bill $1 is among the rest of the arguments, else "$1 $2 -".
mark_line() {
    local id=$1 state=$2 mark=- named
    shift 2
    # Not printf into grep -q: grep may end before printf's last line, and pipefail then takes
    # printf's broken pipe for no match.
    for named in "$@"; do [ "$named" != "$id" ] || mark=Y; done
    echo "$id $state $mark"
}

# The marks read back over a connection of the run's own are those of the bills named.
expect_marks() {
    local actual expected
    actual=$(marks) || fail "could not read the marks back"
    expected=$(marks_when_confirmed "$@")
    [ "$actual" = "$expected" ] || fail "marks in the database:
$actual
expected:
$expected"
}

# Every update the server keeps, in order, with the connection that ran it.
log_updates() {
    run_sql "$DATABASE" <<'SQL' || fail "could not add the update log"
CREATE SEQUENCE update_order;
CREATE TABLE updates (seq INTEGER, id VARCHAR(30), connection_id INTEGER);
SET TERM ^;
CREATE TRIGGER sal_temp_logged FOR sal_temp AFTER UPDATE AS BEGIN
  INSERT INTO updates (seq, id, connection_id)
    VALUES (NEXT VALUE FOR update_order, NEW.masterbillid, CURRENT_CONNECTION);
END^
SET TERM ;^
COMMIT;
SQL
}

# The bills in the order of their first update.
updated_bills() {
    query_lines "SELECT id FROM updates u WHERE seq = (SELECT MIN(seq) FROM updates
                 WHERE id = u.id) ORDER BY seq"
}

# How many updates the server kept of each bill: "id count" lines, in the order of the ids.
update_counts() {
    query_lines "SELECT id || ' ' || COUNT(*) FROM updates GROUP BY id ORDER BY id"
}

# A trigger that refuses every update of the bill $1 (UTF-8) with the exception E_REFUSED. The
# server's message tells the place in its text (wine_session.sh's REFUSAL_TEXT).
refuse_updates_of() {
    run_sql "$DATABASE" <<SQL || fail "could not add the refusing trigger"
CREATE EXCEPTION e_refused 'bill refused';
SET TERM ^;
CREATE TRIGGER sal_temp_refuse FOR sal_temp BEFORE UPDATE AS BEGIN
  IF (NEW.masterbillid = '$1') THEN EXCEPTION e_refused; END^
SET TERM ;^
COMMIT;
SQL
}

# $1: the file; extra lines ("Key=Value" each) follow the entry's.
write_database_entry() {
    local file=$1 line
    shift
    {
        printf '[Quenby]\r\nDriverName=Interbase\r\nDatabase=%s\r\nUser_Name=SYSDBA\r\nPassword=%s\r\n' \
            "$DATABASE" "$(database_password)"
        for line in "$@"; do printf '%s\r\n' "$line"; done
    } >"$file"
}

# --- Another attachment holding a bill ------------------------------------------------------

# An isql session of its own whose open transaction updates the rows of the bill $1 (ASCII:
# isql drops the bytes above 0x7F of what it reads from its standard input). Returns once another
# attachment that does not wait finds them held.
hold_bill() {
    mkfifo "$RUN/holder.in"
    ISC_USER=SYSDBA ISC_PASSWORD=$(database_password) isql-fb -q "$DATABASE" \
        <"$RUN/holder.in" >"$RUN/holder.log" 2>&1 &
    HOLDER_PID=$!
    exec 7>"$RUN/holder.in"
    echo "UPDATE sal_temp SET state = state WHERE masterbillid = '$1';" >&7
    wait_until "$E2E_TIMEOUT" bill_held "$1" || fail "the holder did not take the bill"
}

bill_held() {
    ! printf 'SET TRANSACTION NO WAIT;\nUPDATE sal_temp SET state = state WHERE masterbillid = %s;\nROLLBACK;\n' \
        "'$1'" | run_sql "$DATABASE" >/dev/null 2>&1
}

# Ends the holder's transaction with $1 (COMMIT or ROLLBACK), and the holder.
end_holder() {
    echo "$1; QUIT;" >&7
    exec 7>&-
    wait "$HOLDER_PID" || fail "the holder failed: $(cat "$RUN/holder.log")"
    HOLDER_PID=
}

release_holder() {
    [ -n "$HOLDER_PID" ] || return 0
    exec 7>&- 2>/dev/null || true
    kill "$HOLDER_PID" 2>/dev/null || true
    HOLDER_PID=
}

fill_numbered_bills() { add_numbered_bills "$1" 王小明 || fail "could not fill the database"; }

# The first visible window with the window's title that is none of the windows $@.
new_window() {
    visible_windows_titled "$WINDOW_TITLE" | grep -vxF -f <(printf '%s\n' "$@") | head -n 1
}

has_new_window() { [ -n "$(new_window "$@")" ]; }

# The windows open in the same place: the one to click is brought to the top first.
activate_main_window() {
    xdotool windowactivate --sync "$MAIN_WINDOW" || fail "cannot activate $MAIN_WINDOW"
}

# --- Scenarios ------------------------------------------------------------------------------

run_confirm_all_big5() { run_confirm_all BIG_5 ServerCharSet=BIG_5; }

CONFLICT_TEXT="dbExpress Error: [0x0017]: Statement failed
SQL Server Error: deadlock
update conflicts with concurrent update
concurrent transaction number is N."

# Not waiting for a bill held by another attachment: the run stops there with the server's box,
# the bill before it marked; pressed again once the holder has rolled back, it ends.
run_held_no_wait() {
    configure_bills NONE WaitOnLocks=False
    hold_bill S-E2E004
    start_program
    expect_window
    press_select_all
    press_confirm
    expect_error_box TFormSalSendCheck "$CONFLICT_TEXT"
    [ "$(list_state)" = "count 4 selected -1 focused 1" ] || fail "list: $(list_state)"
    expect_marks "O'Neil E2E003"
    end_holder ROLLBACK
    press_confirm
    finish_with_exit_code
    expect_marks "O'Neil E2E003" S-E2E004 許E2E002 銷E2E001
}

# Confirms every bill, waiting for locks, while another connection holds S-E2E004.
confirm_with_held_bill() {
    configure_bills NONE WaitOnLocks=True
    hold_bill S-E2E004
    start_program
    expect_window
    press_select_all
    press_confirm
}

# Waiting for a held bill: while the run waits, the bill before it is already committed, as a
# connection of the run's own reads; once the holder ends its transaction with $1, the run marks
# every bill and the program ends without a box.
held_wait() {
    confirm_with_held_bill
    wait_until "$E2E_TIMEOUT" statements_wait_for_locks || fail "no update waits for the held bill"
    expect_marks "O'Neil E2E003"
    end_holder "$1"
    finish_with_exit_code
    expect_marks "O'Neil E2E003" S-E2E004 許E2E002 銷E2E001
}

run_held_wait_commit() { held_wait COMMIT; }
run_held_wait_rollback() { held_wait ROLLBACK; }

# The same wait, stopped: the progress window shows while the statement waits and, after seven
# seconds, names the bill, the window all along answering and taking no input. Escape cancels
# the statement: the bill before stays marked, the held one and the rest do not, no box comes
# and the window stays with its ticks; after the holder's rollback a second press marks them.
run_held_wait_stopped() {
    confirm_with_held_bill
    # Before the progress window shows, the window is all there is to type into.
    xdotool key o space
    await_progress_window_while statements_wait_for_locks
    expect_marks "O'Neil E2E003"
    try_input_during_the_run
    expect_wait_answered S-E2E004 "1 / 4"
    statements_wait_for_locks || fail "the statement ended during the wait"
    press_key_in_window "$PROGRESS_WINDOW" Escape
    expect_window_given_back
    expect_marks "O'Neil E2E003"
    end_holder ROLLBACK
    press_confirm
    finish_with_exit_code
    expect_marks "O'Neil E2E003" S-E2E004 許E2E002 銷E2E001
}

# The driver fails at the statement or at the transaction it starts for it, on reading or on
# writing, as the dead socket allows.
LOST_TEXTS=()
for failed in "[0x0017]: Statement" "[0x0019]: Transaction"; do
    for way in "reading data from" "writing data to"; do
        LOST_TEXTS+=("dbExpress Error: $failed failed
SQL Server Error: Error $way the connection.")
    done
done
KILLED_RUN_BILLS=2000

# The server killed in the middle of a long run: the box of the lost connection over the window,
# which keeps its ticks; pressed again with the server back, the connection is opened again and
# the run finishes. Exactly the first bills of the list were marked, each whole, when the server
# went.
run_server_killed() {
    make_private_server
    fill_numbered_bills "$KILLED_RUN_BILLS"
    write_user_id
    write_database_entry "$PROGRAM_DIR/dbxconnections.ini"
    start_program
    expect_window
    [ "$(list_state)" = "count $KILLED_RUN_BILLS selected -1 focused 1" ] ||
        fail "list: $(list_state)"
    press_select_all
    press_confirm
    wait_until "$E2E_TIMEOUT" rows_marked_at_least 400 || fail "the run marked too few rows"
    stop_private_server
    expect_error_box TFormSalSendCheck "${LOST_TEXTS[@]}"
    [ "$(list_state)" = "count $KILLED_RUN_BILLS selected -1 focused 1" ] ||
        fail "list: $(list_state)"
    start_private_server
    local marked
    marked=$(marked_part_of "$KILLED_RUN_BILLS") || fail "bills marked when the server went: $marked"
    press_confirm
    finish_with_exit_code
    [ "$(marked_prefix)" = "$KILLED_RUN_BILLS" ] || fail "bills marked: $(marked_prefix)"
}

UNREACHABLE_TEXT='dbExpress Error: [0x0015]: Connection failed
SQL Server Error: Unable to complete network request to host "127.0.0.1".
Failed to establish a connection.'

# Nothing listens where the connection points: the box before the window, then the window with
# an empty list.
run_server_unreachable() {
    write_user_id
    drop_database
    DATABASE=127.0.0.1/$(free_port):/tmp/none.fdb
    write_database_entry "$PROGRAM_DIR/dbxconnections.ini"
    start_program
    expect_error_box TApplication "$UNREACHABLE_TEXT"
    expect_window
    [ "$(list_state)" = "count 0 selected -1 focused 1" ] || fail "list: $(list_state)"
    press_close_box
    finish_with_exit_code
}

# A host of 127.0.0.1 that drops every connection request, for as long as the run goes on; the
# connection entry points at it, with the extra lines $@.
point_at_dropping_host() {
    start_dropping_host "$RUN" || fail "the host did not start"
    drop_database
    DATABASE=$HOST:/data/bills.fdb
    write_user_id
    write_database_entry "$PROGRAM_DIR/dbxconnections.ini" "$@"
}

# Connection Timeout=3: the driver's box, naming the host, once the 3 s are out; then the window
# with an empty list. Wine's start of the program and each look of the probe add seconds under
# load: the bound shows only that the time-out, not the client's minutes, ended the wait.
run_start_timeout() {
    point_at_dropping_host "Connection Timeout=3"
    local start took
    start=$(milliseconds)
    start_program
    wait_until 15 box_shown || fail "no box"
    took=$(($(milliseconds) - start))
    [ "$took" -ge 3000 ] && [ "$took" -lt 15000 ] || fail "the box came after $took ms"
    expect_error_box TApplication "dbExpress Error: [0x0015]: Connection failed
SQL Server Error: Unable to complete network request to host \"$HOST\".
Failed to establish a connection within 3 seconds."
    expect_window
    [ "$(list_state)" = "count 0 selected -1 focused 1" ] || fail "list: $(list_state)"
    press_close_box
    finish_with_exit_code
}

start_window_shown() { probe start >/dev/null; }

# No Connection Timeout: the start window, titled as the program, says whom the start-up
# waits for and is not taken for hung seven seconds on; Escape opens the empty window without a
# box, the connect still unanswered, and its close box then ends the program at once.
run_start_stopped() {
    point_at_dropping_host
    start_program
    wait_until 15 start_window_shown || fail "no start window"
    sleep 7
    local report
    report=$(probe start)
    [[ "$report" == "caption: $APPLICATION_TITLE
hung 0
text: 正在連線到資料庫伺服器 $HOST，已 "*" 秒
button: 停止 visible 1 enabled 1" ]] || fail "start window: $report"
    has_window_titled "$WINDOW_TITLE" && fail "the window opened before the start-up ended"
    press_key_in_window "$(wait_for_window "$APPLICATION_TITLE")" Escape
    expect_window
    box_shown && fail "a box after the stop"
    start_window_shown && fail "the start window stayed"
    [ "$(list_state)" = "count 0 selected -1 focused 1" ] || fail "list: $(list_state)"
    local start took
    start=$(milliseconds)
    press_close_box
    finish_with_exit_code
    took=$(($(milliseconds) - start))
    [ "$took" -lt 1000 ] || fail "the program ended $took ms after the close"
}

CONCURRENT_PROGRAMS=3
CONCURRENT_BILLS=400

# Programs started from folders of their own confirm the same bills at the same time: each
# waits for the first bill, which another attachment holds until all of them wait, then they
# mark the bills in the same order, waiting on each other's locks. None shows a box, the server
# kept each one's update of each row of each bill exactly once, and their runs overlapped.
run_concurrent() {
    create_bill_database
    fill_numbered_bills "$CONCURRENT_BILLS"
    log_updates
    hold_bill B0000
    local k windows=() programs=()
    for k in $(seq 1 "$CONCURRENT_PROGRAMS"); do
        new_program_folder "concurrent/$k"
        write_user_id
        write_database_entry "$PROGRAM_DIR/dbxconnections.ini" WaitOnLocks=True
        start_program
        programs+=("$PROGRAM_PID")
        wait_until "$E2E_TIMEOUT" has_new_window "${windows[@]}" ||
            fail "no window of program $k"
        windows+=("$(new_window "${windows[@]}")")
    done
    for MAIN_WINDOW in "${windows[@]}"; do
        activate_main_window
        press_select_all
        press_confirm
    done
    wait_until "$E2E_TIMEOUT" statements_wait_for_locks "$CONCURRENT_PROGRAMS" ||
        fail "not every program waits for the first bill"
    end_holder ROLLBACK
    for PROGRAM_PID in "${programs[@]}"; do finish_with_exit_code; done
    has_no_window_titled "$APPLICATION_TITLE" || fail "an error box came"
    [ "$(query_lines "SELECT COUNT(*) FROM sal_temp WHERE tran_check IS NULL" | tr -d ' ')" = 0 ] ||
        fail "rows left unmarked"
    [ "$(query_lines "SELECT COUNT(*) FROM (SELECT connection_id FROM updates GROUP BY 1
                      HAVING COUNT(*) = 2 * $CONCURRENT_BILLS
                         AND COUNT(DISTINCT id) = $CONCURRENT_BILLS)" | tr -d ' ')" = \
        "$CONCURRENT_PROGRAMS" ] || fail "not every program marked every row once:
$(query_lines "SELECT connection_id || ' ' || COUNT(*) || ' ' || COUNT(DISTINCT id) FROM updates
               GROUP BY connection_id")"
    [ "$(query_lines "SELECT CASE WHEN MAX(first) < MIN(last) THEN 'together' ELSE 'apart' END
                      FROM (SELECT MIN(seq) first, MAX(seq) last FROM updates
                            GROUP BY connection_id)")" = together ] ||
        fail "the programs did not run at the same time:
$(query_lines "SELECT connection_id || ' ' || MIN(seq) || ' ' || MAX(seq) FROM updates
               GROUP BY connection_id")"
}

END_RUN_BILLS=5000

# "結束程式" run for real: every bill confirmed over a link of the run's own to the server, which
# dies in the middle of the run, holding every byte. Escape stops the run; its cancel goes on the
# dead link and is never answered, and "結束程式", once offered, is clicked. The program, started
# by the launcher that reads the exit code Windows records (Wine's own process of a program that
# ends itself so is killed), is gone within a second with exit code 1; the bills marked are the
# first of the list, each whole.
run_end_program() {
    create_bill_database
    fill_numbered_bills "$END_RUN_BILLS"
    write_user_id
    start_link "$TEST_SERVER_PORT" 0 "$RUN" || fail "no link to the server"
    local database=$DATABASE
    DATABASE=127.0.0.1/$LINK_PORT:${database#*:}
    write_database_entry "$PROGRAM_DIR/dbxconnections.ini"
    DATABASE=$database
    start_program "$SW_SHOWNORMAL"
    expect_window
    stop_a_run_whose_link_died
    wait_until "$E2E_TIMEOUT" end_offered || fail "no offer to end: $(progress_state)"
    click_end_button
    ends_within_ms "$PROGRAM_PID" 1000 || fail "the program still runs 1 s after 結束程式"
    expect_ended_with 1
    echo "the program was gone ${ENDED_AFTER_MS} ms after 結束程式" >&2
    end_link
    local marked
    marked=$(marked_part_of "$END_RUN_BILLS") || fail "bills marked: $marked"
}
