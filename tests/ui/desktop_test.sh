#!/bin/bash
# The calculator among other windows, as the window manager and the user see
# it: the built program in an X session (Xvfb with openbox), another program
# open beside it, every key and click sent through the X server.
#  - The error box belongs to the calculator: minimized with it, brought back
#    in front of it by whatever activates the calculator, and afterwards the
#    keyboard is where it was.
#  - The arrow keys in MODE, row by row from the table every window's test
#    reads.
#  - Tab through the answer box leaves it showing the number's leading digits.
#   desktop_test.sh path/to/normcalc
# With NORMCALC_SCREENSHOTS set to a folder, the window is saved there with
# the focus in the answer box and after Tab has left it.
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
arrow_keys=$here/../support/mode_arrow_keys.tsv
. "$here/xsession.sh"
xs_start
xs_start_accessibility

# Another program, open first, that takes the keyboard when it is activated.
xmessage -geometry +600+450 "another program" 2>>"$xs_dir/other.log" &
other=$(xs_window xmessage)

started_pid=""
start() {
  xs_start_form "$program"
  started_pid=$xs_pid window=$xs_form
}
stop() {  # the keys $@ take the focus to EXIT, and Return clicks it
  xdotool key "$@"
  probe focus "push button" EXIT
  xdotool key Return
  xs_wait_exit "$started_pid"
  [ "$xs_code" -eq 0 ] || { cat "$xs_dir/program.log" >&2; xs_fail "exit code $xs_code"; }
}
probe() { /usr/bin/python3 "$here/atspi_probe.py" "$started_pid" "$@"; }

active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# WM_STATE, which the window manager keeps: Normal or Iconic.
state_is() { xprop -id "$1" WM_STATE | grep -q "window state: $2"; }
# The window lies above every other window the window manager keeps.
on_top() { [ "$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tail -n 1)" = \
  "$(printf '0x%x' "$1")" ]; }
no_error_box() { ! xdotool search --onlyvisible --name '^normcalc$' >/dev/null 2>&1; }

# --- The error box belongs to the calculator ---------------------------------
start
xdotool key Tab Tab
xdotool type --delay 20 2e4932
xdotool key Tab Tab Return            # EXECUTE: the overflow box
box=$(xs_window normcalc)
probe alert normcalc "浮動小数点数のオーバーフロー."
transient_for=$(xprop -id "$box" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')
[ "$((transient_for))" = "$window" ] ||
  xs_fail "the box is transient for $transient_for, not for the calculator $(printf '0x%x' "$window")"
echo "ok: the box is transient for the calculator's window"

# Each way a user brings the calculator back, and what comes before it: the
# box minimized (which takes the calculator with it), or another program
# activated over both. Each ends with the box active and in front; Return
# closes it, the keyboard is on EXECUTE again, and Return again repeats
# EXECUTE: the next row's box.
while IFS='|' read -r away back; do
  case $away in
    minimize)
      xdotool windowminimize "$box"
      xs_wait_for "the box to be minimized" state_is "$box" Iconic
      xs_wait_for "the calculator to be minimized with its box" state_is "$window" Iconic
      ;;
    other) xdotool windowactivate --sync "$other" >/dev/null ;;
  esac
  xs_wait_for "the other program to be active" active_is "$other"
  case $back in
    taskbar) xdotool windowactivate "$window" ;;
    Alt+Tab) xdotool key alt+Tab ;;
    click) xdotool mousemove --window "$window" 40 40 click 1 ;;
  esac
  xs_wait_for "the box to be active after $away, $back" active_is "$box"
  state_is "$window" Normal || xs_fail "the calculator is not back on screen"
  xs_wait_for "the box to be in front" on_top "$box"
  echo "ok: after $away, $back brings the box back in front"
  xdotool key Return                  # OK
  xs_wait_for "the box to close" no_error_box
  xs_wait_for "the calculator to be active" active_is "$window"
  probe focus "push button" EXECUTE
  xdotool key Return                  # EXECUTE again
  box=$(xs_window normcalc)
  probe alert normcalc "浮動小数点数のオーバーフロー."
  echo "ok: Return closes it and Return again repeats EXECUTE"
done <<'ROWS'
minimize|taskbar
minimize|Alt+Tab
other|click
other|taskbar
other|Alt+Tab
ROWS
xdotool key Return
xs_wait_for "the box to close" no_error_box
stop Tab

# --- The arrow keys in MODE ---------------------------------------------------
# Each row: the item selected by a click, the key, the item the key selects
# (and gives the focus to).
items=("X→P" "P→X")
start
rows=0
while IFS=$'\t' read -r before key after; do
  case $before in '#'* | '') continue ;; esac
  read -r x y <<<"$(probe centre "radio button" "${items[before]}")"
  xdotool mousemove "$x" "$y" click 1
  probe checked "${items[before]}" >/dev/null
  probe focus "radio button" "${items[before]}" >/dev/null
  xdotool key "$key"
  probe checked "${items[after]}" >/dev/null
  probe focus "radio button" "${items[after]}" >/dev/null
  echo "ok: $key on ${items[before]} selects ${items[after]}"
  rows=$((rows + 1))
done <"$arrow_keys"
[ "$rows" -gt 0 ] || xs_fail "no rows in $arrow_keys"
# Tab leaves the group for the X box, whichever item it is on.
xdotool key Tab
probe focus text "X="
stop shift+Tab shift+Tab

# --- Tab through the answer box -----------------------------------------------
# The answer is longer than the box. Written by EXECUTE, the box shows its
# leading digits; entered by Tab it is selected whole, and after Tab has left
# it it shows the same leading digits as before, not the end of the number.
start
answer=0.475001646084327
xdotool key Tab Tab
xdotool type --delay 20 1.96
xdotool key Tab Tab Return            # EXECUTE
probe text "P=" "$answer"
probe focus "push button" EXECUTE
read -r bx by bw bh <<<"$(probe extents text "P=")"
crop_answer_box() { import -window root -crop "${bw}x${bh}+$bx+$by" +repage "$1"; }
crop_answer_box "$xs_dir/written.png"
shows_as_written() {
  crop_answer_box "$xs_dir/now.png"
  compare -metric AE "$xs_dir/written.png" "$xs_dir/now.png" null: 2>/dev/null
}

xdotool key Tab Tab Tab Tab           # EXIT, MODE, the X box, the answer box
probe focus text "P="
xdotool key ctrl+c
clipboard_is() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
xs_wait_for "the whole answer to be selected" clipboard_is "$answer"
echo "ok: Tab into the answer box selects all of $answer"
[ -n "${NORMCALC_SCREENSHOTS:-}" ] && import -window "$window" "$NORMCALC_SCREENSHOTS/tab-into-answer.png"
xdotool key Tab
probe focus "push button" EXECUTE
xs_wait_for "the answer box to show the leading digits again" shows_as_written
[ -n "${NORMCALC_SCREENSHOTS:-}" ] && import -window "$window" "$NORMCALC_SCREENSHOTS/tab-past-answer.png"
echo "ok: after Tab through it, the answer box shows what EXECUTE wrote"
stop Tab
