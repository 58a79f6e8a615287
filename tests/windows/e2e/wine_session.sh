# Functions to run copies of the Windows program under Wine in a private X server; sourced by
# window_runs.sh after tools/lib/x11_session.sh, under set -euo pipefail, with ROOT the
# repository. The scenarios are the run_* functions at the end.

source "$ROOT/tools/lib/time_limit.sh"

APPLICATION_TITLE="Salsendcheck"
# Each call of a Windows program that the scripts wait on may take this many seconds: a hang
# then names the call (see time_limit.sh) well before the run's own limit.
WINE_CALL_TIME_LIMIT=${WINE_CALL_TIME_LIMIT:-60}
DBX_KEY='HKCU\Software\Borland\DBExpress'
USER_ID="王小明"
OPENBOX_PID=
WORK=
# Wine's DLL overrides for the program of the run.
CLIENT_OVERRIDE=

fail() {
    echo "FAILED: ${CURRENT:-}: $*" >&2
    describe_screen >&2 || true
    [ -s "${RUN:-}/program.log" ] && { echo "--- program.log:" >&2; cat "$RUN/program.log" >&2; }
    [ -s "${RUN:-}/client.log" ] && { echo "--- client.log:" >&2; cat -v "$RUN/client.log" >&2; }
    exit 1
}

# What is on the screen as a run fails: each visible window's title and size, and what the
# probe tells of a box and of the start window.
describe_screen() {
    local id
    [ -n "${DISPLAY:-}" ] || return 0
    echo "--- windows on the screen:"
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "$id '$(window_title "$id")' $(window_size "$id" Width)x$(window_size "$id" Height)"
    done
    [ -z "${PROBE:-}" ] || [ -z "${WORK:-}" ] || {
        echo "--- box:" && probe box "$APPLICATION_TITLE" || true
        echo "--- start window:" && probe start || true
    }
}

# Big5 bytes of UTF-8 text.
big5() { printf '%s' "$1" | iconv -f UTF-8 -t CP950; }

# wine_run [--quiet] PROGRAM [ARG...]: runs a Windows program in the session and waits for it,
# within WINE_CALL_TIME_LIMIT; --quiet drops its output.
wine_run() {
    local quiet=()
    if [ "$1" = --quiet ]; then
        quiet=(--quiet)
        shift
    fi
    run_within "${quiet[@]}" "$WINE_CALL_TIME_LIMIT" "$ROOT/cmake/wine-run.sh" "$WINEPREFIX" "$@"
}

# One X server, one window manager and one Wine server for every scenario.
begin_wine_session() {
    WORK=$(mktemp -d)
    # The X server of the Wine session that tools/windows.sh runs, or one of our own for a
    # session that starts with our first program.
    if [ -n "${SALSENDCHECK_WINE_DISPLAY:-}" ]; then
        export DISPLAY=$SALSENDCHECK_WINE_DISPLAY
    else
        start_xvfb "$WORK" || fail "no X server"
    fi
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    OPENBOX_PID=$!
    # Kept running by the caller when it runs one; else this one lingers a little after the last
    # program and then ends by itself.
    run_within --quiet "$WINE_CALL_TIME_LIMIT" wineserver -p5 || true
    wine_run --quiet reg delete "$DBX_KEY" /f || true
    load_window_layout
}

# The window's title, sizes and buttons, as the program's own table gives them, scaled to the
# display's DPI when the run sets one.
load_window_layout() {
    wine_run "$WINDOW_LAYOUT_SH" "$(windows_path "$WORK/window_layout.sh")" ||
        fail "no window layout from $WINDOW_LAYOUT_SH"
    source "$WORK/window_layout.sh"
    [ -z "${WINE_DPI:-}" ] || scale_window_layout
}

# --- Another DPI ---------------------------------------------------------------------------

# The DPI that Wine gives the display of the run's own prefix (its LogPixels), set before the
# prefix's Wine server starts; $1: pixels per inch.
set_display_dpi() {
    [ -n "$OWN_PREFIX" ] || fail "a DPI needs a prefix of the run's own (WINE_PREFIX_TEMPLATE)"
    sed -i '/^\[Control Panel\\\\Desktop\] /a "LogPixels"=dword:'"$(printf %08x "$1")" \
        "$WINEPREFIX/user.reg"
    grep -q "^\"LogPixels\"=dword:$(printf %08x "$1")" "$WINEPREFIX/user.reg" ||
        fail "could not set the display's DPI to $1"
}

# A size of the window's table at the display's DPI, as the program scales it: MulDiv, whose
# halves go away from zero.
scaled() { echo $(((2 * $1 * ${WINE_DPI:-96} + 96) / 192)); }

scale_window_layout() {
    local n button
    WINDOW_CLIENT_SIZE="$(scaled "${WINDOW_CLIENT_SIZE%x*}")x$(scaled "${WINDOW_CLIENT_SIZE#*x}")"
    BAR_HEIGHT=$(scaled "$BAR_HEIGHT")
    for n in 1 2 3 4; do
        button=SPEEDBUTTON$n
        # shellcheck disable=SC2086 # a button's place is its four numbers and its bar
        set -- ${!button}
        printf -v "$button" '%d %d %d %d %s' "$(scaled "$1")" "$(scaled "$2")" "$(scaled "$3")" \
            "$(scaled "$4")" "$5"
    done
}

# Nothing to end before the session began.
end_wine_session() {
    [ -n "$WORK" ] || return 0
    [ -z "${PROGRAM_PID:-}" ] || kill "$PROGRAM_PID" 2>/dev/null || true
    wine_run --quiet reg delete "$DBX_KEY" /f || true
    [ -z "$OPENBOX_PID" ] || kill "$OPENBOX_PID" 2>/dev/null || true
    stop_xvfb
    rm -rf "$WORK"
}

# A fresh copy of the shipped folder with the bridge client beside it, and no configuration.
new_program_folder() {
    CURRENT=$1
    RUN=$WORK/$1
    PROGRAM_DIR=$RUN/program
    mkdir -p "$PROGRAM_DIR" "$RUN/elsewhere"
    CLIENT_OVERRIDE=
    cp "$BIN_DIR/salsendcheck.exe" "$BIN_DIR/salsendcheck-fb.dll" "$BIN_DIR/dbxdrivers.ini" \
        "$PROGRAM_DIR/"
    lay_out_bridge_client
}

# The Windows name of a Linux path: drive Z: is the root.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

write_user_id() {
    { printf '[privite]\r\nuserid='; big5 "$USER_ID"; printf '\r\n'; } >"$PROGRAM_DIR/Halvern.ini"
}

# The fake client's entry; $1: the file to write.
write_connection_entry() {
    printf '[Quenby]\r\nDriverName=Interbase\r\nDatabase=billhost:/db/bills.fdb\r\nUser_Name=SYSDBA\r\nPassword=masterke\r\n' >"$1"
}

# The fake client's script, from UTF-8 lines with tab-separated fields.
write_client_script() { big5 "$1" >"$RUN/client.script"; }

# The fake client of the run reads an empty script and records to an empty log. It is the
# gds32.dll in the program's folder, as on Windows: under Wine the 32-bit bridge client of
# WINEDLLPATH, a built-in of that name, would be taken first.
begin_fake_client_log() {
    CLIENT_OVERRIDE="gds32=n"
    : >"$RUN/client.log"
    : >"$RUN/client.script"
    export FAKE_FBCLIENT_SCRIPT="$(windows_path "$RUN/client.script")"
    export FAKE_FBCLIENT_LOG="$(windows_path "$RUN/client.log")"
}

# The show command of a normal start, for the launcher.
SW_SHOWNORMAL=1

# Starts the copy from another working directory, through the launcher, which ends with the
# exit code that Windows records: the program ends itself through TerminateProcess, past the
# libraries' detach code, which leaves Wine's own process killed. $1: the show command the
# launcher passes, SW_SHOWNORMAL by default. Not waited on: the waits that follow bound it and
# name what they wait for.
start_program() {
    (cd "$RUN/elsewhere" && WINEDLLOVERRIDES=$CLIENT_OVERRIDE \
        exec "$ROOT/cmake/wine-run.sh" "$WINEPREFIX" "$LAUNCHER" "${1:-$SW_SHOWNORMAL}" \
        "$(windows_path "$PROGRAM_DIR/salsendcheck.exe")") >"$RUN/program.log" 2>&1 &
    PROGRAM_PID=$!
}

# The program has ended, or ends, with the exit code $1.
expect_ended_with() {
    wait_for_exit "$PROGRAM_PID" || fail "the program did not end"
    PROGRAM_PID=
    [ "$EXIT_CODE" -eq "$1" ] || fail "exit code $EXIT_CODE"
}

finish_with_exit_code() { expect_ended_with 0; }

# Prints what window_probe tells; its arguments follow. Its output goes through a file: a pipe
# would wait for every process of the session that may hold it.
probe() {
    wine_run "$PROBE" "$@" >"$WORK/probe.out" || return
    tr -d '\r' <"$WORK/probe.out"
}

box_shown() { probe box "$APPLICATION_TITLE" >/dev/null; }

# Waits for the error box, checks that its owner is $1 (none, or the window's class) and that it
# shows one of the texts $2… (UTF-8; the number of a transaction reads N), then presses Return
# on it.
expect_error_box() {
    local owner=$1 box report text matched=
    shift
    box=$(wait_for_window "$APPLICATION_TITLE") || fail "no error box"
    wait_until "$E2E_TIMEOUT" box_shown || fail "the box is no message box"
    report=$(probe box "$APPLICATION_TITLE" | sed 's/number is [0-9][0-9]*\.$/number is N./')
    for text in "$@"; do
        [ "$report" = "$(printf 'caption: %s\nowner: %s\nicon\nbutton: 確定\ntext: %s' \
            "$APPLICATION_TITLE" "$owner" "$text")" ] && matched=1
    done
    [ -n "$matched" ] || fail "error box: got
$report
expected the owner $owner and one of the texts:
$(printf '%s\n--\n' "$@")"
    press_key_in_window "$box" Return
    wait_for_window_gone "$APPLICATION_TITLE" || fail "Return did not close the error box"
}

expect_window() {
    MAIN_WINDOW=$(wait_for_window "$WINDOW_TITLE") || fail "no window"
    [ "$(window_size "$MAIN_WINDOW" Width)x$(window_size "$MAIN_WINDOW" Height)" = \
        "$WINDOW_CLIENT_SIZE" ] ||
        fail "client area $(window_size "$MAIN_WINDOW" Width)x$(window_size "$MAIN_WINDOW" Height)"
}

# The list's state: "count N selected I focused F itemheight H".
list_state() { probe list; }

# What window_probe tells of the window and its owner, the application window, when the window
# is visible ($1) and maximised ($2) and the application is minimised ($3), else of no size:
# never a window of its own on the task bar.
window_state() {
    printf 'window: visible %d zoomed %d iconic 0 appwindow 0\nowner: TApplication "%s" visible 1 iconic %d' \
        "$1" "$2" "$APPLICATION_TITLE" "$3"
    [ "$3" = 1 ] || printf ' size 0x0'
}

window_state_is() { [ "$(probe window)" = "$1" ]; }

expect_window_state() {
    local expected
    expected=$(window_state "$@")
    wait_until "$E2E_TIMEOUT" window_state_is "$expected" || fail "got
$(probe window)
expected
$expected"
}

# The application window has no size and so nothing on the X screen.
expect_no_application_window_shown() {
    has_no_window_titled "$APPLICATION_TITLE" || fail "a window titled $APPLICATION_TITLE shows"
}

# The configuration and the user's bills on the server, for a run that opens without an error
# box; $1: the database's character set (NONE by default), then the connection entry's extra
# lines.
configure_bills() {
    create_bill_database "${1:-NONE}"
    fill_user_bills
    write_user_id
    write_database_entry "$PROGRAM_DIR/dbxconnections.ini" "${@:2}"
}

# Clicks the middle of a button; $1, $2: its left and top in its bar, $3, $4: its size,
# $5: top or bottom bar.
click_button() {
    local x=$(($1 + $3 / 2)) y=$(($2 + $4 / 2))
    [ "$5" = top ] || y=$((y - BAR_HEIGHT))
    click_in_window "$MAIN_WINDOW" "$x" "$y" || fail "could not click at $x,$y"
}

# shellcheck disable=SC2086 # a button's place is its four numbers and its bar
press_select_all() { click_button $SPEEDBUTTON1; }
press_confirm() { click_button $SPEEDBUTTON3; }

# Clicks the close box that openbox draws at the right of the title bar.
press_close_box() {
    local x y
    x=$(xwininfo -id "$MAIN_WINDOW" | sed -n 's/^ *Absolute upper-left X: *//p')
    y=$(xwininfo -id "$MAIN_WINDOW" | sed -n 's/^ *Absolute upper-left Y: *//p')
    xdotool mousemove --sync $((x + $(window_size "$MAIN_WINDOW" Width) - 10)) $((y - 11)) \
        click 1
}

# The fake client's records of a statement: $1 its event (statement, refused), $2 the bill id
# (UTF-8), $3 the record that follows it, if any (rollback). The server commits each one.
expected_update() {
    local id=$2
    big5 "UPDATE sal_temp set tran_check = 'Y' where MASTERBILLID = '${id//\'/\'\'}'" >"$RUN/sql"
    printf '\r\n' >>"$RUN/sql"
    printf '%s %d\n' "$1" "$(wc -c <"$RUN/sql")"
    cat "$RUN/sql"
    printf '\n'
    [ -z "${3:-}" ] || printf '%s 0\n\n' "$3"
}

# The record of the transaction the server commits each statement in: read committed, waiting.
expected_start() { printf 'start 6\n\x03\x09\x0f\x11\x06\x10\n'; }

# The updates ran in the transaction the server commits each statement in.
expect_server_commits_each() {
    expected_start >"$RUN/start"
    LC_ALL=C grep -qaF -f <(tail -n 1 "$RUN/start") "$RUN/client.log" ||
        fail "the updates did not run in a transaction the server commits after each"
}

# The client's log from the record of the first UPDATE on.
recorded_updates() {
    local first header offset=
    first=$(LC_ALL=C grep -abo 'UPDATE sal_temp' "$RUN/client.log" | head -n 1 | cut -d: -f1)
    [ -n "$first" ] || return 0
    for header in $(LC_ALL=C grep -abo -E '^(statement|refused) [0-9]+$' "$RUN/client.log" |
        cut -d: -f1); do
        [ "$header" -lt "$first" ] && offset=$header
    done
    tail -c +$((offset + 1)) "$RUN/client.log"
}

# Compares the client's log from the first UPDATE on with the file $1.
expect_updates() {
    recorded_updates >"$RUN/recorded"
    cmp -s "$RUN/recorded" "$1" || fail "the client recorded
$(cat -v "$RUN/recorded")
expected
$(cat -v "$1")"
}

# The server's message for the trigger's refusal, lines broken as the box shows them.
REFUSAL_TEXT="dbExpress Error: [0x0017]: Statement failed
SQL Server Error: exception 1
E_REFUSED
bill refused
At trigger 'SAL_TEMP_REFUSE' line: 2, col: 43."

BILLS_SCRIPT="query	select a.masterbillid
row	銷E2E001
row	許E2E002
row	O'Neil E2E003
row	S-E2E004"

# --- Scenarios ---------------------------------------------------------------------------

run_no_configuration() {
    start_program
    expect_error_box TApplication \
        "Driver/Connection Registry File '$(windows_path "$PROGRAM_DIR")\\dbxconnections.ini' not found."
    expect_window
    expect_window_state 1 0 0
    expect_no_application_window_shown
    [ "$(list_state)" = "count 0 selected -1 focused 1" ] || fail "list: $(list_state)"
    press_close_box
    finish_with_exit_code
}

# The registry's file names the only database with bills; the user's four are listed.
run_registry_file() {
    create_bill_database
    fill_user_bills
    write_user_id
    mkdir -p "$RUN/settings"
    write_database_entry "$RUN/settings/conn.ini"
    wine_run --quiet reg add "$DBX_KEY" /v 'Connection Registry File' \
        /d "$(windows_path "$RUN/settings/conn.ini")" /f ||
        fail "cannot set the registry value"
    start_program
    expect_window
    wine_run --quiet reg delete "$DBX_KEY" /f || true
    [ "$(list_state)" = "count 4 selected -1 focused 1" ] || fail "list: $(list_state)"
    press_close_box
    finish_with_exit_code
}

# "全選", then "確認後離開": the program ends.
confirm_every_bill() {
    press_select_all
    press_confirm
    finish_with_exit_code
}

# Every listed bill marked, in the list's order, which is the server's; $1: the database's
# character set, then the connection entry's extra lines.
run_confirm_all() {
    configure_bills "$@"
    log_updates
    start_program
    expect_window
    [ "$(list_state)" = "count 4 selected -1 focused 1" ] || fail "list: $(list_state)"
    confirm_every_bill
    [ "$(updated_bills)" = "$LISTED_BILLS" ] || fail "bills marked in the order
$(updated_bills)"
    expect_marks "O'Neil E2E003" S-E2E004 許E2E002 銷E2E001
}

# A trigger refuses the third bill's update, each time it is sent: the two before it are sent
# again at each press.
run_refused_update() {
    configure_bills
    log_updates
    refuse_updates_of 許E2E002
    start_program
    expect_window
    press_select_all
    local round
    for round in 1 2; do
        press_confirm
        expect_error_box TFormSalSendCheck "$REFUSAL_TEXT"
        [ "$(list_state)" = "count 4 selected -1 focused 1" ] || fail "list: $(list_state)"
        [ "$(update_counts)" = "O'Neil E2E003 $round
S-E2E004 $round" ] || fail "updates kept after press $round:
$(update_counts)"
    done
    expect_marks "O'Neil E2E003" S-E2E004
    has_window_titled "$WINDOW_TITLE" || fail "the window closed"
    press_close_box
    finish_with_exit_code
}

run_minimise_restore() {
    configure_bills
    start_program
    expect_window
    expect_window_state 1 0 0
    xdotool windowminimize "$MAIN_WINDOW"
    expect_window_state 0 0 1
    has_no_window_titled "$WINDOW_TITLE" || fail "the window shows while minimised"
    # What a click on the task-bar button does; openbox has no task bar.
    probe restore
    expect_window_state 1 0 0
    expect_window
    expect_no_application_window_shown
    [ "$(list_state)" = "count 4 selected -1 focused 1" ] || fail "list: $(list_state)"
    press_close_box
    finish_with_exit_code
}

run_started_maximised() {
    configure_bills
    start_program 3
    expect_window_state 1 1 0
    MAIN_WINDOW=$(wait_for_window "$WINDOW_TITLE") || fail "no window"
    press_close_box
    finish_with_exit_code
}

run_started_minimised() {
    configure_bills
    start_program 7
    expect_window_state 0 0 1
    has_no_window_titled "$WINDOW_TITLE" || fail "the window shows while minimised"
    probe restore
    expect_window
    expect_window_state 1 0 0
    press_close_box
    finish_with_exit_code
}

list_selects() { [[ "$(list_state)" == "count 4 selected $1 focused 1" ]]; }

# Types xdotool key names into the window, then waits until the list selects row $1.
type_and_expect_selected() {
    local row=$1
    shift
    xdotool windowfocus --sync "$MAIN_WINDOW" key "$@"
    wait_until "$E2E_TIMEOUT" list_selects "$row" || fail "after $*: list: $(list_state)"
}

# The session's input, as window_probe tells it: "TICK IDLE", the tick count of the last input
# the session took and the milliseconds since.
session_input() { probe input; }

input_taken_after() { [ "$(session_input | cut -d' ' -f1)" != "$1" ]; }

# The list starts its search afresh with the next key: the session has taken no input for its
# type-ahead window. The message time the list measures by is the input's, never later.
search_restarts() { [ "$(session_input | cut -d' ' -f2)" -ge "$SEARCH_RESTART_MSECS" ]; }

wait_until_search_restarts() {
    wait_until "$E2E_TIMEOUT" search_restarts || fail "no pause in the input: $(session_input)"
}

# Types xdotool key names into the window, waits until the session has taken them, then until
# the list would start its search afresh.
type_then_pause() {
    local before
    before=$(session_input | cut -d' ' -f1)
    xdotool windowfocus --sync "$MAIN_WINDOW" key "$@"
    wait_until "$E2E_TIMEOUT" input_taken_after "$before" || fail "$* not taken"
    wait_until_search_restarts
}

# Types one character that no key of the keyboard has, which reaches the window as its lead
# and trail bytes, and waits until the list selects row $1. xdotool maps a key for it on the fly
# and unmaps it after its delay; Wine reads the map only when it handles the press, which on a
# busy machine comes late, so the delay is long. Wine may still miss the first press while it
# reads the new map: then, once the search would start afresh, the character is typed again.
type_big5_and_expect_selected() {
    local attempt
    for attempt in 1 2 3; do
        xdotool windowfocus --sync "$MAIN_WINDOW" type --delay 600 "$2"
        wait_until 2 list_selects "$1" && return 0
        wait_until_search_restarts
    done
    fail "after $2: list: $(list_state)"
}

# The typed text's first match is selected, Space ticks it; the search starts again after a
# pause. Only the ticked bills are sent.
run_keys() {
    configure_bills
    start_program
    expect_window
    type_and_expect_selected 1 s
    type_then_pause space
    type_and_expect_selected 0 o
    type_then_pause space space
    type_big5_and_expect_selected 2 "許"
    xdotool key space
    press_confirm
    finish_with_exit_code
    expect_marks S-E2E004 許E2E002
}

# --- A sales system's folder --------------------------------------------------------------
# Its own dbx files name its driver dbexpint.dll (a stand-in that leaves a mark when entered)
# over its client gds32.dll: the fake client, as no real client from before Firebird 2.0 can be
# had here. $SITE_ZIP, $SITE_STAND_IN_DLL and $SITE_OLD_CLIENT_DLL name the zip and the two
# libraries.
lay_out_site() {
    rm -rf "$PROGRAM_DIR"
    mkdir -p "$PROGRAM_DIR"
    begin_fake_client_log
    write_user_id
    write_connection_entry "$PROGRAM_DIR/dbxconnections.ini"
    printf '[Interbase]\r\nGetDriverFunc=getSQLDriverINTERBASE\r\nLibraryName=dbexpint.dll\r\nVendorLib=gds32.dll\r\nBlobSize=-1\r\n' \
        >"$PROGRAM_DIR/dbxdrivers.ini"
    cp "$SITE_STAND_IN_DLL" "$PROGRAM_DIR/dbexpint.dll"
    cp "$SITE_OLD_CLIENT_DLL" "$PROGRAM_DIR/gds32.dll"
    export STAND_IN_DRIVER_MARK="$(windows_path "$RUN/stand-in-called")"
}

site_hashes() { (cd "$PROGRAM_DIR" && sha256sum Halvern.ini dbx*.ini dbexpint.dll gds32.dll); }

# As a user does: the files of the zip's one folder copied in, same-named files replaced.
unpack_zip_into_site() {
    mkdir -p "$RUN/unzipped"
    (cd "$RUN/unzipped" && cmake -E tar xf "$SITE_ZIP") || fail "cannot unpack $SITE_ZIP"
    [ "$(ls "$RUN/unzipped" | wc -l)" = 1 ] || fail "the zip holds more than one folder"
    cp -rf "$RUN/unzipped"/*/. "$PROGRAM_DIR/"
}

expect_site_unchanged() {
    site_hashes | cmp -s - "$RUN/site.sha256" || fail "a file of the site changed:
$(site_hashes | diff "$RUN/site.sha256" - || true)"
}

run_site() {
    lay_out_site
    site_hashes >"$RUN/site.sha256"
    unpack_zip_into_site
    expect_site_unchanged
    write_client_script "$BILLS_SCRIPT"
    start_program
    expect_window
    [ "$(list_state)" = "count 4 selected -1 focused 1" ] || fail "list: $(list_state)"
    confirm_every_bill
    {
        expected_update statement 銷E2E001
        expected_update statement 許E2E002
        expected_update statement "O'Neil E2E003"
        expected_update statement S-E2E004
        printf 'rollback 0\n\ndetach 0\n\n'
    } >"$RUN/expected"
    expect_updates "$RUN/expected"
    expect_server_commits_each
    [ ! -e "$RUN/stand-in-called" ] || fail "the site's dbexpint.dll was entered"
    expect_site_unchanged
}

# --- The progress window of a run that waits ------------------------------------------------

# Waits for the progress window while the statement in flight still waits, as the command $@
# tells, and sets PROGRESS_WINDOW.
await_progress_window_while() {
    wait_until "$E2E_TIMEOUT" "$@" || fail "no statement waits"
    wait_until "$E2E_TIMEOUT" has_progress_window || fail "no progress window during the wait"
    PROGRESS_WINDOW=$(progress_window | head -n 1)
    "$@" || fail "the waiting statement ended before the progress window showed"
}

# What window_probe tells of the window's input and its progress window.
progress_state() { probe progress; }

# The progress window as window_probe tells it, showing $1 (done / total) and the message line
# $2, with its stop button taking presses ($3: 1) or dead, and its end button shown ($4: 1).
progress_picture() {
    printf 'window: enabled 0\nprogress: owner TFormSalSendCheck visible 1\ntext: 確認中…\ntext: %s\ntext: %s\nbutton: 結束程式 visible %d enabled 1\nbutton: 停止 visible 1 enabled %d' \
        "$1" "$2" "$4" "$3"
}

progress_shows() { [ "$(progress_state)" = "$(progress_picture "$@")" ]; }

expect_progress_picture() {
    wait_until "$E2E_TIMEOUT" progress_shows "$@" || fail "progress window: got
$(progress_state)
expected
$(progress_picture "$@")"
}

# The seconds the message line says the bill $1 has waited, or nothing.
waited_seconds() {
    progress_state | sed -n "s/^text: 等候單據 $1，已 \([0-9]*\) 秒$/\1/p"
}

has_waited() { [ "$(waited_seconds "$1")" -ge "$2" ] 2>/dev/null; }

# Closes asked for during the run, by the close box and by the task bar, and a click on the list.
try_input_during_the_run() {
    press_close_box
    probe close
    click_in_window "$MAIN_WINDOW" 100 $((BAR_HEIGHT + 10))
}

# Once the bill $1 has waited 7 s, the progress window, showing $2 (done / total), names it, and
# the system does not take the window for hung; that long after the input of
# try_input_during_the_run, the window has taken none of it.
expect_wait_answered() {
    wait_until "$E2E_TIMEOUT" has_waited "$1" 7 || fail "$1 is not named: $(progress_state)"
    [ "$(progress_state | sed 's/，已 [0-9]* 秒$/，已 N 秒/')" = \
        "$(progress_picture "$2" "等候單據 $1，已 N 秒" 1 0)" ] ||
        fail "progress window during the wait: $(progress_state)"
    [ "$(probe hung)" = "hung 0" ] || fail "the window is taken for hung"
}

# The run has ended without a box, and the window takes input again with its list as before.
expect_window_given_back() {
    wait_until "$E2E_TIMEOUT" has_no_progress_window || fail "the progress window stays"
    [ "$(progress_state)" = "$(printf 'window: enabled 1\nprogress: none')" ] ||
        fail "after the run: $(progress_state)"
    has_ended "$PROGRAM_PID" && fail "the program ended"
    has_window_titled "$WINDOW_TITLE" || fail "the window went"
    has_no_window_titled "$APPLICATION_TITLE" || fail "a box came"
    wait_until "$E2E_TIMEOUT" list_is "count 4 selected -1 focused 1" ||
        fail "list after the run: $(list_state)"
}

list_is() { [ "$(list_state)" = "$1" ]; }

# --- A stop over a client without the cancel call -------------------------------------------
# The fake client built without it, $CLIENT_WITHOUT_CANCEL_DLL, as the program's client; the
# third bill's statement waits, as on a row another holds, until its release file exists.
HELD_BILL="O'Neil E2E003"

# The fake client $1 as the program's client, answering from the script $2 (UTF-8). It goes by
# the name of such clients, gds32.dll, which no Winelib client of the session has.
lay_out_fake_client() {
    begin_fake_client_log
    write_user_id
    write_connection_entry "$PROGRAM_DIR/dbxconnections.ini"
    sed -i 's/^VendorLib=.*/VendorLib=gds32.dll\r/' "$PROGRAM_DIR/dbxdrivers.ini"
    cp "$1" "$PROGRAM_DIR/gds32.dll"
    write_client_script "$2"
}

lay_out_waiting_bills_without_cancel() {
    lay_out_fake_client "$CLIENT_WITHOUT_CANCEL_DLL" "$BILLS_SCRIPT
wait	O''Neil	$(windows_path "$RUN/release")"
}

release_held_bill() { : >"$RUN/release"; }

# The statement that began to wait last is still in flight: no record of its end follows.
statement_in_flight() {
    LC_ALL=C awk '/^wait [0-9]+$/ { w = 1 } /^(statement|cancelled|refused|lost) [0-9]+$/ { w = 0 }
                  END { exit !w }' "$RUN/client.log"
}

confirm_into_the_wait() {
    press_select_all
    press_confirm
    await_progress_window_while statement_in_flight
}

# The updates of the first two bills and the held one's wait.
expected_updates_into_the_wait() {
    expected_update statement 銷E2E001
    expected_update statement 許E2E002
    expected_update wait "$HELD_BILL"
}

# The stop is dead, and "結束程式" shows and takes presses.
end_offered() {
    local state
    state=$'\n'"$(progress_state)"$'\n'
    [[ $state == *$'\n'"button: 結束程式 visible 1 enabled 1"$'\n'* ]] &&
        [[ $state == *$'\n'"button: 停止 visible 1 enabled 0"$'\n'* ]]
}

click_end_button() {
    local spot
    spot=$(probe spot 結束程式) || fail "no end button"
    # shellcheck disable=SC2086 # the spot is its two numbers
    click_in_window "$PROGRESS_WINDOW" $spot
}

stop_button_dead() { [[ $'\n'"$(progress_state)"$'\n' == *$'\n'"button: 停止 visible 1 enabled 0"$'\n'* ]]; }

# Escape kills the stop button, the held bill's statement runs on until it is released, and the
# run stops after it: no box, the window given back, the last bill not sent.
run_stop_without_cancel() {
    lay_out_waiting_bills_without_cancel
    start_program
    expect_window
    confirm_into_the_wait
    press_key_in_window "$PROGRESS_WINDOW" Escape
    wait_until "$E2E_TIMEOUT" stop_button_dead ||
        fail "the stop button still takes presses: $(progress_state)"
    statement_in_flight || fail "the statement ended at the stop"
    release_held_bill
    expect_window_given_back
    press_close_box
    finish_with_exit_code
    {
        expected_updates_into_the_wait
        expected_update statement "$HELD_BILL"
        printf 'rollback 0\n\ndetach 0\n\n'
    } >"$RUN/expected"
    expect_updates "$RUN/expected"
}

# A stop the statement in flight never answers: five seconds on, the progress window says so and
# offers "結束程式", which ends the program with exit code 1; the bills before stay sent.
run_stop_overdue() {
    lay_out_waiting_bills_without_cancel
    start_program "$SW_SHOWNORMAL"
    expect_window
    confirm_into_the_wait
    press_key_in_window "$PROGRESS_WINDOW" Escape
    expect_progress_picture "2 / 4" "資料庫沒有回應，無法停止。" 0 1
    click_end_button
    expect_ended_with 1
    expected_updates_into_the_wait >"$RUN/expected"
    expect_updates "$RUN/expected"
}

# --- At another DPI (WINE_DPI) -------------------------------------------------------------

# The front end's own tests of its scaling (FRONT_END_TESTS), at the display's DPI.
run_scaled_front_end() {
    SALSENDCHECK_TEST_DPI=$WINE_DPI wine_run "$FRONT_END_TESTS" --gtest_filter='Scaled*' ||
        fail "the front end's scaling tests failed at $WINE_DPI DPI"
}

# What window_probe tells of the window's place and its list: "window X Y WxH", "desktop WxH",
# "list X Y itemheight H".
geometry() { probe geometry | sed -n "s/^$1 //p"; }

# The middle of the whole desktop, as at 96 DPI: the outer size is Windows' own at the DPI.
expect_centred() {
    local x y size desktop
    read -r x y size <<<"$(geometry window)"
    desktop=$(geometry desktop)
    [ "$x $y" = "$(((${desktop%x*} - ${size%x*}) / 2)) $(((${desktop#*x} - ${size#*x}) / 2))" ] ||
        fail "the window stands at $x,$y, $size, on a desktop of $desktop"
}

# Clicks row $1 of the list at $2 pixels from its left, in the middle of the row.
click_list_row() {
    local x y word height
    read -r x y word height <<<"$(geometry list)"
    click_in_window "$MAIN_WINDOW" $((x + $2)) $((y + $1 * height + height / 2)) ||
        fail "could not click row $1"
}

# The window laid out at the display's DPI, in the middle of the desktop. A real click on the
# right part of the first bill's check box, past the strip a list has at 96 DPI but inside the
# scaled one, ticks it; one on the second bill's text only selects that one: confirming marks the
# first bill alone.
run_scaled_window() {
    configure_bills
    start_program
    expect_window
    expect_centred
    click_list_row 0 "$(scaled 14)"
    wait_until "$E2E_TIMEOUT" list_selects 0 || fail "list: $(list_state)"
    click_list_row 1 "$(scaled 100)"
    wait_until "$E2E_TIMEOUT" list_selects 1 || fail "list: $(list_state)"
    press_confirm
    finish_with_exit_code
    expect_marks "O'Neil E2E003"
}

# --- The README's picture (PICTURE) ---------------------------------------------------------

# The demo user's bills, in the demo's order.
DEMO_BILLS_SCRIPT="query	select a.masterbillid
row	S20261126002
row	S20261204001
row	許20261203002
row	銷20261125004
row	銷20261201001
row	銷20261202003"

demo_list_selects() { [ "$(list_state)" = "count 6 selected $1 focused 1" ]; }

# The demo's bills over the fake client (FAKE_CLIENT_DLL) at the display's DPI: clicks on the
# check boxes of the first and third tick them, one on the fourth's text selects it, and the
# window's client area is saved to PICTURE.
run_picture() {
    lay_out_fake_client "$FAKE_CLIENT_DLL" "$DEMO_BILLS_SCRIPT"
    start_program
    expect_window
    wait_until "$E2E_TIMEOUT" demo_list_selects -1 || fail "list: $(list_state)"
    click_list_row 0 "$(scaled 8)"
    click_list_row 2 "$(scaled 8)"
    click_list_row 3 "$(scaled 100)"
    wait_until "$E2E_TIMEOUT" demo_list_selects 3 || fail "list: $(list_state)"
    save_window_picture "$MAIN_WINDOW" "$PICTURE" || fail "no picture of the window"
    press_close_box
    finish_with_exit_code
}
