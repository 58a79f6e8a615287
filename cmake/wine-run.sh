#!/bin/sh
# wine-run.sh PREFIX PROGRAM [ARG...]: runs a Windows program under Wine in PREFIX, in the
# Traditional Chinese locale, so that the ANSI and OEM code pages are 950 (Big5).
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all LANG=zh_TW.UTF-8 LC_ALL=zh_TW.UTF-8
# No Mono or Gecko: a new prefix would otherwise offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
