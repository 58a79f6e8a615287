#!/bin/bash
# End-to-end runs of the Windows program under Wine, in a private X server with openbox (for
# the close box) and one Wine server, with real mouse and key events: the shipped folder
# (salsendcheck.exe, salsendcheck-fb.dll, dbxdrivers.ini) with the bridge client library beside
# it, over the real Firebird server.
#   no_configuration:   the error box naming …\dbxconnections.ini, then the window; the close box
#                       ends the program with exit code 0.
#   registry_file:      the connection file is found through the registry value alone.
#   confirm_all:        Big5 ids (許 ends in 0x5C) and a quote in a NONE database, listed in the
#                       server's order; "全選", "確認後離開": each marked in that order, as a
#                       connection of the run's own reads back; exit code 0.
#   confirm_all_big5:   the same in a BIG_5 database over a BIG_5 connection.
#   refused_update:     a trigger refuses the third of four updates: its exception's box, the two
#                       before it marked, the window kept with every tick, so that pressing again
#                       resends.
#   keys:               typed text selects the first bill it begins (a Big5 character too),
#                       Space ticks and unticks the selected one; only the ticked are marked.
#   minimise_restore:   the window is owned by the zero-size application window titled with the
#                       application title; minimising the window minimises that one and hides
#                       the window, restoring it shows the window again.
#   started_maximised:  SW_SHOWMAXIMIZED from the launcher: the window opens maximised.
#   started_minimised:  SW_SHOWMINNOACTIVE: the application minimised, the window not shown
#                       until it is restored.
#   held_no_wait:       a bill held by another attachment, WaitOnLocks=False: the deadlock box,
#                       the bill before it marked; pressed again after the holder's rollback,
#                       every bill marked.
#   held_wait_commit,   WaitOnLocks=True: the run waits for the holder, the bill before it already
#   held_wait_rollback: committed; once the holder commits or rolls back, every bill is marked.
#   held_wait_stopped:  the same wait: the progress window shows while the statement is in flight
#                       and names the bill, the window is not taken for hung after 7 s and takes
#                       no close, click or key; Escape cancels the statement, the bill before
#                       stays marked, no box, the window kept with its ticks; after the holder's
#                       rollback, "確認後離開" marks every bill and the program ends.
#   server_killed:      a private server killed in the middle of a long run: the lost
#                       connection's box, exactly the list's first bills marked; once the server
#                       is back, a second press opens the connection again and marks the rest.
#   server_unreachable: nothing listens: the box before the window, then the empty window.
#   start_timeout:      a host that drops connection requests, Connection Timeout=3: the box
#                       naming the host once the time is out, then the empty window.
#   start_stopped:      the same host without the time-out: the start window, not hung; Escape
#                       opens the empty window with no box, and its close box ends the program.
#   concurrent:         three programs confirm the same bills at once: no box, each row marked by
#                       each program exactly once.
#   stop_without_cancel: over the fake client without the cancel call (no such real client can
#                       be had here), a statement that waits: the stop button goes dead, the run
#                       stops once the statement in flight ends; no box.
#   stop_overdue:       the same, the statement never ending: after 5 s the offer "結束程式",
#                       which ends the program with exit code 1, as the launcher reads it.
#   end_program:        a long run over a link (link.pl) that dies in the middle of the run,
#                       holding every byte: Escape, the stop unanswered, "結束程式" clicked; the
#                       program gone within 1 s with exit code 1, the bills marked a prefix.
#   site:               (asked for by name) the zip unpacked into a sales system's folder with
#                       its own dbx files, driver dbexpint.dll and old client gds32.dll (the fake
#                       client, as no real client from before Firebird 2.0 can be had here): no
#                       file of the site changes, its driver is never entered, every bill
#                       confirmed.
#   scaled_front_end:   (asked for by name, with WINE_DPI) the front end's tests of its scaling
#                       (FRONT_END_TESTS, the Scaled* ones) at the display's DPI.
#   scaled_window:      (asked for by name, with WINE_DPI) the window laid out by its table scaled
#                       to the display's DPI, in the middle of the desktop; a real click on the
#                       scaled check strip ticks a bill, one on a bill's text only selects it.
#   picture:            (asked for by name, with PICTURE and FAKE_CLIENT_DLL) the demo's bills over
#                       the fake client, two ticked and one selected by clicks; the window's
#                       picture saved to PICTURE (tools/windows-screenshots.sh).
# Usage: window_runs.sh BIN_DIR BRIDGE_DIR WINDOW_PROBE_EXE SHOW_LAUNCHER_EXE WINEPREFIX
#                       [SCENARIO...]
# WINDOW_LAYOUT_SH names the program that writes the window's table as shell variables,
# CLIENT_WITHOUT_CANCEL_DLL the fake client built without the cancel call, FRONT_END_TESTS the
# front end's test program, WINE_DPI the display's DPI (the default is 96). With
# WINE_PREFIX_TEMPLATE, WINEPREFIX is the run's own, made from that prefix and removed at the
# end, so that runs go in parallel (each then with its X server of its own, unless
# SALSENDCHECK_WINE_DISPLAY names one).
set -euo pipefail
BIN_DIR=$1
BRIDGE_DIR=$2
PROBE=$3
LAUNCHER=$4
export WINEPREFIX=$5 WINEDLLPATH=$2
shift 5
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../../.." && pwd)
source "$ROOT/tools/lib/x11_session.sh"
source "$ROOT/tools/lib/firebird_session.sh"
source "$ROOT/tools/lib/link.sh"
source "$HERE/wine_session.sh"
source "$HERE/real_server_session.sh"

trap 'end_wine_session; end_real_server_session' EXIT
[ -z "${WINE_PREFIX_TEMPLATE:-}" ] || make_own_prefix "$WINE_PREFIX_TEMPLATE"
[ -z "${WINE_DPI:-}" ] || set_display_dpi "$WINE_DPI"
begin_wine_session
ALL_SCENARIOS="no_configuration registry_file confirm_all confirm_all_big5 refused_update keys
    minimise_restore started_maximised started_minimised held_no_wait held_wait_commit
    held_wait_rollback held_wait_stopped server_killed server_unreachable concurrent
    start_timeout start_stopped end_program stop_without_cancel stop_overdue"
for scenario in "${@:-$ALL_SCENARIOS}"; do
    for one in $scenario; do
        new_program_folder "$one"
        "run_$one"
        echo "PASSED: $one"
    done
done
