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

# ---- the kind of each window under the window manager ---------------------------------------
#
# Alt+F4 and the window manager's close on the main window are its "X"; the splash, the About box,
# the folder chooser and the alarm notification (checks/alarm.sh) refuse them. No window but the
# file dialogs can be resized or maximised, and a modal window that the window manager minimises all
# the same comes back at a click on the main window or on the icon.

# Page labels "Notes" and "Favs"; the bottom row's About "?", help "?" and "X" (window pixels).
WIN_NOTES_X=89
WIN_NOTES_Y=123
WIN_FAVS_X=89
WIN_FAVS_Y=207
WIN_ABOUT_X=25
WIN_HELP_X=46
WIN_EXIT_X=505
WIN_ROW_Y=383
# The About box's "OK" and the chooser's "OK", in their own windows.
WIN_ABOUT_OK_X=135
WIN_ABOUT_OK_Y=287
WIN_CHOOSER_OK_X=128
WIN_CHOOSER_OK_Y=252
# Folder slot 2 on the folder page.
WIN_SLOT2_X=219
WIN_SLOT2_Y=160
# Motif functions: move 4, close 32.
WIN_MOVE_ONLY=4
WIN_MOVE_CLOSE=36

# The slot files, so that a first page click loads every panel without a message box.
win_slot_files() {
  write_crlf_lines "$DESK_PROGRAM_DIR/Programs.dat" a /x b /x c /x d /x e /x
  write_crlf_lines "$DESK_PROGRAM_DIR/Directory.dat" /srv/one /srv/two /srv/three /srv/four /srv/five
}

win_start_with_slots() {
  desk_start_painted window win_slot_files || return 1
  WIN_PID=$DESK_PROGRAM_PID
  WIN_MAIN=$DESK_MAIN
}

# win_click_icon: a left click on the program's icon in the tray.
win_click_icon() {
  local icon ix iy iw ih
  icon=$(desk_poll_out 5 tray_icon_of "$WIN_PID") || return 1
  read -r ix iy iw ih < <(window_geometry "$icon") || return 1
  click_at $((ix + iw / 2)) $((iy + ih / 2)) 1
}

# win_ended_cleanly: the program has ended by itself with status 0 and left no icon behind.
win_ended_cleanly() {
  local icons_before=$1 status
  if ! desk_poll 5 eval "! desk_alive $WIN_PID"; then desk_fail "still running 5 s after answering yes"; return 1; fi
  wait "$WIN_PID" 2>/dev/null
  status=$?
  WIN_PID=""
  ((status == 0)) || { desk_fail "ended with status $status: $(desk_program_tail)"; return 1; }
  desk_poll 3 eval "(( \$(win_tray_icon_count) == icons_before ))" ||
    { desk_fail "the tray host holds $(win_tray_icon_count) Tavimor icons after the end, $icons_before before the start"; return 1; }
}

# win_exit_question HOW: waits up to 5 s after HOW for the Exit? question; sets WIN_Q to its window.
WIN_Q=""
win_exit_question() {
  WIN_Q=""
  if ! WIN_Q=$(desk_poll_out 5 find_window "$WIN_PID" dialog '^Exit\?$'); then
    need_running "$WIN_PID" || { desk_fail "after $1: $reason"; return 1; }
    desk_shot window no-exit-question
    desk_fail "no question titled Exit? within 5 s of $1; windows: $(window_list "$WIN_PID" | cut -f2,3 | tr '\t\n' ':;')"
    return 1
  fi
  WIN_Q=$(head -n1 <<<"$WIN_Q")
}

check_window_close_on_main_is_the_exit_question() {
  local before q
  before=$(win_tray_icon_count)
  # Every panel loaded (the first page click) and the alarm checker running (Alarm.dat read).
  win_start_with_slots || return 1
  click_in "$WIN_MAIN" "$WIN_NOTES_X" "$WIN_NOTES_Y" || { win_stop; desk_fail "xdotool could not click"; return 1; }
  if ! desk_poll 3 no_dialog "$WIN_PID"; then win_stop; desk_fail "a message box showed on the first page click"; return 1; fi
  activate_window "$WIN_MAIN"
  desk_x xdotool key alt+F4
  win_exit_question "Alt+F4 on the main window" || { win_stop; return 1; }
  q=$WIN_Q
  # No: the question goes and everything stays; the checker goes on reading its boxes.
  press_key Escape "$q"
  desk_poll 3 window_unmapped "$q" || { win_stop; desk_fail "the question stayed after Escape (no)"; return 1; }
  sleep 1
  need_running "$WIN_PID" || { desk_fail "after no: $reason"; return 1; }
  window_mapped "$WIN_MAIN" || { win_stop; desk_fail "the main window went after no"; return 1; }
  # The window manager's close (as its menu or a taskbar gives it), answered yes: the program ends.
  desk_x wmctrl -i -c "$WIN_MAIN"
  win_exit_question "wmctrl -c on the main window" || { win_stop; return 1; }
  q=$WIN_Q
  press_key Return "$q"
  win_ended_cleanly "$before" || return 1

  # A first run (no Alarm.dat): the same question, the same end.
  desk_copy_program "$(desk_program_src)"
  desk_launch || { desk_fail "$DESK_ERROR"; return 1; }
  WIN_PID=$DESK_PROGRAM_PID
  # The missing Alarm.dat is reported while the main window loads.
  q=$(desk_poll_out 8 find_window "$WIN_PID" dialog '^Tavimor$') || { win_stop; desk_fail "no alarm-data message on a first run"; return 1; }
  press_key Return "$(head -n1 <<<"$q")"
  WIN_MAIN=$(desk_poll_out 10 find_main_window "$WIN_PID") || { win_stop; desk_fail "no main window on a first run"; return 1; }
  activate_window "$WIN_MAIN"
  desk_x xdotool key alt+F4
  win_exit_question "Alt+F4 on the main window of a first run" || { win_stop; return 1; }
  q=$WIN_Q
  press_key Return "$q"
  win_ended_cleanly "$before"
}

check_window_close_on_the_splash_is_refused() {
  local splash
  desk_copy_program "$(desk_program_src)"
  write_crlf_lines "$DESK_PROGRAM_DIR/Alarm.dat" "${DESK_ALARM_OFF[@]}"
  desk_launch || { desk_fail "$DESK_ERROR"; return 1; }
  WIN_PID=$DESK_PROGRAM_PID
  if ! splash=$(desk_poll_out 5 find_window "$WIN_PID" normal '^Title$'); then
    win_stop
    desk_fail "no splash within 5 s"
    return 1
  fi
  splash=$(head -n1 <<<"$splash")
  # The splash has the keyboard focus during its second: Alt+F4 meant for another window hits it.
  activate_window "$splash"
  [[ $(desk_x xdotool getactivewindow 2>/dev/null) == "$splash" ]] && desk_x xdotool key alt+F4
  desk_x wmctrl -i -c "$splash"
  if ! WIN_MAIN=$(desk_poll_out 10 find_main_window "$WIN_PID"); then
    need_running "$WIN_PID" || { desk_fail "after closing the splash: $reason"; return 1; }
    desk_shot window splash-closed
    win_stop
    desk_fail "no main window within 10 s of closing the splash; windows: $(window_list "$DESK_PROGRAM_PID" | cut -f2,3 | tr '\t\n' ':;')"
    return 1
  fi
  win_stop
}

check_window_about_help_and_message_box_keep_their_kinds() {
  local about help q way
  win_start || return 1
  # The About box: no control box, no buttons, a fixed size.
  click_in "$WIN_MAIN" "$WIN_ABOUT_X" "$WIN_ROW_Y" || { win_stop; desk_fail "xdotool could not click"; return 1; }
  about=$(desk_poll_out 5 find_window "$WIN_PID" normal '^About$') || { win_stop; desk_fail "no About box within 5 s"; return 1; }
  desk_check_window_kind "$about" "About box" "$WIN_MOVE_ONLY" || { win_stop; return 1; }
  desk_x wmctrl -i -c "$about"
  sleep 1
  window_mapped "$about" || { win_stop; desk_fail "the window manager's close closed the About box"; return 1; }
  # Minimised all the same, it comes back at a click on the main window or on the icon.
  for way in "the main window" "the icon"; do
    desk_x xdotool windowminimize "$about"
    desk_poll 3 window_unmapped "$about" || { win_stop; desk_fail "the window manager did not minimise the About box"; return 1; }
    if [[ "$way" == "the icon" ]]; then win_click_icon; else click_in "$WIN_MAIN" 300 200; fi
    if ! desk_poll 3 window_mapped "$about"; then
      desk_shot window about-minimised
      win_stop
      desk_fail "the minimised About box did not come back within 3 s of a click on $way"
      return 1
    fi
  done
  # Back in front and painted, it takes the click on "OK".
  desk_poll 3 stacked_above "$about" "$WIN_MAIN"
  desk_wait_painted "$about"
  click_in "$about" "$WIN_ABOUT_OK_X" "$WIN_ABOUT_OK_Y"
  desk_poll 3 window_unmapped "$about" || { desk_shot window about-ok; win_stop; desk_fail "OK did not close the About box"; return 1; }

  # The help window: a close box, a fixed size; the window manager's close closes it.
  click_in "$WIN_MAIN" "$WIN_HELP_X" "$WIN_ROW_Y"
  help=$(desk_poll_out 5 find_window "$WIN_PID" normal '^Tavimor Help$') || { win_stop; desk_fail "no help window within 5 s"; return 1; }
  desk_check_window_kind "$help" "help window" "$WIN_MOVE_CLOSE" || { win_stop; return 1; }
  desk_x wmctrl -i -c "$help"
  desk_poll 3 window_unmapped "$help" || { win_stop; desk_fail "the window manager's close did not close the help window"; return 1; }

  # A message box: the Exit? question. Minimised (the window manager takes the main window with it),
  # a click on the icon brings both back, the box in front.
  click_in "$WIN_MAIN" "$WIN_EXIT_X" "$WIN_ROW_Y"
  win_exit_question "a click on X" || { win_stop; return 1; }
  q=$WIN_Q
  desk_check_window_kind "$q" "message box" "$WIN_MOVE_CLOSE" || { win_stop; return 1; }
  desk_x xdotool windowminimize "$q"
  desk_poll 3 window_unmapped "$q" || { win_stop; desk_fail "the window manager did not minimise the message box"; return 1; }
  win_click_icon
  if ! desk_poll 3 eval "window_mapped $q && window_mapped $WIN_MAIN && stacked_above $q $WIN_MAIN"; then
    desk_shot window box-minimised
    win_stop
    desk_fail "a click on the icon did not bring the minimised message box back over the main window within 3 s"
    return 1
  fi
  press_key Escape "$q"
  desk_poll 3 window_unmapped "$q" || { win_stop; desk_fail "the question stayed after Escape (no)"; return 1; }
  need_running "$WIN_PID" || return 1
  win_stop
}

check_window_chooser_refuses_a_close_and_keeps_the_folder_file() {
  local c file saved line2
  win_start_with_slots || return 1
  file="$DESK_PROGRAM_DIR/Directory.dat"
  saved="$DESK_TMP/Directory.dat.before"
  cp "$file" "$saved"
  click_in "$WIN_MAIN" "$WIN_FAVS_X" "$WIN_FAVS_Y"
  desk_poll 3 no_dialog "$WIN_PID" || { win_stop; desk_fail "a message box showed on the folder page"; return 1; }
  click_in "$WIN_MAIN" "$WIN_SLOT2_X" "$WIN_SLOT2_Y" 3
  c=$(desk_poll_out 5 find_window "$WIN_PID" normal '^Choose Directory$') || { win_stop; desk_fail "no chooser within 5 s of a right click on slot 2"; return 1; }
  desk_x wmctrl -i -c "$c"
  sleep 1
  if ! cmp -s "$saved" "$file"; then
    win_stop
    desk_fail "Directory.dat changed after the window manager's close on the chooser: $(od -c "$file" | head -n 3 | tr '\n' ' ')"
    return 1
  fi
  window_mapped "$c" || { win_stop; desk_fail "the window manager's close closed the chooser"; return 1; }
  desk_check_window_kind "$c" "folder chooser" "$WIN_MOVE_ONLY" || { win_stop; return 1; }
  # "OK" is the way out: slot 2 takes the folder shown, the others stay.
  click_in "$c" "$WIN_CHOOSER_OK_X" "$WIN_CHOOSER_OK_Y"
  desk_poll 3 window_unmapped "$c" || { win_stop; desk_fail "OK did not close the chooser"; return 1; }
  if ! desk_poll 3 eval "! cmp -s $saved $file"; then win_stop; desk_fail "OK wrote nothing"; return 1; fi
  line2=$(sed -n 2p "$file" | tr -d '\r')
  if [[ -z "$line2" || "$line2" == /srv/two ]] || [[ "$(sed -n '1p;3,5p' "$file")" != "$(sed -n '1p;3,5p' "$saved")" ]]; then
    win_stop
    desk_fail "after OK Directory.dat holds: $(od -c "$file" | head -n 4 | tr '\n' ' ')"
    return 1
  fi
  win_stop
}

check_window_icon_restores_a_minimised_main_window() {
  win_start || return 1
  desk_x xdotool windowminimize "$WIN_MAIN"
  desk_poll 3 window_unmapped "$WIN_MAIN" || { win_stop; desk_fail "the window manager did not minimise the main window"; return 1; }
  win_click_icon || { win_stop; desk_fail "no icon to click"; return 1; }
  if ! desk_poll 3 window_mapped "$WIN_MAIN"; then
    desk_shot window minimised-restore
    win_stop
    desk_fail "the minimised main window did not come back within 3 s of a click on the icon"
    return 1
  fi
  if desk_x xprop -id "$WIN_MAIN" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; then
    win_stop
    desk_fail "the main window is back but still marked hidden"
    return 1
  fi
  win_stop
}
