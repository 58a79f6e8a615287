#!/bin/sh
# wine-run.sh PREFIX PROGRAM [ARG...]: runs a Windows program under Wine in PREFIX, in the
# Traditional Chinese locale, so that the ANSI and OEM code pages are 950 (Big5).
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all LANG=zh_TW.UTF-8 LC_ALL=zh_TW.UTF-8
# No Mono or Gecko: a new prefix would otherwise offer to download them. The caller's own
# overrides come after.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

# The machine field of a PE file's header: 014c for a 32-bit (i386) program.
pe_machine() {
    offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
    [ -n "$offset" ] && od -An -tx2 -j$((offset + 4)) -N2 "$1" 2>/dev/null | tr -d ' '
}

# The launcher wine takes the 32-bit loader whenever wine32 is installed, even for a 64-bit
# program, and that loader does not start where 32-bit Linux programs cannot run: only a 32-bit
# program is given to it.
loader=/usr/lib/wine/wine64
[ -f "$1" ] && [ "$(pe_machine "$1")" = 014c ] && loader=wine
[ -x "$loader" ] || loader=wine
exec "$loader" "$@"
