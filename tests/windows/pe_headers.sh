# Sourced by the checks of one PE file, run as CHECK OBJDUMP FILE: sets objdump, file and headers
# (what objdump -p shows of FILE), and fail, which says what is wrong with FILE and ends the check.
objdump=$1
file=$2

fail() {
  echo "FAILED: $file: $*" >&2
  exit 1
}

headers=$("$objdump" -p "$file" 2>&1) || fail "$objdump -p cannot read it: $headers"
