#!/bin/sh
# check_manifest.sh EXE: reads the manifest embedded in EXE (resource 1 of type 24, the one
# Windows reads when it starts a program) and fails unless it is well-formed XML that declares
# what the program needs: to run as its invoker; Windows 7, 8, 8.1 and 10/11 as supported
# systems; per-monitor DPI awareness, version 2 first, with the older forms after it. It must
# declare nothing that would change the program: no activeCodePage (the program works in the
# system's ANSI code page, 950) and no dependency, the common controls' version 6 among them
# (their buttons would lose the classic raised face). Needs wrestool (icoutils) and xmllint
# (libxml2-utils).
set -eu
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
manifest=$work/manifest.xml
problems=

fail() {
    echo "FAILED: $exe: $*" >&2
    exit 1
}

problem() { problems="$problems
  $*"; }

xpath() { xmllint --xpath "$1" "$manifest" 2>/dev/null || true; }

# One step of a path: an element of that name in that namespace.
step() { printf "/*[local-name()='%s' and namespace-uri()='%s']" "$1" "$2"; }

# The value of $1 (an XPath string expression) must be $2.
expect() {
    actual=$(xpath "string($1)")
    [ "$actual" = "$2" ] || problem "$3: '$actual', not '$2'"
}

ASM_V1=urn:schemas-microsoft-com:asm.v1
ASM_V3=urn:schemas-microsoft-com:asm.v3
COMPATIBILITY=urn:schemas-microsoft-com:compatibility.v1
SETTINGS_2005=http://schemas.microsoft.com/SMI/2005/WindowsSettings
SETTINGS_2016=http://schemas.microsoft.com/SMI/2016/WindowsSettings
ASSEMBLY=$(step assembly "$ASM_V1")
SETTINGS=$ASSEMBLY$(step application "$ASM_V3")$(step windowsSettings "$ASM_V3")
PRIVILEGES=$ASSEMBLY$(step trustInfo "$ASM_V3")$(step security "$ASM_V3")$(step requestedPrivileges "$ASM_V3")
SYSTEMS=$ASSEMBLY$(step compatibility "$COMPATIBILITY")$(step application "$COMPATIBILITY")
# Windows 7, 8, 8.1, and 10 and 11.
SUPPORTED="{1f676c76-80e1-4239-95bb-83d0f6d0da78}
{35138b9a-5d96-4fbd-8e2d-a2440225f93a}
{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}
{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"

command -v wrestool >/dev/null || fail "wrestool (icoutils) is not installed"
command -v xmllint >/dev/null || fail "xmllint (libxml2-utils) is not installed"
wrestool --raw -x --type=24 --name=1 "$exe" >"$manifest" 2>"$work/wrestool.err" ||
    fail "cannot read its resources: $(cat "$work/wrestool.err")"
[ -s "$manifest" ] || fail "it has no manifest (resource 1 of type 24)"
xmllint --noout "$manifest" 2>"$work/xmllint.err" ||
    fail "its manifest is not well-formed XML: $(cat "$work/xmllint.err")"

expect "$ASSEMBLY/@manifestVersion" 1.0 "the manifest's version"
expect "$PRIVILEGES$(step requestedExecutionLevel "$ASM_V3")/@level" asInvoker "the execution level"
expect "$PRIVILEGES$(step requestedExecutionLevel "$ASM_V3")/@uiAccess" false "uiAccess"
systems=$(xpath "$SYSTEMS$(step supportedOS "$COMPATIBILITY")/@Id" |
    sed -n 's/ *Id="\([^"]*\)"/\1\n/gp' | sed '/^$/d' | LC_ALL=C sort)
[ "$systems" = "$SUPPORTED" ] || problem "supported systems:
$systems
  not
$SUPPORTED"
expect "normalize-space($SETTINGS$(step dpiAware "$SETTINGS_2005"))" true/pm "dpiAware"
expect "normalize-space($SETTINGS$(step dpiAwareness "$SETTINGS_2016"))" \
    "PerMonitorV2, PerMonitor" "dpiAwareness"
expect "count(//*[local-name()='activeCodePage'])" 0 "activeCodePage elements"
expect "count(//*[local-name()='dependency' or local-name()='dependentAssembly'])" 0 \
    "dependencies"

[ -z "$problems" ] || fail "its manifest is not the program's:$problems"
echo "$exe: its manifest declares what the program needs"
