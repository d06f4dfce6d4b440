#!/bin/sh
# The release as someone who downloads it meets it: runs tools/release.sh
# once, then checks that every artefact is there and matches SHA256SUMS, that
# each shows the version of the root CMakeLists.txt where a user reads it,
# that each carries the licence and the notices of the others' code in it,
# and that lintian passes the Debian package with no error and no warning.
#   sh tools/test/release-test.sh          make the release, then check it
#   sh tools/test/release-test.sh --made   check build/release/ as it is
set -eu
cd "$(dirname "$0")/../.."
top=$PWD

[ "${1:-}" = --made ] || sh tools/release.sh
checked=$(date +%s)

version=$(sed -n 's/^project(normcalc VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=$top/build/release
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
ok() { echo "ok: $*"; }

deb=normcalc_${version}_$(dpkg --print-architecture).deb
pydeb=python3-normcalc_${version}_$(dpkg --print-architecture).deb
setup=normcalc-$version-setup.exe
winzip=normcalc-$version-windows-x64.zip
webzip=normcalc-$version-web.zip
tarball=normcalc-$version.tar.gz

# --- Present, and as SHA256SUMS says ------------------------------------------
for name in $tarball $deb $pydeb $setup $winzip $webzip SHA256SUMS; do
  [ -s "$out/$name" ] || fail "build/release/ has no $name"
done
listed=$(awk '{print $2}' "$out/SHA256SUMS" | tr '\n' ' ')
[ "$listed" = "$setup $webzip $winzip $tarball $deb $pydeb " ] ||
  fail "SHA256SUMS lists '$listed', not the six artefacts"
(cd "$out" && sha256sum --check --strict SHA256SUMS) || fail "an artefact does not match SHA256SUMS"

scratch=$top/build/release-test
rm -rf "$scratch"
mkdir -p "$scratch"

# --- The Debian package ---------------------------------------------------------
[ "$(dpkg-deb -f "$out/$deb" Version)" = "$version" ] || fail "$deb is of version $(dpkg-deb -f "$out/$deb" Version)"
dpkg-deb -x "$out/$deb" "$scratch/deb"
shown=$("$scratch/deb/usr/bin/normcalc-cli" --version)
[ "$shown" = "normcalc-cli $version" ] || fail "the packaged normcalc-cli --version says '$shown'"
for page in normcalc normcalc-cli; do
  zcat "$scratch/deb/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH .* \"normcalc $version\" " ||
    fail "the manual page $page(1) does not name version $version"
done
grep -q "<release version=\"$version\" " "$scratch"/deb/usr/share/metainfo/*.metainfo.xml ||
  fail "the AppStream metainfo has no release $version"
zcat "$scratch/deb/usr/share/doc/normcalc/changelog.gz" | head -n 1 | grep -q "^normcalc ($version) " ||
  fail "the package's changelog does not begin with version $version"
for file in copyright user-guide.md accuracy.md accuracy.png; do
  [ -s "$scratch/deb/usr/share/doc/normcalc/$file" ] || fail "$deb has no /usr/share/doc/normcalc/$file"
done
for notice in "License: Expat" "License: BSD-3-clause" "License: BSL-1.0"; do
  grep -q "^$notice\$" "$scratch/deb/usr/share/doc/normcalc/copyright" ||
    fail "the package's copyright file has no '$notice'"
done
ok "$deb: version $version in its control file, normcalc-cli --version, the manual pages," \
  "the metainfo and the changelog; copyright, user guide and accuracy page in /usr/share/doc/normcalc"
modes=$(sh dist/check_package_modes.sh "$out/$deb" 2>&1) || fail "$modes"
ok "$modes"
# Debian's own verdict: nothing at error or warning level (lintian exits
# non-zero for those); what it says at lower levels is shown.
lintian --info --display-info "$out/$deb" >"$scratch/lintian.txt" 2>&1 || true
cat "$scratch/lintian.txt"
if grep -qE '^[EW]: ' "$scratch/lintian.txt"; then
  fail "lintian finds errors or warnings in $deb"
else
  ok "lintian: no error and no warning in $deb"
fi

# --- The Python package -----------------------------------------------------------
[ "$(dpkg-deb -f "$out/$pydeb" Version)" = "$version" ] ||
  fail "$pydeb is of version $(dpkg-deb -f "$out/$pydeb" Version)"
depends=$(dpkg-deb -f "$out/$pydeb" Depends)
for needed in "python3 (>= " "python3-numpy"; do
  case "$depends" in *"$needed"*) ;; *) fail "$pydeb does not depend on $needed (Depends: $depends)" ;; esac
done
dpkg-deb -x "$out/$pydeb" "$scratch/pydeb"
shown=$(PYTHONPATH="$scratch/pydeb/usr/lib/python3/dist-packages" /usr/bin/python3 -c \
  'import normcalc; print(normcalc.__version__, normcalc.write_number(normcalc.x2p(1.0)))')
[ "$shown" = "$version 0.341344279839592" ] ||
  fail "the packaged module says '$shown', not its version and x2p 1"
for notice in "License: Expat" "License: BSD-3-clause" "License: BSL-1.0"; do
  grep -q "^$notice\$" "$scratch/pydeb/usr/share/doc/python3-normcalc/copyright" ||
    fail "$pydeb's copyright file has no '$notice'"
done
zcat "$scratch/pydeb/usr/share/doc/python3-normcalc/changelog.gz" | head -n 1 |
  grep -q "^normcalc ($version) " || fail "$pydeb's changelog does not begin with version $version"
lintian --info --display-info "$out/$pydeb" >"$scratch/lintian-python.txt" 2>&1 || true
cat "$scratch/lintian-python.txt"
if grep -qE '^[EW]: ' "$scratch/lintian-python.txt"; then
  fail "lintian finds errors or warnings in $pydeb"
else
  ok "$pydeb: version $version, depends on python3 and python3-numpy, imports and answers;" \
    "copyright and changelog; lintian: no error and no warning"
fi

# --- Windows ---------------------------------------------------------------------
# A version resource holds its texts in UTF-16, each key followed by its
# value after padding to 32 bits.
resource_text() {
  python3 - "$1" "$2" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
key = sys.argv[2].encode("utf-16-le") + b"\0\0"
at = data.rfind(key)
if at < 0:
    sys.exit(f"{sys.argv[1]}: no {sys.argv[2]}")
at += len(key)
while data[at:at + 2] == b"\0\0":
    at += 2
print(data[at:].decode("utf-16-le", "replace").split("\0")[0])
EOF
}
mkdir -p "$scratch/windows"
unzip -q "$out/$winzip" -d "$scratch/windows/zip"
for file in normcalc.exe LICENSE.txt THIRD-PARTY-NOTICES.txt; do
  [ -s "$scratch/windows/zip/$file" ] || fail "$winzip has no $file"
done
shown=$(resource_text "$scratch/windows/zip/normcalc.exe" ProductVersion)
[ "$shown" = "$version" ] || fail "normcalc.exe's version resource says '$shown'"
shown=$(resource_text "$out/$setup" ProductVersion)
[ "$shown" = "$version" ] || fail "the installer's version resource says '$shown'"
7z x -y -o"$scratch/windows/setup" "$out/$setup" >/dev/null || fail "7-Zip cannot open $setup"
for file in normcalc.exe LICENSE.txt THIRD-PARTY-NOTICES.txt; do
  cmp -s "$scratch/windows/setup/$file" "$scratch/windows/zip/$file" ||
    fail "$setup installs another $file than $winzip holds, or none"
done
for component in "GCC RUNTIME LIBRARY EXCEPTION" "MinGW-w64"; do
  grep -q "$component" "$scratch/windows/zip/THIRD-PARTY-NOTICES.txt" ||
    fail "the Windows notices do not name $component"
done
ok "$setup and $winzip: version $version in their resources; normcalc.exe, LICENSE.txt and" \
  "THIRD-PARTY-NOTICES.txt in both, the same files"

# --- The web page --------------------------------------------------------------------
unzip -q "$out/$webzip" -d "$scratch/web"
site=$scratch/web/normcalc-$version-web
grep -q "<meta name=\"version\" content=\"$version\">" "$site/index.html" ||
  fail "the web page's index.html has no version meta of $version"
for file in LICENSE.txt THIRD-PARTY-NOTICES.txt IPA_Font_License_Agreement_v1.0.txt FONT-NOTICE.txt; do
  [ -s "$site/$file" ] || fail "$webzip has no $file beside index.html"
done
for component in "Emscripten" "musl" "libc++" "IPAPGothic"; do
  grep -q "$component" "$site/THIRD-PARTY-NOTICES.txt" || fail "the web page's notices do not name $component"
done
ok "$webzip: version $version in index.html; licence, notices and the font's licence beside it"

# --- The source ----------------------------------------------------------------------
tar -C "$scratch" -xzf "$out/$tarball"
src=$scratch/normcalc-$version
[ -d "$src" ] || fail "$tarball does not unpack into normcalc-$version/"
grep -q "^project(normcalc VERSION $version " "$src/CMakeLists.txt" || fail "$tarball's CMakeLists.txt is not of $version"
for file in LICENSE CHANGELOG.md README.md; do
  [ -s "$src/$file" ] || fail "$tarball has no $file"
done
[ ! -e "$src/.git" ] || fail "$tarball holds a .git"
ok "$tarball: normcalc-$version/ of version $version with LICENSE and CHANGELOG.md" \
  "(the release built every other artefact from it)"

[ "$failed" -eq 0 ] || exit 1
echo "release test passed (checks $(($(date +%s) - checked)) s)"
