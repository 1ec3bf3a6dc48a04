# shellcheck shell=bash
# shellcheck disable=SC2034  # reason and the SOAK_ figures are read by the runner and the soak bench
# The soak of sounds and media on the real desktop: sounds right after message boxes (the notepad's
# "Clear" answered Yes), "Load"s of WAV, MP3 and Ogg files with Loop on at random intervals, and a
# looping playlist, while a watcher follows the main window's clock. A crash is the program ending;
# a hang is the clock not changing on the screen for 5 s (the window no longer repaints).
#
# The desktop runner runs a short round (check_soak_sounds_and_loads_keep_the_program_alive);
# bench/soak/soak.sh runs the long one with the same helpers. Sourced after lib.sh and
# checks/media.sh and checks/notes.sh, whose helpers it uses.
#
# Places are pixels relative to the main window's top-left corner (15 twips a pixel); the panels
# lie at 2805, 1125 twips in it.

# The notepad's "Clear" (3420, 4020 twips, 1110 x 330), the media panel's "Loop" (2640, 3360,
# 930 x 270), "Rnd." box (1080, 3360, 255 x 195).
SOAK_CLEAR_AT="452 354"
SOAK_LOOP_AT="394 308"
SOAK_RANDOM_AT="267 305"
# The clock label (5340, 780 twips, 1875 x 195): the watcher's picture of it.
SOAK_CLOCK_GEOMETRY="125x13+356+52"
# No change of the clock for this long is a hang.
SOAK_HANG_MS=5000

SOAK_PID=""
SOAK_MAIN=""
SOAK_X=0
SOAK_Y=0
SOAK_WATCH_PID=""
SOAK_DIR=""
# Figures of the run: crashes and hangs seen, steps done, boxes that came up in between.
SOAK_CRASHES=0
SOAK_HANGS=0
SOAK_ERROR_BOXES=0
SOAK_EVENTS=()
SOAK_PHASE=""
SOAK_DONE=0
SOAK_STARTED=0

soak_log() { printf '[soak] %s\n' "$*" >&2; }

# soak_fixtures: the media files of the soak (WAV, MP3 and Ogg tones of 0.5 to 4 s) and a
# playlist of them, in SOAK_DIR.
soak_fixtures() {
  [[ -n "$SOAK_DIR" ]] || SOAK_DIR="$DESK_TMP/soak"
  [[ -e "$SOAK_DIR/list.avp" ]] && return 0
  mkdir -p "$SOAK_DIR"
  if ! command -v sox >/dev/null || ! command -v lame >/dev/null; then
    desk_fail "sox and lame are needed for the soak's files"
    return 1
  fi
  local s n=0 f
  for s in 4 0.5 2; do
    n=$((n + 1))
    f="$SOAK_DIR/tone$n"
    timeout 30 sox -q -n -r 44100 -c 2 -b 16 "$f.wav" synth "$s" sine $((300 + 110 * n)) vol 0.4 &&
      timeout 30 lame --quiet -b 128 "$f.wav" "$f.mp3" &&
      timeout 30 sox -q "$f.wav" "$f.ogg" || { desk_fail "sox or lame failed"; return 1; }
  done
  printf '%s\r\n' "$SOAK_DIR/tone2.ogg" "$SOAK_DIR/tone1.mp3" "$SOAK_DIR/tone3.wav" "$SOAK_DIR/tone2.mp3" \
    "$SOAK_DIR/tone3.ogg" "$SOAK_DIR/tone2.wav" >"$SOAK_DIR/list.avp"
}

# The files that "Load" takes in turn.
soak_load_files() { printf '%s\n' "$SOAK_DIR"/tone{1,2,3}.{wav,mp3,ogg}; }

# soak_click "DX DY": one click there, in one call of xdotool. A second click on the same place
# within the double-click time is a double click, which a label answers with DblClick and no second
# Click, as a user's fast pair of clicks does; so a click there waits out SOAK_DOUBLE_CLICK_MS after
# the one before.
SOAK_DOUBLE_CLICK_MS=500
SOAK_LAST_CLICK_AT=""
SOAK_LAST_CLICK_MS=0
soak_click() {
  local wait_ms
  if [[ "$1" == "$SOAK_LAST_CLICK_AT" ]]; then
    wait_ms=$((SOAK_LAST_CLICK_MS + SOAK_DOUBLE_CLICK_MS - $(desk_now_ms)))
    ((wait_ms > 0)) && sleep "$(printf '%d.%03d' $((wait_ms / 1000)) $((wait_ms % 1000)))"
  fi
  desk_x xdotool mousemove $((SOAK_X + ${1% *})) $((SOAK_Y + ${1#* })) click 1 || return 1
  SOAK_LAST_CLICK_AT=$1
  SOAK_LAST_CLICK_MS=$(desk_now_ms)
}

# soak_window TITLE_REGEX: the id of a visible window of the program with that title.
soak_window() { desk_x xdotool search --all --onlyvisible --pid "$SOAK_PID" --name "$1" 2>/dev/null | head -n1 | grep .; }

# soak_await TITLE_REGEX SECONDS: the id of that window once it shows.
soak_await() {
  local end=$(($(desk_now_ms) + $2 * 1000)) w
  while :; do
    w=$(soak_window "$1") && { echo "$w"; return 0; }
    (($(desk_now_ms) >= end)) && return 1
    desk_alive "$SOAK_PID" || return 1
    sleep 0.03
  done
}

# soak_gone TITLE_REGEX SECONDS: true once no window of that title shows.
soak_gone() {
  local end=$(($(desk_now_ms) + $2 * 1000))
  while soak_window "$1" >/dev/null; do
    (($(desk_now_ms) >= end)) && return 1
    sleep 0.03
  done
}

# ---- the watcher ---------------------------------------------------------------------------

# soak_watch_start: a background watcher that pictures the clock twice a second and writes each
# picture's time and digest to SOAK_DIR/clock (one line each; "covered:ID" while another window of
# the program lies over the clock, as the file dialog does, "covered:light" while what such a window
# left behind is still to be painted over), and the program's resident memory (kB) every 10 s to
# SOAK_DIR/rss.
soak_watch_start() {
  local pid=$SOAK_PID main=$SOAK_MAIN cx cy cw ch
  cw=${SOAK_CLOCK_GEOMETRY%%x*}
  ch=$(cut -d+ -f1 <<<"${SOAK_CLOCK_GEOMETRY#*x}")
  cx=$((SOAK_X + $(cut -d+ -f2 <<<"$SOAK_CLOCK_GEOMETRY")))
  cy=$((SOAK_Y + $(cut -d+ -f3 <<<"$SOAK_CLOCK_GEOMETRY")))
  : >"$SOAK_DIR/clock"
  (
    trap 'exit 0' TERM
    # The id of another window of the program that lies over the clock, if one does.
    covering() {
      local w x y ww wh
      for w in $(desk_x xdotool search --all --onlyvisible --pid "$pid" --name . 2>/dev/null); do
        [[ "$w" == "$main" ]] && continue
        read -r x y ww wh < <(window_geometry "$w") || { echo "$w"; return 0; }
        ((x < cx + cw && x + ww > cx && y < cy + ch && y + wh > cy)) && { echo "$w"; return 0; }
      done
      return 1
    }
    next_rss=0
    shot="$SOAK_DIR/clock.png"
    while desk_alive "$pid"; do
      now=$(desk_now_ms)
      # Looked for before and after the picture: a window that came or went meanwhile may be in it.
      if w=$(covering); then
        h=covered:$w
      elif DISPLAY="$DESK_DISPLAY" timeout 5 import -silent -window root -crop "${cw}x${ch}+${cx}+${cy}" "$shot" 2>/dev/null; then
        h=$(md5sum <"$shot" | cut -c1-16)
        # The clock is grey on black. A light picture is what a window that has just gone left
        # behind, until the program paints the clock again.
        light=$(timeout 5 "$DESK_CONVERT" "$shot" -colorspace Gray -format '%[fx:mean > 0.5 ? 1 : 0]' info: 2>/dev/null)
        [[ "$light" == 1 ]] && h=covered:light
        w=$(covering) && h=covered:$w
      else
        h=none
      fi
      echo "$now ${h:-none}" >>"$SOAK_DIR/clock"
      if ((now >= next_rss)); then
        echo "$now $(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)" >>"$SOAK_DIR/rss"
        next_rss=$((now + 10000))
      fi
      sleep 0.5
    done
  ) </dev/null >/dev/null 2>&1 &
  SOAK_WATCH_PID=$!
}

soak_watch_stop() {
  [[ -n "$SOAK_WATCH_PID" ]] && desk_kill "$SOAK_WATCH_PID" 2
  SOAK_WATCH_PID=""
}

# How long the clock has shown the same picture, in ms, judged from the watcher's pictures up to
# now. Pictures of a covered clock do not count, except that a clock covered by one and the same
# window for 15 s counts as still (no step of the soak keeps a window up that long). 0 while the
# watcher itself is behind (its last picture older than 1.5 s), so that a slow screen grab is not
# taken for a still clock.
soak_clock_still_ms() {
  tail -n 60 "$SOAK_DIR/clock" 2>/dev/null | awk -v now="$(desk_now_ms)" -v start="$SOAK_STARTED" '
    { all++; at[all] = $1; what[all] = $2 }
    $2 != "none" && $2 !~ /^covered/ { n++; t[n] = $1; h[n] = $2 }
    END {
      if (all > 0 && now - at[all] > 1500) { print 0; exit }
      covered = 0
      for (j = all; j > 0 && what[j] ~ /^covered/ && what[j] == what[all]; j--) covered = now - at[j]
      if (covered > 15000) { print covered; exit }
      if (n == 0) { print (all > 0 ? 0 : now - start); exit }
      i = n
      while (i > 1 && h[i - 1] == h[n]) i--
      # While the clock is covered, only what was seen of it counts.
      print (what[all] ~ /^covered/ ? t[n] : now) - t[i]
    }'
}

# ---- the program ---------------------------------------------------------------------------

# soak_start PAGE_AT: a fresh copy of the program, its main window painted, the page at PAGE_AT
# opened and the watcher running. Returns 2 when the program crashed while it started (recorded).
soak_start() {
  local page=$1 main src _
  src=$(desk_program_src)
  desk_copy_program "$src"
  write_crlf_lines "$DESK_PROGRAM_DIR/Alarm.dat" "${DESK_ALARM_OFF[@]}"
  nt_slot_files
  desk_launch "$DESK_PROGRAM_DIR" || { desk_fail "$DESK_ERROR"; return 1; }
  SOAK_PID=$DESK_PROGRAM_PID
  SOAK_STARTED=$(desk_now_ms)
  : >"$SOAK_DIR/clock"
  if ! main=$(desk_poll_out 10 find_main_window "$SOAK_PID"); then
    soak_healthy || return 2
    soak_stop
    desk_fail "no main window within 10 s"
    return 1
  fi
  SOAK_MAIN=$(head -n1 <<<"$main")
  desk_wait_painted "$SOAK_MAIN" || true
  read -r SOAK_X SOAK_Y _ _ < <(window_geometry "$SOAK_MAIN") || { desk_fail "no geometry of the main window"; return 1; }
  soak_click "$page" || { desk_fail "xdotool could not click"; return 1; }
  sleep 0.5
  : >"$SOAK_DIR/rss"
  soak_watch_start
}

soak_stop() {
  soak_watch_stop
  [[ -n "$SOAK_PID" ]] && desk_end_program "$SOAK_PID"
  SOAK_PID=""
}

# soak_event KIND TEXT: records a crash or a hang (with the threads' stacks of a hung program).
soak_event() {
  local kind=$1 text=$2 n
  n=$((SOAK_CRASHES + SOAK_HANGS + 1))
  text="$SOAK_PHASE step $((SOAK_DONE + 1)): $text"
  SOAK_EVENTS+=("$kind: $text")
  soak_log "$kind: $text"
  if [[ "$kind" == hang ]]; then
    SOAK_HANGS=$((SOAK_HANGS + 1))
    desk_shot soak "hang-$n"
    command -v gdb >/dev/null &&
      timeout 60 gdb -p "$SOAK_PID" -batch -ex 'thread apply all bt' >"${ARTEFACTS:-$DESK_TMP}/soak-hang-$n-stacks.txt" 2>&1
  else
    SOAK_CRASHES=$((SOAK_CRASHES + 1))
    [[ -r "$DESK_PROGRAM_LOG" ]] && cp "$DESK_PROGRAM_LOG" "${ARTEFACTS:-$DESK_TMP}/soak-crash-$n.log"
  fi
}

# soak_healthy: records and ends a program that has crashed or hung; true while it runs well.
soak_healthy() {
  if ! desk_alive "$SOAK_PID"; then
    local status
    wait "$SOAK_PID" 2>/dev/null
    status=$?
    soak_event crash "the program ended with status $status: $(desk_program_tail)"
    soak_stop
    return 1
  fi
  local still
  still=$(soak_clock_still_ms)
  if ((still > SOAK_HANG_MS)); then
    local up
    up=$(desk_x xdotool search --all --onlyvisible --pid "$SOAK_PID" --name . 2>/dev/null | while read -r w; do
      [[ "$w" == "$SOAK_MAIN" ]] || desk_x xdotool getwindowname "$w"; done | grep -v '^Tavimor$' | tr '\n' ',')
    cp "$SOAK_DIR/clock" "${ARTEFACTS:-$DESK_TMP}/soak-hang-$((SOAK_CRASHES + SOAK_HANGS + 1))-clock.txt" 2>/dev/null
    soak_event hang "the clock has not changed for $still ms${up:+ (windows up: $up)}"
    soak_stop
    return 1
  fi
  return 0
}

# soak_error_box: the id of a message box titled Tavimor (a failure report); the main window and
# the tray icon carry the same name, but are no dialogs.
soak_error_box() {
  local w
  for w in $(desk_x xdotool search --all --onlyvisible --pid "$SOAK_PID" --name '^Tavimor$' 2>/dev/null); do
    [[ "$w" == "$SOAK_MAIN" ]] && continue
    if desk_x xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# soak_dismiss_error_boxes: answers every failure report that is up, and counts it.
soak_dismiss_error_boxes() {
  local b
  while b=$(soak_error_box); do
    SOAK_ERROR_BOXES=$((SOAK_ERROR_BOXES + 1))
    desk_shot soak "error-box-$SOAK_ERROR_BOXES"
    press_key Return "$b"
    desk_poll 2 window_unmapped "$b" || return 1
  done
  return 0
}

# ---- the steps -----------------------------------------------------------------------------

# One sound after a message box: "Clear", the question answered Yes (Return), then the beep.
soak_sound_step() {
  local box
  soak_dismiss_error_boxes || return 1
  soak_click "$SOAK_CLEAR_AT" || return 1
  box=$(soak_await '^Sure\?$' 5) || return 1
  desk_x xdotool key Return
  if ! soak_gone '^Sure\?$' 1; then
    press_key Return "$box"
    soak_gone '^Sure\?$' 3 || return 1
  fi
}

# One "Load" of the file given through the open dialog.
soak_load_step() {
  local dlg
  soak_dismiss_error_boxes || return 1
  soak_click "$MEDIA_LOAD_AT" || return 1
  dlg=$(soak_await '^Load Media$' 5) || return 1
  soak_answer_dialog "$dlg" '^Load Media$' "$1"
}

# soak_answer_dialog WINDOW TITLE_REGEX PATH: types the path into the file dialog and confirms it.
# A Return that only closed the name box's completion list is given again.
soak_answer_dialog() {
  DISPLAY="$DESK_DISPLAY" timeout 3 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  desk_x xdotool key ctrl+a && desk_x xdotool type --delay 1 "$3" && desk_x xdotool key Return || return 1
  soak_gone "$2" 1 && return 0
  desk_x xdotool key --window "$1" Return
  soak_gone "$2" 2 && return 0
  desk_shot soak "dialog-stays-$SOAK_DONE"
  desk_x xwininfo -id "$1" -tree >"${ARTEFACTS:-$DESK_TMP}/soak-dialog-stays-$SOAK_DONE.txt" 2>&1
  desk_x xdotool key --window "$1" Escape
  soak_gone "$2" 2
  return 1
}

# The media page with Loop on.
soak_media_page() {
  soak_start "$MEDIA_PAGE_AT" || return
  soak_click "$SOAK_LOOP_AT"
}

soak_notes_page() { soak_start "$NT_NOTES_X $NT_NOTES_Y"; }

# soak_random_pause MAX_MS: sleeps a random time from 0 to MAX_MS.
soak_random_pause() { sleep "$(printf '0.%03d' $((RANDOM % ($1 + 1))))"; }

# soak_phase NAME COUNT SETUP STEP [PAUSE_MS]: runs STEP COUNT times on a program that SETUP
# started, with a random pause of up to PAUSE_MS after each; a crash or a hang is recorded and the
# phase goes on with a fresh program. Sets SOAK_DONE (steps done) and SOAK_FAILED_STEPS.
soak_phase() {
  local name=$1 count=$2 setup=$3 step=$4 pause=${5:-0} i=0 file setups_failed=0 rc
  local -a files
  mapfile -t files < <(soak_load_files)
  SOAK_PHASE=$name
  SOAK_DONE=0
  SOAK_FAILED_STEPS=0
  while ((i < count)); do
    if [[ -z "$SOAK_PID" ]]; then
      "$setup"
      rc=$?
      if ((rc != 0)); then
        # A program that crashed while it started has been recorded; the phase goes on with another.
        if ((rc == 2 && setups_failed < 5)); then
          setups_failed=$((setups_failed + 1))
          continue
        fi
        soak_stop
        soak_log "$name: the program could not be set up: $reason"
        return 1
      fi
      setups_failed=0
    fi
    file=${files[i % ${#files[@]}]}
    if ! "$step" "$file"; then
      SOAK_FAILED_STEPS=$((SOAK_FAILED_STEPS + 1))
      soak_healthy || continue
      # A step that failed on a healthy program (a click that went astray) is tried again, a few
      # times in a row at most.
      if ((SOAK_FAILED_STEPS > 20 + count / 20)); then
        soak_log "$name: too many failed steps"
        desk_shot soak "$name-failed-steps"
        soak_stop
        return 1
      fi
      continue
    fi
    i=$((i + 1))
    SOAK_DONE=$i
    soak_healthy || continue
    ((pause > 0)) && soak_random_pause "$pause"
  done
  return 0
}

# ---- the short round of the test command ----------------------------------------------------

check_soak_sounds_and_loads_keep_the_program_alive() {
  soak_fixtures || return 1
  SOAK_CRASHES=0 SOAK_HANGS=0 SOAK_ERROR_BOXES=0 SOAK_EVENTS=()
  soak_phase sounds 200 soak_notes_page soak_sound_step 0 || { desk_fail "sounds: $reason"; return 1; }
  soak_stop
  soak_phase loads 200 soak_media_page soak_load_step 200 || { desk_fail "loads: $reason"; return 1; }
  # The program of the last phase still runs and its clock moves.
  if [[ -n "$SOAK_PID" ]]; then
    sleep 2.5
    if ! soak_healthy || (($(soak_clock_still_ms) > 2000)); then
      soak_stop
      desk_fail "after the loads the clock stands still: ${SOAK_EVENTS[*]}"
      return 1
    fi
  fi
  soak_stop
  ((SOAK_CRASHES + SOAK_HANGS + SOAK_ERROR_BOXES == 0)) ||
    { desk_fail "$SOAK_CRASHES crashes, $SOAK_HANGS hangs, $SOAK_ERROR_BOXES error boxes: ${SOAK_EVENTS[*]}"; return 1; }
}
