# shellcheck shell=bash
# Desktop checks of the main window's outline, its drag by the title strip, "Hide" with the way back
# through the notification-area icon, and "X". Sourced by the desktop runner after lib.sh, with the
# desktop started; each check starts its own copy of the program and ends it.
#
# Pixel places below are relative to the main window's top-left corner: the window is 7920 x 6045
# twips (528 x 403 pixels) and its skin picture 529 x 402 pixels.

WIN_PID=""
WIN_MAIN=""

# Starts a fresh copy of the program and waits for its painted main window; sets WIN_PID and
# WIN_MAIN.
win_start() {
  desk_start_painted window || return 1
  WIN_PID=$DESK_PROGRAM_PID
  WIN_MAIN=$DESK_MAIN
  return 0
}

win_stop() { [[ -n "$WIN_PID" ]] && desk_end_program "$WIN_PID"; WIN_PID=""; WIN_MAIN=""; }

win_place() { window_place "$WIN_MAIN"; }
win_at() { window_at "$WIN_MAIN" "$1" "$2"; }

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

# How many icons named Tavimor the tray host holds.
win_tray_icon_count() {
  desk_x xwininfo -tree -id "$DESK_TRAY_WIN" 2>/dev/null | grep -c '"Tavimor"'
}

# ---- the outline -----------------------------------------------------------------------------

check_window_outline_shows_the_desktop() {
  win_start || return 1
  local x y w h shot="$DESK_TMP/window-outline.png" p px py bad=""
  read -r x y w h < <(window_geometry "$WIN_MAIN") || { win_stop; desk_fail "cannot read the window's geometry"; return 1; }
  screenshot "$shot" || { win_stop; desk_fail "screenshot failed"; return 1; }
  desk_shot window outline
  # Cut away: the four corners, the notch above the left-hand column, and the bottom row, which
  # lies below the skin picture.
  for p in "0 0" "527 0" "0 401" "527 401" "100 5" "264 402"; do
    read -r px py <<<"$p"
    [[ $(pixel_at $((x + px)) $((y + py)) "$shot") == "$DESK_ROOT_BLUE" ]] || bad+=" $px,$py"
  done
  if [[ -n "$bad" ]]; then
    win_stop
    desk_fail "the desktop does not show through the window at$bad"
    return 1
  fi
  # Kept: the panel area, the title block, the left-hand column.
  for p in "264 200" "160 40" "300 30" "60 150"; do
    read -r px py <<<"$p"
    [[ $(pixel_at $((x + px)) $((y + py)) "$shot") != "$DESK_ROOT_BLUE" ]] || bad+=" $px,$py"
  done
  win_stop
  [[ -z "$bad" ]] || { desk_fail "the window is cut away inside its outline at$bad"; return 1; }
  return 0
}

# ---- the drag --------------------------------------------------------------------------------

check_window_drag_moves_and_snaps() {
  win_start || return 1
  local x y w h nx ny sw=1280 sh=1024
  read -r x y w h < <(window_geometry "$WIN_MAIN") || { win_stop; desk_fail "cannot read the window's geometry"; return 1; }

  # 1. Away from every edge the window follows the pointer exactly (grip on the caption).
  win_drag 1 $((x + 300)) $((y + 30)) $((x + 300 - 150)) $((y + 30 - 100)) || { win_stop; desk_fail "xdotool could not drag"; return 1; }
  if ! desk_poll 3 win_at $((x - 150)) $((y - 100)); then
    desk_shot window drag-free
    win_stop
    desk_fail "dragged by -150,-100 from $x,$y the window is at $(win_place)"
    return 1
  fi

  # 2. Dropped 10 pixels (150 twips) from the left edge it snaps to it (grip on the strip).
  x=$((x - 150)); y=$((y - 100))
  win_drag 1 $((x + 200)) $((y + 20)) $((200 + 10)) $((y + 20)) || { win_stop; desk_fail "xdotool could not drag"; return 1; }
  if ! desk_poll 3 win_at 0 "$y"; then
    desk_shot window drag-left
    win_stop
    desk_fail "dropped with its left edge at 10 the window is at $(win_place), expected 0 $y"
    return 1
  fi

  # 3. With the right button, dropped 8 pixels short of the bottom right corner, it snaps into it.
  nx=$((sw - w - 8)); ny=$((sh - h - 8))
  win_drag 3 300 $((y + 30)) $((nx + 300)) $((ny + 30)) || { win_stop; desk_fail "xdotool could not drag"; return 1; }
  if ! desk_poll 3 win_at $((sw - w)) $((sh - h)); then
    desk_shot window drag-corner
    win_stop
    desk_fail "dropped at $nx,$ny with the right button the window is at $(win_place), expected $((sw - w)) $((sh - h))"
    return 1
  fi

  # 4. Dropped 20 pixels (300 twips) from the top edge it stays there.
  win_drag 1 $((sw - w + 300)) $((sh - h + 30)) $((400 + 300)) $((20 + 30)) || { win_stop; desk_fail "xdotool could not drag"; return 1; }
  if ! desk_poll 3 win_at 400 20; then
    desk_shot window drag-top
    win_stop
    desk_fail "dropped at 400,20 the window is at $(win_place)"
    return 1
  fi
  desk_alive "$WIN_PID" || { desk_fail "the program ended: $(desk_program_tail)"; return 1; }
  win_stop
  return 0
}

# ---- "Hide" and the icon ---------------------------------------------------------------------

check_window_hide_and_icon_restore() {
  win_start || return 1
  local x y w h icon ix iy iw ih
  read -r x y w h < <(window_geometry "$WIN_MAIN") || { win_stop; desk_fail "cannot read the window's geometry"; return 1; }
  if ! icon=$(desk_poll_out 5 tray_icon_of "$WIN_PID"); then
    win_stop
    desk_fail "the tray host holds no icon of the program"
    return 1
  fi
  # "Hide": 480, 4680 twips, 1710 x 270 twips.
  click_at $((x + 32 + 57)) $((y + 312 + 9)) || { win_stop; desk_fail "xdotool could not click"; return 1; }
  # The slot panels load now and read their files; on a first run each reports its missing file.
  dismiss_boxes "$WIN_PID"
  if ! desk_poll 3 window_unmapped "$WIN_MAIN"; then
    desk_shot window hide
    win_stop
    desk_fail "the main window is still shown 3 s after a click on Hide"
    return 1
  fi
  desk_alive "$WIN_PID" || { desk_fail "the program ended on Hide: $(desk_program_tail)"; return 1; }

  read -r ix iy iw ih < <(window_geometry "$icon") || { win_stop; desk_fail "cannot read the icon's geometry"; return 1; }
  # A right click on the icon does nothing.
  click_at $((ix + iw / 2)) $((iy + ih / 2)) 3 || { win_stop; desk_fail "xdotool could not click"; return 1; }
  sleep 1
  if window_mapped "$WIN_MAIN"; then
    desk_shot window icon-right-click
    win_stop
    desk_fail "a right click on the icon brought the main window back"
    return 1
  fi
  # A left press alone does nothing; the release brings the window back, where it was.
  desk_x xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) mousedown 1 || { win_stop; desk_fail "xdotool could not press"; return 1; }
  sleep 1
  if window_mapped "$WIN_MAIN"; then
    desk_x xdotool mouseup 1
    desk_shot window icon-left-press
    win_stop
    desk_fail "a left press on the icon, before its release, brought the main window back"
    return 1
  fi
  desk_x xdotool mouseup 1 || { win_stop; desk_fail "xdotool could not release"; return 1; }
  if ! desk_poll 3 window_mapped "$WIN_MAIN"; then
    desk_shot window icon-left-release
    win_stop
    desk_fail "the main window did not come back within 3 s of releasing the left button on the icon"
    return 1
  fi
  if ! desk_poll 2 win_at "$x" "$y"; then
    win_stop
    desk_fail "the main window came back at $(win_place), not at $x $y"
    return 1
  fi
  desk_shot window restored
  win_stop
  return 0
}

# ---- "X" -------------------------------------------------------------------------------------

check_window_exit_yes_leaves_no_icon() {
  local before
  before=$(win_tray_icon_count)
  win_start || return 1
  local x y w h q status
  read -r x y w h < <(window_geometry "$WIN_MAIN") || { win_stop; desk_fail "cannot read the window's geometry"; return 1; }
  if ! desk_poll 5 eval "(( \$(win_tray_icon_count) == before + 1 ))"; then
    win_stop
    desk_fail "the tray host holds $(win_tray_icon_count) Tavimor icons, expected $((before + 1))"
    return 1
  fi
  # "X": 7380, 5580 twips, 390 x 330 twips.
  click_at $((x + 492 + 13)) $((y + 372 + 11)) || { win_stop; desk_fail "xdotool could not click"; return 1; }
  if ! q=$(desk_poll_out 5 find_window "$WIN_PID" dialog '^Exit\?$'); then
    desk_shot window exit-no-question
    win_stop
    desk_fail "no question titled Exit? within 5 s of a click on X"
    return 1
  fi
  desk_shot window exit-question
  # Yes is the default button.
  press_key Return "$(head -n1 <<<"$q")"
  if ! desk_poll 5 eval "! desk_alive $WIN_PID"; then
    win_stop
    desk_fail "still running 5 s after answering yes"
    return 1
  fi
  wait "$WIN_PID" 2>/dev/null
  status=$?
  WIN_PID=""
  ((status == 0)) || { desk_fail "ended with status $status: $(desk_program_tail)"; return 1; }
  desk_alive "$DESK_TRAY_PID" || { desk_fail "the tray host is gone"; return 1; }
  if ! desk_poll 3 eval "(( \$(win_tray_icon_count) == before ))"; then
    desk_fail "the tray host still holds $(win_tray_icon_count) Tavimor icons after the end, $before before the start"
    return 1
  fi
  return 0
}
