# shellcheck shell=bash
# Desktop checks of the program slots and the folder slots: the slots read from Programs.dat and
# Directory.dat on their pages, the hover colour, the failures of the real program start (an empty
# path, a missing program), a folder slot handing its folder to a fake folder opener, and the folder
# chooser writing its folder into a slot.
# Sourced by the desktop runner after lib.sh, with the desktop started; each check starts its own
# copy of the program and ends it. No check starts any program other than the one under test and
# fakes of its own.
#
# Pixel places are relative to the top-left corner of the main window (15 twips to a pixel); the
# panels stand at 2805, 1125 twips, i.e. 187, 75 pixels.

SL_PID=""
SL_MAIN=""
# Page labels "Progs" (480, 2520 twips, 1710 x 330) and "Favs" (480, 2940 twips): their centres.
SL_PROGS_X=89
SL_PROGS_Y=179
SL_FAVS_X=89
SL_FAVS_Y=207
# Program slot n: name label at 180, top 360 + 780 (n - 1) twips in the panel, 4170 x 390.
sl_name_area() { echo "$((187 + 12)) $((75 + (360 + 780 * ($1 - 1)) / 15)) 278 26"; }
# Folder slot n: label at 180, top 420 + 720 (n - 1) twips in the panel, 4170 x 270.
sl_dir_area() { echo "$((187 + 12)) $((75 + (420 + 720 * ($1 - 1)) / 15)) 278 18"; }
# The chooser's "OK": 1140, 3540 twips, 1575 x 495, in its client area.
SL_OK_X=128
SL_OK_Y=252

SL_ORANGE=FF8000
SL_YELLOW=FFFF00

# The folder slots' five folders for the next start; empty: the folders below.
SL_DIRS=()

# The slot files of the copy: slot 1 names a missing program (or SL_SLOT1_PATH), slot 2 has an
# empty name and path; the folder slots hold folders that do not exist (or SL_DIRS).
sl_slot_files() {
  local dirs=("/srv/one, old" /srv/two /srv/three /srv/four /srv/five)
  ((${#SL_DIRS[@]} == 0)) || dirs=("${SL_DIRS[@]}")
  write_crlf_lines "$DESK_PROGRAM_DIR/Programs.dat" "Editor" "${SL_SLOT1_PATH:-/nonexistent/tavimor-editor}" "" "" \
    "Third" "/nonexistent/third" "Fourth" "/nonexistent/fourth" "Fifth" "/nonexistent/fifth"
  write_crlf_lines "$DESK_PROGRAM_DIR/Directory.dat" "${dirs[@]}"
}

# Starts a fresh copy of the program with its slot files besides its Alarm.dat (so that no message
# box comes up) and waits for its painted main window; sets SL_PID and SL_MAIN.
sl_start() {
  desk_start_painted slots sl_slot_files || return 1
  SL_PID=$DESK_PROGRAM_PID
  SL_MAIN=$DESK_MAIN
  return 0
}

sl_stop() { [[ -n "$SL_PID" ]] && desk_end_program "$SL_PID"; SL_PID=""; SL_MAIN=""; }

# sl_click DX DY [BUTTON]: clicks at DX,DY of the main window.
sl_click() { click_in "$SL_MAIN" "$@"; }

# sl_click_slot AREA [BUTTON]: clicks a slot's label (AREA as sl_name_area or sl_dir_area give it)
# 20 pixels from its left end, at half its height.
sl_click_slot() {
  local ax ay aw ah
  read -r ax ay aw ah <<<"$1"
  sl_click $((ax + 20)) $((ay + ah / 2)) "${2:-1}"
}

# sl_move DX DY: moves the pointer to DX,DY of the main window.
sl_move() {
  local x y
  read -r x y < <(window_place "$SL_MAIN") || return 1
  desk_x xdotool mousemove $((x + $1)) $((y + $2))
}

# sl_colour_in AREA RRGGBB: how many pixels near that colour (within 15 %, which takes in the
# smoothed edges of the letters but tells orange from yellow) the area (DX DY W H of the main window)
# holds on a fresh screenshot.
sl_colour_in() {
  local shot="$DESK_TMP/slots.png" x y ax ay aw ah
  read -r x y < <(window_place "$SL_MAIN") || { echo 0; return 0; }
  read -r ax ay aw ah <<<"$1"
  screenshot "$shot" || { echo 0; return 0; }
  count_colour "$shot" $((x + ax)) $((y + ay)) "$aw" "$ah" "$2" 15%
}

sl_has_colour() { (($(sl_colour_in "$1" "$2") > 20)); }

# sl_answer BOX: presses Return on the box and waits until it is gone.
sl_answer() {
  press_key Return "$1"
  desk_poll 3 no_dialog "$SL_PID"
}

# sl_box_answered TITLE_REGEX SHOT NO_BOX STAYS: the message box with that title comes within 5 s,
# is photographed as SHOT and closes on Return. Otherwise it ends the program and fails with the
# reason NO_BOX (no box came) or STAYS (it did not close).
sl_box_answered() {
  local box
  if ! box=$(await_dialog "$SL_PID" "$1") || [[ -z "$box" ]]; then
    desk_shot slots "$2"
    sl_stop
    desk_fail "$3"
    return 1
  fi
  desk_shot slots "$2"
  sl_answer "$box" || { sl_stop; desk_fail "$4"; return 1; }
}

# The file's CR LF lines joined by "|"; "malformed" when a line lacks its CR LF.
sl_read_lines() {
  local all out=() line
  all=$(cat "$1"; echo .) || return 1
  all=${all%.}
  [[ -z "$all" || "$all" == *$'\r\n' ]] || { echo malformed; return 0; }
  while [[ -n "$all" ]]; do
    line=${all%%$'\r\n'*}
    [[ "$line" == *$'\n'* ]] && { echo malformed; return 0; }
    out+=("$line")
    all=${all#*$'\r\n'}
  done
  local IFS='|'
  echo "${out[*]}"
}

sl_file_holds() { [[ $(sl_read_lines "$1") == "$2" ]]; }

# sl_open_page X Y AREA: clicks the page label at X,Y until AREA shows an orange slot (a click that
# comes while the new window still settles can get lost); three tries of 3 s each.
sl_open_page() {
  local i
  for i in 1 2 3; do
    sl_click "$1" "$2" || return 1
    desk_poll 3 sl_has_colour "$3" "$SL_ORANGE" && return 0
  done
  return 1
}

# ---- program slots ---------------------------------------------------------------------------

check_slots_progs_page_shows_the_names_of_programs_dat_and_lights_one() {
  sl_start || return 1
  if ! sl_open_page "$SL_PROGS_X" "$SL_PROGS_Y" "$(sl_name_area 1)"; then
    desk_shot slots progs-page
    sl_stop
    desk_fail "no orange name in slot 1 after three clicks on Progs"
    return 1
  fi
  desk_shot slots progs-page
  # Slot 2's name line is empty in the file: its label shows nothing.
  local n
  n=$(sl_colour_in "$(sl_name_area 2)" "$SL_ORANGE")
  if ((n > 0)); then sl_stop; desk_fail "slot 2 shows $n orange pixels, though its name is empty"; return 1; fi
  sl_has_colour "$(sl_name_area 3)" "$SL_ORANGE" || { sl_stop; desk_fail "slot 3 shows no orange name"; return 1; }

  # The mouse over slot 3 lights it yellow and leaves slot 1 orange.
  local ax ay aw ah
  read -r ax ay aw ah <<<"$(sl_name_area 3)"
  sl_move $((ax + 10)) $((ay + ah / 2))
  if ! desk_poll 3 sl_has_colour "$(sl_name_area 3)" "$SL_YELLOW"; then
    desk_shot slots progs-hover
    sl_stop
    desk_fail "slot 3 did not turn yellow under the mouse"
    return 1
  fi
  sl_has_colour "$(sl_name_area 1)" "$SL_ORANGE" || { sl_stop; desk_fail "slot 1 is no longer orange"; return 1; }
  desk_shot slots progs-hover
  sl_stop
  return 0
}

# Both failures come from the real program start: an empty path (error 5) and a missing program.
check_slots_program_slot_start_failures_are_reported() {
  sl_start || return 1
  sl_open_page "$SL_PROGS_X" "$SL_PROGS_Y" "$(sl_name_area 1)" || { sl_stop; desk_fail "the Progs page did not show"; return 1; }

  sl_click_slot "$(sl_name_area 2)"
  sl_box_answered '^Error$' progs-empty-path "no box titled Error after a left click on the slot with the empty path" \
    "the Error box did not close on Return" || return 1

  sl_click_slot "$(sl_name_area 1)"
  sl_box_answered '^Tavimor$' progs-missing-program "no box titled Tavimor after a left click on the slot with a missing program" \
    "the box did not close on Return" || return 1
  need_running "$SL_PID" || return 1
  sl_stop
  return 0
}

# ---- folder slots ----------------------------------------------------------------------------

# A fake folder opener on PATH (PATH holds nothing else): a left click on a slot whose folder does
# not exist reports it and opens nothing; on a folder with blanks and a semicolon the opener gets
# its file address as one argument; on an empty slot, the home folder's.
check_slots_folder_slot_opens_its_folder_in_the_file_manager() {
  local bin="$DESK_TMP/slots-opener/bin" rec="$DESK_TMP/slots-opener/xdg-open.args" odd="$DESK_TMP/slots-opener/My Files; two"
  rm -rf "$DESK_TMP/slots-opener"
  mkdir -p "$odd"
  desk_fake_program "$bin" xdg-open "$rec"
  SL_DIRS=("/srv/one, old" "$odd" "" /srv/four /srv/five)
  DESK_LAUNCH_ENV=(PATH="$bin")
  sl_start
  local rc=$?
  SL_DIRS=()
  DESK_LAUNCH_ENV=()
  ((rc == 0)) || return 1
  if ! sl_open_page "$SL_FAVS_X" "$SL_FAVS_Y" "$(sl_dir_area 1)"; then
    desk_shot slots favs-page
    sl_stop
    desk_fail "no orange folder in slot 1 after three clicks on Favs"
    return 1
  fi
  desk_shot slots favs-page

  sl_click_slot "$(sl_dir_area 1)"
  sl_box_answered '^Tavimor$' favs-missing-folder "no box titled Tavimor after a left click on a slot whose folder does not exist" \
    "the box did not close on Return" || return 1
  [[ -e "$rec" ]] && { sl_stop; desk_fail "the folder opener ran for a folder that does not exist"; return 1; }

  local slot url
  for slot in 2 3; do
    if ((slot == 2)); then url="file://${odd// /%20}"; else url="file://$DESK_TMP/home"; fi
    rm -f "$rec"
    sl_click_slot "$(sl_dir_area "$slot")"
    if ! desk_fake_ran "$rec" "xdg-open (a left click on slot $slot)" "$url"; then
      desk_shot slots favs-opener
      sl_stop
      return 1
    fi
  done
  no_dialog "$SL_PID" || { desk_shot slots favs-box; sl_stop; desk_fail "a message box came up"; return 1; }
  need_running "$SL_PID" || return 1
  sl_stop
  return 0
}

# A right click opens the chooser at the program's current folder; "OK" at once writes that folder
# into the slot and the four other slots from their labels.
check_slots_folder_chooser_ok_writes_the_slot() {
  sl_start || return 1
  local file="$DESK_PROGRAM_DIR/Directory.dat" here chooser x y
  here=$(realpath "$DESK_PROGRAM_DIR")
  sl_open_page "$SL_FAVS_X" "$SL_FAVS_Y" "$(sl_dir_area 3)" || { sl_stop; desk_fail "the Favs page did not show"; return 1; }

  sl_click_slot "$(sl_dir_area 3)" 3
  if ! chooser=$(desk_poll_out 5 find_window "$SL_PID" normal '^Choose Directory$'); then
    desk_shot slots no-chooser
    sl_stop
    desk_fail "no window titled Choose Directory within 5 s of a right click on slot 3"
    return 1
  fi
  chooser=$(head -n1 <<<"$chooser")
  desk_shot slots chooser
  read -r x y _ _ < <(window_geometry "$chooser") || { sl_stop; desk_fail "cannot read the chooser's geometry"; return 1; }
  click_at $((x + SL_OK_X)) $((y + SL_OK_Y))
  if ! desk_poll 5 eval "! find_window $SL_PID normal '^Choose Directory$' >/dev/null"; then
    desk_shot slots chooser-stays
    sl_stop
    desk_fail "the chooser is still up 5 s after OK"
    return 1
  fi
  local expected="/srv/one, old|/srv/two|$here|/srv/four|/srv/five"
  if ! desk_poll 3 sl_file_holds "$file" "$expected"; then
    desk_fail "Directory.dat holds $(sl_read_lines "$file"), expected $expected"
    sl_stop
    return 1
  fi
  no_dialog "$SL_PID" || { desk_shot slots favs-box; sl_stop; desk_fail "a message box came up"; return 1; }
  need_running "$SL_PID" || return 1
  sl_stop
  return 0
}

# A program of our own, started for real from slot 1: a script that writes a marker file.
check_slots_a_slot_starts_its_program_for_real() {
  local dir marker
  dir=$(mktemp -d "${DESK_TMP:-/tmp}/slot-program.XXXXXX") || { desk_fail "no temporary folder"; return 1; }
  marker="$dir/started"
  printf '#!/bin/sh\necho started > "%s"\n' "$marker" >"$dir/marker.sh"
  chmod +x "$dir/marker.sh"
  SL_SLOT1_PATH="$dir/marker.sh" sl_start || return 1
  sl_open_page "$SL_PROGS_X" "$SL_PROGS_Y" "$(sl_name_area 1)" || { sl_stop; desk_fail "the Progs page did not show"; return 1; }
  sl_click_slot "$(sl_name_area 1)"
  if ! desk_poll 5 test -e "$marker"; then
    desk_shot slots real-program
    sl_stop
    desk_fail "the slot's program did not run (no marker file within 5 s)"
    return 1
  fi
  no_dialog "$SL_PID" || { desk_shot slots real-program; sl_stop; desk_fail "a message box came up although the program started"; return 1; }
  sl_stop
  return 0
}
