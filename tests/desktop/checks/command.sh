# shellcheck shell=bash
# Desktop checks of the bottom row's two "?" marks: the About box over the main window, lit "OK"
# under the mouse and closed by it; the help window with the help page of the program folder; the
# launchers starting fake tools of this system from PATH, or the error box when there are none.
# Sourced by the desktop runner after lib.sh, with the desktop started; each check starts its own
# copy of the program and ends it.
#
# Pixel places are relative to the top-left corner of their window (15 twips to a pixel).

CMD_PID=""
CMD_MAIN=""
CMD_WINDOW=""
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

# Starts a fresh copy of the program and waits for its painted main window; sets CMD_PID and
# CMD_MAIN.
cmd_start() {
  desk_start_painted command || return 1
  CMD_PID=$DESK_PROGRAM_PID
  CMD_MAIN=$DESK_MAIN
  return 0
}

cmd_stop() { [[ -n "$CMD_PID" ]] && desk_end_program "$CMD_PID"; CMD_PID=""; CMD_MAIN=""; }

# cmd_open DX DY TITLE WHAT SHOT: clicks DX,DY of the main window (WHAT names the place for the
# reason) and waits up to 5 s for the program's window titled TITLE; sets CMD_WINDOW to it. When none
# comes it saves SHOT, ends the program and fails.
cmd_open() {
  CMD_WINDOW=""
  click_in "$CMD_MAIN" "$1" "$2" || { cmd_stop; desk_fail "xdotool could not click"; return 1; }
  if ! CMD_WINDOW=$(desk_poll_out 5 find_window "$CMD_PID" normal "^$3\$"); then
    desk_shot command "$5"
    cmd_stop
    desk_fail "no window titled $3 within 5 s of clicking $4"
    return 1
  fi
  CMD_WINDOW=$(head -n1 <<<"$CMD_WINDOW")
}

# The windows of the program whose name matches, one id a line.
cmd_windows_named() { window_list "$CMD_PID" | awk -F'\t' -v re="$1" '$3 ~ re { print $1 }'; }

# cmd_ok_lit ABOUT: true when the About box's "OK" shows lit (yellow).
cmd_ok_lit() {
  local shot="$DESK_TMP/command-ok.png" x y w h
  read -r x y w h < <(window_geometry "$1") || return 1
  screenshot "$shot" || return 1
  (($(count_colour "$shot" $((x + CMD_OK_X)) $((y + CMD_OK_Y)) "$CMD_OK_W" "$CMD_OK_H" FFFF00) > 20))
}

# ---- the About box ---------------------------------------------------------------------------

check_command_about_box_opens_over_the_main_window_and_ok_closes_it() {
  cmd_start || return 1
  local about mx my mw mh ax ay aw ah shot="$DESK_TMP/command-about.png" orange yellow
  cmd_open "$CMD_ABOUT_X" "$CMD_ABOUT_Y" About "the grey ?" no-about || return 1
  about=$CMD_WINDOW

  # Over the main window, centred (the kit centres the window's inner area, so its title bar may
  # push the whole by up to the bar's height), and above it.
  read -r mx my mw mh < <(window_geometry "$CMD_MAIN")
  read -r ax ay aw ah < <(window_geometry "$about")
  local fl=0 fr=0 ft=0 fb=0
  read -r fl fr ft fb < <(window_frame_extents "$about") || true
  local ox=$((ax - fl)) oy=$((ay - ft)) ow=$((aw + fl + fr)) oh=$((ah + ft + fb))
  local dx=$(((2 * ox + ow) - (2 * mx + mw))) dy=$(((2 * oy + oh) - (2 * my + mh)))
  if ((ox < mx || oy < my || ox + ow > mx + mw || oy + oh > my + mh || dx < -8 || dx > 8 || dy < -8 - 2 * ft || dy > 8 + 2 * ft)); then
    desk_shot command about-placed
    cmd_stop
    desk_fail "the About box (${ow}x${oh} at $ox,$oy with its frame) is not centred over the main window (${mw}x${mh} at $mx,$my)"
    return 1
  fi
  if ! stacked_above "$about" "$CMD_MAIN"; then
    desk_shot command about-below
    cmd_stop
    desk_fail "the About box is not stacked above the main window"
    return 1
  fi

  # "OK" rests orange; under the mouse it turns yellow.
  desk_poll 3 eval "screenshot '$shot' && (( \$(count_colour '$shot' $((ax + CMD_OK_X)) $((ay + CMD_OK_Y)) $CMD_OK_W $CMD_OK_H FF8000) > 20 ))"
  orange=$(count_colour "$shot" $((ax + CMD_OK_X)) $((ay + CMD_OK_Y)) "$CMD_OK_W" "$CMD_OK_H" FF8000)
  yellow=$(count_colour "$shot" $((ax + CMD_OK_X)) $((ay + CMD_OK_Y)) "$CMD_OK_W" "$CMD_OK_H" FFFF00)
  cp "$shot" "${ARTEFACTS:-$DESK_TMP}/desktop-command-about.png" 2>/dev/null
  if ((orange <= 20 || yellow > 0)); then
    cmd_stop
    desk_fail "OK at rest shows $orange orange and $yellow yellow pixels"
    return 1
  fi
  desk_x xdotool mousemove $((ax + CMD_OK_X + CMD_OK_W / 2)) $((ay + CMD_OK_Y + CMD_OK_H / 2)) || true
  if ! desk_poll 3 cmd_ok_lit "$about"; then
    desk_shot command about-ok-unlit
    cmd_stop
    desk_fail "OK did not turn yellow under the mouse"
    return 1
  fi
  desk_shot command about-ok-lit

  desk_x xdotool click 1 || { cmd_stop; desk_fail "xdotool could not click OK"; return 1; }
  if ! desk_poll 3 window_unmapped "$about"; then
    desk_shot command about-still-open
    cmd_stop
    desk_fail "the About box is still shown 3 s after OK"
    return 1
  fi
  if ! desk_alive "$CMD_PID" || window_unmapped "$CMD_MAIN"; then
    cmd_stop
    desk_fail "the main window went with the About box: $(desk_program_tail)"
    return 1
  fi
  # Loaded anew for every showing.
  click_in "$CMD_MAIN" "$CMD_ABOUT_X" "$CMD_ABOUT_Y" || true
  if ! about=$(desk_poll_out 5 find_window "$CMD_PID" normal '^About$'); then
    cmd_stop
    desk_fail "the About box did not come a second time"
    return 1
  fi
  cmd_stop
  return 0
}

# ---- the help window -------------------------------------------------------------------------

check_command_help_window_shows_the_help_page() {
  cmd_start || return 1
  local help x y w h shot="$DESK_TMP/command-help.png" orange
  cmd_open "$CMD_HELP_X" "$CMD_HELP_Y" "Tavimor Help" "the orange ?" no-help || return 1
  help=$CMD_WINDOW
  if ! no_dialog "$CMD_PID"; then
    desk_shot command help-box
    cmd_stop
    desk_fail "a message box came with the help window"
    return 1
  fi
  read -r x y w h < <(window_geometry "$help")
  if ((w != 523 || h != 388)); then
    cmd_stop
    desk_fail "the help window is ${w}x${h}, expected 523x388"
    return 1
  fi
  # The page is painted: its black background with the orange headings.
  if ! desk_poll 5 eval "screenshot '$shot' && (( \$(count_colour '$shot' $x $y $w $h FF8000) > 50 ))"; then
    cp "$shot" "${ARTEFACTS:-$DESK_TMP}/desktop-command-help.png" 2>/dev/null
    cmd_stop
    desk_fail "the help window shows no orange heading of the help page"
    return 1
  fi
  cp "$shot" "${ARTEFACTS:-$DESK_TMP}/desktop-command-help.png" 2>/dev/null

  # A second click brings no second window.
  click_in "$CMD_MAIN" "$CMD_HELP_X" "$CMD_HELP_Y" || true
  sleep 0.5
  local n
  n=$(cmd_windows_named '^Tavimor Help$' | wc -l)
  if ((n != 1)); then
    cmd_stop
    desk_fail "$n help windows after a second click"
    return 1
  fi

  # Its close box closes it; the program goes on.
  desk_x wmctrl -i -c "$help" || true
  if ! desk_poll 3 window_unmapped "$help"; then
    cmd_stop
    desk_fail "the help window is still shown 3 s after closing it"
    return 1
  fi
  if ! desk_alive "$CMD_PID"; then
    desk_fail "the program ended with the help window: $(desk_program_tail)"
    return 1
  fi
  cmd_stop
  return 0
}

# ---- the launchers ----------------------------------------------------------------------------

# "Calculator" (5355, 4590 twips, 2010 x 285) and "Explorer" (5355, 3600 twips): their centres.
CMD_CALC_X=424
CMD_CALC_Y=315
CMD_EXPLORE_X=424
CMD_EXPLORE_Y=249

# cmd_start_with_path FOLDER: cmd_start with PATH holding FOLDER alone, so that the program finds
# no tool of this machine, only the fakes put there.
cmd_start_with_path() {
  mkdir -p "$1"
  DESK_LAUNCH_ENV=(PATH="$1")
  cmd_start
  local rc=$?
  DESK_LAUNCH_ENV=()
  return $rc
}

# Two calculators of the table and the folder opener as fakes on PATH: "Calculator" starts the one
# listed first, without arguments; "Explorer" hands the home folder to the folder opener.
check_command_launchers_start_this_systems_tools() {
  local bin="$DESK_TMP/command-tools/bin" rec="$DESK_TMP/command-tools"
  rm -rf "$rec"
  desk_fake_program "$bin" xcalc "$rec/xcalc.args"
  desk_fake_program "$bin" gnome-calculator "$rec/gnome-calculator.args"
  desk_fake_program "$bin" xdg-open "$rec/xdg-open.args"
  cmd_start_with_path "$bin" || return 1

  click_in "$CMD_MAIN" "$CMD_CALC_X" "$CMD_CALC_Y" || { cmd_stop; desk_fail "xdotool could not click"; return 1; }
  if ! desk_fake_ran "$rec/gnome-calculator.args" "gnome-calculator (clicking Calculator)"; then
    desk_shot command launcher-calculator
    cmd_stop
    return 1
  fi
  [[ -e "$rec/xcalc.args" ]] && { cmd_stop; desk_fail "xcalc ran too, though it comes later in the table"; return 1; }

  click_in "$CMD_MAIN" "$CMD_EXPLORE_X" "$CMD_EXPLORE_Y" || { cmd_stop; desk_fail "xdotool could not click"; return 1; }
  if ! desk_fake_ran "$rec/xdg-open.args" "xdg-open (clicking Explorer)" "file://$DESK_TMP/home"; then
    desk_shot command launcher-explorer
    cmd_stop
    return 1
  fi
  no_dialog "$CMD_PID" || { desk_shot command launcher-box; cmd_stop; desk_fail "a message box came up"; return 1; }
  cmd_stop
  return 0
}

# With none of the table's programs on PATH, "Calculator" shows the error box titled Error, and
# Return closes it with the program going on.
check_command_launcher_without_its_tool_shows_the_error_box() {
  cmd_start_with_path "$DESK_TMP/command-no-tools" || return 1
  local box
  click_in "$CMD_MAIN" "$CMD_CALC_X" "$CMD_CALC_Y" || { cmd_stop; desk_fail "xdotool could not click"; return 1; }
  if ! box=$(desk_poll_out 5 find_window "$CMD_PID" dialog '^Error$'); then
    desk_shot command launcher-no-box
    cmd_stop
    desk_fail "no message box titled Error within 5 s of clicking Calculator"
    return 1
  fi
  box=$(head -n1 <<<"$box")
  desk_shot command launcher-error-box
  press_key Return "$box"
  if ! desk_poll 3 window_unmapped "$box"; then
    cmd_stop
    desk_fail "the error box is still shown 3 s after Return"
    return 1
  fi
  if ! desk_alive "$CMD_PID" || window_unmapped "$CMD_MAIN"; then
    desk_fail "the program or its main window went with the error box: $(desk_program_tail)"
    cmd_stop
    return 1
  fi
  cmd_stop
  return 0
}
