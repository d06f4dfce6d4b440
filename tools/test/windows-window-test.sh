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
#  5. the installer installs silently, the program starts from Program Files,
#     and the uninstaller leaves nothing behind.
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

# --- Install, start from Program Files, uninstall -----------------------------
programs="$WINEPREFIX/drive_c/Program Files/normcalc"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/normcalc.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\normcalc'
"$wine" "$setup" /S || fail "the installer failed"
[ -f "$programs/normcalc.exe" ] || fail "the installer put no normcalc.exe into Program Files"
cmp -s "$programs/normcalc.exe" "$exe" || fail "the installed normcalc.exe is another file"
[ -f "$shortcut" ] || fail "the installer made no Start-menu entry"
"$wine" reg query "$uninstall_key" /v DisplayVersion 2>/dev/null | grep -q "$version" ||
  fail "the installer registered no uninstall entry"
echo "ok: the installer puts normcalc.exe into Program Files, a Start-menu entry and an uninstall entry"
"$wine" "C:\\Program Files\\normcalc\\normcalc.exe" &
program=$!
wm_close
xs_wait_exit "$program"
[ "$xs_code" -eq 0 ] || fail "the installed program: exit code $xs_code"
echo "ok: the installed program opens its window and closes with exit code 0"
# The uninstaller copies itself away and returns at once; its copy then works.
"$wine" "C:\\Program Files\\normcalc\\uninstall.exe" /S
gone() {
  [ ! -e "$programs" ] && [ ! -e "$shortcut" ] &&
    ! "$wine" reg query "$uninstall_key" >/dev/null 2>&1
}
xs_wait_for "the uninstaller to remove everything" gone
echo "ok: the uninstaller leaves no file, folder, shortcut or registry key behind"
finished=$(seconds)

echo "windows window test: build $((built - start)) s, wine and X $((prepared - built)) s," \
  "driver $((driven - prepared)) s, close/install/uninstall $((finished - driven)) s"
