#!/bin/sh
# check_imports.sh OBJDUMP FILE: fails when FILE imports a DLL that is not part of Windows.
objdump=$1
file=$2
imports=$("$objdump" -p "$file" | sed -n 's/^.*DLL Name: //p')
echo "$file imports:" $imports
[ -n "$imports" ] || exit 1
for dll in $imports; do
  case $(echo "$dll" | tr 'A-Z' 'a-z') in
    kernel32.dll|user32.dll|advapi32.dll|msvcrt.dll|gdi32.dll|shell32.dll|ole32.dll) ;;
    *) echo "not a system DLL: $dll"; exit 1 ;;
  esac
done
