#!/bin/sh
# check_shared_heap.sh OBJDUMP FILE...: fails unless every FILE imports malloc and free, and all
# of them from one and the same DLL. Memory that the driver DLL allocates is freed by the
# program and the other way round; with the C++ runtime linked statically into each, that is
# sound only while both take it from the one C runtime DLL of the process.
objdump=$1
shift
heaps=""
for file in "$@"; do
  heap=$("$objdump" -p "$file" | awk '
    /DLL Name:/ { dll = tolower($3) }
    /[Ee]xport [Tt]able/ { dll = "" }
    $NF == "malloc" && dll != "" { malloc = dll }
    $NF == "free" && dll != "" { free = dll }
    END { if (malloc != "" && malloc == free) print malloc }')
  echo "$file: malloc and free from ${heap:-no single DLL}"
  [ -n "$heap" ] || exit 1
  heaps="$heaps $heap"
done
[ "$(echo $heaps | tr ' ' '\n' | sort -u | wc -l)" -eq 1 ] || { echo "different heaps:$heaps"; exit 1; }
