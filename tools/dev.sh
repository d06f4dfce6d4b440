#!/bin/sh
# The two ways into normcalc on a Debian 12 machine, as root:
#   tools/dev.sh run    install what is missing, build, start the calculator
#   tools/dev.sh test   install what is missing, build, run every test
set -eu
cd "$(dirname "$0")/.."

case "${1:-}" in
  run)
    sh tools/setup-debian.sh run
    cmake --preset default
    cmake --build --preset default --target normcalc normcalc-cli
    echo "Starting build/default/ui/normcalc; the command-line tool is" \
         "build/default/cli/normcalc-cli."
    exec build/default/ui/normcalc
    ;;
  test)
    sh tools/setup-debian.sh test
    # One compiler cache for every build below, so that the release at the
    # end, built from its own unpacked source, reuses the tests' builds.
    CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
    CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
    export CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER CCACHE_BASEDIR CCACHE_NOHASHDIR
    cmake --preset asan
    cmake --build --preset asan
    ctest --preset asan -j "$(nproc)"
    sh tools/test/fuzz.sh 20          # every libFuzzer target for 20 s
    sh tools/test/valgrind-cli.sh     # normcalc-cli under memcheck, edge cases
    sh tools/test/soak-window.sh      # 10^4 clicks on the window, memory at 10^3 and 10^4
    sh tools/test/cross-test.sh       # i686, aarch64 (qemu), Windows (wine), WebAssembly (node)
    bash tools/test/windows-window-test.sh  # normcalc.exe driven under wine, installer, .zip
    sh tools/test/web-test.sh         # the web page in headless Chromium
    sh tools/test/test-package.sh  # the .deb, installed and started in a clean Debian root
    sh tools/test/release-test.sh  # tools/release.sh once: its sums, versions, notices, lintian
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
