#!/usr/bin/env bash
# progress-screenshot.sh PNG [BILLS]: saves a picture of the window with the progress window of a
# long confirmation over it. Lays out the demo from the build in build/ (or
# $SALSENDCHECK_BUILD_DIR) with BILLS (20000) more bills of the demo user, runs it in a private
# Xvfb, ticks every bill and confirms, and takes the picture once the bar has moved on.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
png=$(realpath -m "$1")
bills=${2:-20000}
build=${SALSENDCHECK_BUILD_DIR:-$here/../build}
source "$here/lib/x11_session.sh"
source "$here/lib/program_session.sh"

# More bills of the demo user, in Big5 as the demo stores its text (isql-fb reads it from a file).
add_bills() {
    local script=$WORK/bills.sql
    {
        echo "CONNECT '$PROGRAM_DIR/demo.fdb';"
        echo "SET TERM ^;"
        echo "EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE id VARCHAR(30); BEGIN"
        echo "WHILE (i < $bills) DO BEGIN id = 'S3' || LPAD(i, 7, '0');"
        printf "INSERT INTO sal_master (masterbillid, chg_user) VALUES (:id, '%s');\n" \
            "$(printf 王小明 | iconv -f UTF-8 -t CP950)"
        echo "INSERT INTO sal_temp (masterbillid, state) VALUES (:id, 'UPDATE'); i = i + 1; END END^"
        echo "SET TERM ;^"
        echo "COMMIT;"
    } >"$script"
    env -u ISC_USER -u ISC_PASSWORD isql-fb -q -bail -ch NONE -i "$script" >/dev/null
}

progress_window() { visible_windows_titled "$WINDOW_TITLE" | grep -vx "$MAIN_WINDOW"; }
has_progress_window() { [ -n "$(progress_window)" ]; }

# The bar has visibly moved on: a tenth of the progress window's pixels (about a quarter of its
# bar) differ from its first picture. compare prints the count of differing pixels on stderr.
progress_moved_on() {
    local window=$1 changed area
    save_window_picture "$window" "$WORK/progress-now.png" || return 1
    changed=$(compare -metric AE "$WORK/progress-first.png" "$WORK/progress-now.png" null: 2>&1) ||
        [ $? -eq 1 ] || return 1
    area=$(($(window_size "$window" Width) * $(window_size "$window" Height)))
    [ "${changed%.*}" -ge $((area / 10)) ]
}

is_painted() {
    [ "$(region_colour_count "$1" 0 0 "$(window_size "$1" Width)" "$(window_size "$1" Height)")" \
        -gt 1 ]
}

begin_session
PROGRAM_DIR=$WORK/demo
bash "$here/make-demo.sh" "$build/bin" "$PROGRAM_DIR" || fail "no demo"
add_bills || fail "could not add the bills"
start_program
expect_window_without_error
wait_until "$E2E_TIMEOUT" eval '! list_is_blank' || fail "the list stays empty"
press_select_all
press_confirm
wait_until "$E2E_TIMEOUT" has_progress_window || fail "no progress window"
progress=$(progress_window)
wait_until "$E2E_TIMEOUT" is_painted "$progress" || fail "the progress window was not painted"
save_window_picture "$progress" "$WORK/progress-first.png" || fail "no picture of the progress window"
wait_until "$E2E_TIMEOUT" progress_moved_on "$progress" || fail "the progress does not move on"
mkdir -p "$(dirname "$png")"
geometry=$(xwininfo -id "$MAIN_WINDOW" |
    sed -n 's/^ *-geometry \([0-9]*x[0-9]*\).*/\1/p')
position=$(xwininfo -id "$MAIN_WINDOW" | sed -n 's/^ *Absolute upper-left X: *//p')+$(
    xwininfo -id "$MAIN_WINDOW" | sed -n 's/^ *Absolute upper-left Y: *//p')
import -window root -crop "$geometry+$position" +repage -strip "png:$png" ||
    fail "no picture"
wait_for_window_gone "$WINDOW_TITLE" 300 || fail "the confirmation did not end"
finish_with_exit_code
echo "The progress window's picture is $png"
