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

# nt_finish: the end of a check that went well so far: no message box is up and the program still
# runs; then it is ended.
nt_finish() {
  no_dialog "$NT_PID" || { nt_stop; desk_fail "a message box came up"; return 1; }
  need_running "$NT_PID" || return 1
  nt_stop
}

# nt_notes_page: opens the notepad's page.
nt_notes_page() {
  click_in "$NT_MAIN" "$NT_NOTES_X" "$NT_NOTES_Y" || { desk_fail "xdotool could not click"; return 1; }
  sleep 0.5
}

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
nt_show() { [[ -f "$1" ]] && nt_visible <"$1"; }
nt_visible() { sed -e 's/\r/\\r/g' | awk '{printf "%s\\n", $0}' | cut -c1-200; }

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
  # What the program does with the name may bring up a box of its own: wait for this dialog only.
  if ! desk_poll 5 window_unmapped "$dlg"; then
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
  nt_finish
}

# ---- notepad ---------------------------------------------------------------------------------

check_notes_notepad_saves_and_loads_through_the_file_dialog() {
  nt_start || return 1
  local dir="$DESK_PROGRAM_DIR" saved loaded again
  saved="$dir/saved note"
  loaded="$dir/loaded.txt"
  again="$dir/again"
  printf 'line one\r\nline two\r\n' >"$loaded"

  nt_notes_page || { nt_stop; return 1; }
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
  nt_finish
}

# ---- text kept byte for byte, files that are no regular files, a full disk, a memo that fails --

# nt_load PATH: Load through the file dialog.
nt_load() {
  click_in "$NT_MAIN" "$NT_LOAD_X" "$NT_LOAD_Y" || { desk_fail "xdotool could not click"; return 1; }
  nt_answer_file_dialog '^Load NotePad text$' "$1"
}

# nt_save PATH: Save through the file dialog.
nt_save() {
  click_in "$NT_MAIN" "$NT_SAVE_X" "$NT_SAVE_Y" || { desk_fail "xdotool could not click"; return 1; }
  nt_answer_file_dialog '^Save NotePad text$' "$1"
}

# nt_saved_as PATH FORMAT [ARG...]: Save through the file dialog as PATH, which must then hold what
# printf makes of FORMAT and the ARGs; otherwise fails.
nt_saved_as() {
  local file=$1
  shift
  nt_save "$file" || return 1
  if ! desk_poll 5 nt_file_is "$file" "$@"; then
    # shellcheck disable=SC2059
    desk_fail "$(basename "$file") holds $(nt_show "$file"), expected $(printf "$@" | nt_visible)"
    return 1
  fi
}

# nt_box_then_return SHOT WHAT: a message box titled Tavimor comes within 5 s and closes on Return;
# otherwise fails, WHAT naming what should have raised it.
nt_box_then_return() {
  local box
  if ! box=$(desk_poll_out 5 find_window "$NT_PID" dialog '^Tavimor$'); then
    desk_shot notes "$1"
    desk_fail "no message box titled Tavimor within 5 s of $2"
    return 1
  fi
  desk_shot notes "$1"
  press_key Return "$(head -n1 <<<"$box")"
  desk_poll 3 no_dialog "$NT_PID" || { desk_fail "the box about $2 did not close on Return"; return 1; }
}

check_notes_notepad_load_and_save_keep_every_line_end_and_character() {
  nt_start || return 1
  local dir="$DESK_PROGRAM_DIR" name
  # printf formats: LF lines as most files here have them; every kind of line end mixed, with a
  # no-break space and a Unicode line separator, and no line end at the end.
  local -A files=(
    [lf.txt]='line one\nline two\nline three\n'
    [mixed.txt]='crlf\r\nlf\ncr\rnbsp\xc2\xa0here\nls\xe2\x80\xa8here\r\n\r\nlast'
  )
  nt_notes_page || { nt_stop; return 1; }
  for name in lf.txt mixed.txt; do
    # shellcheck disable=SC2059
    printf "${files[$name]}" >"$dir/$name"
    nt_load "$dir/$name" || { nt_stop; return 1; }
    nt_saved_as "$dir/$name.saved" "${files[$name]}\r\n" || { nt_stop; return 1; }
  done
  # A line end typed into the loaded text is CR LF; the file's own line ends stay.
  click_in "$NT_MAIN" "$NT_TEXT_X" "$NT_TEXT_Y"
  desk_x xdotool key ctrl+End Return
  desk_x xdotool type --delay 30 "typed"
  nt_saved_as "$dir/typed.saved" "${files[mixed.txt]}\r\ntyped\r\n" || { nt_stop; return 1; }
  nt_finish
}

# A FIFO or a device given to Load is no file to read: the program reports it at once, keeps the
# box's text and goes on.
check_notes_notepad_load_of_a_fifo_or_a_device_is_reported_and_the_program_goes_on() {
  nt_start || return 1
  local dir="$DESK_PROGRAM_DIR" target
  mkfifo "$dir/pipe.txt" || { nt_stop; desk_fail "mkfifo failed"; return 1; }
  nt_notes_page || { nt_stop; return 1; }
  click_in "$NT_MAIN" "$NT_TEXT_X" "$NT_TEXT_Y"
  desk_x xdotool type --delay 30 "kept"
  for target in "$dir/pipe.txt" /dev/zero; do
    nt_load "$target" || { nt_stop; return 1; }
    nt_box_then_return "load-$(basename "$target")" "loading $target" || { nt_stop; return 1; }
  done
  nt_saved_as "$dir/after.txt" 'kept\r\n' || { nt_stop; return 1; }
  nt_finish
}

# A save onto a full file system is reported, and the file it would have replaced stays whole.
check_notes_notepad_save_onto_a_full_disk_keeps_the_old_file() {
  local full="$DESK_TMP/full" status
  mkdir -p "$full"
  if ! mount -t tmpfs -o size=64k tmpfs "$full" 2>/dev/null; then
    desk_skip "no small tmpfs can be mounted here (not root, or no right to mount)"
    return "$DESK_SKIP"
  fi
  nt_save_onto_full_disk "$full"
  status=$?
  umount "$full"
  return "$status"
}

# nt_save_onto_full_disk FOLDER: the check above on the small file system mounted on FOLDER.
nt_save_onto_full_disk() {
  local full=$1 left
  printf 'old text\r\n' >"$full/note.txt"
  # Fill what is left, so that not even a block of the new text fits.
  head -c 1M /dev/zero >"$full/filler" 2>/dev/null
  nt_start || return 1
  nt_notes_page || { nt_stop; return 1; }
  click_in "$NT_MAIN" "$NT_TEXT_X" "$NT_TEXT_Y"
  desk_x xdotool type --delay 10 "a new text that does not fit"
  nt_save "$full/note.txt" || { nt_stop; return 1; }
  nt_box_then_return save-full "saving onto the full disk" || { nt_stop; return 1; }
  left=$(find "$full" -mindepth 1 -printf '%f\n' | sort | tr '\n' ' ')
  if ! nt_file_is "$full/note.txt" 'old text\r\n' || [[ "$left" != "filler note.txt " ]]; then
    nt_stop
    desk_fail "after the failed save note.txt holds $(nt_show "$full/note.txt") and the disk holds: $left"
    return 1
  fi
  nt_finish
}

# A memo that cannot be read, first in the list: a click on it reports it once; the list taking
# the focus back after the box is no click.
nt_memo_that_cannot_be_read() {
  nt_slot_files
  ln -s "a loop.mem" "$DESK_PROGRAM_DIR/Memo/a loop.mem"
  printf 'second\r\n' >"$DESK_PROGRAM_DIR/Memo/b fine.mem"
}

check_notes_memo_that_cannot_be_read_is_reported_once_per_click() {
  desk_start_painted notes nt_memo_that_cannot_be_read || return 1
  NT_PID=$DESK_PROGRAM_PID
  NT_MAIN=$DESK_MAIN
  click_in "$NT_MAIN" "$NT_MEMO_X" "$NT_MEMO_Y" || { nt_stop; desk_fail "xdotool could not click"; return 1; }
  sleep 0.5
  local click
  for click in first second; do
    # The first entry of the memo list (File1 at 120, 120 twips in the panel).
    click_in "$NT_MAIN" $((187 + 120 / 15 + 30)) $((75 + 120 / 15 + 8))
    nt_box_then_return "memo-loop-$click" "the $click click on the memo that cannot be read" || { nt_stop; return 1; }
    # No box comes again by itself.
    if desk_poll 3 eval "! no_dialog $NT_PID"; then
      desk_shot notes memo-loop-again
      nt_stop
      desk_fail "after the $click click the message came again by itself"
      return 1
    fi
  done
  nt_finish
}
