# Sourced by the scripts that call programs which may hang, Wine's above all: run_within gives
# one call a time limit of its own and, when the limit is hit, names the call on standard
# error, so that a hang says where it was rather than running into the limit of the whole run.

# run_within [--quiet] SECONDS COMMAND [ARG...]: runs COMMAND, its output dropped with --quiet
# (the note of a hit limit still shows), and returns its exit status, 124 when it ran out of
# time.
run_within() {
    local quiet=
    if [ "$1" = --quiet ]; then
        quiet=1
        shift
    fi
    local limit=$1 start=$SECONDS status=0
    shift
    if [ -n "$quiet" ]; then
        timeout --kill-after=10 "$limit" "$@" >/dev/null 2>&1 || status=$?
    else
        timeout --kill-after=10 "$limit" "$@" || status=$?
    fi
    # 137: the command ignored the first signal and was killed.
    if [ "$status" -eq 124 ] || { [ "$status" -eq 137 ] && [ $((SECONDS - start)) -ge "$limit" ]; }; then
        echo "TIMED OUT after ${limit}s: $*" >&2
        return 124
    fi
    return "$status"
}
