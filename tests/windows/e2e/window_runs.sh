#!/bin/bash
# End-to-end runs of the Windows program under Wine, in one private X server with openbox (for
# the close box) and one Wine server, with real mouse and key events: the shipped folder
# (salsendcheck.exe, salsendcheck-fb.dll, dbxdrivers.ini) with the fake client beside it.
#   no_configuration:   the error box naming …\dbxconnections.ini, then the window; the close box
#                       ends the program with exit code 0.
#   registry_file:      the connection file is found through the registry value alone.
#   confirm_all:        Big5 ids (許 ends in 0x5C) and a quote; "全選", "確認後離開": one UPDATE
#                       per bill, byte for byte, each committed; exit code 0.
#   refused_update:     the third of four updates is refused: the error box, the two before it
#                       sent, the window kept with every tick, so that pressing again resends.
#   keys:               typed text selects the first bill it begins (a Big5 character too),
#                       Space ticks and unticks the selected one; only the ticked are sent.
#   minimise_restore:   the window is owned by the zero-size application window titled with the
#                       application title; minimising the window minimises that one and hides
#                       the window, restoring it shows the window again.
#   started_maximised:  SW_SHOWMAXIMIZED from the launcher: the window opens maximised.
#   started_minimised:  SW_SHOWMINNOACTIVE: the application minimised, the window not shown
#                       until it is restored.
#   stop_waiting:       the third bill's statement waits: the progress window shows while it is
#                       in flight and names the bill, the window is not taken for hung after 7 s
#                       and takes no close, click or key; Escape cancels the statement, the two
#                       before stay sent, no box, the window kept with its ticks; once the bill
#                       is released, "確認後離開" sends the rest and the program ends.
#   stop_without_cancel: the same stop over the fake client without the cancel call: the stop
#                       button goes dead, the run stops once the statement in flight ends.
#   stop_overdue:       the same, never released: after 5 s the offer "結束程式", which ends the
#                       program with exit code 1.
#   site:               (asked for by name) the zip unpacked into a sales system's folder with
#                       its own dbx files, driver dbexpint.dll and old client gds32.dll: no file
#                       of the site changes, its driver is never entered, every bill confirmed.
# Usage: window_runs.sh BIN_DIR FAKE_FBCLIENT_DLL WINDOW_PROBE_EXE SHOW_LAUNCHER_EXE WINEPREFIX
#                       [SCENARIO...]
# WINDOW_LAYOUT_SH names the program that writes the window's table as shell variables,
# CLIENT_WITHOUT_CANCEL_DLL the fake client built without the cancel call.
set -euo pipefail
BIN_DIR=$1
FAKE_CLIENT=$2
PROBE=$3
LAUNCHER=$4
export WINEPREFIX=$5
shift 5
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../../.." && pwd)
source "$ROOT/tools/lib/x11_session.sh"
source "$HERE/wine_session.sh"

begin_wine_session
ALL_SCENARIOS="no_configuration registry_file confirm_all refused_update keys minimise_restore
    started_maximised started_minimised stop_waiting stop_without_cancel stop_overdue"
for scenario in "${@:-$ALL_SCENARIOS}"; do
    for one in $scenario; do
        new_program_folder "$one"
        "run_$one"
        echo "PASSED: $one"
    done
done
