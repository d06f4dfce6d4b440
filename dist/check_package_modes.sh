#!/bin/sh
# Fails on any entry of a Debian package whose mode a system directory or file
# should not have: a directory other than drwxr-xr-x, a file other than
# -rw-r--r-- or -rwxr-xr-x, an owner other than root/root. It reads the
# package's own listing, so it holds whatever built it to the same modes.
#   sh dist/check_package_modes.sh PACKAGE.deb
set -eu
listing=$(dpkg-deb -c "$1")
[ -n "$listing" ] || { echo "$1 lists no entries" >&2; exit 1; }
wrong=$(printf '%s\n' "$listing" | awk '
  $1 ~ /^d/ && $1 != "drwxr-xr-x" { print; next }
  $1 ~ /^-/ && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x" { print; next }
  $1 !~ /^[-dl]/ { print; next }
  $2 != "root/root" { print }')
[ -z "$wrong" ] || { printf '%s has entries of the wrong mode or owner:\n%s\n' "$1" "$wrong" >&2; exit 1; }
echo "$1: $(printf '%s\n' "$listing" | grep -c '^d') directories drwxr-xr-x," \
  "$(printf '%s\n' "$listing" | grep -c '^-') files -rw-r--r-- or -rwxr-xr-x, all root/root"
