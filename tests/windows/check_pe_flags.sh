#!/bin/sh
# check_pe_flags.sh OBJDUMP FILE: fails unless the PE file FILE asks Windows for what its
# administrators and scanners look for, read from its DllCharacteristics: ASLR (DYNAMIC_BASE,
# with the base relocations it needs to be moved at all), DEP (NX_COMPAT), on 64-bit the whole
# address space for ASLR (HIGH_ENTROPY_VA), and on an executable, the only kind Windows reads it
# on, TERMINAL_SERVICE_AWARE; and says which is missing.
set -eu
. "$(dirname "$0")/pe_headers.sh"
# The first hexadecimal word after a field's name.
field() {
  printf '%s\n' "$headers" | sed -n "s/^$1[[:space:]]*\(0x\)\{0,1\}\([0-9a-fA-F]*\).*/\2/p" | head -n 1
}
characteristics=$(field Characteristics)
dll_characteristics=$(field DllCharacteristics)
magic=$(field Magic)
[ -n "$characteristics" ] && [ -n "$dll_characteristics" ] && [ -n "$magic" ] ||
  fail "$objdump -p shows no Characteristics, DllCharacteristics or Magic"
has() { [ $((0x$1 & $2)) -ne 0 ]; }

expected="DYNAMIC_BASE:0x0040 NX_COMPAT:0x0100"
[ "$magic" = 020b ] && expected="$expected HIGH_ENTROPY_VA:0x0020"
# IMAGE_FILE_DLL
has "$characteristics" 0x2000 || expected="$expected TERMINAL_SERVICE_AWARE:0x8000"
missing=
for flag in $expected; do
  has "$dll_characteristics" "${flag#*:}" || missing="$missing ${flag%%:*}"
done
[ -z "$missing" ] || fail "DllCharacteristics $dll_characteristics lacks$missing"

# Without base relocations (IMAGE_FILE_RELOCS_STRIPPED, or an empty relocation directory) a file
# marked DYNAMIC_BASE is still loaded only at its preferred base.
has "$characteristics" 0x0001 && fail "its relocations are stripped: ASLR cannot move it"
relocations=$(printf '%s\n' "$headers" |
  sed -n 's/^Entry 5 [0-9a-fA-F]* \([0-9a-fA-F]*\) Base Relocation Directory.*/\1/p')
[ -n "$relocations" ] && [ $((0x$relocations)) -ne 0 ] ||
  fail "it has no base relocations: ASLR cannot move it"
names=$(printf ' %s' $expected | sed 's/:0x[0-9a-f]*//g')
echo "$file: DllCharacteristics $dll_characteristics:$names"
