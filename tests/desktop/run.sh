#!/usr/bin/env bash
# Desktop checks of the built program: each run starts it from a fresh temporary copy of its program
# folder on a private X desktop (openbox, trayer, PulseAudio null sink) and drives it as a user does.
#
#   bash tests/desktop/run.sh PROGRAM_FOLDER
#
# Prints "ok NAME" or "FAIL NAME: reason" per check and then "N passed, N failed"; exits 1 when a
# check failed. Screenshots and logs go to $TAVIMOR_ARTEFACTS (default: artefacts/ beside the
# program folder).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/lib.sh"

if [[ $# -ne 1 ]]; then
  echo "usage: $0 PROGRAM_FOLDER" >&2
  exit 2
fi
PROGRAM_SRC=$(realpath -m "$1")
ARTEFACTS=${TAVIMOR_ARTEFACTS:-$(dirname "$PROGRAM_SRC")/artefacts}
mkdir -p "$ARTEFACTS"
rm -f "$ARTEFACTS"/desktop-*.png
rm -rf "$ARTEFACTS/desktop-logs"

SCREEN_W=1280
SCREEN_H=1024
# The main window: 7920 x 6045 twips at 15 twips per pixel.
MAIN_W=$((7920 / 15))
MAIN_H=$((6045 / 15))
ROOT_BLUE=0000FF
# The middle of the "X" label (7380, 5580 twips; 390 x 330 twips) in window pixels.
EXIT_X=$(((7380 + 390 / 2) / 15))
EXIT_Y=$(((5580 + 330 / 2) / 15))

passed=0
failed=0
skipped=0
reason=""

finish() {
  desk_keep_logs "$ARTEFACTS/desktop-logs"
  desk_stop
}
trap finish EXIT
trap 'exit 130' INT TERM

run_check() {
  local name=$1; shift
  reason=""
  local status=0
  "$@" || status=$?
  if ((status == 0)); then
    echo "ok $name"
    passed=$((passed + 1))
  elif ((status == DESK_SKIP)); then
    echo "skip $name: ${reason:-no reason given}"
    skipped=$((skipped + 1))
  else
    echo "FAIL $name: ${reason:-no reason given}"
    failed=$((failed + 1))
  fi
}

# program_gone PID: reaps an ended program, keeps its exit status and sets the reason.
declare -A exit_status=()
program_gone() {
  local pid=$1
  if [[ -z "${exit_status[$pid]:-}" ]]; then
    wait "$pid" 2>/dev/null
    exit_status[$pid]=$?
  fi
  reason="the program ended (status ${exit_status[$pid]}): $(desk_program_tail)"
}

# need_running PID: true while PID runs; otherwise sets the reason.
need_running() {
  if [[ -z "$1" ]]; then reason="the program was not started"; return 1; fi
  desk_alive "$1" || { program_gone "$1"; return 1; }
}

save_shot() { screenshot "$ARTEFACTS/desktop-$1.png"; }

# ---- first start: no Alarm.dat ----------------------------------------------------------------

FIRST_PID=""
FIRST_MAIN=""

check_first_start_error_box() {
  desk_copy_program "$PROGRAM_SRC"
  rm -f "$DESK_PROGRAM_DIR/Alarm.dat"
  desk_launch || { reason=$DESK_ERROR; return 1; }
  FIRST_PID=$DESK_PROGRAM_PID

  # The box comes while the main window is still loading, so before that window is shown.
  local box
  if ! box=$(desk_poll_out 8 find_window "$FIRST_PID" dialog 'Tavimor'); then
    need_running "$FIRST_PID" || return 1
    save_shot first-start
    reason="no message box titled Tavimor within 8 s; windows: $(window_list "$FIRST_PID" | cut -f2,3 | tr '\t\n' ':;')"
    return 1
  fi
  save_shot first-start-error-box
  local early=""
  find_main_window "$FIRST_PID" >/dev/null && early=1

  press_key Return "$box"
  if ! desk_poll 3 eval "! find_window $FIRST_PID dialog Tavimor >/dev/null"; then
    reason="the message box is still shown 3 s after Return"
    return 1
  fi
  if [[ -n "$early" ]]; then
    reason="the main window was already shown while the error box was up"
    return 1
  fi
  return 0
}

check_main_window_place() {
  need_running "$FIRST_PID" || return 1
  if ! FIRST_MAIN=$(desk_poll_out 6 find_main_window "$FIRST_PID"); then
    save_shot no-main-window
    reason="no main window titled Tavimor within 6 s; windows: $(window_list "$FIRST_PID" | cut -f2,3 | tr '\t\n' ':;')"
    return 1
  fi
  FIRST_MAIN=$(head -n1 <<<"$FIRST_MAIN")
  local x y w h frame
  read -r x y w h < <(window_geometry "$FIRST_MAIN") || { reason="cannot read the window's geometry"; return 1; }
  if ((w != MAIN_W || h != MAIN_H)); then
    reason="size ${w}x${h}, expected ${MAIN_W}x${MAIN_H}"
    return 1
  fi
  frame=$(window_frame_extents "$FIRST_MAIN") || { reason="the window manager gives no frame extents"; return 1; }
  if [[ "$frame" != "0 0 0 0" ]]; then
    reason="the window manager decorates it (frame left right top bottom: $frame)"
    return 1
  fi
  # Centred within 2 pixels: |x - (SW - w) / 2| <= 2, in whole numbers.
  local dx=$((2 * x + w - SCREEN_W)) dy=$((2 * y + h - SCREEN_H))
  if ((dx < -4 || dx > 4 || dy < -4 || dy > 4)); then
    reason="at $x,$y, not centred on the ${SCREEN_W}x${SCREEN_H} screen"
    return 1
  fi
  return 0
}

check_main_window_shape() {
  [[ -n "$FIRST_MAIN" ]] || { reason="no main window"; return 1; }
  local x y w h shot="$DESK_TMP/main.png" corner mid
  read -r x y w h < <(window_geometry "$FIRST_MAIN") || { reason="cannot read the window's geometry"; return 1; }
  # Poll until the window has been painted.
  local end=$(($(desk_now_ms) + 5000))
  while :; do
    screenshot "$shot" || { reason="screenshot failed"; return 1; }
    corner=$(pixel_at "$x" "$y" "$shot")
    mid=$(pixel_at $((x + w / 2)) $((y + h / 2)) "$shot")
    [[ "$corner" == "$ROOT_BLUE" && -n "$mid" && "$mid" != "$ROOT_BLUE" ]] && break
    if (($(desk_now_ms) >= end)); then
      cp "$shot" "$ARTEFACTS/desktop-main-window.png"
      if [[ "$corner" != "$ROOT_BLUE" ]]; then
        reason="the window's top-left pixel ($x,$y) is ${corner:-unreadable}, not the blue root: the outline is not cut away there"
      else
        reason="the middle of the window ($((x + w / 2)),$((y + h / 2))) shows the blue root"
      fi
      return 1
    fi
    sleep 0.2
  done
  cp "$shot" "$ARTEFACTS/desktop-main-window.png"
  return 0
}

check_tray_icon() {
  [[ -n "$DESK_TRAY_WIN" ]] || { reason="the tray host's window is not known"; return 1; }
  desk_alive "$DESK_TRAY_PID" || { reason="the tray host is not running"; return 1; }
  need_running "$FIRST_PID" || return 1
  if ! desk_poll 5 tray_holds_window_of "$FIRST_PID"; then
    reason="no window of the program is embedded in trayer's window within 5 s"
    return 1
  fi
  return 0
}

check_exit_asks_and_ends() {
  [[ -n "$FIRST_MAIN" ]] || { reason="no main window"; return 1; }
  need_running "$FIRST_PID" || return 1
  local x y w h q
  read -r x y w h < <(window_geometry "$FIRST_MAIN") || { reason="cannot read the window's geometry"; return 1; }
  click_at $((x + EXIT_X)) $((y + EXIT_Y)) || { reason="xdotool could not click"; return 1; }
  if ! q=$(desk_poll_out 5 find_window "$FIRST_PID" dialog '^Exit\?'); then
    save_shot exit-no-question
    reason="no question box titled Exit? within 5 s of clicking X at window pixel $EXIT_X,$EXIT_Y"
    return 1
  fi
  save_shot exit-question
  press_key Return "$(head -n1 <<<"$q")"
  if ! desk_poll 5 eval "! desk_alive $FIRST_PID"; then
    reason="still running 5 s after answering yes"
    return 1
  fi
  program_gone "$FIRST_PID"
  if ((exit_status[$FIRST_PID] != 0)); then
    reason="ended with status ${exit_status[$FIRST_PID]}: $(desk_program_tail)"
    return 1
  fi
  return 0
}

# ---- start with an Alarm.dat ------------------------------------------------------------------

# Six comma-separated fields to the file's CR LF lines.
write_alarm_file() {
  local IFS=, f
  read -r -a f <<<"$2"
  printf '%s\r\n' "${f[@]}" >"$1"
}

# The six lines of the file, comma-separated, blanks around the numbers of lines 4 to 6 dropped;
# "malformed: ..." when a line does not end in CR LF or the count is not six.
read_alarm_file() {
  local all content n i out=()
  all=$(cat "$1"; echo .) || return 1
  all=${all%.}
  content=$all
  if [[ "$content" != *$'\r\n' ]]; then
    printf 'malformed: %q' "$content"; return 0
  fi
  local lines=()
  while [[ -n "$content" ]]; do
    lines+=("${content%%$'\r\n'*}")
    content=${content#*$'\r\n'}
  done
  n=${#lines[@]}
  for ((i = 0; i < n; i++)); do
    if [[ "${lines[i]}" == *[$'\r\n']* ]] || ((n != 6)); then
      printf 'malformed: %q' "$all"; return 0
    fi
    if ((i >= 3)); then out+=("${lines[i]// /}"); else out+=("${lines[i]}"); fi
  done
  local IFS=,
  echo "${out[*]}"
}

mtime_differs() { [[ -e "$1" && $(stat -c %Y "$1") != "$2" ]]; }
alarm_file_holds() { [[ $(read_alarm_file "$1") == "$2" ]]; }

# check_start_with_alarm_file NAME WRITTEN EXPECTED: with Alarm.dat holding WRITTEN the program
# shows no message box, and rewrites the file to EXPECTED.
check_start_with_alarm_file() {
  local name=$1 written=$2 expected=$3 pid file old main="" box="" got
  desk_copy_program "$PROGRAM_SRC"
  file="$DESK_PROGRAM_DIR/Alarm.dat"
  write_alarm_file "$file" "$written"
  touch -d '2001-01-01 00:00:00' "$file"
  old=$(stat -c %Y "$file")
  desk_launch || { reason=$DESK_ERROR; return 1; }
  pid=$DESK_PROGRAM_PID

  local end=$(($(desk_now_ms) + 8000))
  while :; do
    box=$(find_window "$pid" dialog '.') && break
    main=$(find_main_window "$pid") && break
    need_running "$pid" || return 1
    (($(desk_now_ms) >= end)) && break
    sleep 0.1
  done
  if [[ -n "$box" ]]; then
    save_shot "alarm-file-$name"
    reason="a message box showed: $(desk_x xdotool getwindowname "$box")"
    desk_end_program "$pid"
    return 1
  fi
  if [[ -z "$main" ]]; then
    save_shot "alarm-file-$name"
    reason="no main window within 8 s"
    desk_end_program "$pid"
    return 1
  fi
  # A box that comes after the window would show within a moment.
  sleep 0.5
  if box=$(find_window "$pid" dialog '.'); then
    save_shot "alarm-file-$name"
    reason="a message box showed: $(desk_x xdotool getwindowname "$box")"
    desk_end_program "$pid"
    return 1
  fi
  save_shot "alarm-file-$name"

  if ! desk_poll 4 mtime_differs "$file" "$old"; then
    if [[ -e "$file" ]]; then reason="Alarm.dat was not rewritten"; else reason="Alarm.dat is gone"; fi
    desk_end_program "$pid"
    return 1
  fi
  # Give later saves of the same start a moment, then compare.
  if ! desk_poll 3 alarm_file_holds "$file" "$expected"; then
    got=$(read_alarm_file "$file")
    reason="Alarm.dat holds ${got:-nothing}, expected $expected"
    desk_end_program "$pid"
    return 1
  fi
  need_running "$pid" || return 1
  desk_end_program "$pid"
  return 0
}

# ---- run --------------------------------------------------------------------------------------

checks=(
  "first start shows the alarm-data error box|check_first_start_error_box"
  "main window ${MAIN_W}x${MAIN_H} centred without decorations|check_main_window_place"
  "main window cut to its outline|check_main_window_shape"
  "tray icon in the tray host|check_tray_icon"
  "X asks and yes ends the program|check_exit_asks_and_ends"
  "start with Alarm.dat of zeros keeps it|check_start_with_alarm_file zeros 7,05,PM,0,0,0 7,05,PM,0,0,0"
  "start with Alarm.dat of both actions keeps shut-down only|check_start_with_alarm_file both-actions 7,05,PM,0,1,1 7,05,PM,0,0,1"
)

# Each area adds its checks in checks/<area>.sh as functions named check_<area>_<what>; every such
# function runs, in file order, after the checks above.
shopt -s nullglob
for f in "$here/checks/"*.sh; do
  # shellcheck disable=SC1090
  source "$f"
  area=$(basename "$f" .sh)
  while read -r fn; do
    checks+=("${fn#check_} (${area})|$fn")
  done < <(grep -oE "^check_${area}_[A-Za-z0-9_]+" "$f" | sort -u)
done
shopt -u nullglob

if ! desk_start; then
  for c in "${checks[@]}"; do
    echo "FAIL ${c%%|*}: no desktop: $DESK_ERROR"
    failed=$((failed + 1))
  done
else
  for c in "${checks[@]}"; do
    # shellcheck disable=SC2086
    run_check "${c%%|*}" ${c#*|}
  done
fi

if ((skipped > 0)); then
  echo "$passed passed, $failed failed, $skipped skipped"
else
  echo "$passed passed, $failed failed"
fi
((failed == 0))
