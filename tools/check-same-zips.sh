#!/usr/bin/env bash
# check-same-zips.sh ZIP...: builds the Windows zips again from the same source in other folders,
# as tools/package.sh --windows does (only what they hold; SALSENDCHECK_BUILD_DIR, build-again
# by default, names them: build-again-win32/ and -win64/), and fails unless each ZIP given is
# byte for byte the one built again, listing the entries that differ. The builds take ccache
# where the environment asks for it, which could hide a path that a compiler writes: CI has none.
set -euo pipefail
cd "$(dirname "$0")/.."
again=${SALSENDCHECK_BUILD_DIR:-build-again}

echo "Building the Windows zips again in $again-win32/ and $again-win64/"
SALSENDCHECK_BUILD_DIR=$again tools/package.sh --windows >/dev/null
different=0
for zip in "$@"; do
    name=$(basename "$zip")
    width=${name##*-}
    rebuilt=$again-${width%.zip}/$name
    if cmp -s "$zip" "$rebuilt"; then
        echo "the same bytes: $zip and $rebuilt"
        continue
    fi
    echo "FAILED: $zip and $rebuilt, from the same source, differ:" >&2
    cmp "$zip" "$rebuilt" >&2 || true
    diff <(unzip -vqq "$zip") <(unzip -vqq "$rebuilt") >&2 || true
    different=1
done
exit "$different"
