# Sourced by the Windows scripts. Wine's 32-bit loader is a 32-bit Linux program: where those
# cannot run (some virtual machines), neither can a 32-bit Windows program, nor the 32-bit bridge
# client library of the tests.
runs_32bit_programs() { timeout --kill-after=10 60 /usr/lib/wine/wine --version >/dev/null 2>&1; }
