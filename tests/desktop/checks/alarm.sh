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

alarm_find_notification() { find_window "$1" normal '^Alarm Notification$'; }

# alarm_data HOUR MINUTES AMPM: Alarm.dat of the copy with the alarm on at that time, with the
# notification.
alarm_data() { write_crlf_lines "$DESK_PROGRAM_DIR/Alarm.dat" "$1" "$2" "$3" 1 1 0; }

# The next whole minute (seconds since the epoch) at least ALARM_LEAD_S seconds away.
alarm_next_minute() {
  local now at
  now=$(date +%s)
  at=$(((now / 60 + 1) * 60))
  ((at - now < ALARM_LEAD_S)) && at=$((at + 60))
  echo "$at"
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

# alarm_ok_pixels X Y RRGGBB FUZZ: how many pixels of that colour the "OK" of the notification at
# X,Y shows on a fresh screenshot.
alarm_ok_pixels() {
  local shot="$DESK_TMP/alarm-ok.png"
  screenshot "$shot" || { echo 0; return; }
  count_colour "$shot" $(($1 + 1380 / 15)) $(($2 + 1500 / 15)) $((1710 / 15)) $((390 / 15)) "$3" "$4"
}

alarm_end() {
  [[ -n "${1:-}" ]] && desk_end_program "$1"
  return 0
}

check_alarm_notification_over_hidden_main() {
  local pid main note at hour minutes ampm x y w h nx ny nw nh shown_at now
  at=$(alarm_next_minute)
  hour=$(LC_ALL=C date -d "@$at" +%-I)
  minutes=$(LC_ALL=C date -d "@$at" +%M)
  ampm=$(LC_ALL=C date -d "@$at" +%p)
  desk_start_copy alarm alarm_data "$hour" "$minutes" "$ampm" || return 1
  pid=$DESK_PROGRAM_PID
  main=$DESK_MAIN
  if ! no_dialog "$pid"; then
    desk_shot alarm start-box
    alarm_end "$pid"
    desk_fail "a message box showed at start-up"
    return 1
  fi
  # Away from the screen's centre, where the notification would also land without its owner.
  desk_x xdotool windowmove "$main" "$ALARM_MAIN_X" "$ALARM_MAIN_Y"
  if ! desk_poll 5 window_at "$main" "$ALARM_MAIN_X" "$ALARM_MAIN_Y"; then
    alarm_end "$pid"
    desk_fail "the main window could not be moved to $ALARM_MAIN_X,$ALARM_MAIN_Y"
    return 1
  fi
  read -r x y w h < <(window_geometry "$main") || { alarm_end "$pid"; desk_fail "cannot read the main window's geometry"; return 1; }

  # "Hide" sends the main window to the notification area.
  sleep 0.5
  click_at $((x + ALARM_HIDE_X)) $((y + ALARM_HIDE_Y)) || { alarm_end "$pid"; desk_fail "xdotool could not click"; return 1; }
  dismiss_boxes "$pid"
  if ! desk_poll 5 window_unmapped "$main"; then
    desk_shot alarm hide
    alarm_end "$pid"
    desk_fail "the main window is still shown 5 s after a click on Hide"
    return 1
  fi
  now=$(date +%s)
  if ((now >= at)); then
    alarm_end "$pid"
    desk_fail "the program took too long to start and hide: the alarm second ($at) had passed at $now"
    return 1
  fi

  # The notification comes at the alarm second, not before it.
  if ! note=$(desk_poll_out $((at - now + 8)) alarm_find_notification "$pid"); then
    desk_shot alarm no-notification
    alarm_end "$pid"
    desk_fail "no notification by 8 s after the alarm time $hour:$minutes $ampm: $(desk_program_tail)"
    return 1
  fi
  note=$(head -n1 <<<"$note")
  shown_at=$(desk_now_ms)
  if ((shown_at < at * 1000 - 1000)); then
    alarm_end "$pid"
    desk_fail "the notification came $((at * 1000 - shown_at)) ms before the alarm time"
    return 1
  fi

  # The main window is back, and the notification lies over it.
  if ! desk_poll 3 window_mapped "$main"; then
    desk_shot alarm notification
    alarm_end "$pid"
    desk_fail "the main window did not come back with the notification"
    return 1
  fi
  read -r x y w h < <(window_geometry "$main")
  read -r nx ny nw nh < <(window_geometry "$note") || { alarm_end "$pid"; desk_fail "cannot read the notification's geometry"; return 1; }
  if ((nw != 4680 / 15 || nh != 2115 / 15)); then
    desk_shot alarm notification
    alarm_end "$pid"
    desk_fail "the notification is ${nw}x${nh}, expected $((4680 / 15))x$((2115 / 15))"
    return 1
  fi
  if ((nx < x || ny < y || nx + nw > x + w || ny + nh > y + h)); then
    desk_shot alarm notification
    alarm_end "$pid"
    desk_fail "the notification at $nx,$ny ${nw}x${nh} does not lie over the main window at $x,$y ${w}x${h}"
    return 1
  fi
  if ! desk_poll 2 stacked_above "$note" "$main"; then
    desk_shot alarm notification
    alarm_end "$pid"
    desk_fail "the notification is not stacked above the main window"
    return 1
  fi
  desk_shot alarm notification

  # While the sound plays "OK" is disabled, and drawn so: grey, not orange.
  local ok_orange ok_grey
  ok_orange=$(alarm_ok_pixels "$nx" "$ny" FF8000 12%)
  ok_grey=$(alarm_ok_pixels "$nx" "$ny" 808080 4%)
  if ((ok_orange > 0 || ok_grey < 10)); then
    desk_shot alarm ok-during-plays
    alarm_end "$pid"
    desk_fail "the disabled OK shows $ok_orange orange and $ok_grey grey pixels"
    return 1
  fi

  # No border and no control box: nothing for the window manager to resize or maximise, and its
  # close is refused.
  desk_check_window_kind "$note" "notification" 4 || { alarm_end "$pid"; return 1; }
  desk_x wmctrl -i -c "$note"
  sleep 0.5
  window_mapped "$note" || { alarm_end "$pid"; desk_fail "the window manager's close closed the notification"; return 1; }

  # "OK" takes no click while the sound plays.
  click_at $((nx + ALARM_OK_X)) $((ny + ALARM_OK_Y))
  sleep 0.5
  if ! window_mapped "$note"; then
    alarm_end "$pid"
    desk_fail "a click on OK during the first play closed the notification"
    return 1
  fi

  # After the four plays the title takes random colours, and a click on "OK" closes the window.
  local coloured_at
  if ! desk_poll 20 alarm_title_coloured "$nx" "$ny"; then
    desk_shot alarm no-colours
    alarm_end "$pid"
    desk_fail "the title took no colour within 20 s of the notification"
    return 1
  fi
  coloured_at=$(desk_now_ms)
  desk_shot alarm colours
  # Enabled after the plays, "OK" has its colour back (orange, or yellow under the mouse).
  if ! desk_poll 3 eval "(( \$(alarm_ok_pixels $nx $ny FF8000 12%) + \$(alarm_ok_pixels $nx $ny FFFF00 12%) > 20 ))"; then
    alarm_end "$pid"
    desk_fail "OK shows no orange or yellow after the plays"
    return 1
  fi
  if ((coloured_at - shown_at < ALARM_PLAYS_MIN_S * 1000)); then
    alarm_end "$pid"
    desk_fail "the title took colours $((coloured_at - shown_at)) ms after the notification showed, before four plays could end"
    return 1
  fi
  click_at $((nx + ALARM_OK_X)) $((ny + ALARM_OK_Y))
  if ! desk_poll 3 window_unmapped "$note"; then
    desk_shot alarm ok-after-plays
    alarm_end "$pid"
    desk_fail "a click on OK after the plays did not close the notification"
    return 1
  fi
  if alarm_find_notification "$pid" >/dev/null; then
    alarm_end "$pid"
    desk_fail "a notification is still shown after OK"
    return 1
  fi
  if ! window_mapped "$main"; then
    desk_shot alarm after-ok
    alarm_end "$pid"
    desk_fail "the main window is gone after OK"
    return 1
  fi
  desk_shot alarm after-ok
  if ! desk_alive "$pid"; then
    desk_fail "the program ended: $(desk_program_tail)"
    return 1
  fi
  alarm_end "$pid"
  return 0
}

# The page label "Alarm" (480, 4260 twips; 1710 x 330) and the AM/PM box (2460, 1155; 975 x 315 in
# the panel at 2805, 1125), their middles in main-window pixels.
ALARM_PAGE_X=$(((480 + 1710 / 2) / 15))
ALARM_PAGE_Y=$(((4260 + 330 / 2) / 15))
ALARM_AMPM_X=$(((2805 + 2460 + 975 / 2) / 15))
ALARM_AMPM_Y=$(((1125 + 1155 + 315 / 2) / 15))

# alarm_ampm_stays FILE TEXT: line 3 of Alarm.dat is TEXT now and still a second later.
alarm_ampm_stays() {
  [[ $(sed -n '3p' "$1" | tr -d '\r') == "$2" ]] || return 1
  sleep 1
  [[ $(sed -n '3p' "$1" | tr -d '\r') == "$2" ]]
}

# A double click on the AM/PM box is one click and a double click: the box turns once, and the file
# says so; a single click after it turns it back.
check_alarm_double_click_on_am_pm_turns_it_once() {
  local pid main file x y w h
  desk_start_painted alarm || return 1
  pid=$DESK_PROGRAM_PID
  main=$DESK_MAIN
  file="$DESK_PROGRAM_DIR/Alarm.dat"
  read -r x y w h < <(window_geometry "$main") || { alarm_end "$pid"; desk_fail "cannot read the main window's geometry"; return 1; }
  click_at $((x + ALARM_PAGE_X)) $((y + ALARM_PAGE_Y)) || { alarm_end "$pid"; desk_fail "xdotool could not click"; return 1; }
  dismiss_boxes "$pid"
  sleep 0.5
  desk_x xdotool mousemove $((x + ALARM_AMPM_X)) $((y + ALARM_AMPM_Y))
  sleep 0.2
  desk_x xdotool click --repeat 2 --delay 80 1
  if ! desk_poll 5 alarm_ampm_stays "$file" PM; then
    desk_shot alarm ampm-double-click
    alarm_end "$pid"
    desk_fail "after a double click on AM the file's line 3 is '$(sed -n '3p' "$file" | tr -d '\r')', expected PM"
    return 1
  fi
  # Past the double-click time, one more click is a click of its own.
  sleep 0.6
  desk_x xdotool click 1
  if ! desk_poll 5 alarm_ampm_stays "$file" AM; then
    desk_shot alarm ampm-click
    alarm_end "$pid"
    desk_fail "a single click on PM left line 3 at '$(sed -n '3p' "$file" | tr -d '\r')', expected AM"
    return 1
  fi
  no_dialog "$pid" || { alarm_end "$pid"; desk_fail "a message box came up"; return 1; }
  need_running "$pid" || return 1
  alarm_end "$pid"
  return 0
}

# ---- a change of the time zone ----------------------------------------------------------------

# The zone the program starts in and the one the system changes to while it runs (five and a half
# hours apart, so that no time of one is due in the other within the check).
ALARM_ZONE_START=UTC
ALARM_ZONE_CHANGED=Asia/Kolkata

# alarm_zone_namespace_works: true when a private mount namespace with /etc/localtime bound over
# can be made here (it needs the right to mount).
alarm_zone_namespace_works() {
  [[ -e /etc/localtime && -r /usr/share/zoneinfo/$ALARM_ZONE_START && -r /usr/share/zoneinfo/$ALARM_ZONE_CHANGED ]] || return 1
  # shellcheck disable=SC2016  # the inner shell expands its own arguments
  timeout 10 unshare -m --propagation private sh -c 'mount --bind "/usr/share/zoneinfo/$0" /etc/localtime' "$ALARM_ZONE_START" >/dev/null 2>&1
}

# The program runs in a mount namespace of its own whose /etc/localtime is a file of the check's:
# writing another zone into that file is, for the program, the system's time zone changing. With
# the alarm set for the next minute in the changed zone, the notification comes at that minute
# only when the program follows the change.
check_alarm_follows_a_change_of_the_system_time_zone() {
  if ! alarm_zone_namespace_works; then
    desk_log "alarm and time zone: skipped (no private mount namespace or no zone files here)"
    return 0
  fi
  local zone="$DESK_TMP/localtime" pid note at now hour minutes ampm shown_at
  cp "/usr/share/zoneinfo/$ALARM_ZONE_START" "$zone"
  touch -d '2001-01-01 00:00:00' "$zone"
  at=$(alarm_next_minute)
  hour=$(TZ=$ALARM_ZONE_CHANGED LC_ALL=C date -d "@$at" +%-I)
  minutes=$(TZ=$ALARM_ZONE_CHANGED LC_ALL=C date -d "@$at" +%M)
  ampm=$(TZ=$ALARM_ZONE_CHANGED LC_ALL=C date -d "@$at" +%p)
  # shellcheck disable=SC2016,SC2034  # the inner shell expands its own arguments; lib.sh reads it
  DESK_LAUNCH_WRAP=(unshare -m --propagation private sh -c 'mount --bind "$0" /etc/localtime && exec "$@"' "$zone")
  desk_start_copy alarm-zone alarm_data "$hour" "$minutes" "$ampm"
  local started=$?
  # shellcheck disable=SC2034  # read by desk_launch
  DESK_LAUNCH_WRAP=()
  ((started == 0)) || return 1
  pid=$DESK_PROGRAM_PID
  sleep 1
  if alarm_find_notification "$pid" >/dev/null; then
    alarm_end "$pid"
    desk_fail "a notification showed before the zone changed"
    return 1
  fi
  # The same file, another zone: the system's time zone changes under the running program.
  cat "/usr/share/zoneinfo/$ALARM_ZONE_CHANGED" >"$zone"
  now=$(date +%s)
  if ((now >= at)); then
    alarm_end "$pid"
    desk_fail "the program took too long to start: the alarm second ($at) had passed at $now"
    return 1
  fi
  if ! note=$(desk_poll_out $((at - now + 8)) alarm_find_notification "$pid"); then
    desk_shot alarm-zone no-notification
    alarm_end "$pid"
    desk_fail "no notification by 8 s after $hour:$minutes $ampm $ALARM_ZONE_CHANGED time: the program kept the zone it started in"
    return 1
  fi
  shown_at=$(desk_now_ms)
  desk_shot alarm-zone notification
  if ((shown_at < at * 1000 - 1000)); then
    alarm_end "$pid"
    desk_fail "the notification came $((at * 1000 - shown_at)) ms before the alarm time"
    return 1
  fi
  need_running "$pid" || return 1
  alarm_end "$pid"
  return 0
}
