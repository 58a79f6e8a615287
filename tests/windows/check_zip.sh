#!/bin/sh
# check_zip.sh ZIP: fails unless the zip holds exactly the shipped files, in one folder named as
# the zip: no test artefact (the bridge client library, the fake client) goes out with it.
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
