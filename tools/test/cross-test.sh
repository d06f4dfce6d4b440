#!/bin/sh
# Builds the core, normcalc-cli and their tests for other platforms, runs the
# tests there (ctest), and checks that normcalc-cli prints the same bytes on
# each platform as on this x86-64 machine: the calculator's conversions for
# the same 20000 input lines each, the table answers of the statistics
# commands on two of those files and the z-tables, and the true values at the
# edges where long double and its C library matter. The commands are the ones
# normcalc-cli's --help lists, so that a new one is compared here too.
#   tools/test/cross-test.sh                       i686, aarch64, Windows and WebAssembly
#   tools/test/cross-test.sh linux-aarch64 ...     the named presets only
# i686 runs natively (under qemu-i386 on a kernel without 32-bit support);
# aarch64 runs under qemu-aarch64-static, Windows under
# wine64 and WebAssembly under node (see cmake/toolchains/). The reference
# output comes from the asan build of normcalc-cli, built here when it is missing.
set -eu
cd "$(dirname "$0")/../.."

presets=${*:-"linux-i686 linux-aarch64 windows-x64 wasm"}
lines=20000
wineserver=/usr/lib/wine/wineserver

seconds() { date +%s; }

# The same input for every platform: numbers of every size and shape for the
# two conversions and the reader, and bit patterns for write.
inputs=build/cross-inputs
mkdir -p "$inputs"
awk -v n="$lines" 'BEGIN {
  srand(20240601)
  for (i = 0; i < n; i++) {
    r = rand()
    if (r < 0.6) printf "%.*f\n", 1 + int(rand() * 17), rand() * 4.2 - 0.1
    else if (r < 0.8) printf "%.*e\n", int(rand() * 19), rand() * 10, int(rand() * 40) - 30
    else printf "%d.%de%d\n", int(rand() * 100), int(rand() * 1e9), int(rand() * 12) - 8
  }
}' >"$inputs/x2p"
awk -v n="$lines" 'BEGIN {
  srand(20240602)
  for (i = 0; i < n; i++) printf "%.*f\n", 1 + int(rand() * 17), rand() * 0.52 - 0.01
}' >"$inputs/p2x"
awk -v n="$lines" 'BEGIN {
  srand(20240603)
  for (i = 0; i < n; i++) {
    r = rand()
    if (r < 0.5) printf "%.*e\n", int(rand() * 25), rand() * 10, int(rand() * 660) - 340
    else if (r < 0.8) printf "%d%d%de%d\n", int(rand() * 1e9), int(rand() * 1e9), int(rand() * 1e9), int(rand() * 9900) - 4950
    else printf "0.%d%d\n", int(rand() * 1e9), int(rand() * 1e9)
  }
}' >"$inputs/read"
awk -v n="$lines" 'BEGIN {
  srand(20240604)
  for (i = 0; i < n; i++) printf "0x%04X%04X%04X%04X\n", int(rand() * 65536), int(rand() * 65536), int(rand() * 65536), int(rand() * 65536)
}' >"$inputs/write"

if [ ! -x build/asan/cli/normcalc-cli ]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan --target normcalc-cli
fi
reference=build/asan/cli/normcalc-cli

# The commands come from the tool itself, so that a new one is compared
# without an edit here: its --help lists them in two groups, the statistics
# commands and the calculator's conversions, and each command's own --help
# shows its operands on its usage line and whether it takes --table.
commands_of() {
  "$reference" --help | awk -v group="$1" '
    /^[A-Z]/ { on = index($0, group) == 1; next }
    /^$/ { on = 0 }
    on { print $1 }'
}
statistics=$(commands_of "Statistics")
conversions=$(commands_of "The calculator's conversions")
if [ -z "$statistics" ] || [ -z "$conversions" ]; then
  echo "cross-test: normcalc-cli --help no longer shows its two groups of commands" >&2
  exit 1
fi
operands_of() { "$reference" "$1" --help | sed -n 1p | sed 's/.*\[OPTIONS\] *//'; }
takes_table() { "$reference" "$1" --help | grep -q -e '^ *--table '; }

# Each conversion reads the input made for it above, or the X file when there
# is none.
conversion_input() {
  if [ -f "$inputs/$1" ]; then echo "$inputs/$1"; else echo "$inputs/x2p"; fi
}

# The table's statistics conventions: each statistics command that reads
# texts and takes --table, over the X and the P file; and the printed z-table
# of a command without operands. Arguments: the command that starts
# normcalc-cli.
table_answers() {
  for command in $statistics; do
    takes_table "$command" || continue
    case $(operands_of "$command") in
      "") "$@" "$command" --table --format csv ;;
      "[TEXT ...]")
        "$@" "$command" --table <"$inputs/x2p"
        "$@" "$command" --table <"$inputs/p2x"
        ;;
    esac
  done
}

# The true values (the statistics commands without --table) with every digit
# of the double, each beside its input: long double is the x87 format here
# and on Windows, IEEE quad on Arm and in WebAssembly, with each machine's own
# exp under Boost. Each command that reads one number a text gets the same
# texts: X in both tails to where they underflow, the density's range, and
# probabilities next to 0 and 1 for the quantiles (which answer NA to the X
# beyond [0, 1], and the X file's tails NA to them); intervals for one that
# reads pairs; and a command without operands writes what it writes.
# Arguments: the command that starts normcalc-cli.
true_values() {
  for command in $statistics; do
    case $(operands_of "$command") in
      "") "$@" "$command" --format csv ;;
      "[A B ...]")
        "$@" "$command" --digits 17 --append --header \
          -1.96 1.96 -40 40 2 3 -3 -2 -7 -6 6 7 10 38.4 -1 38 -38.4 -10 1e-8 2e-8
        ;;
      *)
        "$@" "$command" --digits 17 --append --header \
          -38.6 -38.47 -38 -37.5 -20 -8.3 -1.96 -0.5 -1e-8 0 1e-300 \
          0.5 1.96 3.2849 6 8.3 20 37.5 38 38.47 38.6 \
          4.9e-324 1e-320 2.2250738585072014e-308 1e-100 1e-20 1e-10 5.18e-5 \
          0.025 0.25 0.75 0.975 0.9999482 0.9999999999 0.99999999999999989 1
        ;;
    esac
  done
}

for command in $conversions; do
  "$reference" "$command" <"$(conversion_input "$command")" >"$inputs/$command.x86-64" || true
done
table_answers "$reference" >"$inputs/table.x86-64" 2>/dev/null || true
true_values "$reference" >"$inputs/accurate.x86-64" 2>/dev/null || true

failed=""
for preset in $presets; do
  start=$(seconds)
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  built=$(seconds)

  cli=build/$preset/cli/normcalc-cli
  emulator=""
  case $preset in
    linux-aarch64) emulator=/usr/bin/qemu-aarch64-static ;;
    linux-i686)
      # As the toolchain decides: natively where the kernel runs 32-bit
      # programs, under qemu-i386 where it does not.
      "$cli" --version >/dev/null 2>&1 || emulator=/usr/bin/qemu-i386-static
      ;;
    wasm)
      cli=$cli.js
      emulator="/usr/bin/node --no-experimental-fetch"
      ;;
    windows-x64)
      cli=$cli.exe
      emulator=/usr/lib/wine/wine64
      # One persistent wine server for the whole run, so that each test
      # program does not pay wine's start-up; stopped again at the end.
      WINEPREFIX=$PWD/build/windows-x64/wineprefix
      WINEDEBUG=-all
      # Wine writes menu entries, icons and links into the home folder; its
      # menu builder stays off, and a home folder in the build tree takes the
      # rest, for wine only (the other presets' builds keep the user's).
      WINEDLLOVERRIDES=winemenubuilder.exe=d
      user_home=$HOME
      HOME=$PWD/build/windows-x64/home
      export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES HOME
      mkdir -p "$WINEPREFIX" "$HOME"
      "$wineserver" -p
      trap '"$wineserver" -k 2>/dev/null || true' EXIT
      /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || true
      ;;
  esac

  status=0
  # Under an emulator (wine, seen in a full run) a test program now and then
  # fails to start at all: it ends at once with no output. The tests are
  # deterministic, so a second and third attempt forgive only that; a real
  # failure fails every time.
  repeat=""
  [ -n "$emulator" ] && repeat="--repeat until-pass:3"
  # shellcheck disable=SC2086
  ctest --preset "$preset" -j "$(nproc)" $repeat || status=1
  tested=$(seconds)

  for command in $conversions; do
    $emulator "$cli" "$command" <"$(conversion_input "$command")" >"$inputs/$command.$preset" || true
    if ! cmp -s "$inputs/$command.x86-64" "$inputs/$command.$preset"; then
      echo "$preset: normcalc-cli $command prints other bytes than on x86-64:" >&2
      diff "$inputs/$command.x86-64" "$inputs/$command.$preset" | head -n 10 >&2
      status=1
    fi
  done
  # shellcheck disable=SC2086
  table_answers $emulator "$cli" >"$inputs/table.$preset" 2>/dev/null || true
  # shellcheck disable=SC2086
  true_values $emulator "$cli" >"$inputs/accurate.$preset" 2>/dev/null || true
  for output in table accurate; do
    if ! cmp -s "$inputs/$output.x86-64" "$inputs/$output.$preset"; then
      echo "$preset: normcalc-cli's $output answers differ from x86-64's:" >&2
      diff "$inputs/$output.x86-64" "$inputs/$output.$preset" | head -n 10 >&2
      status=1
    fi
  done
  compared=$(seconds)

  if [ "$preset" = windows-x64 ]; then
    "$wineserver" -k 2>/dev/null || true
    trap - EXIT
    HOME=$user_home
    unset WINEDLLOVERRIDES
  fi
  echo "$preset: build $((built - start)) s, ctest $((tested - built)) s," \
       "same-bytes check $((compared - tested)) s"
  [ "$status" -eq 0 ] || failed="$failed $preset"
done

if [ -n "$failed" ]; then
  echo "cross-test failed on:$failed" >&2
  exit 1
fi
echo "cross-test passed on: $presets"
