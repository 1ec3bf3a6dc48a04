# shellcheck shell=bash
# Desktop checks of the notepad and the memo panel: a memo created through the subject prompt and
# typed into is saved in its .mem file at once, and the notepad saves and loads through the real
# file dialog. Sourced by the desktop runner after lib.sh, with the desktop started; each check
# starts its own copy of the program and ends it.
#
# Pixel places are relative to the top-left corner of the main window (15 twips to a pixel); the
# panels stand at 2805, 1125 twips, i.e. 187, 75 pixels.

nt_program_src() { echo "${PROGRAM_SRC:-${TAVIMOR_PROGRAM_DIR:-}}"; }

NT_PID=""
NT_MAIN=""
# Page labels "Notes" (480, 1680 twips, 1710 x 330) and "Memo" (480, 2100 twips): their centres.
NT_NOTES_X=89
NT_NOTES_Y=123
NT_MEMO_X=89
NT_MEMO_Y=143
# Memo panel: "Create" at 2760, 300 twips in the panel, 1770 x 285.
NT_CREATE_X=$((187 + (2760 + 885) / 15))
NT_CREATE_Y=$((75 + (300 + 142) / 15))
# Notepad: the text box at 60, 60 twips, 4455 x 3915; "Save" at 60, 4020 and "Load" at 1740, 4020,
# each 1050 x 330.
NT_TEXT_X=$((187 + (60 + 2227) / 15))
NT_TEXT_Y=$((75 + (60 + 1957) / 15))
NT_SAVE_X=$((187 + (60 + 525) / 15))
NT_SAVE_Y=$((75 + (4020 + 165) / 15))
NT_LOAD_X=$((187 + (1740 + 525) / 15))
NT_LOAD_Y=$NT_SAVE_Y

nt_fail() {
  # shellcheck disable=SC2034 # the runner reports it
  reason="$*"
  echo "$*"
  return 1
}

nt_shot() {
  local dir=${ARTEFACTS:-$DESK_TMP}
  screenshot "$dir/desktop-notes-$1.png"
}

nt_painted_at() { [[ $(pixel_at "$1" "$2") != "0000FF" ]]; }

# Starts a fresh copy of the program with Alarm.dat, Programs.dat and Directory.dat (so that no
# message box comes up) and waits for its painted main window; sets NT_PID and NT_MAIN.
nt_start() {
  local src x y w h
  src=$(nt_program_src)
  [[ -n "$src" && -x "$src/tavimor" ]] || { nt_fail "no program folder to copy (PROGRAM_SRC)"; return 1; }
  desk_copy_program "$src"
  printf '12\r\n00\r\nAM\r\n0\r\n0\r\n0\r\n' >"$DESK_PROGRAM_DIR/Alarm.dat"
  # The first page click loads the slot panels, which read their files.
  printf '\r\n%.0s' {1..10} >"$DESK_PROGRAM_DIR/Programs.dat"
  printf '\r\n%.0s' {1..5} >"$DESK_PROGRAM_DIR/Directory.dat"
  desk_launch || { nt_fail "$DESK_ERROR"; return 1; }
  NT_PID=$DESK_PROGRAM_PID
  if ! NT_MAIN=$(desk_poll_out 10 nt_main_window); then
    nt_shot no-main-window
    desk_end_program "$NT_PID"
    nt_fail "no main window within 10 s: $(desk_program_tail)"
    return 1
  fi
  read -r x y w h < <(window_geometry "$NT_MAIN")
  desk_poll 5 nt_painted_at $((x + w / 2)) $((y + h / 2)) || true
  # The typing below goes to the focused window: give the main window the focus first.
  DISPLAY="$DESK_DISPLAY" timeout 3 xdotool windowactivate --sync "$NT_MAIN" >/dev/null 2>&1 || true
  sleep 0.3
  return 0
}

# The main window: named Tavimor and 7920 x 6045 twips (528 x 403 pixels). The tray icon's window
# carries the same name and shows as a window of its own until the tray host has embedded it.
nt_main_window() {
  local w type name gw gh
  while IFS=$'\t' read -r w type name; do
    [[ "$type" == normal && "$name" == Tavimor ]] || continue
    read -r _ _ gw gh < <(window_geometry "$w") || continue
    if ((gw == 7920 / 15 && gh == 6045 / 15)); then echo "$w"; return 0; fi
  done < <(window_list "$NT_PID")
  return 1
}

nt_stop() { [[ -n "$NT_PID" ]] && desk_end_program "$NT_PID"; NT_PID=""; NT_MAIN=""; }

# nt_click DX DY: clicks at DX,DY of the main window.
nt_click() {
  local x y w h
  read -r x y w h < <(window_geometry "$NT_MAIN") || return 1
  click_at $((x + $1)) $((y + $2))
}

# nt_dialog TITLE_REGEX: the id of the program's dialog window with that title, within 5 s.
nt_dialog() { desk_poll_out 5 find_window "$NT_PID" dialog "$1" | head -n1; }

nt_no_dialog() { ! find_window "$NT_PID" dialog '.' >/dev/null; }

# nt_type WINDOW TEXT: activates the window and types the text into what has the focus there.
nt_type() {
  DISPLAY="$DESK_DISPLAY" timeout 3 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
    desk_x xdotool windowfocus "$1" >/dev/null 2>&1
  sleep 0.2
  desk_x xdotool type --delay 30 "$2"
}

# nt_file_is FILE FORMAT [ARG...]: the file's bytes equal what printf makes of FORMAT and the ARGs.
nt_file_is() {
  [[ -f "$1" ]] || return 1
  # shellcheck disable=SC2059
  cmp -s "$1" <(printf "${@:2}")
}

# nt_show FILE: the file's bytes with CR and LF made visible, for a failure reason.
nt_show() { [[ -f "$1" ]] && sed -e 's/\r/\\r/g' "$1" | awk '{printf "%s\\n", $0}' | cut -c1-200; }

# nt_answer_file_dialog TITLE_REGEX PATH: types PATH into the file dialog's name box and confirms.
nt_answer_file_dialog() {
  local dlg
  if ! dlg=$(nt_dialog "$1") || [[ -z "$dlg" ]]; then
    nt_shot no-file-dialog
    nt_fail "no dialog titled $1 within 5 s; windows: $(window_list "$NT_PID" | cut -f2,3 | tr '\t\n' ':;')"
    return 1
  fi
  nt_shot "file-dialog"
  press_key ctrl+a "$dlg"
  nt_type "$dlg" "$2"
  press_key Return "$dlg"
  if ! desk_poll 5 nt_no_dialog; then
    nt_shot file-dialog-stays
    nt_fail "the dialog $1 is still up 5 s after Return"
    return 1
  fi
  return 0
}

# ---- memo ------------------------------------------------------------------------------------

check_notes_memo_created_through_the_prompt_saves_what_is_typed() {
  nt_start || return 1
  local memo_dir="$DESK_PROGRAM_DIR/Memo" file prompt
  file="$memo_dir/Desk memo.mem"
  nt_click "$NT_MEMO_X" "$NT_MEMO_Y" || { nt_stop; nt_fail "xdotool could not click"; return 1; }
  sleep 0.5
  nt_click "$NT_CREATE_X" "$NT_CREATE_Y"
  if ! prompt=$(nt_dialog '^Subject$') || [[ -z "$prompt" ]]; then
    nt_shot no-subject-prompt
    nt_stop
    nt_fail "no prompt titled Subject within 5 s of clicking Create"
    return 1
  fi
  nt_shot subject-prompt
  nt_type "$prompt" "Desk memo"
  press_key Return "$prompt"
  if ! desk_poll 5 test -f "$file"; then
    nt_shot no-memo-file
    nt_stop
    nt_fail "no file 'Desk memo.mem' in the Memo folder within 5 s; it holds: $(find "$memo_dir" -mindepth 1 -printf '%f ')"
    return 1
  fi
  local header
  header=$(head -n1 "$file" | tr -d '\r')
  if [[ ! "$header" =~ ^Memo\ for\ .+\ at\ [0-9]{2}:[0-9]{2}:[0-9]{2}\ (AM|PM)$ ]]; then
    nt_stop
    nt_fail "the new memo's first line is '$header', not the header line"
    return 1
  fi
  if ! nt_file_is "$file" "%s\r\n\r\n" "$header"; then
    nt_stop
    nt_fail "the new memo holds $(nt_show "$file"), expected the header and two CR LF"
    return 1
  fi

  # The keyboard focus is in the memo's box: type at its end.
  desk_x xdotool key ctrl+End
  desk_x xdotool type --delay 30 "hello desk"
  if ! desk_poll 5 nt_file_is "$file" "%s\r\n\r\nhello desk\r\n" "$header"; then
    nt_shot memo-typed
    nt_stop
    nt_fail "after typing, the memo file holds $(nt_show "$file"), expected the header, an empty line and 'hello desk' with CR LF"
    return 1
  fi
  nt_shot memo-typed
  nt_no_dialog || { nt_stop; nt_fail "a message box came up"; return 1; }
  need_running "$NT_PID" || return 1
  nt_stop
  return 0
}

# ---- notepad ---------------------------------------------------------------------------------

check_notes_notepad_saves_and_loads_through_the_file_dialog() {
  nt_start || return 1
  local dir="$DESK_PROGRAM_DIR" saved loaded again
  saved="$dir/saved note"
  loaded="$dir/loaded.txt"
  again="$dir/again"
  printf 'line one\r\nline two\r\n' >"$loaded"

  nt_click "$NT_NOTES_X" "$NT_NOTES_Y" || { nt_stop; nt_fail "xdotool could not click"; return 1; }
  sleep 0.5
  nt_shot notes-page
  nt_click "$NT_TEXT_X" "$NT_TEXT_Y"
  sleep 0.2
  desk_x xdotool type --delay 30 "desk note"
  nt_click "$NT_SAVE_X" "$NT_SAVE_Y"
  nt_answer_file_dialog '^Save NotePad text$' "$saved" || { nt_stop; return 1; }
  if ! desk_poll 5 nt_file_is "$saved" 'desk note\r\n'; then
    nt_stop
    nt_fail "the saved note holds $(nt_show "$saved"), expected 'desk note' and CR LF"
    return 1
  fi
  [[ -e "$saved.txt" ]] && { nt_stop; nt_fail "an extension was added to the saved name"; return 1; }

  # Load a file, then save it under another name: its text comes back with one more CR LF.
  nt_click "$NT_LOAD_X" "$NT_LOAD_Y"
  nt_answer_file_dialog '^Load NotePad text$' "$loaded" || { nt_stop; return 1; }
  sleep 0.5
  nt_no_dialog || { nt_shot load-box; nt_stop; nt_fail "a message box came up after loading"; return 1; }
  nt_click "$NT_SAVE_X" "$NT_SAVE_Y"
  nt_answer_file_dialog '^Save NotePad text$' "$again" || { nt_stop; return 1; }
  if ! desk_poll 5 nt_file_is "$again" 'line one\r\nline two\r\n\r\n'; then
    nt_stop
    nt_fail "the loaded text saved again holds $(nt_show "$again"), expected the two lines and one more CR LF"
    return 1
  fi
  nt_no_dialog || { nt_stop; nt_fail "a message box came up"; return 1; }
  need_running "$NT_PID" || return 1
  nt_stop
  return 0
}
