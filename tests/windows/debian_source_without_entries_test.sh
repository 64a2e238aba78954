#!/usr/bin/env bash
# The Windows build's libraries come from Debian's source packages. A new
# machine has no deb-src entries, and apt-cache showsrc then fails: the
# cross-build script must add the entries itself and go on. This runs it on a
# scratch apt configuration (APT_CONFIG) whose sources are the machine's
# binary entries alone, with its own package lists and cache, for Highway's
# headers (the smallest of its recipes), and checks that the headers arrive.
set -euo pipefail
cd "$(dirname "$0")/../.."

scratch=$(mktemp -d "${TMPDIR:-/tmp}/sgp4ecef-apt.XXXXXX")
chmod 755 "$scratch"  # apt downloads as the user _apt
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/sources.list.d" "$scratch/lists/partial" "$scratch/cache/archives/partial"

# The machine's binary entries, without any deb-src line or paragraph.
eval "$(apt-config shell source_list Dir::Etc::sourcelist/f source_parts Dir::Etc::sourceparts/d)"
if [[ -f $source_list ]]; then
    grep -E '^[[:space:]]*deb[[:space:]]' "$source_list" >"$scratch/sources.list" || true
fi
shopt -s nullglob
for list in "${source_parts%/}"/*.list; do
    grep -E '^[[:space:]]*deb[[:space:]]' "$list" >>"$scratch/sources.list" || true
done
for list in "${source_parts%/}"/*.sources; do
    # Each enabled deb822 paragraph that names the binary type, as binary only.
    awk -v RS= '{
        n = split($0, lines, "\n"); out = ""; binary = 0; enabled = 1
        for (i = 1; i <= n; i++) {
            if (lines[i] ~ /^Types:/) {
                m = split(substr(lines[i], 7), types, /[ \t]+/)
                for (j = 1; j <= m; j++) if (types[j] == "deb") binary = 1
                lines[i] = "Types: deb"
            }
            if (lines[i] ~ /^Enabled:[ \t]*no/) enabled = 0
            out = out lines[i] "\n"
        }
        if (binary && enabled) printf "%s\n", out
    }' "$list" >"$scratch/sources.list.d/$(basename "$list")"
done
shopt -u nullglob
touch "$scratch/sources.list"

cat >"$scratch/apt.conf" <<CONF
Dir::Etc::sourcelist "$scratch/sources.list";
Dir::Etc::sourceparts "$scratch/sources.list.d";
Dir::State::lists "$scratch/lists";
Dir::Cache "$scratch/cache";
CONF
export APT_CONFIG="$scratch/apt.conf"

failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

if grep -rqsE '^[[:space:]]*deb-src[[:space:]]|^Types:.*\<deb-src\>' "$scratch/sources.list" "$scratch/sources.list.d"; then
    fail "the scratch configuration has source entries before the test"
fi
[[ -s "$scratch/sources.list" ]] || compgen -G "$scratch/sources.list.d/*.sources" >/dev/null ||
    fail "the machine's apt sources name no binary archive"
apt-get -o DPkg::Lock::Timeout=600 update -qq || fail "apt-get update on the scratch configuration"
# The failure the script meets first on such a machine.
if apt-cache showsrc highway >/dev/null 2>&1; then
    fail "apt-cache showsrc works without source entries: the test proves nothing"
fi

status=0
scripts/cross-build-debian-source highway "$scratch/highway" headers hwy >"$scratch/log" 2>&1 || status=$?
((status == 0)) || { fail "cross-build-debian-source without source entries: status $status"; cat "$scratch/log" >&2; }
[[ -f "$scratch/highway/include/hwy/highway.h" ]] || fail "no Highway headers in the prefix"
grep -rqsE '^[[:space:]]*deb-src[[:space:]]|^Types:.*\<deb-src\>' "$scratch/sources.list.d" ||
    fail "no deb-src entry was added to the scratch configuration"

# A source package apt does not know: a message that names it, not a silent exit.
status=0
scripts/cross-build-debian-source no-such-source-package-sgp4ecef "$scratch/none" headers x >"$scratch/log" 2>&1 || status=$?
((status != 0)) || fail "an unknown source package succeeded"
grep -q 'no-such-source-package-sgp4ecef' "$scratch/log" ||
    fail "the failure for an unknown source package does not name it: $(cat "$scratch/log")"

((failures == 0)) || exit 1
echo "cross-build-debian-source adds the source entries on a machine without them"
