# A host of 127.0.0.1 that does not answer (unanswering_host.pl beside this file) for a run of
# the real program; sourced after x11_session.sh (wait_until).

UNANSWERING_HOST=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/unanswering_host.pl

# Starts a host that drops every connection request and sets HOST (127.0.0.1/PORT) to it; $1: a
# folder for its files. It holds until its input, file descriptor 8, is closed: by
# end_dropping_host, or when the shell that started it ends.
start_dropping_host() {
    mkfifo "$1/host.in"
    perl "$UNANSWERING_HOST" dropping <"$1/host.in" >"$1/host.out" &
    exec 8>"$1/host.in"
    wait_until "$E2E_TIMEOUT" test -s "$1/host.out" || return 1
    HOST=127.0.0.1/$(cat "$1/host.out")
}

end_dropping_host() { exec 8>&- 2>/dev/null || true; }
