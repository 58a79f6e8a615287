#!/bin/bash
# End-to-end runs of a copy of the built program in a folder with a Chinese name, .../王小明/銷貨單/,
# started from another working directory: its files are found beside the executable, and the
# folder and executable names show readably.
# Usage: chinese_folder.sh BIN_DIR SCENARIO
#   lists_bills:     Halvern.ini saved as UTF-16 with its mark (Notepad's "Unicode") and a
#                    dbxconnections.ini naming a fresh database on the server; the user's bills
#                    are listed, all confirmed, and the marks read back over a second connection.
#   title_from_name: the executable named 確認Tool.bin, no dbxconnections.ini; the error box is
#                    titled 確認tool (its text, which a message box does not expose on X, is
#                    checked by the database layer's tests).
set -euo pipefail
BIN_DIR=$1
SCENARIO=$2
source "$(dirname "$0")/../../tools/lib/x11_session.sh"
source "$(dirname "$0")/../../tools/lib/program_session.sh"
source "$(dirname "$0")/../../tools/lib/firebird_session.sh"

# The copy of the program, moved into the Chinese folder.
install_copy_in_chinese_folder() {
    install_copy
    mkdir "$WORK/王小明" || fail "could not make the folder"
    mv "$PROGRAM_DIR" "$WORK/王小明/銷貨單" || fail "could not move the copy"
    PROGRAM_DIR=$WORK/王小明/銷貨單
}

# Starts the executable $1 of the copy from another working directory.
start_executable() {
    mkdir -p "$WORK/elsewhere"
    (cd "$WORK/elsewhere" && exec "$PROGRAM_DIR/$1") >"$WORK/program.log" 2>&1 &
    PROGRAM_PID=$!
}

# Halvern.ini in UTF-16 little-endian behind its mark; $1: the user id, in UTF-8.
write_unicode_user_id() {
    { printf '\xFF\xFE' && printf '[privite]\r\nuserid=%s\r\n' "$1" | iconv -f UTF-8 -t UTF-16LE; } \
        >"$PROGRAM_DIR/Halvern.ini"
}

lists_bills() {
    trap 'end_session; drop_database' EXIT
    create_database || fail "could not create the database"
    create_bill_tables || fail "could not create the bill tables"
    {
        bill_statements 銷E2E101 王小明 UPDATE
        bill_statements 許E2E102 王小明 UPDATE
        bill_statements S-E2E103 李大華 UPDATE
        echo "COMMIT;"
    } | run_sql "$DATABASE" || fail "could not fill the database"
    install_copy_in_chinese_folder
    write_unicode_user_id "王小明"
    write_connection_file "$DATABASE" "$(sysdba_password)"
    start_executable salsendcheck
    expect_window_without_error
    list_is_blank && fail "no bill is listed"
    press_select_all
    press_confirm
    finish_with_exit_code
    local expected="S-E2E103 -
許E2E102 Y
銷E2E101 Y" actual
    actual=$(query_lines "SELECT masterbillid || ' ' || COALESCE(tran_check, '-')
                          FROM sal_temp ORDER BY masterbillid") || fail "could not read back"
    [ "$actual" = "$expected" ] || fail "marks in the database:
$actual
expected:
$expected"
}

title_from_name() {
    install_copy_in_chinese_folder
    mv "$PROGRAM_DIR/salsendcheck" "$PROGRAM_DIR/確認Tool.bin" || fail "could not rename"
    APPLICATION_TITLE="確認tool"
    start_executable 確認Tool.bin
    pass_error_box
    press_give_up
    finish_with_exit_code
}

begin_session
case "$SCENARIO" in
lists_bills | title_from_name) "$SCENARIO" ;;
*) fail "unknown scenario $SCENARIO" ;;
esac
echo "PASSED: $SCENARIO"
