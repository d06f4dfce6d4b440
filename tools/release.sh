#!/bin/sh
# Makes every artefact of a normcalc release into build/release/, from the
# last commit of this clone:
#   normcalc-<version>.tar.gz            the source (git archive)
#   normcalc_<version>_<arch>.deb        the Debian package
#   python3-normcalc_<version>_<arch>.deb  the Python package, for Debian's python3
#   normcalc-<version>-setup.exe         the Windows installer
#   normcalc-<version>-windows-x64.zip   the Windows program as a plain .zip
#   normcalc-<version>-web.zip           the web page (the site)
#   SHA256SUMS                           the digests of all of them
# Everything is built from the source archive, unpacked where no git can be
# found, with the build steps the tests use (tools/build-package.sh). The
# times in the artefacts are those of the last commit (SOURCE_DATE_EPOCH) or
# the release date, never the build's, so two runs give the same bytes.
#
#   sh tools/release.sh           one release (as root: installs what is missing)
#   sh tools/release.sh --check   two releases, each in a fresh clone in its own
#                                 folder, compared file by file; diffoscope shows
#                                 where any file differs (build/release-check/)
set -eu
cd "$(dirname "$0")/.."
top=$PWD
started=$(date +%s)
elapsed() {
  seconds=$(($(date +%s) - started))
  printf '%d min %02d s' $((seconds / 60)) $((seconds % 60))
}

mode=${1:-}
case $mode in
  "" | --check) ;;
  *)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac

sh tools/setup-debian.sh release
version=$(sed -n 's/^project(normcalc VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
date=$(sed -n 's/^set(NORMCALC_RELEASE_DATE "\(.*\)")/\1/p' CMakeLists.txt)
artefacts="normcalc-$version.tar.gz normcalc_${version}_$(dpkg --print-architecture).deb
  python3-normcalc_${version}_$(dpkg --print-architecture).deb
  normcalc-$version-setup.exe normcalc-$version-windows-x64.zip normcalc-$version-web.zip SHA256SUMS"

if [ "$mode" = --check ]; then
  # Two clean clones in folders of different names and depths, built one
  # after the other (so at different times), without the compiler cache,
  # so that each compiles everything itself.
  check=$top/build/release-check
  rm -rf "$check"
  mkdir -p "$check/one" "$check/two/elsewhere"
  first=$check/one/normcalc
  second=$check/two/elsewhere/normcalc-again
  for clone in "$first" "$second"; do
    git clone --quiet --no-local --no-hardlinks "$top" "$clone"
    echo "== release in $clone ($(elapsed))"
    (cd "$clone" && CCACHE_DISABLE=1 sh tools/release.sh) >"$clone.log" 2>&1 ||
      { tail -n 30 "$clone.log" >&2; echo "the release in $clone failed (log: $clone.log)" >&2; exit 1; }
    tail -n "$(echo "$artefacts" | wc -w | awk '{print $1 + 2}')" "$clone.log"
  done
  differing=""
  for name in $artefacts; do
    if ! cmp -s "$first/build/release/$name" "$second/build/release/$name"; then
      differing="$differing $name"
      if command -v diffoscope >/dev/null; then
        diffoscope --text "$check/$name.diffoscope.txt" \
          "$first/build/release/$name" "$second/build/release/$name" >/dev/null 2>&1 || true
      fi
    fi
  done
  if [ -n "$differing" ]; then
    echo "release check: these files differ between the two runs:$differing" >&2
    echo "(diffoscope's reports: build/release-check/*.diffoscope.txt)" >&2
    exit 1
  fi
  echo "release check: both runs made the same bytes for all $(echo "$artefacts" | wc -w) files" \
    "($(elapsed) for both)"
  exit 0
fi

# Times from the last commit, and neither the user's umask nor time zone in
# what is made. (The locale is left as it is: the compiler cache counts it,
# and a different one would keep the tests' builds from serving the release.)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
TZ=UTC
export TZ
umask 022
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release: the working tree has uncommitted changes; the release is made from" \
    "the last commit, without them" >&2
fi
# The compiler cache where there is one: the tests' builds of the same
# sources then serve the release's too (CCACHE_DISABLE=1 turns it off).
if command -v ccache >/dev/null; then
  CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  CCACHE_BASEDIR=$top CCACHE_NOHASHDIR=1
  export CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER CCACHE_BASEDIR CCACHE_NOHASHDIR
fi

out=$top/build/release
rm -rf "$out"
mkdir -p "$out"

echo "== source archive ($(elapsed))"
git -c tar.umask=0022 archive --format=tar --prefix="normcalc-$version/" HEAD |
  gzip -9 -n >"$out/normcalc-$version.tar.gz"

# The builds run in the unpacked archive, which has no .git: the archive
# builds as it is.
unpacked=$top/build/release-source
rm -rf "$unpacked"
mkdir -p "$unpacked"
tar -C "$unpacked" -xzf "$out/normcalc-$version.tar.gz"
source=$unpacked/normcalc-$version

echo "== Debian packages ($(elapsed))"
deb=$(sh "$source/tools/build-package.sh" deb | tail -n 1)
cp "$source/$deb" "$source/$(dirname "$deb")/python3-normcalc_${version}_$(dpkg --print-architecture).deb" \
  "$out/"

echo "== Windows installer and .zip ($(elapsed))"
windows=$(sh "$source/tools/build-package.sh" windows | tail -n 1)
cp "$source/$windows-setup.exe" "$out/normcalc-$version-setup.exe"
cp "$source/$windows.zip" "$out/normcalc-$version-windows-x64.zip"

echo "== web page ($(elapsed))"
site=$(sh "$source/tools/build-package.sh" web | tail -n 1)
python3 "$source/tools/generate/make_zip.py" --date "$date" --folder "normcalc-$version-web" \
  "$out/normcalc-$version-web.zip" "$source/$site"

(cd "$out" && sha256sum $(ls | grep -v '^SHA256SUMS$' | LC_ALL=C sort) >SHA256SUMS)

echo "== release $version made in build/release/ in $(elapsed):"
for name in $artefacts; do
  [ -f "$out/$name" ] || { echo "release: $name is missing" >&2; exit 1; }
  printf '  %-40s %10s bytes\n' "$name" "$(wc -c <"$out/$name")"
done
