#!/bin/sh
# The calculator's web page: builds build/web/site/ and drives it in headless
# Chromium (the tests/web/page_tests package), opened from disk and from a server on
# 127.0.0.1. Expected answers come from the x86-64 normcalc-cli of the asan
# build, built here when it is missing. The core's own tests under node, and
# normcalc-cli's bytes there, are in tools/test/cross-test.sh (preset wasm).
set -eu
cd "$(dirname "$0")/../.."

start=$(date +%s)
sh tools/build-package.sh web >/dev/null
built=$(date +%s)
site_bytes=$(du -cb build/web/site/* | tail -n 1 | cut -f 1)
echo "web: build/web/site/ holds $site_bytes bytes (index.html $(wc -c <build/web/site/index.html))"
# The page is meant to load at once on a slow line: under 300 KB, font and
# licence included.
if [ "$site_bytes" -ge 300000 ]; then
  echo "web: the site has grown past 300 KB" >&2
  exit 1
fi

# Built every time (a no-op when it is current): answers from an older tool
# than the page's would fail the page for the tool's sake.
[ -f build/asan/CMakeCache.txt ] || cmake --preset asan >/dev/null
cmake --build --preset asan --target normcalc-cli

# axe-core and Lighthouse, from npm at the versions tests/web's lockfile pins,
# installed beside the build (again whenever the lockfile changes).
tools=build/web/node-tools
if ! cmp -s tests/web/package-lock.json "$tools/package-lock.json" || [ ! -d "$tools/node_modules" ]; then
  mkdir -p "$tools"
  cp tests/web/package.json tests/web/package-lock.json "$tools/"
  (cd "$tools" && npm ci --no-audit --no-fund)
fi

mkdir -p build/web/screenshots
PYTHONPATH=tests/web /usr/bin/python3 -m page_tests --site build/web/site --cli build/asan/cli/normcalc-cli \
  --node-tools "$tools" --screenshots build/web/screenshots "$@"
tested=$(date +%s)
echo "web: build $((built - start)) s, browser tests $((tested - built)) s"
