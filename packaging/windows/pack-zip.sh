#!/usr/bin/env bash
# pack-zip.sh BUILD_DIR ZIP [--sign CERT KEY [--pass-file FILE] [--timestamp URL]]: packs the
# program's folder of a Windows build into ZIP, named as the zip: installed, stripped, its
# programs signed when asked (osslsigncode: SHA-256, CERT's chain, KEY, the key's pass phrase in
# FILE, an RFC 3161 time stamp from the time-stamp server at URL), then zipped so that the same
# source gives the same bytes: the PE headers and the entries dated SOURCE_DATE_EPOCH or else the
# time of the source's last commit, entries in name order with fixed modes, no Unix extra fields
# (owner, access time) and DOS times in UTC. Prints the zip's SHA-256 as sha256sum does.
set -euo pipefail
build=$(realpath -e "$1")
zip=$(realpath -e "$(dirname "$2")")
zip=$zip/$(basename "$2")
shift 2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
sign=()
options=()
while [ $# -gt 0 ]; do
    case $1 in
        --sign) sign+=(-certs "$2" -key "$3"); shift 3 ;;
        --pass-file) options+=(-readpass "$2"); shift 2 ;;
        --timestamp) options+=(-ts "$2"); shift 2 ;;
        *) echo "pack-zip.sh: unknown option $1" >&2; exit 2 ;;
    esac
done

fail() {
    echo "pack-zip.sh: $*" >&2
    exit 1
}

epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || true)}
[ -n "$epoch" ] || fail "no commit to date the zip's files by: set SOURCE_DATE_EPOCH"
[ ${#options[@]} -eq 0 ] || [ ${#sign[@]} -gt 0 ] ||
    fail "--pass-file and --timestamp go with --sign"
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

if [ ${#sign[@]} -gt 0 ]; then
    command -v osslsigncode >/dev/null || fail "osslsigncode is not installed"
    for program in "$stage/$folder"/*.exe "$stage/$folder"/*.dll; do
        osslsigncode sign "${sign[@]}" "${options[@]}" -h sha256 -n salsendcheck \
            -in "$program" -out "$program.signed" >"$stage/osslsigncode.log" 2>&1 ||
            fail "cannot sign $(basename "$program"): $(cat "$stage/osslsigncode.log")"
        mv "$program.signed" "$program"
    done
fi

find "$stage/$folder" -type d -exec chmod 755 {} +
find "$stage/$folder" -type f -exec chmod 644 {} +
find "$stage/$folder" -exec touch -d "@$epoch" {} +
rm -f "$zip"
(cd "$stage" && find "$folder" -mindepth 1 | LC_ALL=C sort | TZ=UTC0 zip -X -q -9 "$zip" -@)
(cd "$(dirname "$zip")" && sha256sum "$(basename "$zip")")
