# shellcheck shell=bash
# shellcheck disable=SC2034  # reason is read by the runner
# Desktop check of the playlist editor: a playlist built from a folder of generated audio files
# with the file browser, saved to a playlist file, replaced by another playlist file loaded back,
# and transferred to the media panel, whose player then plays the loaded list's first entry on the
# null sink. Sourced by the desktop runner after lib.sh, with the desktop started; the check starts
# its own copy of the program and ends it.
#
# Pixel places are relative to the top-left corner of the main window (15 twips to a pixel); the
# panels lie at 2805, 1125 twips in it.

PL_PID=""
PL_MAIN=""
PL_PANEL_X=187
PL_PANEL_Y=75

pl_fail() {
  reason="$*"
  return 1
}

pl_shot() { screenshot "${ARTEFACTS:-$DESK_TMP}/desktop-playlist-$1.png"; }

# pl_click DX DY [BUTTON]: clicks at DX,DY of the main window.
pl_click() {
  local x y w h
  read -r x y w h < <(window_geometry "$PL_MAIN") || return 1
  click_at $((x + $1)) $((y + $2)) "${3:-1}"
}

# pl_click_panel LEFT TOP WIDTH HEIGHT: clicks the middle of a control of a panel (twips).
pl_click_panel() {
  pl_click $((PL_PANEL_X + ($1 + $3 / 2) / 15)) $((PL_PANEL_Y + ($2 + $4 / 2) / 15))
}

# pl_dialog TITLE_REGEX: the id of the program's dialog window with that title.
pl_dialog() { find_window "$PL_PID" dialog "$1"; }

# pl_answer_file_dialog TITLE_REGEX PATH: types PATH into the file dialog and confirms it.
pl_answer_file_dialog() {
  local dlg
  dlg=$(desk_poll_out 8 pl_dialog "$1") || { pl_shot no-dialog; pl_fail "no dialog titled $1 within 8 s"; return 1; }
  dlg=$(head -n1 <<<"$dlg")
  DISPLAY="$DESK_DISPLAY" timeout 5 xdotool windowactivate --sync "$dlg" >/dev/null 2>&1 || true
  sleep 0.3
  # The file name box has the focus: replace whatever it holds.
  desk_x xdotool key ctrl+a || return 1
  desk_x xdotool type --delay 15 "$2" || return 1
  desk_x xdotool key Return || return 1
  desk_poll 5 eval "! pl_dialog '$1' >/dev/null" || { pl_shot dialog-stays; pl_fail "the dialog $1 is still up after Return"; return 1; }
}

# pl_highlighted_row LEFT TOP HEIGHT: the middle height (window pixels) of the highlighted row that
# the column at LEFT crosses between TOP and TOP + HEIGHT (the style's highlight, #308CC6).
pl_highlighted_row() {
  local x y w h shot="$DESK_TMP/playlist-rows.png" rows
  read -r x y w h < <(window_geometry "$PL_MAIN") || return 1
  screenshot "$shot" || return 1
  rows=$(timeout 20 "$DESK_CONVERT" "$shot" -crop "1x$3+$((x + $1))+$((y + $2))" +repage txt:- 2>/dev/null |
    awk -F'[,:]' '/#308CC6/ { print $2 }')
  [[ -n "$rows" ]] || return 1
  echo $(($2 + ($(head -n1 <<<"$rows") + $(tail -n1 <<<"$rows")) / 2))
}

# pl_file_is FILE LINE...: whether the file holds exactly these lines, each ended by CR LF.
pl_file_is() {
  local file=$1; shift
  [[ -e "$file" ]] && cmp -s "$file" <(printf '%s\r\n' "$@")
}

# The sink inputs of the program that are not corked, one "INDEX MEDIA_NAME" line each.
pl_playing_streams() {
  PULSE_SERVER="$DESK_PULSE_SERVER" HOME="$DESK_TMP/home" XDG_RUNTIME_DIR="$DESK_TMP/run" \
    timeout 5 pactl list sink-inputs 2>/dev/null | awk -v pid="$PL_PID" '
      /^Sink Input #/ { if (idx != "" && mine && !corked) print idx, name; idx = substr($3, 2); mine = 0; corked = 0; name = "" }
      /Corked: yes/ { corked = 1 }
      /application.process.id = / { v = $3; gsub(/"/, "", v); if (v == pid) mine = 1 }
      /media.name = / { name = $0; sub(/.*media.name = /, "", name) }
      END { if (idx != "" && mine && !corked) print idx, name }'
}

pl_has_stream() { [[ -n "$(pl_playing_streams)" ]]; }

# The generated audio files that the program holds open.
pl_open_tones() {
  local fd
  for fd in /proc/"$PL_PID"/fd/*; do
    readlink "$fd" 2>/dev/null
  done | grep -E '/tone[0-9]\.wav$' | sort -u
}

# Answers the message boxes titled like the program that come up within a moment, with OK.
pl_dismiss_boxes() {
  local box _
  for _ in 1 2 3 4; do
    box=$(desk_poll_out 2 pl_dialog '^Tavimor$') || return 0
    press_key Return "$(head -n1 <<<"$box")"
    desk_poll 3 eval "[[ \$(pl_dialog '^Tavimor$' | head -n1) != $(head -n1 <<<"$box") ]]" || true
  done
}

pl_stop() { [[ -n "$PL_PID" ]] && desk_end_program "$PL_PID"; PL_PID=""; PL_MAIN=""; }

# The folder of audio files: the last sub-folder of the program folder, where the browser starts.
# Run by desk_start_copy on the fresh copy.
pl_add_music() {
  local music=$DESK_PROGRAM_DIR/zmusic n
  mkdir -p "$music"
  for n in 1 2 3; do
    sox -q -n -r 44100 -c 2 -b 16 "$music/tone$n.wav" synth 30 sine $((300 * n)) vol 0.2 || return 1
  done
  : >"$music/notes.txt" # not a media file: the browser does not list it
}

check_playlist_build_save_load_transfer_plays() {
  local music lists x y w h
  command -v sox >/dev/null || { pl_fail "sox is not installed"; return 1; }
  desk_start_painted playlist pl_add_music || return 1
  PL_PID=$DESK_PROGRAM_PID
  PL_MAIN=$DESK_MAIN
  music="$DESK_PROGRAM_DIR/zmusic"
  [[ -e "$music/tone3.wav" ]] || { pl_stop; pl_fail "sox failed"; return 1; }
  lists="$DESK_TMP/lists"
  mkdir -p "$lists"

  # The "Playlist" page label (480, 3780 twips; 1710 x 345).
  pl_click $(((480 + 855) / 15)) $(((3780 + 172) / 15)) || { pl_stop; pl_fail "xdotool could not click"; return 1; }
  # The first page click loads the slot panels, which say that their files are missing yet.
  pl_dismiss_boxes
  sleep 0.5
  # Into the folder list (120, 420; 2175 x 1665): End highlights its last entry, the last
  # sub-folder, and a double click on it opens it; the file list follows.
  pl_click_panel 120 420 2175 1665
  sleep 0.3
  desk_x xdotool key End
  sleep 0.5
  local row
  if ! row=$(pl_highlighted_row $((PL_PANEL_X + 120 / 15 + 90)) $((PL_PANEL_Y + 420 / 15)) $((1665 / 15))); then
    pl_shot no-folder-highlight
    pl_stop
    pl_fail "no highlighted entry in the folder list after End"
    return 1
  fi
  read -r x y w h < <(window_geometry "$PL_MAIN")
  desk_x xdotool mousemove $((x + PL_PANEL_X + 120 / 15 + 60)) $((y + row)) click --repeat 2 --delay 80 1
  sleep 0.8
  # The file list (2400, 120; 2115 x 1980): a click on its first file, then all of them.
  pl_click $((PL_PANEL_X + 2400 / 15 + 30)) $((PL_PANEL_Y + 120 / 15 + 6))
  sleep 0.3
  desk_x xdotool key ctrl+a
  sleep 0.3
  pl_shot files-selected
  # "Add" (2880, 2160; 1710 x 225).
  pl_click_panel 2880 2160 1710 225
  sleep 0.8
  pl_shot added

  # "Save" (2880, 3900) to a new playlist file.
  pl_click_panel 2880 3900 1710 225
  pl_answer_file_dialog '^Save audio/video playlist$' "$lists/saved.avp" || { pl_stop; return 1; }
  if ! desk_poll 5 pl_file_is "$lists/saved.avp" "$music/tone1.wav" "$music/tone2.wav" "$music/tone3.wav"; then
    pl_shot saved
    reason="saved.avp holds $(od -c "$lists/saved.avp" 2>/dev/null | head -c 400 | tr '\n' ' '), expected the three tones with CR LF each"
    pl_stop
    return 1
  fi
  need_running "$PL_PID" || return 1

  # Another playlist file, whose first entry is the third tone, loaded over the playlist.
  printf '%s\r\n' "$music/tone3.wav" "$music/tone1.wav" >"$lists/loaded.avp"
  # "Load" (2880, 3660).
  pl_click_panel 2880 3660 1710 225
  pl_answer_file_dialog '^Load audio/video playlist$' "$lists/loaded.avp" || { pl_stop; return 1; }
  sleep 0.8
  pl_shot loaded
  # Saving it again shows what Load put into the playlist.
  pl_click_panel 2880 3900 1710 225
  pl_answer_file_dialog '^Save audio/video playlist$' "$lists/again.avp" || { pl_stop; return 1; }
  if ! desk_poll 5 pl_file_is "$lists/again.avp" "$music/tone3.wav" "$music/tone1.wav"; then
    reason="after Load, the playlist saved as $(od -c "$lists/again.avp" 2>/dev/null | head -c 400 | tr '\n' ' ')"
    pl_stop
    return 1
  fi
  # Only the beep of the save plays, and not for long.
  if ! desk_poll 5 eval "! pl_has_stream"; then
    pl_shot early-stream
    reason="a stream of the program goes on playing before the transfer: $(pl_playing_streams | tr '\n' ';')"
    pl_stop
    return 1
  fi

  # "Transfer" (2880, 4140): the media panel plays the first entry, hidden behind the editor.
  pl_click_panel 2880 4140 1710 225
  # The beep after the transfer is over in a moment; the tone lasts 30 s.
  sleep 2.5
  if ! desk_poll 8 pl_has_stream; then
    pl_shot no-stream
    need_running "$PL_PID" || return 1
    reason="no stream of the program on the null sink within 10 s of Transfer: $(desk_program_tail)"
    pl_stop
    return 1
  fi
  local open
  open=$(pl_open_tones)
  if [[ "$open" != "$music/tone3.wav" ]]; then
    reason="the player has ${open:-none of the tones} open, not only the loaded list's first entry tone3.wav"
    pl_stop
    return 1
  fi
  # It goes on playing.
  sleep 2
  pl_has_stream || { pl_fail "the stream ended within 5 s of a 30 s tone"; pl_stop; return 1; }
  # "Media" (480, 3360): the media panel, its title line naming the handed-over list.
  pl_click $(((480 + 855) / 15)) $(((3360 + 165) / 15))
  sleep 1
  pl_shot media-panel
  need_running "$PL_PID" || return 1
  pl_stop
  return 0
}

# A second Save proposes the name of the file saved before, without folder; the dialog opens in the
# folder where a dialog last chose a file, so Return replaces the user's playlist there and writes
# no copy into the program folder.
check_playlist_second_save_replaces_the_users_file() {
  desk_start_painted playlist || return 1
  PL_PID=$DESK_PROGRAM_PID
  PL_MAIN=$DESK_MAIN
  local lists="$DESK_TMP/user-lists"
  mkdir -p "$lists"
  printf '%s\r\n' /music/one.mp3 /music/two.mp3 >"$lists/start.avp"

  pl_click $(((480 + 855) / 15)) $(((3780 + 172) / 15)) || { pl_stop; pl_fail "xdotool could not click"; return 1; }
  pl_dismiss_boxes
  sleep 0.5
  # "Load" (2880, 3660), then "Save" (2880, 3900) to a new file in the user's folder.
  pl_click_panel 2880 3660 1710 225
  pl_answer_file_dialog '^Load audio/video playlist$' "$lists/start.avp" || { pl_stop; return 1; }
  pl_click_panel 2880 3900 1710 225
  pl_answer_file_dialog '^Save audio/video playlist$' "$lists/mine.avp" || { pl_stop; return 1; }
  if ! desk_poll 5 pl_file_is "$lists/mine.avp" /music/one.mp3 /music/two.mp3; then
    pl_stop
    pl_fail "the first Save did not write mine.avp with the two entries"
    return 1
  fi
  # The save leaves the last entry selected: "Remove" (2880, 2400) takes it away; a second Save
  # confirmed with Return as it opens writes the one entry left.
  pl_click_panel 2880 2400 1710 225
  sleep 0.5
  pl_click_panel 2880 3900 1710 225
  local dlg
  dlg=$(desk_poll_out 8 pl_dialog '^Save audio/video playlist$') || { pl_shot no-second-save; pl_stop; pl_fail "no second save dialog"; return 1; }
  press_key Return "$(head -n1 <<<"$dlg")"
  if ! desk_poll 5 pl_file_is "$lists/mine.avp" /music/one.mp3; then
    pl_shot second-save
    local where
    where=$(find "$DESK_PROGRAM_DIR" -name mine.avp 2>/dev/null | head -n1)
    pl_stop
    pl_fail "the second Save did not replace the user's mine.avp${where:+ (it wrote $where)}"
    return 1
  fi
  if [[ -e "$DESK_PROGRAM_DIR/mine.avp" ]]; then
    pl_stop
    pl_fail "the second Save wrote a copy into the program folder"
    return 1
  fi
  need_running "$PL_PID" || return 1
  pl_stop
  return 0
}
