#!/bin/bash
# check_signed_zip.sh BUILD_DIR UNSIGNED_ZIP SIGNED_ZIP: packs the build's folder into SIGNED_ZIP
# signed, as tools/package.sh --sign does, with certificates made for the test (a CA, under it a
# code-signing certificate whose key has a pass phrase and a time-stamping one served by
# tools/lib/timestamp_server.pl), and fails unless the zip holds what the unsigned one does,
# osslsigncode verify passes on each program, its time stamp included, and each program with its
# signature removed is the unsigned zip's, byte for byte: how INSTALL.txt has a site check it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1") unsigned=$(realpath "$2") signed=$(realpath -m "$3")
mkdir -p "$(dirname "$signed")"
work=$(mktemp -d)
trap 'exec 8>&- 2>/dev/null; wait; rm -rf "$work"' EXIT
cd "$work"

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# NAME USAGE [openssl options]: a certificate and key of the test CA's for USAGE.
issue() {
    openssl req -x509 -newkey rsa:2048 -keyout "$1.key" -out "$1.pem" -days 2 "${@:3}" \
        -subj "/CN=salsendcheck test $1" -CA ca.pem -CAkey ca.key \
        -addext "extendedKeyUsage=critical,$2" -addext keyUsage=critical,digitalSignature \
        2>>openssl.log || fail "cannot make the $1 certificate: $(cat openssl.log)"
}
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
    -subj "/CN=salsendcheck test CA" -addext basicConstraints=critical,CA:TRUE \
    -addext keyUsage=critical,keyCertSign,cRLSign 2>>openssl.log ||
    fail "cannot make the test CA: $(cat openssl.log)"
echo "pass phrase $RANDOM" >pass
issue signing codeSigning -passout file:pass
issue timestamping timeStamping -nodes

mkfifo tsa.in
perl "$here/../../tools/lib/timestamp_server.pl" "$PWD/timestamping.pem" "$PWD/timestamping.key" \
    "$PWD" <tsa.in >tsa.port 2>tsa.log &
exec 8>tsa.in
for _ in $(seq 100); do [ -s tsa.port ] && break; sleep 0.1; done
[ -s tsa.port ] || fail "the time-stamp server did not start: $(cat tsa.log)"

"$here/../../packaging/windows/pack-zip.sh" "$build" "$signed" --sign signing.pem signing.key \
    --pass-file pass --timestamp "http://127.0.0.1:$(cat tsa.port)/"
sh "$here/check_zip.sh" "$signed"

mkdir signed unsigned
(cd signed && cmake -E tar xf "$signed") && (cd unsigned && cmake -E tar xf "$unsigned")
folder=$(basename "$signed" .zip)
for program in salsendcheck.exe salsendcheck-fb.dll; do
    file=signed/$folder/$program
    osslsigncode verify -in "$file" -CAfile ca.pem -TSA-CAfile ca.pem >verify.log 2>&1 ||
        fail "$program: osslsigncode verify: $(cat verify.log)"
    grep -q '^Timestamp Server Signature verification: ok' verify.log ||
        fail "$program: no verified time stamp: $(cat verify.log)"
    osslsigncode remove-signature -in "$file" -out "$program" >remove.log 2>&1 ||
        fail "$program: cannot remove its signature: $(cat remove.log)"
    cmp -s "$program" "unsigned/$folder/$program" ||
        fail "$program without its signature is not the unsigned zip's"
    echo "$program: signed, time-stamped and verified; unsigned again, the unsigned zip's"
done
