#!/usr/bin/env bash
# Benchmarks: the program's start-up and write-back raced against the database's own client
# (isql-fb and a plain C++ loop over the client library). Builds into build-bench/ (or
# $BENCH_BUILD_DIR), lays out a copy of the program beside the benchmark programs, makes the
# bill databases on the test run's server (tools/lib/test_server.sh: 127.0.0.1:3050 unless
# tools/firebird4.sh names its own) and runs everything under a private Xvfb.
# The figures go to docs/benchmarks.md, each part's section naming this command line. Options
# are handed to bench_run:
#   --runs N (5)  --write-back-runs N (15)  --sizes 1000,10000,100000  --ticks 1000,10000
#   --out FILE  --link-delay MS (10)  the slow link's delay each way
#   --only PART,...  only the parts named (start-up, write-back, selection, memory, slow-link);
#                    replaces only their sections of the file
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/as-root.sh
root=$PWD
build=${BENCH_BUILD_DIR:-$root/build-bench}

tools/install-deps.sh
tools/start-firebird.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSALSENDCHECK_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target bench_run

# The server writes the database files into the work folder: its group gets in, nobody else.
work=$(mktemp -d /tmp/salsendcheck-bench-XXXXXX)
as_root chgrp firebird "$work"
chmod 770 "$work"
source tools/lib/x11_session.sh
cleanup() {
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/program"
cp -a "$build/bin/." "$build/bench/bin/." "$work/program/"
source tools/lib/test_server.sh
export ISC_USER=SYSDBA ISC_PASSWORD=$SERVER_PASSWORD
export BENCH_SERVER_HOST=$SERVER_HOST BENCH_SERVER_PORT=$TEST_SERVER_PORT
unset DBX_CONNECTION_REGISTRY_FILE DBX_DRIVER_REGISTRY_FILE
start_xvfb "$work"

command="bash tools/bench.sh"
for arg in "$@"; do command+=" $(printf '%q' "$arg")"; done

echo "load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
umask 077 # the connection files hold the password
"$work/program/bench_run" --program "$work/program" --work "$work" \
    --make-database "$root/bench/make_bill_database.sh" --out docs/benchmarks.md \
    --command "$command" "$@"
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
