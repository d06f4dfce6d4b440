#!/bin/bash
# Drives normcalc-cli's bash completion as the Tab key does: the words typed
# so far in COMP_WORDS, the function the script registers for normcalc-cli,
# and the words it offers in COMPREPLY.
#   completion_test.sh COMPLETION_SCRIPT
set -u
script=$1
source "$script"
function=$(complete -p normcalc-cli | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
[ -n "$function" ] || { echo "FAIL: $script registers no completion for normcalc-cli"; exit 1; }

# A folder with one file, for the file names that --input completes.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
: >"$folder/zs.txt"
cd "$folder" || exit 1

failed=0
# expect OFFERED WORD...: typing the words, the last one partly, offers OFFERED.
expect() {
  local offered=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function" normcalc-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  if [ "${COMPREPLY[*]}" != "$offered" ]; then
    echo "FAIL: '$*' offers '${COMPREPLY[*]}', not '$offered'"
    failed=1
  fi
}

expect "cdf critical" normcalc-cli c
expect "two-sided table" normcalc-cli t
expect "--version" normcalc-cli --v
expect "--table" normcalc-cli sf --ta
expect "--log" normcalc-cli ppf 0.5 --lo
expect "--one-sided" normcalc-cli critical --on
expect "--mean --mean-field" normcalc-cli cdf --mean
# The calculator's conversions have no --table, and critical has none.
expect "" normcalc-cli x2p --ta
expect "" normcalc-cli critical --ta
expect "csv" normcalc-cli table --format c
expect "zs.txt" normcalc-cli sf --input z
# A text is a number: nothing to offer.
expect "" normcalc-cli sf 1
[ "$failed" -eq 0 ] && echo "bash completion of normcalc-cli: every case offers what it should"
exit "$failed"
