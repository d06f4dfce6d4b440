# The Windows window driven as a person drives it: every key and click goes
# through the X server (xdotool), openbox decides which window has the X focus,
# and what the user meets is checked: the active X window, what a key does,
# what another program (Notepad) received. Sourced by
# tools/test/windows-window-test.sh once ws_start has run; needs $wine, $exe,
# $build and fail. xi_run runs the groups.

xi_driver=$build/tests/win32/window_driver.exe

# What a box shows, read by the window driver (X cannot read it).
xi_read() { "$wine" "$xi_driver" --read "$1" | tr -d '\r'; }

# The error box: the program's visible window of that title that has a size
# (the application window bears the same title at 1 x 1).
xi_box() {
  local id
  for id in $(xdotool search --onlyvisible --name '^normcalc$'); do
    [ "$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')" != 1x1 ] && echo "$id"
  done
}
xi_has_box() { [ -n "$(xi_box)" ]; }
xi_no_box() { [ -z "$(xi_box)" ]; }
xi_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
xi_name() { xdotool getwindowname "$1" 2>/dev/null || echo "window $1"; }

# A click on the middle of window $1's title bar, as a person brings a window
# to the front.
xi_click_title() {
  local client_top
  xs_frame "$1"
  client_top=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
  xdotool mousemove "$(((xs_left + xs_right) / 2))" "$(((xs_top + client_top) / 2))" click 1
}

xi_notepad=""
xi_notepad_pid=""
xi_start_notepad() {
  "$wine" notepad &
  xi_notepad_pid=$!
  xi_notepad=$(xs_window "Untitled - Notepad")
  # Its title bar on the screen, clear of the calculator's.
  xdotool windowsize --sync "$xi_notepad" 350 150 windowmove --sync "$xi_notepad" 0 30
}
# The user works in Notepad: a click on its title bar gives it the X focus.
xi_use_notepad() {
  xi_click_title "$xi_notepad"
  xs_wait_for "Notepad to be the active window" xi_active "$xi_notepad"
}
xi_stop_notepad() {
  wmctrl -i -c "$(printf 0x%x "$xi_notepad")"
  xs_wait_exit "$xi_notepad_pid"
  xi_notepad="" xi_notepad_pid=""
}
# Notepad's page is still empty: no key meant for the calculator went there.
# (Wine's Notepad marks no change in its title, so its text is read.)
xi_notepad_untouched() {
  local text
  text=$(xi_read notepad)
  [ -z "$text" ] || fail "$1: Notepad received \"$text\""
}

xi_form=""
xi_form_pid=""
xi_start_calculator() {
  "$wine" "$exe" &
  xi_form_pid=$!
  xi_form=$(xs_window Form1)
}
# The calculator brought to the front by a click on its title bar; the focus
# is then where it was (EXIT at start).
xi_use_calculator() {
  xi_click_title "$xi_form"
  xs_wait_for "the calculator to be the active window" xi_active "$xi_form"
}
xi_stop_calculator() {
  wmctrl -i -c "$(printf 0x%x "$xi_form")"
  xs_wait_exit "$xi_form_pid"
  [ "$xs_code" -eq 0 ] || fail "the calculator ended with exit code $xs_code"
  xi_form="" xi_form_pid=""
}

# From the focus on EXIT at start: X = 2e4932 in the X box and the focus on
# EXECUTE, so that Return there opens the overflow box.
xi_prepare_overflow() {
  xdotool key Tab Tab # past MODE into Edit1
  xdotool type 2e4932
  xdotool key Tab Tab # EXECUTE
}

# Return on EXECUTE opens the box ($1 names the step), and the box closes by
# key $2; afterwards the calculator is the active X window again.
xi_box_round() {
  local what=$1 close=$2
  xdotool key Return
  xs_wait_for "$what: the overflow box after Return on EXECUTE" xi_has_box
  xdotool key "$close"
  xs_wait_for "$what: $close to close the box" xi_no_box
  xi_active "$xi_form" ||
    xs_wait_for "$what: the calculator to be active again after $close (at first $(xi_name "$(xdotool getactivewindow 2>/dev/null)") was active)" \
      xi_active "$xi_form"
}

# Issue: after the error box closed the keyboard went to another program.
# The overflow box is closed by each of the three keys in turn; after each
# the calculator is the active X window and Return on EXECUTE opens the box
# again, and Notepad, where there is one, received nothing. Cases: Notepad
# open first, no other program, and the calculator first with Notepad
# started after it (above it until the calculator is clicked).
xi_error_box_keyboard() {
  local order key
  for order in notepad-first alone calculator-first; do
    case $order in
      notepad-first)
        xi_start_notepad
        xi_use_notepad
        xi_start_calculator
        ;;
      alone) xi_start_calculator ;;
      calculator-first)
        xi_start_calculator
        xi_start_notepad
        xi_use_notepad
        ;;
    esac
    xi_use_calculator
    xi_prepare_overflow
    for key in Return Escape space; do
      xi_box_round "$order, box closed by $key" "$key"
      echo "ok: $order: the box closed by $key, the calculator is active again"
    done
    # Return again reaches EXECUTE: the box comes back.
    xi_box_round "$order, Return again" Return
    echo "ok: $order: Return on EXECUTE after the box opens it again"
    if [ -n "$xi_notepad" ]; then
      xi_notepad_untouched "$order"
      echo "ok: $order: Notepad received nothing"
      xi_stop_notepad
    fi
    xi_stop_calculator
  done
}

# The calculator brought back while Notepad is the active program must have
# the keyboard on its focused control: ten times in a row for each way given
# (click: a click on its title bar; taskbar: minimized, then its application
# window activated, as a taskbar button does; alt-tab: minimized, then
# Alt+Tab), Return then reaches EXECUTE (the overflow box opens).
xi_restore_keyboard() {
  local way round app
  xi_start_notepad
  xi_start_calculator
  app=$(xdotool search --name '^normcalc$' | head -n 1)
  xi_use_calculator
  xi_prepare_overflow
  for way in "$@"; do
    for round in 1 2 3 4 5 6 7 8 9 10; do
      if [ "$way" != click ]; then
        xdotool windowminimize "$xi_form"
        hidden() { ! xdotool search --onlyvisible --name '^Form1$'; }
        xs_wait_for "$way $round: the calculator to go on minimizing" hidden
      fi
      xi_use_notepad
      case $way in
        taskbar) xdotool windowactivate "$app" 2>/dev/null ;;
        alt-tab) xdotool key alt+Tab ;;
        click) xi_click_title "$xi_form" ;;
      esac
      xs_wait_for "$way $round: the calculator to be active (at first $(xi_name "$(xdotool getactivewindow 2>/dev/null)") was active)" \
        xi_active "$xi_form"
      xi_box_round "$way $round" Return
    done
    echo "ok: restored by $way ten times, Return reached EXECUTE each time"
  done
  xi_notepad_untouched "restoring"
  echo "ok: restoring: Notepad received nothing"
  xi_stop_notepad
  xi_stop_calculator
}

# The arrow keys in the MODE group, row by row from the table every window's
# test reads: the item selected before (set by a click on it where the row
# before left another), the key, the item selected after.
xi_mode_arrow_keys() {
  local before key after mode x0 y0 x1 y1 rows=0
  selected() { [ "$(xi_read mode | cut -f 1)" = "$1" ]; }
  xi_start_calculator
  xi_use_calculator
  xdotool key Tab # into the MODE group
  while IFS=$'\t' read -r before key after; do
    case $before in '' | '#'*) continue ;; esac
    read -r mode x0 y0 x1 y1 <<<"$(xi_read mode)"
    if [ "$mode" != "$before" ]; then
      if [ "$before" -eq 0 ]; then xdotool mousemove "$x0" "$y0" click 1; else xdotool mousemove "$x1" "$y1" click 1; fi
      xs_wait_for "the click on item $before of MODE" selected "$before"
    fi
    xdotool key "$key"
    selected "$after" ||
      xs_wait_for "$key in MODE at item $before to select item $after (it selects $(xi_read mode | cut -f 1))" \
        selected "$after"
    echo "ok: $key in MODE at item $before selects item $after"
    rows=$((rows + 1))
  done <tests/support/mode_arrow_keys.tsv
  [ "$rows" -gt 0 ] || fail "tests/support/mode_arrow_keys.tsv has no rows"
  xi_stop_calculator
}

# A box that the focus enters by Tab or Shift+Tab has all its text selected
# and shows the start of it: the answer for X = 1.96 has more digits than the
# P box shows, and its leading ones must be the ones in view. A screenshot of
# the window after Tab into the P box is saved to look at.
xi_tab_shows_start() {
  local text start end first way shots=$build/screenshots
  answered() { [ -n "$(xi_read edit2 | cut -f 1)" ]; }
  xi_start_calculator
  xi_use_calculator
  xdotool key Tab Tab # past MODE into Edit1
  xdotool type 1.96
  xdotool key Tab Tab Return # EXECUTE
  xs_wait_for "the answer for X = 1.96" answered
  # The whole text selected, from character 0 to its length.
  entered() {
    IFS=$'\t' read -r text start end first <<<"$(xi_read edit2)"
    [ "$start" -eq 0 ] && [ "$end" -eq "${#text}" ]
  }
  for way in Tab shift+Tab; do
    if [ "$way" = Tab ]; then
      xdotool key Tab Tab Tab Tab # EXIT, MODE, Edit1, Edit2
    else
      # End puts the caret, and the view, at the end; back to EXECUTE, and
      # Shift+Tab into the box again.
      xdotool key End Tab shift+Tab
    fi
    xs_wait_for "$way into the P box to select its text" entered
    [ "$first" -eq 0 ] ||
      fail "$way into the P box: \"$text\" shows from character $first on (\"${text:$first}\")"
    echo "ok: $way into the P box selects all of \"$text\" and shows it from its first digit"
  done
  mkdir -p "$shots"
  xdotool key End Tab Tab Tab Tab Tab # round to the P box again, by Tab
  xs_wait_for "Tab into the P box to select its text" entered
  import -window "$xi_form" "$shots/tab-into-answer.png"
  echo "saved: $shots/tab-into-answer.png, the window after Tab into the P box"
  xi_stop_calculator
}

# Runs the named groups, by default every one: error-box, mode-arrows,
# tab-start, restore-click and restore-minimized.
xi_run() {
  local group groups=("$@")
  [ $# -gt 0 ] || groups=(error-box mode-arrows tab-start restore-click restore-minimized)
  for group in "${groups[@]}"; do
    case $group in
      error-box) xi_error_box_keyboard ;;
      mode-arrows) xi_mode_arrow_keys ;;
      tab-start) xi_tab_shows_start ;;
      restore-click) xi_restore_keyboard click ;;
      restore-minimized) xi_restore_keyboard taskbar alt-tab ;;
      *) fail "no group $group through X" ;;
    esac
  done
}
