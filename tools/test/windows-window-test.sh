#!/bin/bash
# The native Windows calculator as a user gets it, proved under wine on this
# machine:
#  1. cmake --preset windows builds normcalc.exe, its installer, its .zip and
#     the window driver (tests/win32/window_driver.cpp);
#  2. normcalc.exe needs no DLL beside it, the .zip holds it with its licence
#     and notices alone;
#  3. the driver runs normcalc.exe in an X session (Xvfb with openbox) and
#     drives it as a user would, over its table of cases, then starts it on
#     a screen of 120 pixels per inch, where the whole window must be the
#     96-dpi one scaled;
#  4. the window manager's close request (openbox, as a user's click on the
#     close box gives it) ends the program with exit code 0, and an open
#     error box stays in front of the calculator when the user clicks it;
#  5. screenshots of the error box at 96 and 144 dpi show its Japanese text
#     (build/windows/screenshots, to look at);
#  6. the installer installs silently, the program starts from Program Files,
#     a second install moves it, a folder with the user's own files keeps
#     them, and the uninstaller leaves nothing of normcalc behind;
#  7. on an 800 x 600 screen at 144 dpi the window opens on the screen;
#  8. wine leaves nothing in the home folder (it runs with an empty one).
# One wine prefix (build/windows/wineprefix) and one wine server serve every
# step; the first run creates the prefix, which takes the longest.
#   tools/test/windows-window-test.sh            everything
#   tools/test/windows-window-test.sh keyboard   only the driver's named groups
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

seconds() { date +%s; }
start=$(seconds)
sh tools/build-package.sh windows >/dev/null
cmake --build --preset windows --target window_driver
built=$(seconds)

build=build/windows
exe=$build/win32/normcalc.exe
version=$(sed -n 's/^project(normcalc VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
setup=$build/win32/normcalc-$version-windows-x64-setup.exe
zip=$build/win32/normcalc-$version-windows-x64.zip

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# --- One executable: only the system's own DLLs are imported ----------------
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort)
for dll in $imports; do
  case $dll in
    kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | msvcrt.dll) ;;
    *) fail "normcalc.exe imports $dll, which Windows does not bring" ;;
  esac
done
echo "ok: normcalc.exe imports only Windows' own DLLs: $(echo $imports)"
[ "$(unzip -Z1 "$zip" | tr '\n' ' ')" = "LICENSE.txt THIRD-PARTY-NOTICES.txt normcalc.exe " ] ||
  fail "$zip holds other files than normcalc.exe and its licence and notices: $(unzip -Z1 "$zip")"
cmp -s <(unzip -p "$zip" normcalc.exe) "$exe" || fail "$zip holds another normcalc.exe"
echo "ok: $(basename "$zip") holds normcalc.exe, its licence and notices, and nothing else"

# --- The X session and wine --------------------------------------------------
. tests/ui/xsession.sh
. tests/win32/wine_session.sh
ws_start "$root/$build/wineprefix"
prepared=$(seconds)

# --- The driver --------------------------------------------------------------
# The screen's density, which the dpi120 step below sets for a moment; a run
# stopped during that step must not leave the next one at 120.
screen_dpi() {
  if [ "$1" = default ]; then
    "$wine" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
  else
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  fi
}
screen_dpi default
scratch=$build/driver-scratch
rm -rf "$scratch" && mkdir -p "$scratch"
"$wine" "$build/tests/win32/window_driver.exe" "$(ws_windows_path "$exe")" \
  "$(ws_windows_path "$scratch")" "$@" || fail "the window driver found faults (lines FAIL above)"
driven=$(seconds)
[ $# -eq 0 ] || exit 0

# --- A denser screen -----------------------------------------------------------
# 120 pixels per inch (125 %), which wine reads as a program starts.
screen_dpi 120
dense=0
"$wine" "$build/tests/win32/window_driver.exe" "$(ws_windows_path "$exe")" \
  "$(ws_windows_path "$scratch")" dpi120 || dense=$?
screen_dpi default
[ "$dense" -eq 0 ] || fail "at 120 pixels per inch the window is not the 96-dpi one scaled"

# --- The window manager's close ----------------------------------------------
# Wine may make a window's X window afresh while it sets up, so it is named
# by its title rather than by an id found a moment earlier.
wm_close() {
  xs_window Form1 >/dev/null
  xs_wait_for "the window manager to take the close request" wmctrl -c Form1
}
"$wine" "$exe" &
program=$!
wm_close
xs_wait_exit "$program"
[ "$xs_code" -eq 0 ] || fail "closed by the window manager: exit code $xs_code"
echo "ok: closed by the window manager: exit code 0"

# --- What an input method or typeset text brings ------------------------------
# Full-width digits and point (a Japanese input method) and the minus sign
# U+2212, typed through the X server, read as their ASCII forms: 1.96E−1 is
# 0.196, where a reader that stops at the sign would read 1.96. Each character
# gets a key of its own first: xdotool would bind it to a spare key for a
# moment only, and a busy program can read the key after the binding is gone.
# Wine gives a Windows key only to so many keys that it does not know, so the
# characters take the places of keys that nothing here types (Q, W, R to P,
# J to the apostrophe); the program starts after, and reads the keyboard so.
keys=(24 25 27 28 29 30 31 32 33 44 45 46 47 48)
keysyms=(UFF10 UFF11 UFF12 UFF13 UFF14 UFF15 UFF16 UFF17 UFF18 UFF19 UFF0B UFF0D UFF0E U2212)
xmodmap -pke >"$xs_dir/keymap" # put back after these cases
for i in "${!keysyms[@]}"; do
  xmodmap -e "keycode ${keys[$i]} = ${keysyms[$i]}"
done
# The text of the focused box, through the clipboard, which wine shares with X.
clipboard_filled() { [ -n "$(xclip -o -selection clipboard 2>/dev/null)" ]; }
focused_text() {
  xclip -selection clipboard /dev/null
  xdotool key ctrl+a ctrl+c
  xs_wait_for "the clipboard" clipboard_filled
  xclip -o -selection clipboard
}
"$wine" "$exe" &
program=$!
form=$(xs_window Form1)
xdotool windowactivate "$form" 2>/dev/null
typed_focus() { [ "$(xdotool getwindowfocus)" = "$form" ]; }
xs_wait_for "the calculator to have the focus" typed_focus
xdotool key Tab Tab # into Edit1, X->P
for row in "１．９６|0.475001646084327" "1.96E−1|0.0776944564010545" "＋０．１９６|0.0776944564010545"; do
  IFS='|' read -r typed expected <<<"$row"
  xdotool key ctrl+a BackSpace
  LC_ALL=C.UTF-8 xdotool type --delay 20 "$typed" # xdotool reads its text in the locale's encoding
  xdotool key Tab Tab space shift+Tab             # EXECUTE, then into Edit2
  p=$(focused_text)
  xdotool key shift+Tab # back to Edit1, which keeps what was typed
  x=$(focused_text)
  [ "$x" = "$typed" ] || fail "the X box holds '$x' after typing '$typed'"
  [ "$p" = "$expected" ] || fail "P for '$typed' reads '$p', not $expected"
  echo "ok: '$typed' gives P = $p"
done
kill "$program"
wait "$program" 2>/dev/null || true
xmodmap "$xs_dir/keymap"

# --- The error box stays in front --------------------------------------------
# Stacking is the window manager's, which the driver's input does not reach:
# with the box open, the user turns to another program (Notepad) and clicks
# the calculator's title bar; openbox raises the calculator, and the box must
# stay in front of it rather than behind a window that takes no input.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tr '\n' ' '; }
"$wine" notepad &
notepad=$!
other=$(xs_window "Untitled - Notepad")
xdotool windowsize --sync "$other" 400 250 windowmove --sync "$other" 0 0
"$wine" "$exe" &
program=$!
form=$(xs_window Form1)
xdotool windowactivate "$form" 2>/dev/null
focused() { [ "$(xdotool getwindowfocus)" = "$form" ]; }
xs_wait_for "the calculator to have the focus" focused
xdotool key Tab Tab && xdotool type +NAN && xdotool key Tab Tab space # EXECUTE
# The box: the program's window of that title that has a size (the application
# window bears the same title at no size).
box_window() {
  local id
  for id in $(xdotool search --onlyvisible --name '^normcalc$'); do
    [ "$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')" != 1x1 ] && echo "$id"
  done
}
has_box() { [ -n "$(box_window)" ]; }
xs_wait_for "the error box" has_box
box=$(box_window)
xdotool mousemove 200 150 click 1 # into Notepad
eval "$(xdotool getwindowgeometry --shell "$form")"
xdotool mousemove "$((X + WIDTH / 2))" "$((Y - 8))" click 1 # the calculator's title bar
raised() { [[ "$(stacking)" == *$(printf '0x%x' "$other")*$(printf '0x%x' "$form")* ]]; }
xs_wait_for "openbox to raise the calculator" raised
order=$(stacking)
above_form=${order#*$(printf '0x%x' "$form")}
case $above_form in
  *$(printf '0x%x' "$box")*) echo "ok: after a click on the calculator the error box is still in front of it" ;;
  *) fail "after a click on the calculator the error box lies behind it (stacking $order)" ;;
esac
kill "$program" "$notepad"
wait "$program" "$notepad" 2>/dev/null || true

# --- The error box's text at 96 and 144 dpi ---------------------------------
# Screenshots of the box for a person to look at: its Japanese text must show
# as text, not as empty squares.
shots=$build/screenshots
mkdir -p "$shots"
# Window $1 once it is painted, saved as $2: two captures a poll apart that
# agree, with more colours than the plain background of a window not yet
# painted has ($3 names it if it never is).
save_painted() {
  local now=$xs_dir/paint-now.ppm before=$xs_dir/paint-before.ppm
  rm -f "$before"
  settled() {
    import -window "$1" "$now" || return 1
    if [ -f "$before" ] && cmp -s "$now" "$before" && [ "$(identify -format %k "$now")" -gt 16 ]; then
      return 0
    fi
    mv "$now" "$before"
    return 1
  }
  xs_wait_for "$3 to be painted" settled "$1"
  convert "$now" "$2"
}
for dpi in 96 144; do
  screen_dpi "$dpi"
  "$wine" "$exe" &
  program=$!
  form=$(xs_window Form1)
  xdotool windowactivate "$form" 2>/dev/null
  xs_wait_for "the calculator to have the focus at $dpi dpi" focused
  xdotool key Tab Tab && xdotool type +NAN && xdotool key Tab Tab space # EXECUTE
  xs_wait_for "the error box at $dpi dpi" has_box
  save_painted "$(box_window)" "$shots/error-box-$dpi.png" "the error box at $dpi dpi"
  xdotool key Return
  kill "$program"
  wait "$program" 2>/dev/null || true
  echo "saved: $shots/error-box-$dpi.png, the error box at $dpi dpi"
done
screen_dpi default

# --- The installer's round trip ----------------------------------------------
# A table of cases run in order on one prefix, each starting from what the one
# before left: the installer installs silently (/S, a folder by /D=), the
# uninstaller removes exactly what the installer put in place. Folders are
# given as Windows names them; C: is the prefix's drive_c.
programs='C:\Program Files\normcalc'
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/normcalc.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\normcalc'
unix_path() { echo "$WINEPREFIX/drive_c/$(echo "${1#C:\\}" | tr '\\' /)"; }
registered() { "$wine" reg query "$uninstall_key" /v "$1" 2>/dev/null | sed -n "s/.*REG_[A-Z_]*\s*//p" | tr -d '\r'; }

# normcalc is installed in folder $1 (case $2): the program and the
# uninstaller there, the one entry naming that folder and this version, and
# the Start-menu entry starting the program there.
installed_in() {
  local dir
  dir=$(unix_path "$1")
  cmp -s "$dir/normcalc.exe" "$exe" || fail "$2: no normcalc.exe of this build in $1"
  [ -f "$dir/uninstall.exe" ] || fail "$2: no uninstall.exe in $1"
  [ "$(registered InstallLocation)" = "$1" ] ||
    fail "$2: the uninstall entry names '$(registered InstallLocation)', not $1"
  [ "$(registered DisplayVersion)" = "$version" ] || fail "$2: the entry's version is not $version"
  [ -f "$shortcut" ] || fail "$2: no Start-menu entry"
  # The shortcut keeps its target's path as text, in the system's code page.
  grep -aqiF "$1\\normcalc.exe" "$shortcut" || fail "$2: the Start-menu entry does not start $1\\normcalc.exe"
}
# Nothing of normcalc in folder $1 (the folder itself may stay).
nothing_in() {
  local dir
  dir=$(unix_path "$1")
  [ ! -e "$dir/normcalc.exe" ] && [ ! -e "$dir/uninstall.exe" ]
}
# No entry and no shortcut.
unregistered() { [ ! -e "$shortcut" ] && ! "$wine" reg query "$uninstall_key" >/dev/null 2>&1; }
# Runs the uninstaller in folder $1 as the list of programs does; it copies
# itself away and returns at once, and its copy does the work.
uninstall() {
  "$wine" "$1\\uninstall.exe" /S
  removed() { nothing_in "$1" && unregistered; }
  xs_wait_for "the uninstaller in $1" removed "$1"
}
# Every trace of normcalc in the prefix: files and folders on drive C: named
# after it, and registry keys and values that name it, read live from the
# registry (wine writes its files only now and then).
traces() {
  local hive
  find "$WINEPREFIX/drive_c" -iname '*normcalc*'
  for hive in HKLM HKCU; do
    "$wine" reg export "$hive" "C:\\traces-$hive.reg" >/dev/null 2>&1 || fail "reg export $hive"
    iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/traces-$hive.reg" | grep -i normcalc || true
    rm -f "$WINEPREFIX/drive_c/traces-$hive.reg"
  done
}
setup() {
  setup_code=0
  "$wine" "$setup" /S "$@" || setup_code=$?
}

# A run stopped half way must not leave the next one a prefix with normcalc in it.
for dir in "$programs" 'C:\normcalc' 'C:\Apps' 'C:\Mine' 'C:\Clash-uninstall.exe' 'C:\Clash-normcalc.exe' \
    'C:\Clash-LICENSE.txt' 'C:\Clash-THIRD-PARTY-NOTICES.txt'; do
  rm -rf "$(unix_path "$dir")"
done
"$wine" reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
rm -f "$shortcut"

# The installer's own marks: a DPI-aware manifest, and an uninstaller that
# says what it is.
grep -aq '<dpiAware[^>]*>true</dpiAware>' "$setup" || fail "the installer's manifest is not DPI-aware"
echo "ok: the installer's manifest declares it DPI-aware"

# 1. Fresh: into Program Files by default, and the program starts from there.
setup
[ "$setup_code" -eq 0 ] || fail "fresh install: exit code $setup_code"
installed_in "$programs" "fresh install"
description=$(strings -el "$(unix_path "$programs")/uninstall.exe" | grep -A1 -x FileDescription | tail -n 1)
[ "$description" = "Removes normcalc $version" ] ||
  fail "uninstall.exe describes itself as '$description'"
echo "ok: fresh install: Program Files, a Start-menu entry, an uninstall entry;" \
  "uninstall.exe says \"$description\""
[ -n "$(traces)" ] || fail "fresh install: no trace of normcalc found, so none would be found after it"
"$wine" "$programs\\normcalc.exe" &
program=$!
wm_close
xs_wait_exit "$program"
[ "$xs_code" -eq 0 ] || fail "the installed program: exit code $xs_code"
echo "ok: the installed program opens its window and closes with exit code 0"

# 2. A second folder (in a folder of programs the user keeps): normcalc moves
#    there, and the first copy goes with its folder, which setup had made.
apps='C:\Apps\normcalc'
mkdir -p "$(unix_path 'C:\Apps')"
setup "/D=$apps"
[ "$setup_code" -eq 0 ] || fail "second folder: exit code $setup_code"
installed_in "$apps" "second folder"
[ ! -e "$(unix_path "$programs")" ] || fail "second folder: the first copy in $programs stays"
echo "ok: second folder: normcalc moves to $apps, nothing is left in $programs"

# 3. Again with no folder given: setup remembers the one in use.
setup
[ "$setup_code" -eq 0 ] || fail "install again: exit code $setup_code"
installed_in "$apps" "install again"
[ ! -e "$(unix_path "$programs")" ] || fail "install again: a copy in $programs as well"
echo "ok: install again: into $apps, the folder in use, and not Program Files"

# 4. To another folder from a copy that has lost its uninstaller: the
#    program there goes all the same, and the folder setup made. (A folder
#    without spaces: wine would quote one, and /D= takes no quotes.)
top='C:\normcalc'
rm "$(unix_path "$apps")/uninstall.exe"
setup "/D=$top"
[ "$setup_code" -eq 0 ] || fail "no uninstaller: exit code $setup_code"
installed_in "$top" "no uninstaller"
[ ! -e "$(unix_path "$apps")" ] || fail "no uninstaller: the earlier copy's folder $apps stays"
[ -d "$(unix_path 'C:\Apps')" ] || fail "no uninstaller: the user's folder C:\\Apps is gone"
echo "ok: an earlier copy without its uninstaller: normcalc moves to $top all the same"

# 5. Uninstall: everything goes, the folder setup made too.
uninstall "$top"
[ ! -e "$(unix_path "$top")" ] || fail "uninstall: the folder $top stays"
left=$(traces)
[ -z "$left" ] || fail "uninstall: traces of normcalc are left:"$'\n'"$left"
echo "ok: uninstall leaves no file, folder, shortcut or registry key of normcalc behind"

# 6. A folder of the user's own with a file in it: the file and the folder
#    survive the round trip.
mine='C:\Mine'
mkdir -p "$(unix_path "$mine")"
echo "the user's own notes" >"$(unix_path "$mine")/notes.txt"
setup "/D=$mine"
[ "$setup_code" -eq 0 ] || fail "user's folder: exit code $setup_code"
installed_in "$mine" "user's folder"
uninstall "$mine"
[ "$(cat "$(unix_path "$mine")/notes.txt")" = "the user's own notes" ] ||
  fail "user's folder: notes.txt did not survive"
[ "$(ls "$(unix_path "$mine")")" = notes.txt ] || fail "user's folder: more than notes.txt is left"
echo "ok: user's folder: normcalc goes, the user's notes.txt and the folder stay"

# 7. A folder holding the user's own uninstall.exe (then normcalc.exe, and the
#    licence and notices that setup also writes): setup refuses it, exit code
#    2, and touches nothing.
for own in uninstall.exe normcalc.exe LICENSE.txt THIRD-PARTY-NOTICES.txt; do
  clash="C:\\Clash-$own"
  mkdir -p "$(unix_path "$clash")"
  echo "the user's own $own" >"$(unix_path "$clash")/$own"
  setup "/D=$clash"
  [ "$setup_code" -eq 2 ] || fail "user's $own: setup's exit code $setup_code, not 2"
  [ "$(ls "$(unix_path "$clash")")" = "$own" ] &&
    [ "$(cat "$(unix_path "$clash")/$own")" = "the user's own $own" ] ||
    fail "user's $own: setup changed the folder"
  unregistered || fail "user's $own: setup registered normcalc"
  echo "ok: a folder with the user's own $own: setup refuses it (exit code 2) and changes nothing"
done

installed=$(seconds)

# Wine and the programs under it had an empty home folder of their own; they
# must have left nothing there (menu entries, icons, caches), as they would
# otherwise have left it in the developer's.
home_clean() {
  local left
  left=$(ws_home_contents)
  [ -z "$left" ] || fail "wine left files in the home folder:"$'\n'"$left"
}
home_clean

# --- A small, dense screen ---------------------------------------------------
# 800 x 600 at 144 pixels per inch: the scaled window would run past the right
# and bottom edges, and opens moved just enough to lie on the screen. A new X
# session for the new screen size, on the same prefix.
ws_stop
xs_screen=800x600 ws_start "$root/$build/wineprefix"
screen_dpi 144
small=0
"$wine" "$build/tests/win32/window_driver.exe" "$(ws_windows_path "$exe")" \
  "$(ws_windows_path "$scratch")" small144 || small=$?
# The window with the frame that the window manager drew, as the user sees it.
"$wine" "$exe" &
program=$!
form=$(xs_window Form1)
save_painted "$form" "$xs_dir/form.png" "the window on the small screen"
import -window root "$shots/small-screen-144.png"
xs_frame "$form"
kill "$program"
wait "$program" 2>/dev/null || true
screen_dpi default
[ "$small" -eq 0 ] || fail "on an 800 x 600 screen at 144 dpi the window is not where it belongs"
left=$xs_left top=$xs_top right=$xs_right bottom=$xs_bottom
[ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le 800 ] && [ "$bottom" -le 600 ] ||
  fail "on an 800 x 600 screen at 144 dpi the window's frame runs off it: $left,$top to $right,$bottom"
echo "ok: on an 800 x 600 screen at 144 dpi the window's frame lies on it: $left,$top to" \
  "$right,$bottom (saved: $shots/small-screen-144.png)"
home_clean
finished=$(seconds)

echo "windows window test: build $((built - start)) s, wine and X $((prepared - built)) s," \
  "driver $((driven - prepared)) s, close/screenshots/install/uninstall $((installed - driven)) s," \
  "small screen $((finished - installed)) s"
