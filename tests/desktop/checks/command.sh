# shellcheck shell=bash
# Desktop checks of the bottom row's two "?" marks: the About box over the main window, lit "OK"
# under the mouse and closed by it; the help window with the help page of the program folder.
# Sourced by the desktop runner after lib.sh, with the desktop started; each check starts its own
# copy of the program and ends it.
#
# Pixel places are relative to the top-left corner of their window (15 twips to a pixel).

# The program folder to copy: the runner's, or the one given for a run by hand.
cmd_program_src() { echo "${PROGRAM_SRC:-${TAVIMOR_PROGRAM_DIR:-}}"; }

CMD_PID=""
CMD_MAIN=""
# The About "?" (180, 5580 twips, 390 x 330) and the help "?" (495, 5580 twips, 390 x 330).
CMD_ABOUT_X=25
CMD_ABOUT_Y=383
CMD_HELP_X=46
CMD_HELP_Y=383
# The About box's "OK": 60, 4020 twips inside the picture at 60, 60; 3810 x 450 twips.
CMD_OK_X=8
CMD_OK_Y=272
CMD_OK_W=254
CMD_OK_H=30

cmd_fail() {
  reason="$*"
  echo "$*"
  return 1
}

cmd_shot() {
  local dir=${ARTEFACTS:-$DESK_TMP}
  screenshot "$dir/desktop-command-$1.png"
}

# Starts a fresh copy of the program with an alarm file (so that no message box comes up) and waits
# for its painted main window; sets CMD_PID and CMD_MAIN.
cmd_start() {
  local src x y w h
  src=$(cmd_program_src)
  [[ -n "$src" && -x "$src/tavimor" ]] || { cmd_fail "no program folder to copy (PROGRAM_SRC)"; return 1; }
  desk_copy_program "$src"
  printf '12\r\n00\r\nAM\r\n0\r\n0\r\n0\r\n' >"$DESK_PROGRAM_DIR/Alarm.dat"
  desk_launch || { cmd_fail "$DESK_ERROR"; return 1; }
  CMD_PID=$DESK_PROGRAM_PID
  if ! CMD_MAIN=$(desk_poll_out 10 cmd_main_window); then
    cmd_shot no-main-window
    desk_end_program "$CMD_PID"
    cmd_fail "no main window within 10 s: $(desk_program_tail)"
    return 1
  fi
  read -r x y w h < <(window_geometry "$CMD_MAIN")
  desk_poll 5 cmd_painted_at $((x + w / 2)) $((y + h / 2)) || true
  return 0
}

# The main window: named like the program and as large as its skin (the tray icon's own little
# window has the same name until the tray host has taken it in).
cmd_main_window() {
  local w x y ww hh
  for w in $(cmd_windows_named '^Tavimor$'); do
    read -r x y ww hh < <(window_geometry "$w") || continue
    if ((ww >= 400 && hh >= 300)); then echo "$w"; return 0; fi
  done
  return 1
}

cmd_painted_at() { [[ $(pixel_at "$1" "$2") != "0000FF" ]]; }

cmd_stop() { [[ -n "$CMD_PID" ]] && desk_end_program "$CMD_PID"; CMD_PID=""; CMD_MAIN=""; }

# cmd_click_in WINDOW DX DY: clicks at DX,DY of the window.
cmd_click_in() {
  local x y w h
  read -r x y w h < <(window_geometry "$1") || return 1
  click_at $((x + $2)) $((y + $3))
}

# cmd_count_colour FILE X Y W H RRGGBB: how many pixels of that exact colour the area holds.
cmd_count_colour() {
  local n
  n=$(timeout 20 "$DESK_CONVERT" "$1" -crop "${4}x${5}+${2}+${3}" +repage -fill black +opaque "#$6" -fill white -opaque "#$6" \
    -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null)
  echo "${n:-0}"
}

# The windows of the program whose name matches, one id a line.
cmd_windows_named() { window_list "$CMD_PID" | awk -F'\t' -v re="$1" '$3 ~ re { print $1 }'; }

cmd_gone() { ! desk_x xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

# Whether window A lies above window B in the window manager's stacking order.
cmd_stacked_above() {
  local list a b ia=-1 ib=-1 i=0 w
  list=$(desk_x xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# *//p' | tr -d ',')
  a=$(printf '0x%x' "$1")
  b=$(printf '0x%x' "$2")
  for w in $list; do
    [[ $((w)) == $((a)) ]] && ia=$i
    [[ $((w)) == $((b)) ]] && ib=$i
    i=$((i + 1))
  done
  ((ia >= 0 && ib >= 0 && ia > ib))
}

cmd_ok_lit() {
  local shot="$DESK_TMP/command-ok.png" x y w h
  read -r x y w h < <(window_geometry "$1") || return 1
  screenshot "$shot" || return 1
  (($(cmd_count_colour "$shot" $((x + CMD_OK_X)) $((y + CMD_OK_Y)) "$CMD_OK_W" "$CMD_OK_H" FFFF00) > 20))
}

# ---- the About box ---------------------------------------------------------------------------

check_command_about_box_opens_over_the_main_window_and_ok_closes_it() {
  cmd_start || return 1
  local about mx my mw mh ax ay aw ah shot="$DESK_TMP/command-about.png" orange yellow
  cmd_click_in "$CMD_MAIN" "$CMD_ABOUT_X" "$CMD_ABOUT_Y" || { cmd_stop; cmd_fail "xdotool could not click"; return 1; }
  if ! about=$(desk_poll_out 5 find_window "$CMD_PID" normal '^About$'); then
    cmd_shot no-about
    cmd_stop
    cmd_fail "no window titled About within 5 s of clicking the grey ?"
    return 1
  fi
  about=$(head -n1 <<<"$about")

  # Over the main window, centred (the kit centres the window's inner area, so its title bar may
  # push the whole by up to the bar's height), and above it.
  read -r mx my mw mh < <(window_geometry "$CMD_MAIN")
  read -r ax ay aw ah < <(window_geometry "$about")
  local fl=0 fr=0 ft=0 fb=0
  read -r fl fr ft fb < <(window_frame_extents "$about") || true
  local ox=$((ax - fl)) oy=$((ay - ft)) ow=$((aw + fl + fr)) oh=$((ah + ft + fb))
  local dx=$(((2 * ox + ow) - (2 * mx + mw))) dy=$(((2 * oy + oh) - (2 * my + mh)))
  if ((ox < mx || oy < my || ox + ow > mx + mw || oy + oh > my + mh || dx < -8 || dx > 8 || dy < -8 - 2 * ft || dy > 8 + 2 * ft)); then
    cmd_shot about-placed
    cmd_stop
    cmd_fail "the About box (${ow}x${oh} at $ox,$oy with its frame) is not centred over the main window (${mw}x${mh} at $mx,$my)"
    return 1
  fi
  if ! cmd_stacked_above "$about" "$CMD_MAIN"; then
    cmd_shot about-below
    cmd_stop
    cmd_fail "the About box is not stacked above the main window"
    return 1
  fi

  # "OK" rests orange; under the mouse it turns yellow.
  desk_poll 3 eval "screenshot '$shot' && (( \$(cmd_count_colour '$shot' $((ax + CMD_OK_X)) $((ay + CMD_OK_Y)) $CMD_OK_W $CMD_OK_H FF8000) > 20 ))"
  orange=$(cmd_count_colour "$shot" $((ax + CMD_OK_X)) $((ay + CMD_OK_Y)) "$CMD_OK_W" "$CMD_OK_H" FF8000)
  yellow=$(cmd_count_colour "$shot" $((ax + CMD_OK_X)) $((ay + CMD_OK_Y)) "$CMD_OK_W" "$CMD_OK_H" FFFF00)
  cp "$shot" "${ARTEFACTS:-$DESK_TMP}/desktop-command-about.png" 2>/dev/null
  if ((orange <= 20 || yellow > 0)); then
    cmd_stop
    cmd_fail "OK at rest shows $orange orange and $yellow yellow pixels"
    return 1
  fi
  desk_x xdotool mousemove $((ax + CMD_OK_X + CMD_OK_W / 2)) $((ay + CMD_OK_Y + CMD_OK_H / 2)) || true
  if ! desk_poll 3 cmd_ok_lit "$about"; then
    cmd_shot about-ok-unlit
    cmd_stop
    cmd_fail "OK did not turn yellow under the mouse"
    return 1
  fi
  cmd_shot about-ok-lit

  desk_x xdotool click 1 || { cmd_stop; cmd_fail "xdotool could not click OK"; return 1; }
  if ! desk_poll 3 cmd_gone "$about"; then
    cmd_shot about-still-open
    cmd_stop
    cmd_fail "the About box is still shown 3 s after OK"
    return 1
  fi
  if ! desk_alive "$CMD_PID" || cmd_gone "$CMD_MAIN"; then
    cmd_stop
    cmd_fail "the main window went with the About box: $(desk_program_tail)"
    return 1
  fi
  # Loaded anew for every showing.
  cmd_click_in "$CMD_MAIN" "$CMD_ABOUT_X" "$CMD_ABOUT_Y" || true
  if ! about=$(desk_poll_out 5 find_window "$CMD_PID" normal '^About$'); then
    cmd_stop
    cmd_fail "the About box did not come a second time"
    return 1
  fi
  cmd_stop
  return 0
}

# ---- the help window -------------------------------------------------------------------------

check_command_help_window_shows_the_help_page() {
  cmd_start || return 1
  local help x y w h shot="$DESK_TMP/command-help.png" orange
  cmd_click_in "$CMD_MAIN" "$CMD_HELP_X" "$CMD_HELP_Y" || { cmd_stop; cmd_fail "xdotool could not click"; return 1; }
  if ! help=$(desk_poll_out 5 find_window "$CMD_PID" normal '^Tavimor Help$'); then
    cmd_shot no-help
    cmd_stop
    cmd_fail "no window titled Tavimor Help within 5 s of clicking the orange ?"
    return 1
  fi
  help=$(head -n1 <<<"$help")
  if find_window "$CMD_PID" dialog '.' >/dev/null; then
    cmd_shot help-box
    cmd_stop
    cmd_fail "a message box came with the help window"
    return 1
  fi
  read -r x y w h < <(window_geometry "$help")
  if ((w != 523 || h != 388)); then
    cmd_stop
    cmd_fail "the help window is ${w}x${h}, expected 523x388"
    return 1
  fi
  # The page is painted: its black background with the orange headings.
  if ! desk_poll 5 eval "screenshot '$shot' && (( \$(cmd_count_colour '$shot' $x $y $w $h FF8000) > 50 ))"; then
    cp "$shot" "${ARTEFACTS:-$DESK_TMP}/desktop-command-help.png" 2>/dev/null
    cmd_stop
    cmd_fail "the help window shows no orange heading of the help page"
    return 1
  fi
  cp "$shot" "${ARTEFACTS:-$DESK_TMP}/desktop-command-help.png" 2>/dev/null

  # A second click brings no second window.
  cmd_click_in "$CMD_MAIN" "$CMD_HELP_X" "$CMD_HELP_Y" || true
  sleep 0.5
  local n
  n=$(cmd_windows_named '^Tavimor Help$' | wc -l)
  if ((n != 1)); then
    cmd_stop
    cmd_fail "$n help windows after a second click"
    return 1
  fi

  # Its close box closes it; the program goes on.
  desk_x wmctrl -i -c "$help" || true
  if ! desk_poll 3 cmd_gone "$help"; then
    cmd_stop
    cmd_fail "the help window is still shown 3 s after closing it"
    return 1
  fi
  if ! desk_alive "$CMD_PID"; then
    cmd_fail "the program ended with the help window: $(desk_program_tail)"
    return 1
  fi
  cmd_stop
  return 0
}

# ---- a launcher --------------------------------------------------------------------------------

# "Calculator" (5355, 4590 twips, 2010 x 285): its Windows path is missing here, so the error box
# titled Error comes, and Return closes it with the program going on.
check_command_launcher_without_its_tool_shows_the_error_box() {
  cmd_start || return 1
  local box
  cmd_click_in "$CMD_MAIN" 424 315 || { cmd_stop; cmd_fail "xdotool could not click"; return 1; }
  if ! box=$(desk_poll_out 5 find_window "$CMD_PID" dialog '^Error$'); then
    cmd_shot launcher-no-box
    cmd_stop
    cmd_fail "no message box titled Error within 5 s of clicking Calculator"
    return 1
  fi
  box=$(head -n1 <<<"$box")
  cmd_shot launcher-error-box
  press_key Return "$box"
  if ! desk_poll 3 cmd_gone "$box"; then
    cmd_stop
    cmd_fail "the error box is still shown 3 s after Return"
    return 1
  fi
  if ! desk_alive "$CMD_PID" || cmd_gone "$CMD_MAIN"; then
    cmd_fail "the program or its main window went with the error box: $(desk_program_tail)"
    cmd_stop
    return 1
  fi
  cmd_stop
  return 0
}
