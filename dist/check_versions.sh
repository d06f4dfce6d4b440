#!/bin/sh
# The version and release date of the root CMakeLists.txt, as the hand-written
# records of the release must repeat them: the newest release of CHANGELOG.md
# and the newest entry of debian/changelog (with its signature, the package's
# maintainer). The files made from templates (manual pages, metainfo) are
# checked too, so that a template that lost its @PROJECT_VERSION@ shows here.
#   check_versions.sh VERSION DATE MAINTAINER SOURCE_DIR DIST_BINARY_DIR
set -eu
version=$1 date=$2 maintainer=$3 source=$4 binary=$5
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# CHANGELOG.md: the first release heading under [Unreleased].
newest=$(grep -m 1 -E '^## \[[0-9]' "$source/CHANGELOG.md" || true)
[ "$newest" = "## [$version] - $date" ] ||
  fail "CHANGELOG.md's newest release is '$newest', not '## [$version] - $date'"
grep -q "^\[$version\]: " "$source/CHANGELOG.md" || fail "CHANGELOG.md has no link for [$version]"

# debian/changelog: the first entry's version, and its signature.
head=$(head -n 1 "$source/dist/debian/changelog")
case $head in
  "normcalc ($version) "*) ;;
  *) fail "debian/changelog begins '$head', not with version $version" ;;
esac
signature=$(grep -m 1 '^ -- ' "$source/dist/debian/changelog")
stamp=$(LC_ALL=C date -u -d "$date" '+%a, %d %b %Y 00:00:00 +0000')
[ "$signature" = " -- $maintainer  $stamp" ] ||
  fail "debian/changelog's newest entry is signed '$signature', not ' -- $maintainer  $stamp'"

# The files made from templates.
for page in "$binary"/*.1; do
  grep -q "^\.TH .* \"$date\" \"normcalc $version\" " "$page" ||
    fail "$(basename "$page") does not carry version $version of $date: $(grep '^\.TH' "$page")"
done
for metainfo in "$binary"/*.metainfo.xml; do
  [ -e "$metainfo" ] || continue
  grep -q "<release version=\"$version\" date=\"$date\">" "$metainfo" ||
    fail "$(basename "$metainfo") has no release $version of $date"
done

[ "$failed" -eq 0 ] && echo "version $version of $date agrees in CHANGELOG.md, debian/changelog," \
  "the manual pages and the metainfo"
exit "$failed"
