#!/usr/bin/env bash
# firebird4.sh COMMAND [ARG...]: runs COMMAND against the tests' Firebird 4 server and returns
# its exit status. Makes the Debian 13 root of firebird4.0-server when this machine has none
# (minutes, once), starts a server from it on a free port of 127.0.0.1 as shipped
# (ReadConsistency = 1), names it to the tests in SALSENDCHECK_TEST_SERVER
# (tools/lib/firebird3.server says how) and stops it once COMMAND has ended
# (tools/lib/firebird4_root.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/as-root.sh
source tools/lib/firebird_session.sh
source tools/lib/firebird4_root.sh

trap stop_firebird4_server EXIT
start_firebird4_server
status=0
"$@" || status=$?
exit "$status"
