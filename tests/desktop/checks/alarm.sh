# shellcheck shell=bash
# Desktop check of the alarm: with the main window hidden to the notification area, an alarm due a
# few seconds ahead brings the main window back and shows the notification over it; "OK" takes no
# click during the four plays of the alarm sound and closes the notification after them. Sourced by
# the desktop runner after lib.sh, with the desktop started; the check starts its own copy of the
# program and ends it.
#
# The alarm time has whole minutes (its seconds are always 00), so the check waits for the next
# minute that leaves at least ALARM_LEAD_S seconds to start the program and hide it: up to a minute.

ALARM_LEAD_S=12
# The alarm sound is 0.95 s long; four plays take longer than this.
ALARM_PLAYS_MIN_S=3
# Places in pixels relative to a window's top-left corner (twips / 15).
ALARM_HIDE_X=$(((480 + 1710 / 2) / 15))  # "Hide": 480, 4680; 1710 x 270
ALARM_HIDE_Y=$(((4680 + 270 / 2) / 15))
ALARM_OK_X=$(((1380 + 1710 / 2) / 15))   # "OK": 1380, 1500; 1710 x 390
ALARM_OK_Y=$(((1500 + 390 / 2) / 15))

# Where the main window is put before the alarm.
ALARM_MAIN_X=40
ALARM_MAIN_Y=60

alarm_main_at() {
  local x y w h
  read -r x y w h < <(window_geometry "$1") || return 1
  ((x == ALARM_MAIN_X && y == ALARM_MAIN_Y))
}

alarm_program_src() { echo "${PROGRAM_SRC:-${TAVIMOR_PROGRAM_DIR:-}}"; }

# shellcheck disable=SC2034 # the runner reads the reason
alarm_fail() {
  reason="$*"
  echo "$*"
  return 1
}

alarm_shot() {
  local dir=${ARTEFACTS:-$DESK_TMP}
  screenshot "$dir/desktop-alarm-$1.png"
}

# alarm_find_main PID: the id of the main window of PID, told from the icon's window of the same
# name by its size.
alarm_find_main() {
  local pid=$1 id type name x y w h
  while IFS=$'\t' read -r id type name; do
    [[ "$type" == normal && "$name" == Tavimor ]] || continue
    read -r x y w h < <(window_geometry "$id") || continue
    if ((w >= 400 && h >= 300)); then echo "$id"; return 0; fi
  done < <(window_list "$pid")
  return 1
}

alarm_find_notification() { find_window "$1" normal '^Alarm Notification$'; }

alarm_mapped() { desk_x xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
alarm_unmapped() { ! alarm_mapped "$1"; }

# alarm_stacked_above UPPER LOWER: true when the window manager stacks UPPER above LOWER.
alarm_stacked_above() {
  local list upper lower i=0 w pos_u=-1 pos_l=-1
  list=$(desk_x xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# *//p' | tr -d ',') || return 1
  upper=$(printf '0x%x' "$1")
  lower=$(printf '0x%x' "$2")
  for w in $list; do
    w=$(printf '0x%x' "$w")
    [[ "$w" == "$upper" ]] && pos_u=$i
    [[ "$w" == "$lower" ]] && pos_l=$i
    i=$((i + 1))
  done
  ((pos_u >= 0 && pos_l >= 0 && pos_u > pos_l))
}

# The next whole minute (seconds since the epoch) at least ALARM_LEAD_S seconds away.
alarm_next_minute() {
  local now at
  now=$(date +%s)
  at=$(((now / 60 + 1) * 60))
  ((at - now < ALARM_LEAD_S)) && at=$((at + 60))
  echo "$at"
}

# alarm_dismiss_boxes PID: answers with Return every message box of PID that comes up within a
# second of the one before (at most six): the first "Hide" loads the slot panels, which report their
# missing files.
alarm_dismiss_boxes() {
  local pid=$1 box i
  for ((i = 0; i < 6; i++)); do
    box=$(desk_poll_out 1 find_window "$pid" dialog '.') || return 0
    box=$(head -n1 <<<"$box")
    press_key Return "$box"
    desk_poll 2 alarm_unmapped "$box"
  done
}

# alarm_title_coloured X Y: true when the title of the notification at X,Y shows a colour that is no
# grey (its design colour is a light grey on black; after the plays it takes random colours).
alarm_title_coloured() {
  local shot="$DESK_TMP/alarm-title.png"
  screenshot "$shot" || return 1
  # "Alarmnotif": 120, 180 twips; 4410 x 450.
  timeout 20 "$DESK_CONVERT" "$shot" -crop $((4410 / 15))x$((450 / 15))+$(($1 + 120 / 15))+$(($2 + 180 / 15)) +repage \
    -format %c histogram:info: 2>/dev/null |
    awk 'match($0, /#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]/) { c = substr($0, RSTART + 1, 6); if (substr(c, 1, 2) != substr(c, 3, 2) || substr(c, 3, 2) != substr(c, 5, 2)) found = 1 }
         END { exit !found }'
}

alarm_end() {
  [[ -n "${1:-}" ]] && desk_end_program "$1"
  return 0
}

check_alarm_notification_over_hidden_main() {
  local src pid main note at hour minutes ampm x y w h nx ny nw nh shown_at now
  src=$(alarm_program_src)
  [[ -n "$src" && -x "$src/tavimor" ]] || { alarm_fail "no program folder to copy (PROGRAM_SRC)"; return 1; }

  at=$(alarm_next_minute)
  hour=$(LC_ALL=C date -d "@$at" +%-I)
  minutes=$(LC_ALL=C date -d "@$at" +%M)
  ampm=$(LC_ALL=C date -d "@$at" +%p)
  desk_copy_program "$src"
  # Alarm on, with the notification.
  printf '%s\r\n%s\r\n%s\r\n1\r\n1\r\n0\r\n' "$hour" "$minutes" "$ampm" >"$DESK_PROGRAM_DIR/Alarm.dat"
  desk_launch || { alarm_fail "$DESK_ERROR"; return 1; }
  pid=$DESK_PROGRAM_PID

  if ! main=$(desk_poll_out 10 alarm_find_main "$pid"); then
    alarm_shot no-main-window
    alarm_end "$pid"
    alarm_fail "no main window within 10 s: $(desk_program_tail)"
    return 1
  fi
  main=$(head -n1 <<<"$main")
  if find_window "$pid" dialog '.' >/dev/null; then
    alarm_shot start-box
    alarm_end "$pid"
    alarm_fail "a message box showed at start-up"
    return 1
  fi
  # Away from the screen's centre, where the notification would also land without its owner.
  desk_x xdotool windowmove "$main" "$ALARM_MAIN_X" "$ALARM_MAIN_Y"
  if ! desk_poll 5 alarm_main_at "$main"; then
    alarm_end "$pid"
    alarm_fail "the main window could not be moved to $ALARM_MAIN_X,$ALARM_MAIN_Y"
    return 1
  fi
  read -r x y w h < <(window_geometry "$main") || { alarm_end "$pid"; alarm_fail "cannot read the main window's geometry"; return 1; }

  # "Hide" sends the main window to the notification area.
  sleep 0.5
  click_at $((x + ALARM_HIDE_X)) $((y + ALARM_HIDE_Y)) || { alarm_end "$pid"; alarm_fail "xdotool could not click"; return 1; }
  alarm_dismiss_boxes "$pid"
  if ! desk_poll 5 alarm_unmapped "$main"; then
    alarm_shot hide
    alarm_end "$pid"
    alarm_fail "the main window is still shown 5 s after a click on Hide"
    return 1
  fi
  now=$(date +%s)
  if ((now >= at)); then
    alarm_end "$pid"
    alarm_fail "the program took too long to start and hide: the alarm second ($at) had passed at $now"
    return 1
  fi

  # The notification comes at the alarm second, not before it.
  if ! note=$(desk_poll_out $((at - now + 8)) alarm_find_notification "$pid"); then
    alarm_shot no-notification
    alarm_end "$pid"
    alarm_fail "no notification by 8 s after the alarm time $hour:$minutes $ampm: $(desk_program_tail)"
    return 1
  fi
  note=$(head -n1 <<<"$note")
  shown_at=$(desk_now_ms)
  if ((shown_at < at * 1000 - 1000)); then
    alarm_end "$pid"
    alarm_fail "the notification came $((at * 1000 - shown_at)) ms before the alarm time"
    return 1
  fi

  # The main window is back, and the notification lies over it.
  if ! desk_poll 3 alarm_mapped "$main"; then
    alarm_shot notification
    alarm_end "$pid"
    alarm_fail "the main window did not come back with the notification"
    return 1
  fi
  read -r x y w h < <(window_geometry "$main")
  read -r nx ny nw nh < <(window_geometry "$note") || { alarm_end "$pid"; alarm_fail "cannot read the notification's geometry"; return 1; }
  if ((nw != 4680 / 15 || nh != 2115 / 15)); then
    alarm_shot notification
    alarm_end "$pid"
    alarm_fail "the notification is ${nw}x${nh}, expected $((4680 / 15))x$((2115 / 15))"
    return 1
  fi
  if ((nx < x || ny < y || nx + nw > x + w || ny + nh > y + h)); then
    alarm_shot notification
    alarm_end "$pid"
    alarm_fail "the notification at $nx,$ny ${nw}x${nh} does not lie over the main window at $x,$y ${w}x${h}"
    return 1
  fi
  if ! desk_poll 2 alarm_stacked_above "$note" "$main"; then
    alarm_shot notification
    alarm_end "$pid"
    alarm_fail "the notification is not stacked above the main window"
    return 1
  fi
  alarm_shot notification

  # "OK" takes no click while the sound plays.
  click_at $((nx + ALARM_OK_X)) $((ny + ALARM_OK_Y))
  sleep 0.5
  if ! alarm_mapped "$note"; then
    alarm_end "$pid"
    alarm_fail "a click on OK during the first play closed the notification"
    return 1
  fi

  # After the four plays the title takes random colours, and a click on "OK" closes the window.
  local coloured_at
  if ! desk_poll 20 alarm_title_coloured "$nx" "$ny"; then
    alarm_shot no-colours
    alarm_end "$pid"
    alarm_fail "the title took no colour within 20 s of the notification"
    return 1
  fi
  coloured_at=$(desk_now_ms)
  alarm_shot colours
  if ((coloured_at - shown_at < ALARM_PLAYS_MIN_S * 1000)); then
    alarm_end "$pid"
    alarm_fail "the title took colours $((coloured_at - shown_at)) ms after the notification showed, before four plays could end"
    return 1
  fi
  click_at $((nx + ALARM_OK_X)) $((ny + ALARM_OK_Y))
  if ! desk_poll 3 alarm_unmapped "$note"; then
    alarm_shot ok-after-plays
    alarm_end "$pid"
    alarm_fail "a click on OK after the plays did not close the notification"
    return 1
  fi
  if alarm_find_notification "$pid" >/dev/null; then
    alarm_end "$pid"
    alarm_fail "a notification is still shown after OK"
    return 1
  fi
  if ! alarm_mapped "$main"; then
    alarm_shot after-ok
    alarm_end "$pid"
    alarm_fail "the main window is gone after OK"
    return 1
  fi
  alarm_shot after-ok
  if ! desk_alive "$pid"; then
    alarm_fail "the program ended: $(desk_program_tail)"
    return 1
  fi
  alarm_end "$pid"
  return 0
}
