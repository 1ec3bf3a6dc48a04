# shellcheck shell=bash
# Desktop checks of the notepad and the memo panel: a memo created through the subject prompt and
# typed into is saved in its .mem file at once, and the notepad saves and loads through the real
# file dialog. Sourced by the desktop runner after lib.sh, with the desktop started; each check
# starts its own copy of the program and ends it.
#
# Pixel places are relative to the top-left corner of the main window (15 twips to a pixel); the
# panels stand at 2805, 1125 twips, i.e. 187, 75 pixels.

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

# The first page click loads the slot panels, which read their files: empty ones ask for nothing.
nt_slot_files() {
  printf '\r\n%.0s' {1..10} >"$DESK_PROGRAM_DIR/Programs.dat"
  printf '\r\n%.0s' {1..5} >"$DESK_PROGRAM_DIR/Directory.dat"
}

# Starts a fresh copy of the program with empty slot files besides its Alarm.dat and waits for its
# painted main window; sets NT_PID and NT_MAIN.
nt_start() {
  desk_start_painted notes nt_slot_files || return 1
  NT_PID=$DESK_PROGRAM_PID
  NT_MAIN=$DESK_MAIN
  # The typing below goes to the focused window: give the main window the focus first.
  DISPLAY="$DESK_DISPLAY" timeout 3 xdotool windowactivate --sync "$NT_MAIN" >/dev/null 2>&1 || true
  sleep 0.3
  return 0
}

nt_stop() { [[ -n "$NT_PID" ]] && desk_end_program "$NT_PID"; NT_PID=""; NT_MAIN=""; }

# nt_type WINDOW TEXT: activates the window and types the text into what has the focus there.
nt_type() {
  activate_window "$1"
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
  if ! dlg=$(await_dialog "$NT_PID" "$1") || [[ -z "$dlg" ]]; then
    desk_shot notes no-file-dialog
    desk_fail "no dialog titled $1 within 5 s; windows: $(window_list "$NT_PID" | cut -f2,3 | tr '\t\n' ':;')"
    return 1
  fi
  desk_shot notes "file-dialog"
  press_key ctrl+a "$dlg"
  nt_type "$dlg" "$2"
  press_key Return "$dlg"
  if ! desk_poll 5 no_dialog "$NT_PID"; then
    desk_shot notes file-dialog-stays
    desk_fail "the dialog $1 is still up 5 s after Return"
    return 1
  fi
  return 0
}

# ---- memo ------------------------------------------------------------------------------------

check_notes_memo_created_through_the_prompt_saves_what_is_typed() {
  nt_start || return 1
  local memo_dir="$DESK_PROGRAM_DIR/Memo" file prompt
  file="$memo_dir/Desk memo.mem"
  click_in "$NT_MAIN" "$NT_MEMO_X" "$NT_MEMO_Y" || { nt_stop; desk_fail "xdotool could not click"; return 1; }
  sleep 0.5
  click_in "$NT_MAIN" "$NT_CREATE_X" "$NT_CREATE_Y"
  if ! prompt=$(await_dialog "$NT_PID" '^Subject$') || [[ -z "$prompt" ]]; then
    desk_shot notes no-subject-prompt
    nt_stop
    desk_fail "no prompt titled Subject within 5 s of clicking Create"
    return 1
  fi
  desk_shot notes subject-prompt
  nt_type "$prompt" "Desk memo"
  press_key Return "$prompt"
  if ! desk_poll 5 test -f "$file"; then
    desk_shot notes no-memo-file
    nt_stop
    desk_fail "no file 'Desk memo.mem' in the Memo folder within 5 s; it holds: $(find "$memo_dir" -mindepth 1 -printf '%f ')"
    return 1
  fi
  local header
  header=$(head -n1 "$file" | tr -d '\r')
  if [[ ! "$header" =~ ^Memo\ for\ .+\ at\ [0-9]{2}:[0-9]{2}:[0-9]{2}\ (AM|PM)$ ]]; then
    nt_stop
    desk_fail "the new memo's first line is '$header', not the header line"
    return 1
  fi
  if ! nt_file_is "$file" "%s\r\n\r\n" "$header"; then
    nt_stop
    desk_fail "the new memo holds $(nt_show "$file"), expected the header and two CR LF"
    return 1
  fi

  # The keyboard focus is in the memo's box: type at its end.
  desk_x xdotool key ctrl+End
  desk_x xdotool type --delay 30 "hello desk"
  if ! desk_poll 5 nt_file_is "$file" "%s\r\n\r\nhello desk\r\n" "$header"; then
    desk_shot notes memo-typed
    nt_stop
    desk_fail "after typing, the memo file holds $(nt_show "$file"), expected the header, an empty line and 'hello desk' with CR LF"
    return 1
  fi
  desk_shot notes memo-typed
  no_dialog "$NT_PID" || { nt_stop; desk_fail "a message box came up"; return 1; }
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

  click_in "$NT_MAIN" "$NT_NOTES_X" "$NT_NOTES_Y" || { nt_stop; desk_fail "xdotool could not click"; return 1; }
  sleep 0.5
  desk_shot notes notes-page
  click_in "$NT_MAIN" "$NT_TEXT_X" "$NT_TEXT_Y"
  sleep 0.2
  desk_x xdotool type --delay 30 "desk note"
  click_in "$NT_MAIN" "$NT_SAVE_X" "$NT_SAVE_Y"
  nt_answer_file_dialog '^Save NotePad text$' "$saved" || { nt_stop; return 1; }
  if ! desk_poll 5 nt_file_is "$saved" 'desk note\r\n'; then
    nt_stop
    desk_fail "the saved note holds $(nt_show "$saved"), expected 'desk note' and CR LF"
    return 1
  fi
  [[ -e "$saved.txt" ]] && { nt_stop; desk_fail "an extension was added to the saved name"; return 1; }

  # Load a file, then save it under another name: its text comes back with one more CR LF.
  click_in "$NT_MAIN" "$NT_LOAD_X" "$NT_LOAD_Y"
  nt_answer_file_dialog '^Load NotePad text$' "$loaded" || { nt_stop; return 1; }
  sleep 0.5
  no_dialog "$NT_PID" || { desk_shot notes load-box; nt_stop; desk_fail "a message box came up after loading"; return 1; }
  click_in "$NT_MAIN" "$NT_SAVE_X" "$NT_SAVE_Y"
  nt_answer_file_dialog '^Save NotePad text$' "$again" || { nt_stop; return 1; }
  if ! desk_poll 5 nt_file_is "$again" 'line one\r\nline two\r\n\r\n'; then
    nt_stop
    desk_fail "the loaded text saved again holds $(nt_show "$again"), expected the two lines and one more CR LF"
    return 1
  fi
  no_dialog "$NT_PID" || { nt_stop; desk_fail "a message box came up"; return 1; }
  need_running "$NT_PID" || return 1
  nt_stop
  return 0
}
