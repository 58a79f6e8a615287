#!/bin/sh
# check_imports.sh OBJDUMP FILE: fails when FILE imports a DLL that is not part of Windows, or a
# function that Windows 7 lacks and the program looks up at run time instead (imported, it would
# keep the program from starting there), or when its imports cannot be read, and says which.
set -eu
. "$(dirname "$0")/pe_headers.sh"
imports=$(printf '%s\n' "$headers" | sed -n 's/^.*DLL Name: //p')
[ -n "$imports" ] || fail "$objdump -p shows no imported DLL"
echo "$file imports:" $imports
foreign=
for dll in $imports; do
  case $(echo "$dll" | tr 'A-Z' 'a-z') in
    kernel32.dll|user32.dll|advapi32.dll|msvcrt.dll|gdi32.dll|shell32.dll|ole32.dll) ;;
    *) foreign="$foreign $dll" ;;
  esac
done
[ -z "$foreign" ] || fail "imports DLLs that are not part of Windows:$foreign"

after_windows_7=$(printf '%s\n' "$headers" | grep -owE \
  'GetDpiForWindow|GetDpiForMonitor|GetDpiForSystem|GetSystemMetricsForDpi|AdjustWindowRectExForDpi|EnableNonClientDpiScaling|SetProcessDpiAwareness|SetProcessDpiAwarenessContext|SetThreadDpiAwarenessContext' |
  sort -u | tr '\n' ' ')
[ -z "$after_windows_7" ] || fail "imports functions that Windows 7 lacks: $after_windows_7"
