# shellcheck shell=bash
# Desktop checks of how the controls are drawn, by the colours of the pixels in their boxes: the
# credit line whole on the window's body, the search options' circles with the dot on the chosen
# one, "GO" greyed while it is disabled, and the media panel's title line wrapping a long title onto
# its second line. Sourced by the desktop runner after lib.sh, with the desktop started; each check
# starts its own copy of the program and ends it.
#
# Boxes are "X Y W H" in pixels of the main window (twips / 15); the panels lie at 187, 75.

LOOK_PID=""
LOOK_MAIN=""
LOOK_SHOT=""
# The credit line (750, 5805; 6615 x 210), and a part of it left of its centred text and right of
# the help marks.
LOOK_CREDIT="50 387 441 14"
LOOK_CREDIT_EMPTY="70 387 80 14"
# The two search options (2880, 4230; 1590 x 240 and 2880, 4590; 2085 x 240) and "GO" (3105,
# 4995; 1710 x 285); the search text box (2880, 3825; 2265 x 240).
LOOK_OPTION0="192 282 106 16"
LOOK_OPTION1="192 306 139 16"
LOOK_GO="207 333 114 19"
LOOK_SEARCH_X=267
LOOK_SEARCH_Y=263
# The media page's label (480, 3360; 1710 x 330), its "List" (60, 3600; 990 x 225) and its title
# line (1560, 3960; 2895 x 375).
LOOK_MEDIA_X=89
LOOK_MEDIA_Y=235
LOOK_LIST_X=224
LOOK_LIST_Y=322
LOOK_TITLE="291 339 193 25"

look_stop() { [[ -n "$LOOK_PID" ]] && desk_end_program "$LOOK_PID"; LOOK_PID=""; LOOK_MAIN=""; }

look_fail() {
  look_stop
  desk_fail "$@"
}

# look_shot: a fresh screenshot in LOOK_SHOT.
look_shot() {
  LOOK_SHOT="$DESK_TMP/looks.png"
  screenshot "$LOOK_SHOT"
}

# look_on_screen BOX: the box (window pixels) in screen pixels, "X Y W H".
look_on_screen() {
  local x y w h mx my _
  read -r x y w h <<<"$1"
  read -r mx my _ _ < <(window_geometry "$LOOK_MAIN") || return 1
  echo $((mx + x)) $((my + y)) "$w" "$h"
}

# look_count BOX RRGGBB [FUZZ]: how many pixels of the box in LOOK_SHOT have the colour.
look_count() {
  local x y w h
  read -r x y w h < <(look_on_screen "$1") || { echo 0; return; }
  count_colour "$LOOK_SHOT" "$x" "$y" "$w" "$h" "$2" "${3:-}"
}

# look_grey_range BOX: the darkest and the lightest red value (0-255) in the box of LOOK_SHOT.
look_grey_range() {
  local x y w h
  read -r x y w h < <(look_on_screen "$1") || return 1
  timeout 20 "$DESK_CONVERT" "$LOOK_SHOT" -crop "${w}x${h}+${x}+${y}" +repage \
    -format '%[fx:int(minima.r*255+0.5)] %[fx:int(maxima.r*255+0.5)]' info: 2>/dev/null
}

# look_circle_middle BOX: the colour (RRGGBB) in the middle of the option circle at the left of
# the box of LOOK_SHOT (the box's back colour around it trimmed away); nothing when the box shows no
# circle there.
look_circle_middle() {
  local x y w h geo cw ch cx cy
  read -r x y w h < <(look_on_screen "$1") || return 1
  geo=$(timeout 20 "$DESK_CONVERT" "$LOOK_SHOT" -crop "16x${h}+${x}+${y}" +repage \
    -trim -format '%w %h %X %Y' info: 2>/dev/null) || return 1
  read -r cw ch cx cy <<<"$geo"
  ((cw >= 7 && ch >= 7)) || return 1
  pixel_at $((x + cx + cw / 2)) $((y + cy + ch / 2)) "$LOOK_SHOT"
}

# look_options_are MIDDLE0 MIDDLE1: true when a fresh screenshot shows those colours in the middles
# of the two options' circles.
look_options_are() {
  look_shot || return 1
  [[ $(look_circle_middle "$LOOK_OPTION0") == "$1" && $(look_circle_middle "$LOOK_OPTION1") == "$2" ]]
}

look_credit_drawn() { look_shot && (($(look_count "$LOOK_CREDIT" 404040 4%) > 40)); }

look_start() {
  desk_start_painted looks "$@" || return 1
  LOOK_PID=$DESK_PROGRAM_PID
  LOOK_MAIN=$DESK_MAIN
}

# look_go_shows ORANGE_MIN GREY_MIN WHITE_MIN: true when the "GO" box of a fresh screenshot shows at
# least / (for 0) none of those pixels: orange text, grey text, its white relief.
look_go_shows() {
  look_shot || return 1
  local orange grey white
  orange=$(look_count "$LOOK_GO" FF8000 12%)
  grey=$(look_count "$LOOK_GO" 808080 4%)
  white=$(look_count "$LOOK_GO" FFFFFF 4%)
  if (($1 == 0)); then ((orange == 0)) || return 1; else ((orange >= $1)) || return 1; fi
  if (($3 == 0)); then ((white == 0)) || return 1; else ((white >= $3)) || return 1; fi
  ((grey >= $2))
}

check_looks_command_page_credit_options_and_go() {
  look_start || return 1
  desk_poll 3 look_credit_drawn
  cp "$LOOK_SHOT" "${ARTEFACTS:-$DESK_TMP}/desktop-looks-command-page.png" 2>/dev/null

  # The credit line: its text, on the window's body, with no frame under it.
  local ink range lo hi
  ink=$(look_count "$LOOK_CREDIT" 404040 4%)
  ((ink > 40)) || { look_fail "the credit line shows $ink pixels of its dark grey text"; return 1; }
  range=$(look_grey_range "$LOOK_CREDIT_EMPTY") || { look_fail "cannot read the credit line's box"; return 1; }
  read -r lo hi <<<"$range"
  if ((lo < 16 || hi > 32)); then
    look_fail "beside the credit line's text the greys run from $lo to $hi: the skin's frame lies under the line"
    return 1
  fi

  # The options: the circle shows on both, the dot on the chosen one only.
  local m0 m1
  m0=$(look_circle_middle "$LOOK_OPTION0")
  m1=$(look_circle_middle "$LOOK_OPTION1")
  if [[ "$m0" != 000000 || "$m1" != FFFFFF ]]; then
    look_fail "the option circles' middles are '${m0:-no circle}' (Yahoo!, chosen) and '${m1:-no circle}' (Crack search), expected 000000 and FFFFFF"
    return 1
  fi
  click_in "$LOOK_MAIN" 260 314 || { look_fail "xdotool could not click"; return 1; }
  if ! desk_poll 3 look_options_are FFFFFF 000000; then
    desk_shot looks options-after-click
    look_fail "after a click on Crack search its circle's middle is '$(look_circle_middle "$LOOK_OPTION1")' and Yahoo!'s '$(look_circle_middle "$LOOK_OPTION0")'"
    return 1
  fi
  desk_shot looks options-after-click

  # "GO" is disabled until there is a search text: grey with a white relief, no orange.
  if ! look_go_shows 0 8 4; then
    look_fail "the disabled GO shows $(look_count "$LOOK_GO" FF8000 12%) orange, $(look_count "$LOOK_GO" 808080 4%) grey and $(look_count "$LOOK_GO" FFFFFF 4%) white pixels"
    return 1
  fi
  click_in "$LOOK_MAIN" "$LOOK_SEARCH_X" "$LOOK_SEARCH_Y" || { look_fail "xdotool could not click"; return 1; }
  desk_x xdotool type --delay 30 weather || { look_fail "xdotool could not type"; return 1; }
  if ! desk_poll 3 look_go_shows 20 0 0; then
    desk_shot looks go-enabled
    look_fail "with a search text GO shows $(look_count "$LOOK_GO" FF8000 12%) orange and $(look_count "$LOOK_GO" FFFFFF 4%) white pixels"
    return 1
  fi
  desk_shot looks go-enabled
  look_stop
  return 0
}

# A playlist file with a long name whose first entry has a long name too, both with blanks.
look_add_playlist() {
  local music=$DESK_PROGRAM_DIR/zmusic
  mkdir -p "$music"
  sox -q -n -r 44100 -c 2 -b 16 "$music/first tone with a long name.wav" synth 20 sine 440 vol 0.1 || return 1
  printf '%s\r\n' "$music/first tone with a long name.wav" "$music/second.wav" >"$music/a long playlist name.avp"
}

# look_title_rows FROM TO: how many grey text pixels the title line shows in its rows FROM to TO.
look_title_rows() {
  local x y w h
  read -r x y w h <<<"$LOOK_TITLE"
  look_count "$x $((y + $1)) $w $(($2 - $1 + 1))" 808080 6%
}

# look_title_on_two_lines: true when a fresh screenshot shows text on both lines of the title line.
look_title_on_two_lines() { look_shot && (($(look_title_rows 0 9) > 20 && $(look_title_rows 10 19) > 20)); }

check_looks_media_title_line_wraps_a_long_title() {
  command -v sox >/dev/null || { desk_fail "sox is not installed"; return 1; }
  look_start look_add_playlist || return 1
  local list="$DESK_PROGRAM_DIR/zmusic/a long playlist name.avp" dlg
  [[ -e "$list" ]] || { look_fail "sox failed"; return 1; }
  click_in "$LOOK_MAIN" "$LOOK_MEDIA_X" "$LOOK_MEDIA_Y" || { look_fail "xdotool could not click"; return 1; }
  dismiss_boxes "$LOOK_PID"
  sleep 0.5
  click_in "$LOOK_MAIN" "$LOOK_LIST_X" "$LOOK_LIST_Y" || { look_fail "xdotool could not click"; return 1; }
  if ! dlg=$(desk_poll_out 8 find_window "$LOOK_PID" dialog '^Load audio/video playlist$'); then
    desk_shot looks no-list-dialog
    look_fail "no dialog titled Load audio/video playlist within 8 s of List"
    return 1
  fi
  dlg=$(head -n1 <<<"$dlg")
  DISPLAY="$DESK_DISPLAY" timeout 5 xdotool windowactivate --sync "$dlg" >/dev/null 2>&1 || true
  sleep 0.3
  desk_x xdotool key ctrl+a && desk_x xdotool type --delay 15 "$list" && desk_x xdotool key Return
  if ! desk_poll 5 eval "! find_window $LOOK_PID dialog . >/dev/null"; then
    desk_shot looks list-dialog-stays
    look_fail "the dialog or a message box is still up after Return"
    return 1
  fi
  # The display tick writes the title line: the list's name, the entry's and "(1 of 2)", two lines'
  # worth in the box's two lines.
  if ! desk_poll 5 look_title_on_two_lines; then
    cp "$LOOK_SHOT" "${ARTEFACTS:-$DESK_TMP}/desktop-looks-title-line.png" 2>/dev/null
    look_fail "the title line shows $(look_title_rows 0 9) grey pixels on its first line and $(look_title_rows 10 19) on its second"
    return 1
  fi
  cp "$LOOK_SHOT" "${ARTEFACTS:-$DESK_TMP}/desktop-looks-title-line.png" 2>/dev/null
  look_stop
  return 0
}
