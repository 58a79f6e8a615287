#!/bin/sh
# check_zip.sh ZIP [OBJDUMP]: fails unless the zip holds exactly the shipped files, in one folder
# named as the zip: no test artefact (the bridge client library, the fake client) goes out with
# it; unless every line of its text files (all but the programs) ends with CR LF, as Notepad
# before Windows 10 1809 needs to show a file as more than one line; and, given OBJDUMP, unless
# its programs as they ship, stripped, keep the flags that check_pe_flags.sh checks.
set -eu
zip=$1
folder=$(basename "$zip" .zip)
expected=$(for file in INSTALL.txt salsendcheck-fb.dll salsendcheck.exe starting-files/ \
    starting-files/dbxconnections.ini starting-files/dbxdrivers.ini; do echo "$folder/$file"; done)
actual=$(cmake -E tar tf "$zip" | LC_ALL=C sort)
if [ "$actual" != "$(printf '%s\n' "$expected" | LC_ALL=C sort)" ]; then
    echo "FAILED: $zip holds:" >&2
    printf '%s\n' "$actual" >&2
    echo "expected:" >&2
    printf '%s\n' "$expected" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")
cr=$(printf '\r')
bare=
for file in $(printf '%s\n' "$actual" | grep -v -e '/$' -e '\.exe$' -e '\.dll$'); do
    # A last line without its line end counts as a bare one: grep sees it as a line.
    lines=$(grep -n -v "$cr\$" "$work/$file" | cut -d: -f1 | head -n 5 | tr '\n' ' ') || true
    [ -z "$(tail -c 1 "$work/$file")" ] || lines="${lines}end of file"
    [ -z "$lines" ] || bare="$bare
  $file: lines $lines"
done
if [ -n "$bare" ]; then
    echo "FAILED: $zip has text files with lines that do not end with CR LF:$bare" >&2
    exit 1
fi
[ -z "${2:-}" ] || for program in salsendcheck.exe salsendcheck-fb.dll; do
    sh "$(dirname "$0")/check_pe_flags.sh" "$2" "$work/$folder/$program"
done
