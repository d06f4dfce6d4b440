#!/bin/sh
# Builds one of normcalc's packages from the source tree this script lies in,
# the one way that both the tests and the release use:
#   tools/build-package.sh deb       build/dist/normcalc_<version>_<arch>.deb (Release build,
#                                    the README's install commands, then cpack), and beside
#                                    it python3-normcalc_<version>_<arch>.deb, the Python package
#   tools/build-package.sh windows   build/windows/win32/normcalc-<version>-windows-x64-setup.exe
#                                    and ...-windows-x64.zip (cmake --preset windows)
#   tools/build-package.sh web       build/web/site/ (cmake --preset web)
# It prints the path of what it made, relative to the source tree, as its
# last line. It needs no git: the release builds from its own source archive.
set -eu
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(normcalc VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

case "${1:-}" in
  deb)
    build=build/dist
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORMCALC_BUILD_PYTHON=ON >/dev/null
    cmake --build "$build" -j "$(nproc)" >&2
    rm -f "$build"/normcalc_*.deb "$build"/python3-normcalc_*.deb
    (cd "$build" && cpack -G DEB >&2)
    made=$build/normcalc_${version}_$(dpkg --print-architecture).deb
    python_deb=$build/python3-normcalc_${version}_$(dpkg --print-architecture).deb
    [ -e "$python_deb" ] || { echo "$0 $1 made no $python_deb" >&2; exit 1; }
    ;;
  windows)
    # The installer and the .zip alone: not the test driver, nor the
    # command-line tool, which the release does not ship for Windows.
    cmake --preset windows >/dev/null
    cmake --build --preset windows --target installer zip >&2
    made=build/windows/win32/normcalc-$version-windows-x64
    ;;
  web)
    cmake --preset web >/dev/null
    cmake --build --preset web --target site site_notices >&2
    made=build/web/site
    ;;
  *)
    echo "usage: $0 deb|windows|web" >&2
    exit 2
    ;;
esac
[ -e "$made" ] || [ -e "$made.zip" ] || { echo "$0 $1 made no $made" >&2; exit 1; }
echo "$made"
