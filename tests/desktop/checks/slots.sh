# shellcheck shell=bash
# Desktop checks of the program slots and the folder slots: the slots read from Programs.dat and
# Directory.dat on their pages, the hover colour, the failures of the real program start (an empty
# path, a missing program, the missing Explorer), and the folder chooser writing its folder into a slot.
# Sourced by the desktop runner after lib.sh, with the desktop started; each check starts its own
# copy of the program and ends it. No check starts any program other than the one under test.
#
# Pixel places are relative to the top-left corner of the main window (15 twips to a pixel); the
# panels stand at 2805, 1125 twips, i.e. 187, 75 pixels.

sl_program_src() { echo "${PROGRAM_SRC:-${TAVIMOR_PROGRAM_DIR:-}}"; }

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

sl_fail() {
  reason="$*"
  echo "$*"
  return 1
}

sl_shot() {
  local dir=${ARTEFACTS:-$DESK_TMP}
  screenshot "$dir/desktop-slots-$1.png"
}

# sl_lines FILE VALUE...: writes each value as one CR LF line.
sl_lines() {
  local file=$1; shift
  : >"$file"
  local v
  for v in "$@"; do printf '%s\r\n' "$v" >>"$file"; done
}

# Starts a fresh copy of the program with Alarm.dat, Programs.dat and Directory.dat (so that no
# message box comes up) and waits for its painted main window; sets SL_PID and SL_MAIN.
sl_start() {
  local src x y w h
  src=$(sl_program_src)
  [[ -n "$src" && -x "$src/tavimor" ]] || { sl_fail "no program folder to copy (PROGRAM_SRC)"; return 1; }
  desk_copy_program "$src"
  printf '12\r\n00\r\nAM\r\n0\r\n0\r\n0\r\n' >"$DESK_PROGRAM_DIR/Alarm.dat"
  sl_lines "$DESK_PROGRAM_DIR/Programs.dat" "Editor" "${SL_SLOT1_PATH:-/nonexistent/tavimor-editor}" "" "" \
    "Third" "/nonexistent/third" "Fourth" "/nonexistent/fourth" "Fifth" "/nonexistent/fifth"
  sl_lines "$DESK_PROGRAM_DIR/Directory.dat" "/srv/one, old" "/srv/two" "/srv/three" "/srv/four" "/srv/five"
  desk_launch || { sl_fail "$DESK_ERROR"; return 1; }
  SL_PID=$DESK_PROGRAM_PID
  if ! SL_MAIN=$(desk_poll_out 10 sl_main_window); then
    sl_shot no-main-window
    desk_end_program "$SL_PID"
    sl_fail "no main window within 10 s: $(desk_program_tail)"
    return 1
  fi
  SL_MAIN=$(head -n1 <<<"$SL_MAIN")
  read -r x y w h < <(window_geometry "$SL_MAIN")
  desk_poll 5 sl_painted_at $((x + w / 2)) $((y + h / 2)) || true
  return 0
}

# The main window: the program's window named Tavimor with the main window's size (7920 x 6045
# twips); the tray icon's window has the same name and is only left out of window_list once the
# tray host has taken it in.
sl_main_window() {
  local w type name x y ww hh
  while IFS=$'\t' read -r w type name; do
    [[ "$type" == normal && "$name" == Tavimor ]] || continue
    read -r x y ww hh < <(window_geometry "$w") || continue
    if ((ww == 7920 / 15 && hh == 6045 / 15)); then echo "$w"; return 0; fi
  done < <(window_list "$SL_PID")
  return 1
}

sl_painted_at() { [[ $(pixel_at "$1" "$2") != "0000FF" ]]; }

sl_stop() { [[ -n "$SL_PID" ]] && desk_end_program "$SL_PID"; SL_PID=""; SL_MAIN=""; }

# sl_click DX DY [BUTTON]: clicks at DX,DY of the main window.
sl_click() {
  local x y w h
  read -r x y w h < <(window_geometry "$SL_MAIN") || return 1
  click_at $((x + $1)) $((y + $2)) "${3:-1}"
}

sl_move() {
  local x y w h
  read -r x y w h < <(window_geometry "$SL_MAIN") || return 1
  desk_x xdotool mousemove $((x + $1)) $((y + $2))
}

# sl_colour_in AREA RRGGBB: how many pixels near that colour (within 15 %, which takes in the
# smoothed edges of the letters but tells orange from yellow) the area (DX DY W H of the main window)
# holds on a fresh screenshot.
sl_colour_in() {
  local shot="$DESK_TMP/slots.png" x y w h ax ay aw ah n
  read -r x y w h < <(window_geometry "$SL_MAIN") || { echo 0; return 0; }
  read -r ax ay aw ah <<<"$1"
  screenshot "$shot" || { echo 0; return 0; }
  n=$(timeout 20 "$DESK_CONVERT" "$shot" -crop "${aw}x${ah}+$((x + ax))+$((y + ay))" +repage -fuzz 15% \
    -fill black +opaque "#$2" -fill white -opaque "#$2" -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null)
  echo "${n:-0}"
}

sl_has_colour() { (($(sl_colour_in "$1" "$2") > 20)); }

# sl_box TITLE_REGEX: the id of the program's message box with that title, within 5 s.
sl_box() { desk_poll_out 5 find_window "$SL_PID" dialog "$1" | head -n1; }

sl_no_box() { ! find_window "$SL_PID" dialog '.' >/dev/null; }

# sl_answer BOX: presses Return on the box and waits until it is gone.
sl_answer() {
  press_key Return "$1"
  desk_poll 3 sl_no_box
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
    sl_shot progs-page
    sl_stop
    sl_fail "no orange name in slot 1 after three clicks on Progs"
    return 1
  fi
  sl_shot progs-page
  # Slot 2's name line is empty in the file: its label shows nothing.
  local n
  n=$(sl_colour_in "$(sl_name_area 2)" "$SL_ORANGE")
  if ((n > 0)); then sl_stop; sl_fail "slot 2 shows $n orange pixels, though its name is empty"; return 1; fi
  sl_has_colour "$(sl_name_area 3)" "$SL_ORANGE" || { sl_stop; sl_fail "slot 3 shows no orange name"; return 1; }

  # The mouse over slot 3 lights it yellow and leaves slot 1 orange.
  local ax ay aw ah
  read -r ax ay aw ah <<<"$(sl_name_area 3)"
  sl_move $((ax + 10)) $((ay + ah / 2))
  if ! desk_poll 3 sl_has_colour "$(sl_name_area 3)" "$SL_YELLOW"; then
    sl_shot progs-hover
    sl_stop
    sl_fail "slot 3 did not turn yellow under the mouse"
    return 1
  fi
  sl_has_colour "$(sl_name_area 1)" "$SL_ORANGE" || { sl_stop; sl_fail "slot 1 is no longer orange"; return 1; }
  sl_shot progs-hover
  sl_stop
  return 0
}

# Both failures come from the real program start: an empty path (error 5) and a missing program.
check_slots_program_slot_start_failures_are_reported() {
  sl_start || return 1
  sl_open_page "$SL_PROGS_X" "$SL_PROGS_Y" "$(sl_name_area 1)" || { sl_stop; sl_fail "the Progs page did not show"; return 1; }

  local ax ay aw ah box
  read -r ax ay aw ah <<<"$(sl_name_area 2)"
  sl_click $((ax + 20)) $((ay + ah / 2))
  if ! box=$(sl_box '^Error$') || [[ -z "$box" ]]; then
    sl_shot progs-empty-path
    sl_stop
    sl_fail "no box titled Error after a left click on the slot with the empty path"
    return 1
  fi
  sl_shot progs-empty-path
  sl_answer "$box" || { sl_stop; sl_fail "the Error box did not close on Return"; return 1; }

  read -r ax ay aw ah <<<"$(sl_name_area 1)"
  sl_click $((ax + 20)) $((ay + ah / 2))
  if ! box=$(sl_box '^Tavimor$') || [[ -z "$box" ]]; then
    sl_shot progs-missing-program
    sl_stop
    sl_fail "no box titled Tavimor after a left click on the slot with a missing program"
    return 1
  fi
  sl_shot progs-missing-program
  sl_answer "$box" || { sl_stop; sl_fail "the box did not close on Return"; return 1; }
  need_running "$SL_PID" || return 1
  sl_stop
  return 0
}

# ---- folder slots ----------------------------------------------------------------------------

check_slots_folder_slot_reports_the_missing_explorer() {
  sl_start || return 1
  if ! sl_open_page "$SL_FAVS_X" "$SL_FAVS_Y" "$(sl_dir_area 1)"; then
    sl_shot favs-page
    sl_stop
    sl_fail "no orange folder in slot 1 after three clicks on Favs"
    return 1
  fi
  sl_shot favs-page
  local ax ay aw ah box
  read -r ax ay aw ah <<<"$(sl_dir_area 1)"
  sl_click $((ax + 20)) $((ay + ah / 2))
  if ! box=$(sl_box '^Tavimor$') || [[ -z "$box" ]]; then
    sl_shot favs-explorer
    sl_stop
    sl_fail "no box titled Tavimor after a left click on a folder slot (Explorer is missing here)"
    return 1
  fi
  sl_shot favs-explorer
  sl_answer "$box" || { sl_stop; sl_fail "the box did not close on Return"; return 1; }
  need_running "$SL_PID" || return 1
  sl_stop
  return 0
}

# A right click opens the chooser at the program's current folder; "OK" at once writes that folder
# into the slot and the four other slots from their labels.
check_slots_folder_chooser_ok_writes_the_slot() {
  sl_start || return 1
  local file="$DESK_PROGRAM_DIR/Directory.dat" here chooser ax ay aw ah x y w h
  here=$(realpath "$DESK_PROGRAM_DIR")
  sl_open_page "$SL_FAVS_X" "$SL_FAVS_Y" "$(sl_dir_area 3)" || { sl_stop; sl_fail "the Favs page did not show"; return 1; }

  read -r ax ay aw ah <<<"$(sl_dir_area 3)"
  sl_click $((ax + 20)) $((ay + ah / 2)) 3
  if ! chooser=$(desk_poll_out 5 find_window "$SL_PID" normal '^Choose Directory$'); then
    sl_shot no-chooser
    sl_stop
    sl_fail "no window titled Choose Directory within 5 s of a right click on slot 3"
    return 1
  fi
  chooser=$(head -n1 <<<"$chooser")
  sl_shot chooser
  read -r x y w h < <(window_geometry "$chooser") || { sl_stop; sl_fail "cannot read the chooser's geometry"; return 1; }
  click_at $((x + SL_OK_X)) $((y + SL_OK_Y))
  if ! desk_poll 5 eval "! find_window $SL_PID normal '^Choose Directory$' >/dev/null"; then
    sl_shot chooser-stays
    sl_stop
    sl_fail "the chooser is still up 5 s after OK"
    return 1
  fi
  local expected="/srv/one, old|/srv/two|$here|/srv/four|/srv/five"
  if ! desk_poll 3 sl_file_holds "$file" "$expected"; then
    sl_fail "Directory.dat holds $(sl_read_lines "$file"), expected $expected"
    sl_stop
    return 1
  fi
  sl_no_box || { sl_shot favs-box; sl_stop; sl_fail "a message box came up"; return 1; }
  need_running "$SL_PID" || return 1
  sl_stop
  return 0
}

# A program of our own, started for real from slot 1: a script that writes a marker file.
check_slots_a_slot_starts_its_program_for_real() {
  local dir marker ax ay aw ah
  dir=$(mktemp -d "${DESK_TMP:-/tmp}/slot-program.XXXXXX") || { sl_fail "no temporary folder"; return 1; }
  marker="$dir/started"
  printf '#!/bin/sh\necho started > "%s"\n' "$marker" >"$dir/marker.sh"
  chmod +x "$dir/marker.sh"
  SL_SLOT1_PATH="$dir/marker.sh" sl_start || return 1
  sl_open_page "$SL_PROGS_X" "$SL_PROGS_Y" "$(sl_name_area 1)" || { sl_stop; sl_fail "the Progs page did not show"; return 1; }
  read -r ax ay aw ah <<<"$(sl_name_area 1)"
  sl_click $((ax + 20)) $((ay + ah / 2))
  if ! desk_poll 5 test -e "$marker"; then
    sl_shot real-program
    sl_stop
    sl_fail "the slot's program did not run (no marker file within 5 s)"
    return 1
  fi
  sl_no_box || { sl_shot real-program; sl_stop; sl_fail "a message box came up although the program started"; return 1; }
  sl_stop
  return 0
}
