#!/bin/sh
# Installs the Debian 12 packages that normcalc needs and that are not there yet.
#   tools/setup-debian.sh run    what building and starting the calculator needs
#   tools/setup-debian.sh release  that, and what tools/release.sh needs
#   tools/setup-debian.sh test   all of that, and what the whole test suite needs
set -eu

run_packages="cmake g++ ninja-build pkg-config python3 qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  fonts-ipafont-gothic libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
  libboost-math-dev libfast-float-dev libcli11-dev"
test_packages="xvfb xauth openbox xdotool x11-utils locales
  desktop-file-utils appstream man-db dpkg-dev debootstrap
  xclip wmctrl x11-apps x11-xserver-utils xfonts-base imagemagick
  dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0"

# The shells whose completion of normcalc-cli the tests drive.
test_packages="$test_packages bash-completion zsh fish"

# The fuzz targets, valgrind, and the cross builds with the emulators that run them.
test_packages="$test_packages clang libclang-rt-14-dev valgrind googletest g++-aarch64-linux-gnu
  qemu-user-static g++-mingw-w64-x86-64-posix wine64 lib32stdc++-12-dev lib32gcc-12-dev
  libc6-dev-i386"
# The native Windows window: its installer (makensis) and the check of its .zip.
test_packages="$test_packages nsis unzip"
# The web page: emscripten, the font subsetter, the minifier of its scripts,
# and the browser that tests it.
test_packages="$test_packages emscripten nodejs node-terser python3-fonttools python3-brotli chromium
  chromium-driver python3-selenium"

# The Python package: pybind11 and Python's headers build it (the release
# makes its .deb); NumPy, pytest, SciPy (the bench's peer), mpmath (the
# tests' 60-digit oracle), pandas and Dask with its distributed scheduler
# (the cluster recipe's test) test it.
python_build_packages="pybind11-dev python3-dev"
test_packages="$test_packages $python_build_packages python3-numpy python3-pytest python3-scipy
  python3-mpmath python3-pandas python3-dask python3-distributed"

# A release: the Windows and web builds, the source archive (git), the
# compiler cache that lets it reuse the tests' builds, and diffoscope, which
# shows where two builds differ. lintian and 7-Zip (which lists what an
# installer holds) check the release in the test run.
release_packages="git ccache dpkg-dev g++-mingw-w64-x86-64-posix nsis imagemagick emscripten nodejs
  python3-fonttools python3-brotli diffoscope-minimal $python_build_packages"
test_packages="$test_packages $release_packages lintian p7zip-full"

case "${1:-}" in
  run) wanted=$run_packages ;;
  release) wanted="$run_packages $release_packages" ;;
  test) wanted="$run_packages $test_packages" ;;
  *) echo "usage: $0 run|release|test" >&2; exit 2 ;;
esac

missing=""
for package in $wanted; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  case "$status" in
    *" installed") ;;
    *) missing="$missing $package" ;;
  esac
done

if [ -n "$missing" ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing
fi
