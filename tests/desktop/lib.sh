# shellcheck shell=bash
# shellcheck disable=SC2034  # the DESK_ globals are read by the scripts that source this file
# A private desktop for the desktop checks, and helpers to drive the program on it.
#
#   desk_start                 Xvfb (1280x1024x24, no TCP) on a free display, openbox, a blue root,
#                              trayer as tray host and a PulseAudio server with a null sink, each
#                              with its own HOME and XDG_RUNTIME_DIR under one temporary folder.
#   desk_stop                  ends every process started here (by its pid) and removes the folder.
#   desk_copy_program SRC      copies the program folder SRC into a fresh temporary program folder;
#                              sets DESK_PROGRAM_DIR.
#   desk_launch [DIR]          starts DIR/tavimor on the desktop (with DESK_LAUNCH_ENV's changes to
#                              its environment); sets DESK_PROGRAM_PID. A command in the array
#                              DESK_LAUNCH_WRAP, when set, runs the program (it ends by running
#                              its arguments).
#   desk_start_copy AREA ...   starts a fresh copy with data files that bring up no message box and
#                              waits for its main window; sets DESK_MAIN (desk_start_painted: and
#                              for the window's paint).
#   desk_end_program [PID]     ends a program started by desk_launch.
#
# The helpers below them find windows, click and type, count colours and write data files; the
# area checks (checks/*.sh) use them and report through desk_fail and desk_shot.
#
# Every wait has a deadline. Sourcing this file changes no shell option of the caller.

DESK_TMP=""
DESK_DISPLAY=""
DESK_XVFB_PID=""
DESK_WM_PID=""
DESK_TRAY_PID=""
DESK_TRAY_WIN=""
DESK_PULSE_PID=""
DESK_PULSE_SERVER=""
DESK_PROGRAM_DIR=""
DESK_PROGRAM_PID=""
DESK_PROGRAM_LOG=""
DESK_MAIN=""
DESK_PROGRAM_PIDS=()
DESK_LAUNCH_ENV=()
DESK_LAUNCH_WRAP=()
DESK_COPIES=0
DESK_ERROR=""
# The colour of the root window, which shows wherever no window covers the screen.
DESK_ROOT_BLUE=0000FF

# ImageMagick 6 itself, not whatever `convert` comes first on PATH.
if command -v convert-im6.q16 >/dev/null 2>&1; then
  DESK_CONVERT=$(command -v convert-im6.q16)
else
  DESK_CONVERT=/usr/bin/convert
fi

desk_log() { printf '[desktop] %s\n' "$*" >&2; }

# Milliseconds since the epoch.
desk_now_ms() { local t=${EPOCHREALTIME/./}; echo $((10#$t / 1000)); }

# desk_poll TIMEOUT_S CMD...: runs CMD every 0.1 s until it succeeds (0) or TIMEOUT_S passes (1).
desk_poll() {
  local timeout=$1; shift
  local end=$(($(desk_now_ms) + ${timeout%.*} * 1000))
  while :; do
    "$@" && return 0
    (($(desk_now_ms) >= end)) && return 1
    sleep 0.1
  done
}

# desk_poll_out TIMEOUT_S CMD...: like desk_poll, and prints the output of the run that succeeded.
desk_poll_out() {
  local timeout=$1; shift
  local end=$(($(desk_now_ms) + ${timeout%.*} * 1000)) out
  while :; do
    if out=$("$@"); then printf '%s\n' "$out"; return 0; fi
    (($(desk_now_ms) >= end)) && return 1
    sleep 0.1
  done
}

# An X client call with a deadline, on the private display.
desk_x() { DISPLAY="$DESK_DISPLAY" timeout 10 "$@"; }

# True while PID runs (a zombie that has not been reaped counts as ended).
desk_alive() {
  local pid=$1 stat
  [[ -n "$pid" && -r /proc/$pid/stat ]] || return 1
  stat=$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null) || return 1
  [[ -n "$stat" && "$stat" != Z && "$stat" != X ]]
}

# desk_kill PID [GRACE_S]: TERM, then KILL after GRACE_S seconds; reaps it when it is our child.
desk_kill() {
  local pid=$1 grace=${2:-3}
  [[ -n "$pid" ]] || return 0
  if desk_alive "$pid"; then
    kill -TERM "$pid" 2>/dev/null
    if ! desk_poll "$grace" eval "! desk_alive $pid"; then
      kill -KILL "$pid" 2>/dev/null
      desk_poll 2 eval "! desk_alive $pid"
    fi
  fi
  wait "$pid" 2>/dev/null
  return 0
}

desk_display_free() {
  local n=$1
  [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]
}

desk_start_xvfb() {
  local n
  for n in $(seq 77 99); do
    desk_display_free "$n" || continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset </dev/null >"$DESK_TMP/xvfb.log" 2>&1 &
    DESK_XVFB_PID=$!
    DESK_DISPLAY=":$n"
    # Ready when a client can connect and the lock file names our server; gone early when another
    # run took the display first (then a client may even reach that run's server for a moment).
    local end=$(($(desk_now_ms) + 10000)) owner
    while desk_alive "$DESK_XVFB_PID" && (($(desk_now_ms) < end)); do
      owner=$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")
      if [[ "$owner" == "$DESK_XVFB_PID" ]] && DISPLAY=":$n" timeout 5 xdpyinfo >/dev/null 2>&1; then
        return 0
      fi
      sleep 0.1
    done
    desk_kill "$DESK_XVFB_PID" 1
    DESK_XVFB_PID=""
    DESK_DISPLAY=""
  done
  DESK_ERROR="no X display could be started on :77 to :99 (see xvfb.log)"
  return 1
}

desk_wm_ready() { desk_x wmctrl -m 2>/dev/null | grep -qi openbox; }

desk_tray_window() {
  local w
  w=$(desk_x xdotool search --onlyvisible --pid "$DESK_TRAY_PID" 2>/dev/null | head -n1)
  [[ -n "$w" ]] && DESK_TRAY_WIN=$w
}

desk_pulse_ready() {
  PULSE_SERVER="$DESK_PULSE_SERVER" HOME="$DESK_TMP/home" XDG_RUNTIME_DIR="$DESK_TMP/run" \
    timeout 5 pactl list sinks short 2>/dev/null | grep -q '	null	'
}

desk_start() {
  DESK_ERROR=""
  DESK_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tavimor-desktop.XXXXXX") || { DESK_ERROR="no temporary folder"; return 1; }
  mkdir -p "$DESK_TMP/home" "$DESK_TMP/run" "$DESK_TMP/config"
  chmod 700 "$DESK_TMP/run"

  desk_start_xvfb || return 1
  desk_log "Xvfb on $DESK_DISPLAY (pid $DESK_XVFB_PID)"

  DISPLAY="$DESK_DISPLAY" HOME="$DESK_TMP/home" XDG_CONFIG_HOME="$DESK_TMP/config" \
    XDG_RUNTIME_DIR="$DESK_TMP/run" openbox --sm-disable </dev/null >"$DESK_TMP/openbox.log" 2>&1 &
  DESK_WM_PID=$!
  desk_poll 10 desk_wm_ready || { DESK_ERROR="openbox did not come up (see openbox.log)"; return 1; }
  desk_x xsetroot -solid "#$DESK_ROOT_BLUE" || { DESK_ERROR="xsetroot failed"; return 1; }

  DISPLAY="$DESK_DISPLAY" HOME="$DESK_TMP/home" XDG_CONFIG_HOME="$DESK_TMP/config" \
    XDG_RUNTIME_DIR="$DESK_TMP/run" \
    trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
    --transparent false </dev/null >"$DESK_TMP/trayer.log" 2>&1 &
  DESK_TRAY_PID=$!
  # trayer holds the tray selection by the time its panel is mapped.
  desk_poll 10 desk_tray_window || { DESK_ERROR="trayer showed no panel (see trayer.log)"; return 1; }

  DESK_PULSE_SERVER="unix:$DESK_TMP/run/pulse/native"
  HOME="$DESK_TMP/home" XDG_RUNTIME_DIR="$DESK_TMP/run" XDG_CONFIG_HOME="$DESK_TMP/config" \
    pulseaudio --daemonize=no --exit-idle-time=-1 --system=false -n \
    --load="module-null-sink sink_name=null" \
    --load="module-null-source source_name=quiet" \
    --load="module-loopback source=quiet sink=null latency_msec=20" \
    --load="module-native-protocol-unix auth-anonymous=1" </dev/null >"$DESK_TMP/pulseaudio.log" 2>&1 &
  DESK_PULSE_PID=$!
  desk_poll 15 desk_pulse_ready || { DESK_ERROR="PulseAudio null sink did not come up (see pulseaudio.log)"; return 1; }

  desk_log "openbox $DESK_WM_PID, trayer $DESK_TRAY_PID (window $DESK_TRAY_WIN), pulseaudio $DESK_PULSE_PID"
  return 0
}

# Keeps the logs of the desktop's processes and of every program run in DIR.
desk_keep_logs() {
  local dir=$1 f n
  [[ -n "$DESK_TMP" && -d "$DESK_TMP" ]] || return 0
  mkdir -p "$dir"
  for f in "$DESK_TMP"/*.log; do [[ -e "$f" ]] && cp "$f" "$dir/"; done
  for f in "$DESK_TMP"/program-*/program.log; do
    [[ -e "$f" ]] || continue
    n=$(basename "$(dirname "$f")")
    cp "$f" "$dir/$n.log"
  done
  return 0
}

desk_stop() {
  local pid
  for pid in "${DESK_PROGRAM_PIDS[@]}"; do desk_kill "$pid" 2; done
  DESK_PROGRAM_PIDS=()
  desk_kill "$DESK_TRAY_PID" 2
  desk_kill "$DESK_WM_PID" 2
  desk_kill "$DESK_PULSE_PID" 3
  desk_kill "$DESK_XVFB_PID" 3
  DESK_TRAY_PID="" DESK_WM_PID="" DESK_PULSE_PID="" DESK_XVFB_PID=""
  if [[ -n "$DESK_TMP" && -d "$DESK_TMP" ]]; then
    rm -rf -- "$DESK_TMP"
  fi
  DESK_TMP=""
}

# ---- the program ------------------------------------------------------------------------------

desk_copy_program() {
  local src=$1
  DESK_COPIES=$((DESK_COPIES + 1))
  DESK_PROGRAM_DIR="$DESK_TMP/program-$DESK_COPIES/Tavimor"
  mkdir -p "$DESK_PROGRAM_DIR"
  cp -a -- "$src/." "$DESK_PROGRAM_DIR/"
}

desk_launch() {
  local dir=${1:-$DESK_PROGRAM_DIR}
  DESK_PROGRAM_LOG="$(dirname "$dir")/program.log"
  [[ -x "$dir/tavimor" ]] || { DESK_ERROR="no executable $dir/tavimor"; return 1; }
  # Both message buses point nowhere: the tray icon goes to trayer (not to a status-notifier host of
  # the developer's own session), and a shut-down request from a test run reaches no system bus.
  local settings=(DISPLAY="$DESK_DISPLAY" QT_QPA_PLATFORM=xcb PULSE_SERVER="$DESK_PULSE_SERVER"
    HOME="$DESK_TMP/home" XDG_RUNTIME_DIR="$DESK_TMP/run" XDG_CONFIG_HOME="$DESK_TMP/config"
    DBUS_SESSION_BUS_ADDRESS="unix:path=$DESK_TMP/no-session-bus"
    DBUS_SYSTEM_BUS_ADDRESS="unix:path=$DESK_TMP/no-system-bus")
  # DESK_LAUNCH_ENV: NAME=VALUE settings that add to or replace those above; a bare NAME unsets it.
  local unset=() e kept s
  for e in "${DESK_LAUNCH_ENV[@]}"; do
    if [[ "$e" == *=* ]]; then
      settings+=("$e")
    else
      unset+=(-u "$e")
      kept=()
      for s in "${settings[@]}"; do [[ "$s" == "$e="* ]] || kept+=("$s"); done
      settings=("${kept[@]}")
    fi
  done
  (
    cd "$dir" || exit 1
    exec "${DESK_LAUNCH_WRAP[@]}" env "${unset[@]}" "${settings[@]}" "$dir/tavimor"
  ) </dev/null >"$DESK_PROGRAM_LOG" 2>&1 &
  DESK_PROGRAM_PID=$!
  DESK_PROGRAM_PIDS+=("$DESK_PROGRAM_PID")
  return 0
}

desk_end_program() {
  local pid=${1:-$DESK_PROGRAM_PID}
  desk_kill "$pid" 3
}

# Last lines of the program's output, on one line, for a failure reason.
desk_program_tail() {
  [[ -r "$DESK_PROGRAM_LOG" ]] || return 0
  tail -n 3 "$DESK_PROGRAM_LOG" | tr '\n' ' ' | cut -c1-300
}

# The program folder the area checks copy: the runner's, or TAVIMOR_PROGRAM_DIR for a run by hand.
desk_program_src() { echo "${PROGRAM_SRC:-${TAVIMOR_PROGRAM_DIR:-}}"; }

# desk_fail TEXT...: a failed step of a check: the text becomes the runner's reason and is printed.
desk_fail() {
  reason="$*"
  echo "$*"
  return 1
}

# desk_skip TEXT...: a check that cannot run on this machine says why; it then returns DESK_SKIP,
# which the runner reports as skipped, neither passed nor failed.
DESK_SKIP=77
desk_skip() {
  reason="$*"
  echo "$*"
}

# desk_shot AREA NAME: the whole screen as desktop-AREA-NAME.png among the runner's artefacts (in
# the desktop's own folder for a run by hand).
desk_shot() { screenshot "${ARTEFACTS:-$DESK_TMP}/desktop-$1-$2.png"; }

# write_crlf_lines FILE VALUE...: writes each value as one line ended by CR LF, as the program's
# data files are.
write_crlf_lines() {
  local file=$1 v; shift
  : >"$file"
  for v in "$@"; do printf '%s\r\n' "$v" >>"$file"; done
}

# desk_fake_program FOLDER NAME RECORD: an executable FOLDER/NAME that, when run, writes into RECORD
# the number of its arguments and then each argument on a line of its own. It needs no PATH.
desk_fake_program() {
  mkdir -p "$1"
  {
    echo '#!/bin/sh'
    printf '{ echo "$#"; for a in "$@"; do printf "%%s\\n" "$a"; done; } >%q && /bin/mv %q %q\n' "$3.part" "$3.part" "$3"
  } >"$1/$2"
  chmod +x "$1/$2"
}

# desk_fake_ran RECORD WHAT ARG...: waits up to 5 s for the record of a fake program and compares
# it with the arguments ARG...; when they differ, or no record comes, fails with a reason naming
# WHAT.
desk_fake_ran() {
  local record=$1 what=$2 expected; shift 2
  expected=$(printf '%s\n' "$#" "$@")
  desk_poll 5 test -e "$record" || { desk_fail "$what did not run within 5 s"; return 1; }
  [[ "$(cat "$record")" == "$expected" ]] ||
    { desk_fail "$what got $(tr '\n' '|' <"$record"), expected $(tr '\n' '|' <<<"$expected")"; return 1; }
}

# Alarm.dat with the alarm off (12:00 AM, no actions): with it the start-up shows no message box.
DESK_ALARM_OFF=(12 00 AM 0 0 0)

# desk_start_copy AREA [SETUP [ARG...]]: starts a fresh copy of the program folder with an Alarm.dat
# of the alarm off, after SETUP ARG... (run with DESK_PROGRAM_DIR naming the copy) has added or
# replaced data files, and waits up to 10 s for the main window. Sets DESK_PROGRAM_PID and
# DESK_MAIN; when no main window comes it saves desktop-AREA-no-main-window.png, ends the program
# and fails.
desk_start_copy() {
  local area=$1 src main; shift
  DESK_MAIN=""
  src=$(desk_program_src)
  [[ -n "$src" && -x "$src/tavimor" ]] || { desk_fail "no program folder to copy (PROGRAM_SRC)"; return 1; }
  desk_copy_program "$src"
  write_crlf_lines "$DESK_PROGRAM_DIR/Alarm.dat" "${DESK_ALARM_OFF[@]}"
  (($# == 0)) || "$@"
  desk_launch "$DESK_PROGRAM_DIR" || { desk_fail "$DESK_ERROR"; return 1; }
  if ! main=$(desk_poll_out 10 find_main_window "$DESK_PROGRAM_PID"); then
    desk_shot "$area" no-main-window
    desk_end_program "$DESK_PROGRAM_PID"
    desk_fail "no main window within 10 s: $(desk_program_tail)"
    return 1
  fi
  DESK_MAIN=$(head -n1 <<<"$main")
}

# desk_wait_painted WINDOW: waits up to 5 s until the middle of the window no longer shows the
# root's blue, i.e. until the program has painted it; 1 when it has not.
desk_wait_painted() {
  local x y w h
  read -r x y w h < <(window_geometry "$1") || return 1
  desk_poll 5 desk_painted_at $((x + w / 2)) $((y + h / 2))
}

desk_painted_at() { [[ $(pixel_at "$1" "$2") != "$DESK_ROOT_BLUE" ]]; }

# desk_start_painted AREA [SETUP [ARG...]]: desk_start_copy, then a moment for the main window to
# be painted (a check that clicks it goes on after 5 s even when it was not).
desk_start_painted() {
  desk_start_copy "$@" || return 1
  desk_wait_painted "$DESK_MAIN" || true
  return 0
}

# ---- windows ----------------------------------------------------------------------------------

# wait_for_window NAME TIMEOUT: prints the ids of the visible windows whose name matches the
# regular expression NAME once there is one; 1 when none shows within TIMEOUT seconds.
wait_for_window() {
  local name=$1 timeout=${2:-5} ids
  local end=$(($(desk_now_ms) + ${timeout%.*} * 1000))
  while :; do
    ids=$(desk_x xdotool search --onlyvisible --name "$name" 2>/dev/null)
    if [[ -n "$ids" ]]; then echo "$ids"; return 0; fi
    (($(desk_now_ms) >= end)) && return 1
    sleep 0.1
  done
}

# window_list PID: one line per visible window of PID: "ID<TAB>TYPE<TAB>NAME", TYPE being
# dialog or normal (from _NET_WM_WINDOW_TYPE). The program's tray icon window, embedded in the tray
# host and named like the program, is left out.
window_list() {
  local pid=$1 w type name tray=""
  [[ -n "$DESK_TRAY_WIN" ]] && tray=$(desk_x xwininfo -tree -id "$DESK_TRAY_WIN" 2>/dev/null)
  for w in $(desk_x xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    if [[ -n "$tray" ]] && grep -Eq "^[[:space:]]+$(printf '0x%x' "$w")[[:space:]]" <<<"$tray"; then
      continue
    fi
    if desk_x xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_DIALOG'; then
      type=dialog
    else
      type=normal
    fi
    name=$(desk_x xdotool getwindowname "$w" 2>/dev/null)
    printf '%s\t%s\t%s\n' "$w" "$type" "$name"
  done
}

# find_window PID TYPE NAME_REGEX: prints the id of the first visible window of PID of that type
# whose name matches; 1 when there is none.
find_window() {
  local pid=$1 want=$2 re=$3 w type name
  while IFS=$'\t' read -r w type name; do
    if [[ "$type" == "$want" && "$name" =~ $re ]]; then echo "$w"; return 0; fi
  done < <(window_list "$pid")
  return 1
}

# find_main_window PID: the id of the program's main window. The tray icon's own window carries the
# same name, so the main window is told by its size.
find_main_window() {
  local pid=$1 id type name x y w h
  while IFS=$'\t' read -r id type name; do
    [[ "$type" == normal && "$name" == Tavimor ]] || continue
    read -r x y w h < <(window_geometry "$id") || continue
    if ((w >= 400 && h >= 300)); then echo "$id"; return 0; fi
  done < <(window_list "$pid")
  return 1
}

# window_geometry ID: prints "X Y WIDTH HEIGHT" of the window's client area in root coordinates.
window_geometry() {
  desk_x xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X:/ {x=$NF} /Absolute upper-left Y:/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
    END { if (w == "") exit 1; print x, y, w, h }'
}

# window_frame_extents ID: prints "LEFT RIGHT TOP BOTTOM" of the frame the window manager drew.
window_frame_extents() {
  desk_x xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',' | grep .
}

# window_place ID: prints "X Y" of the window's top-left corner; window_at ID X Y: true when it is there.
window_place() {
  local x y w h
  read -r x y w h < <(window_geometry "$1") || return 1
  echo "$x $y"
}
window_at() { [[ $(window_place "$1") == "$2 $3" ]]; }

# window_mapped ID: true while the window is mapped and viewable; window_unmapped ID: while not.
window_mapped() { desk_x xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
window_unmapped() { ! window_mapped "$1"; }

# stacked_above UPPER LOWER: true when the window manager stacks UPPER above LOWER.
stacked_above() {
  local list upper lower i=0 w pos_u=-1 pos_l=-1
  list=$(desk_x xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# *//p' | tr -d ',') || return 1
  upper=$(printf '0x%x' "$1")
  lower=$(printf '0x%x' "$2")
  for w in $list; do
    w=$(printf '0x%x' "$w")
    [[ "$w" == "$upper" ]] && pos_u=$i
    [[ "$w" == "$lower" ]] && pos_l=$i
    i=$((i + 1))
  done
  ((pos_u >= 0 && pos_l >= 0 && pos_u > pos_l))
}

# await_dialog PID TITLE_REGEX: the id of the dialog window of PID with that title, within 5 s.
await_dialog() { desk_poll_out 5 find_window "$1" dialog "$2"; }

# no_dialog PID: true while PID shows no dialog window (no message box, prompt or file dialog).
no_dialog() { ! find_window "$1" dialog '.' >/dev/null; }

# dismiss_boxes PID: answers with Return every message box of PID that comes up within a second of
# the one before (at most six), as when the first page click loads the slot panels and each reports
# its missing file.
dismiss_boxes() {
  local pid=$1 box i
  for ((i = 0; i < 6; i++)); do
    box=$(desk_poll_out 1 find_window "$pid" dialog '.') || return 0
    box=$(head -n1 <<<"$box")
    press_key Return "$box"
    desk_poll 2 window_unmapped "$box"
  done
}

# ---- screen and input -------------------------------------------------------------------------

# screenshot FILE: the whole screen as a PNG.
screenshot() {
  mkdir -p "$(dirname "$1")"
  desk_x import -window root "$1" 2>/dev/null
}

# pixel_at X Y [FILE]: the colour at X,Y as RRGGBB (from FILE, or from a fresh screenshot).
pixel_at() {
  local x=$1 y=$2 file=${3:-} fresh=""
  if [[ -z "$file" ]]; then
    file="$DESK_TMP/pixel.png"; fresh=1
    screenshot "$file" || return 1
  fi
  timeout 20 "$DESK_CONVERT" "$file" -format "%[hex:p{$x,$y}]" info: 2>/dev/null | cut -c1-6
  [[ -n "$fresh" ]] && rm -f "$file"
  return 0
}

# click_at X Y [BUTTON]: moves the pointer to X,Y (screen pixels) and clicks.
click_at() {
  desk_x xdotool mousemove "$1" "$2" || return 1
  sleep 0.1
  desk_x xdotool click "${3:-1}"
}

# click_in WINDOW DX DY [BUTTON]: clicks at DX,DY of the window's client area.
click_in() {
  local x y w h
  read -r x y w h < <(window_geometry "$1") || return 1
  click_at $((x + $2)) $((y + $3)) "${4:-1}"
}

# count_colour FILE X Y W H RRGGBB [FUZZ]: how many pixels of the W x H area at X,Y (screen pixels)
# of the picture FILE have that colour: exactly, or within FUZZ (as 15%).
count_colour() {
  local n fuzz=()
  [[ -n "${7:-}" ]] && fuzz=(-fuzz "$7")
  n=$(timeout 20 "$DESK_CONVERT" "$1" -crop "${4}x${5}+${2}+${3}" +repage "${fuzz[@]}" \
    -fill black +opaque "#$6" -fill white -opaque "#$6" -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null)
  echo "${n:-0}"
}

# activate_window ID: gives the window the keyboard focus (through the window manager, or directly
# when that fails).
activate_window() {
  DISPLAY="$DESK_DISPLAY" timeout 3 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
    desk_x xdotool windowfocus "$1" >/dev/null 2>&1
}

# press_key KEY [WINDOW]: activates WINDOW when given, then types KEY (an xdotool key name).
press_key() {
  local key=$1 w=${2:-}
  if [[ -n "$w" ]]; then
    activate_window "$w"
    sleep 0.1
  fi
  desk_x xdotool key "$key"
}

# tray_icon_of PID: prints the id of the window of PID (mapped or not) that the tray host holds
# embedded, the program's icon; 1 when it holds none.
tray_icon_of() {
  local pid=$1 tree w
  [[ -n "$DESK_TRAY_WIN" ]] || return 1
  tree=$(desk_x xwininfo -tree -id "$DESK_TRAY_WIN" 2>/dev/null) || return 1
  for w in $(desk_x xdotool search --pid "$pid" 2>/dev/null); do
    if grep -Eq "^[[:space:]]+$(printf '0x%x' "$w")[[:space:]]" <<<"$tree"; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# tray_holds_window_of PID: true when a window of PID is embedded in the tray host.
tray_holds_window_of() { tray_icon_of "$1" >/dev/null; }

# ---- window-manager hints ---------------------------------------------------------------------

# wm_allowed_actions ID: the actions the window manager allows for the window, one a line, without
# their _NET_WM_ACTION_ prefix (MOVE, RESIZE, MINIMIZE, MAXIMIZE_HORZ, CLOSE, ...).
wm_allowed_actions() {
  desk_x xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | sed -n 's/^[^=]*= *//p' | tr ',' '\n' |
    sed 's/^ *//; s/^_NET_WM_ACTION_//' | grep .
}

# motif_functions ID: the functions of the window's _MOTIF_WM_HINTS as a decimal number (resize 2,
# move 4, minimise 8, maximise 16, close 32); "all" when the hints leave them open, "none" without
# hints.
motif_functions() {
  local f flags functions
  f=$(desk_x xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/^[^=]*= *//p' | tr -d ' ') || return 1
  [[ -n "$f" ]] || { echo none; return 0; }
  IFS=, read -r flags functions _ <<<"$f"
  if ((flags & 1)); then echo $((functions)); else echo all; fi
}

# desk_check_window_kind ID WHAT FUNCTIONS: fails, with the reason, when the window manager offers
# to resize or maximise the window, or when the window's Motif functions are not FUNCTIONS. (A window
# manager may take from those functions only what it will: openbox takes resize and move, and
# offers minimise and close whatever they say.)
desk_check_window_kind() {
  local id=$1 what=$2 want=$3 allowed a got
  # The window manager sets the allowed actions once it manages the window.
  desk_poll 3 eval "wm_allowed_actions $id >/dev/null" || { desk_fail "the window manager gives the $what no allowed actions"; return 1; }
  allowed=$(wm_allowed_actions "$id" | tr '\n' ' ')
  for a in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    if grep -qw "$a" <<<"$allowed"; then
      desk_fail "the window manager offers $a for the $what (allowed: $allowed)"
      return 1
    fi
  done
  got=$(motif_functions "$id")
  [[ "$got" == "$want" ]] || { desk_fail "the $what's Motif functions are $got, expected $want"; return 1; }
  return 0
}
