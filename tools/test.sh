#!/usr/bin/env bash
# Sets up a fresh machine and runs every test twice: in a normal build (build/) and in a build
# under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/); then the tests that run
# threads of ours against each other (label "threaded") a third time, built alone under
# ThreadSanitizer (build-tsan/). The real-server tests use the Firebird 3 server on
# 127.0.0.1:3050, which this starts; those of the normal build (label "server") run once more
# against a Firebird 4 server (tools/firebird4.sh), which the first run on a machine makes.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
tools/start-firebird.sh

jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSALSENDCHECK_TESTS=ON -DSALSENDCHECK_BENCH=ON
cmake --build build -j "$jobs"
echo "== Every test; the real-server ones against Firebird 3 ($(dpkg-query -W -f='${Version}' firebird3.0-server), 127.0.0.1:3050)"
ctest --test-dir build --output-on-failure -j "$jobs"
echo "== The $(ctest --test-dir build -N -L server | sed -n 's/^Total Tests: //p') tests that reach a server (label server), again against Firebird 4"
tools/firebird4.sh ctest --test-dir build --output-on-failure -j "$jobs" -L server

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSALSENDCHECK_SANITIZE=ON -DSALSENDCHECK_TESTS=ON \
    -DSALSENDCHECK_BENCH=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSALSENDCHECK_SANITIZE_THREAD=ON \
    -DSALSENDCHECK_TESTS=ON
cmake --build build-tsan -j "$jobs" --target threaded_tests
TSAN_OPTIONS=suppressions=$PWD/tools/tsan.supp:halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threaded
