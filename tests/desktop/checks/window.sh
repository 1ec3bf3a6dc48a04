# shellcheck shell=bash
# Desktop checks of the main window's outline, its drag by the title strip, "Hide" with the way back
# through the notification-area icon, and "X". Sourced by the desktop runner after lib.sh, with the
# desktop started; each check starts its own copy of the program and ends it.
#
# Pixel places below are relative to the main window's top-left corner: the window is 7920 x 6045
# twips (528 x 403 pixels) and its skin picture 529 x 402 pixels.

# The program folder to copy: the runner's, or the one given for a run by hand.
win_program_src() { echo "${PROGRAM_SRC:-${TAVIMOR_PROGRAM_DIR:-}}"; }

WIN_ROOT_BLUE=0000FF
WIN_PID=""
WIN_MAIN=""

win_fail() {
  # shellcheck disable=SC2034 # the runner reports it
  reason="$*"
  echo "$*"
  return 1
}

win_shot() {
  local dir=${ARTEFACTS:-$DESK_TMP}
  screenshot "$dir/desktop-window-$1.png"
}

# Starts a fresh copy of the program with an alarm file (so that no message box comes up) and waits
# for its main window; sets WIN_PID and WIN_MAIN.
win_start() {
  local src
  src=$(win_program_src)
  [[ -n "$src" && -x "$src/tavimor" ]] || { win_fail "no program folder to copy (PROGRAM_SRC)"; return 1; }
  desk_copy_program "$src"
  printf '12\r\n00\r\nAM\r\n0\r\n0\r\n0\r\n' >"$DESK_PROGRAM_DIR/Alarm.dat"
  desk_launch || { win_fail "$DESK_ERROR"; return 1; }
  WIN_PID=$DESK_PROGRAM_PID
  if ! WIN_MAIN=$(desk_poll_out 10 win_find_main "$WIN_PID"); then
    win_shot no-main-window
    desk_end_program "$WIN_PID"
    win_fail "no main window within 10 s: $(desk_program_tail)"
    return 1
  fi
  WIN_MAIN=$(head -n1 <<<"$WIN_MAIN")
  # The window is painted once its middle is no longer the root's blue.
  local x y w h
  read -r x y w h < <(window_geometry "$WIN_MAIN")
  desk_poll 5 win_painted_at $((x + w / 2)) $((y + h / 2)) || true
  return 0
}

win_find_main() { find_main_window "$1"; }

win_painted_at() { [[ $(pixel_at "$1" "$2") != "$WIN_ROOT_BLUE" ]]; }

win_stop() { [[ -n "$WIN_PID" ]] && desk_end_program "$WIN_PID"; WIN_PID=""; WIN_MAIN=""; }

# win_place: prints "X Y" of the main window's top-left corner.
win_place() {
  local x y w h
  read -r x y w h < <(window_geometry "$WIN_MAIN") || return 1
  echo "$x $y"
}

win_at() { [[ $(win_place) == "$1 $2" ]]; }

win_mapped() { desk_x xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
win_unmapped() { ! win_mapped "$1"; }

# win_drag BUTTON FROM_X FROM_Y TO_X TO_Y: presses BUTTON at FROM, moves the pointer to TO in steps
# and releases it there.
win_drag() {
  local button=$1 fx=$2 fy=$3 tx=$4 ty=$5 i steps=8
  desk_x xdotool mousemove "$fx" "$fy" || return 1
  sleep 0.2
  desk_x xdotool mousedown "$button" || return 1
  sleep 0.2
  for ((i = 1; i <= steps; i++)); do
    desk_x xdotool mousemove $((fx + (tx - fx) * i / steps)) $((fy + (ty - fy) * i / steps)) || return 1
    sleep 0.05
  done
  sleep 0.2
  desk_x xdotool mouseup "$button"
}

# The window of PID that the tray host holds, if any.
win_tray_icon_of() {
  local pid=$1 tree w
  [[ -n "$DESK_TRAY_WIN" ]] || return 1
  tree=$(desk_x xwininfo -tree -id "$DESK_TRAY_WIN" 2>/dev/null) || return 1
  for w in $(desk_x xdotool search --pid "$pid" 2>/dev/null); do
    if grep -Eq "^[[:space:]]+$(printf '0x%x' "$w")[[:space:]]" <<<"$tree"; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# win_dismiss_boxes PID: answers with Return every message box of PID that comes up within a
# second of the one before (at most six).
win_dismiss_boxes() {
  local pid=$1 box i
  for ((i = 0; i < 6; i++)); do
    box=$(desk_poll_out 1 find_window "$pid" dialog '.') || return 0
    press_key Return "$(head -n1 <<<"$box")"
    desk_poll 2 eval "! desk_x xwininfo -id $(head -n1 <<<"$box") 2>/dev/null | grep -q IsViewable"
  done
}

# How many icons named Tavimor the tray host holds.
win_tray_icon_count() {
  desk_x xwininfo -tree -id "$DESK_TRAY_WIN" 2>/dev/null | grep -c '"Tavimor"'
}

# ---- the outline -----------------------------------------------------------------------------

check_window_outline_shows_the_desktop() {
  win_start || return 1
  local x y w h shot="$DESK_TMP/window-outline.png" p px py bad=""
  read -r x y w h < <(window_geometry "$WIN_MAIN") || { win_stop; win_fail "cannot read the window's geometry"; return 1; }
  screenshot "$shot" || { win_stop; win_fail "screenshot failed"; return 1; }
  win_shot outline
  # Cut away: the four corners, the notch above the left-hand column, and the bottom row, which
  # lies below the skin picture.
  for p in "0 0" "527 0" "0 401" "527 401" "100 5" "264 402"; do
    read -r px py <<<"$p"
    [[ $(pixel_at $((x + px)) $((y + py)) "$shot") == "$WIN_ROOT_BLUE" ]] || bad+=" $px,$py"
  done
  if [[ -n "$bad" ]]; then
    win_stop
    win_fail "the desktop does not show through the window at$bad"
    return 1
  fi
  # Kept: the panel area, the title block, the left-hand column.
  for p in "264 200" "160 40" "300 30" "60 150"; do
    read -r px py <<<"$p"
    [[ $(pixel_at $((x + px)) $((y + py)) "$shot") != "$WIN_ROOT_BLUE" ]] || bad+=" $px,$py"
  done
  win_stop
  [[ -z "$bad" ]] || { win_fail "the window is cut away inside its outline at$bad"; return 1; }
  return 0
}

# ---- the drag --------------------------------------------------------------------------------

check_window_drag_moves_and_snaps() {
  win_start || return 1
  local x y w h nx ny sw=1280 sh=1024
  read -r x y w h < <(window_geometry "$WIN_MAIN") || { win_stop; win_fail "cannot read the window's geometry"; return 1; }

  # 1. Away from every edge the window follows the pointer exactly (grip on the caption).
  win_drag 1 $((x + 300)) $((y + 30)) $((x + 300 - 150)) $((y + 30 - 100)) || { win_stop; win_fail "xdotool could not drag"; return 1; }
  if ! desk_poll 3 win_at $((x - 150)) $((y - 100)); then
    win_shot drag-free
    win_stop
    win_fail "dragged by -150,-100 from $x,$y the window is at $(win_place)"
    return 1
  fi

  # 2. Dropped 10 pixels (150 twips) from the left edge it snaps to it (grip on the strip).
  x=$((x - 150)); y=$((y - 100))
  win_drag 1 $((x + 200)) $((y + 20)) $((200 + 10)) $((y + 20)) || { win_stop; win_fail "xdotool could not drag"; return 1; }
  if ! desk_poll 3 win_at 0 "$y"; then
    win_shot drag-left
    win_stop
    win_fail "dropped with its left edge at 10 the window is at $(win_place), expected 0 $y"
    return 1
  fi

  # 3. With the right button, dropped 8 pixels short of the bottom right corner, it snaps into it.
  nx=$((sw - w - 8)); ny=$((sh - h - 8))
  win_drag 3 300 $((y + 30)) $((nx + 300)) $((ny + 30)) || { win_stop; win_fail "xdotool could not drag"; return 1; }
  if ! desk_poll 3 win_at $((sw - w)) $((sh - h)); then
    win_shot drag-corner
    win_stop
    win_fail "dropped at $nx,$ny with the right button the window is at $(win_place), expected $((sw - w)) $((sh - h))"
    return 1
  fi

  # 4. Dropped 20 pixels (300 twips) from the top edge it stays there.
  win_drag 1 $((sw - w + 300)) $((sh - h + 30)) $((400 + 300)) $((20 + 30)) || { win_stop; win_fail "xdotool could not drag"; return 1; }
  if ! desk_poll 3 win_at 400 20; then
    win_shot drag-top
    win_stop
    win_fail "dropped at 400,20 the window is at $(win_place)"
    return 1
  fi
  desk_alive "$WIN_PID" || { win_fail "the program ended: $(desk_program_tail)"; return 1; }
  win_stop
  return 0
}

# ---- "Hide" and the icon ---------------------------------------------------------------------

check_window_hide_and_icon_restore() {
  win_start || return 1
  local x y w h icon ix iy iw ih
  read -r x y w h < <(window_geometry "$WIN_MAIN") || { win_stop; win_fail "cannot read the window's geometry"; return 1; }
  if ! icon=$(desk_poll_out 5 win_tray_icon_of "$WIN_PID"); then
    win_stop
    win_fail "the tray host holds no icon of the program"
    return 1
  fi
  # "Hide": 480, 4680 twips, 1710 x 270 twips.
  click_at $((x + 32 + 57)) $((y + 312 + 9)) || { win_stop; win_fail "xdotool could not click"; return 1; }
  # The slot panels load now and read their files; on a first run each reports its missing file.
  win_dismiss_boxes "$WIN_PID"
  if ! desk_poll 3 win_unmapped "$WIN_MAIN"; then
    win_shot hide
    win_stop
    win_fail "the main window is still shown 3 s after a click on Hide"
    return 1
  fi
  desk_alive "$WIN_PID" || { win_fail "the program ended on Hide: $(desk_program_tail)"; return 1; }

  read -r ix iy iw ih < <(window_geometry "$icon") || { win_stop; win_fail "cannot read the icon's geometry"; return 1; }
  # A right click on the icon does nothing.
  click_at $((ix + iw / 2)) $((iy + ih / 2)) 3 || { win_stop; win_fail "xdotool could not click"; return 1; }
  sleep 1
  if win_mapped "$WIN_MAIN"; then
    win_shot icon-right-click
    win_stop
    win_fail "a right click on the icon brought the main window back"
    return 1
  fi
  # A left press alone does nothing; the release brings the window back, where it was.
  desk_x xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) mousedown 1 || { win_stop; win_fail "xdotool could not press"; return 1; }
  sleep 1
  if win_mapped "$WIN_MAIN"; then
    desk_x xdotool mouseup 1
    win_shot icon-left-press
    win_stop
    win_fail "a left press on the icon, before its release, brought the main window back"
    return 1
  fi
  desk_x xdotool mouseup 1 || { win_stop; win_fail "xdotool could not release"; return 1; }
  if ! desk_poll 3 win_mapped "$WIN_MAIN"; then
    win_shot icon-left-release
    win_stop
    win_fail "the main window did not come back within 3 s of releasing the left button on the icon"
    return 1
  fi
  if ! desk_poll 2 win_at "$x" "$y"; then
    win_stop
    win_fail "the main window came back at $(win_place), not at $x $y"
    return 1
  fi
  win_shot restored
  win_stop
  return 0
}

# ---- "X" -------------------------------------------------------------------------------------

check_window_exit_yes_leaves_no_icon() {
  local before
  before=$(win_tray_icon_count)
  win_start || return 1
  local x y w h q status
  read -r x y w h < <(window_geometry "$WIN_MAIN") || { win_stop; win_fail "cannot read the window's geometry"; return 1; }
  if ! desk_poll 5 eval "(( \$(win_tray_icon_count) == before + 1 ))"; then
    win_stop
    win_fail "the tray host holds $(win_tray_icon_count) Tavimor icons, expected $((before + 1))"
    return 1
  fi
  # "X": 7380, 5580 twips, 390 x 330 twips.
  click_at $((x + 492 + 13)) $((y + 372 + 11)) || { win_stop; win_fail "xdotool could not click"; return 1; }
  if ! q=$(desk_poll_out 5 find_window "$WIN_PID" dialog '^Exit\?$'); then
    win_shot exit-no-question
    win_stop
    win_fail "no question titled Exit? within 5 s of a click on X"
    return 1
  fi
  win_shot exit-question
  # Yes is the default button.
  press_key Return "$(head -n1 <<<"$q")"
  if ! desk_poll 5 eval "! desk_alive $WIN_PID"; then
    win_stop
    win_fail "still running 5 s after answering yes"
    return 1
  fi
  wait "$WIN_PID" 2>/dev/null
  status=$?
  WIN_PID=""
  ((status == 0)) || { win_fail "ended with status $status: $(desk_program_tail)"; return 1; }
  desk_alive "$DESK_TRAY_PID" || { win_fail "the tray host is gone"; return 1; }
  if ! desk_poll 3 eval "(( \$(win_tray_icon_count) == before ))"; then
    win_fail "the tray host still holds $(win_tray_icon_count) Tavimor icons after the end, $before before the start"
    return 1
  fi
  return 0
}
