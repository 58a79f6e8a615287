#!/usr/bin/env bash
# pack-zip.sh BUILD_DIR ZIP: packs the program's folder of a Windows build into ZIP, named as the
# zip: installed, stripped, then zipped so that the same source gives the same bytes: the PE
# headers and the entries dated SOURCE_DATE_EPOCH or else the time of the source's last commit,
# entries in name order with fixed modes, no Unix extra fields (owner, access time) and DOS times
# in UTC. Prints the zip's SHA-256 as sha256sum does.
set -euo pipefail
build=$(realpath -e "$1")
zip=$(realpath -e "$(dirname "$2")")
zip=$zip/$(basename "$2")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

fail() {
    echo "pack-zip.sh: $*" >&2
    exit 1
}

epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || true)}
[ -n "$epoch" ] || fail "no commit to date the zip's files by: set SOURCE_DATE_EPOCH"
command -v zip >/dev/null || fail "zip is not installed (tools/install-windows-deps.sh)"

folder=$(basename "$zip" .zip)
stage=$(mktemp -d "$build/zip-staging.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/$folder" >/dev/null
# Stripped by objcopy, which writes the PE header anew, dated SOURCE_DATE_EPOCH where it is set,
# else now. Section names are cut to eight characters (32-bit's .eh_frame becomes .eh_fram, as the
# linker names it in an image without debug information), so that no string table follows the
# aligned sections: a signature then adds no padding that its removal would leave behind.
objcopy=$(sed -n 's/^CMAKE_OBJCOPY:FILEPATH=//p' "$build/CMakeCache.txt")
[ -x "$objcopy" ] || fail "the build names no objcopy (CMAKE_OBJCOPY)"
for program in "$stage/$folder"/*.exe "$stage/$folder"/*.dll; do
    SOURCE_DATE_EPOCH=$epoch "$objcopy" --strip-all --long-section-names disable "$program"
done

find "$stage/$folder" -type d -exec chmod 755 {} +
find "$stage/$folder" -type f -exec chmod 644 {} +
find "$stage/$folder" -exec touch -d "@$epoch" {} +
rm -f "$zip"
(cd "$stage" && find "$folder" -mindepth 1 | LC_ALL=C sort | TZ=UTC0 zip -X -q -9 "$zip" -@)
(cd "$(dirname "$zip")" && sha256sum "$(basename "$zip")")
