#!/usr/bin/env bash
# The program at rest and its start, side by side with two tray programs of the system (Qmmp and
# Xpad), in interleaved rounds on one private desktop (Xvfb, openbox, trayer, PulseAudio null sink;
# the desktop checks' helpers):
#
#   - start: from the launch to the main window managed by the window manager; for this program
#     less the splash's one-second timer; for Xpad, which shows no window at a warm start, to the
#     tray host taking in its icon;
#   - resident memory a few seconds after the start;
#   - processor time at rest, in percent of one core, with the wake-ups (context switches) a
#     second: this program on its command page, on its media page (nothing loaded) and hidden to
#     the tray; the peers after their start.
#
#   bash bench/idle/idle.sh PROGRAM_FOLDER [BASELINE_FOLDER]
#
# With a second program folder (an older build), it is measured in every round too. Environment:
# IDLE_ROUNDS (default 5), IDLE_SECONDS per window at rest (default 20), IDLE_SETTLE seconds
# before each window (default 3). Qmmp and Xpad are Debian packages that this script installs when
# they are missing (the program's own install step never does). Each peer keeps one home folder for
# all rounds; every contender is started once before the first round, so that every measured start
# is warm.
#
# Goal: at rest at most 0.1 % of one core in each place; start less the splash at most 150 ms.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/../../tests/desktop/lib.sh"
# shellcheck source-path=SCRIPTDIR
source "$here/../../tests/desktop/checks/media.sh"
# shellcheck source-path=SCRIPTDIR
source "$here/../../tests/desktop/checks/notes.sh"

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 PROGRAM_FOLDER [BASELINE_FOLDER]" >&2
  exit 2
fi
PROGRAM=$(realpath -m "$1")
BASELINE=""
[[ $# -eq 2 ]] && BASELINE=$(realpath -m "$2")
ROUNDS=${IDLE_ROUNDS:-5}
WINDOW_S=${IDLE_SECONDS:-20}
SETTLE_S=${IDLE_SETTLE:-3}
SPLASH_MS=1000
for d in "$PROGRAM" ${BASELINE:+"$BASELINE"}; do
  [[ -x "$d/tavimor" ]] || { echo "no program in $d" >&2; exit 2; }
done
# shellcheck disable=SC2034  # the checks' helpers set it
reason="" # set by the checks' helpers

# ---- the peers --------------------------------------------------------------------------------

if ! command -v qmmp >/dev/null || ! command -v xpad >/dev/null; then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends qmmp xpad </dev/null ||
    { echo "qmmp and xpad could not be installed" >&2; exit 1; }
fi

# ---- measuring --------------------------------------------------------------------------------

RESULTS=""
SPY_PID=""
stop_spy() {
  [[ -n "$SPY_PID" ]] && kill "$SPY_PID" 2>/dev/null && wait "$SPY_PID" 2>/dev/null
  SPY_PID=""
}
trap 'stop_spy; desk_stop' EXIT
trap 'exit 130' INT TERM

# spy FILE CMD...: runs CMD (an X client that prints a line per event) in the background and writes
# each line it prints to FILE with the microseconds since the epoch in front.
spy() {
  local file=$1; shift
  : >"$file"
  DISPLAY="$DESK_DISPLAY" stdbuf -oL "$@" 2>/dev/null > >(
    while IFS= read -r line; do printf '%s %s\n' "${EPOCHREALTIME/./}" "$line"; done >>"$file"
  ) &
  SPY_PID=$!
  sleep 0.3 # the client has connected and printed the state before
}

# first_seen FILE PATTERN: the microseconds at which a spied line first matches the pattern.
first_seen() { awk -v re="$2" '$0 ~ re { print $1; exit }' "$1"; }

# The microseconds since the epoch.
now_us() { echo "${EPOCHREALTIME/./}"; }

# Each thread of PID: its id, processor time (ns) and context switches so far.
threads() {
  local t
  for t in /proc/"$1"/task/*; do
    [[ -r $t/schedstat ]] || continue
    printf '%s %s %s\n' "${t##*/}" "$(cut -d' ' -f1 "$t/schedstat" 2>/dev/null)" \
      "$(awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }' "$t/status" 2>/dev/null)"
  done
}

# deltas BEFORE AFTER: the processor time (ns) and the context switches between the two lists of
# threads, and how many threads ended in between (what these did in between is not counted).
deltas() {
  awk 'NR == FNR { c[$1] = $2; s[$1] = $3; next }
       { dc += $2 - c[$1]; ds += $3 - s[$1]; seen[$1] = 1 }
       END { for (t in c) if (!(t in seen)) ended++; print dc + 0, ds + 0, ended + 0 }' <(echo "$1") <(echo "$2")
}
rss_mb() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

# at_rest NAME PID: waits, then records the share of one core and the wake-ups a second of PID
# over the window.
at_rest() {
  local name=$1 pid=$2 a b t0 t1 cpu sw ended
  sleep "$SETTLE_S"
  desk_alive "$pid" || { echo "$name: the program ended" >&2; return 1; }
  a=$(threads "$pid") t0=$(desk_now_ms)
  sleep "$WINDOW_S"
  b=$(threads "$pid") t1=$(desk_now_ms)
  desk_alive "$pid" || { echo "$name: the program ended" >&2; return 1; }
  read -r cpu sw ended < <(deltas "$a" "$b")
  ((ended == 0)) || echo "  ($name: $ended thread(s) ended during the window, their share is left out)"
  record "$name cpu" "$(awk -v c="$cpu" -v ms=$((t1 - t0)) 'BEGIN { printf "%.3f", 100 * c / 1e6 / ms }')"
  record "$name wakeups" "$(awk -v s="$sw" -v ms=$((t1 - t0)) 'BEGIN { printf "%.1f", s * 1000 / ms }')"
}

# record KEY VALUE: one figure of this round.
record() {
  RESULTS+="$ROUND|$1|$2"$'\n'
  printf '  %-34s %s\n' "$1" "$2"
}

# launch NAME HOME CMD...: starts a peer with a home folder of its own; sets PEER_PID and PEER_T0.
launch() {
  local name=$1 home=$2; shift 2
  mkdir -p "$home"
  PEER_T0=$(now_us)
  (
    exec env DISPLAY="$DESK_DISPLAY" PULSE_SERVER="$DESK_PULSE_SERVER" HOME="$home" XDG_CONFIG_HOME="$home/.config" \
      XDG_RUNTIME_DIR="$DESK_TMP/run" DBUS_SESSION_BUS_ADDRESS="unix:path=$DESK_TMP/no-session-bus" "$@"
  ) </dev/null >"$home/$name.log" 2>&1 &
  PEER_PID=$!
  DESK_PROGRAM_PIDS+=("$PEER_PID")
}

hex() { printf '0x%x' "$1"; }

# ---- the contenders ---------------------------------------------------------------------------

# fresh_copy FOLDER: a fresh copy of the program with data files that bring up no message box.
fresh_copy() {
  desk_copy_program "$1"
  write_crlf_lines "$DESK_PROGRAM_DIR/Alarm.dat" "${DESK_ALARM_OFF[@]}"
  nt_slot_files
}

# tavimor NAME FOLDER: a fresh copy, started, then at rest on the command page, on the media page
# and hidden.
tavimor() {
  local name=$1 folder=$2 spied="$DESK_TMP/clients.txt" main t_main pid x y
  fresh_copy "$folder"
  spy "$spied" xprop -root -spy _NET_CLIENT_LIST
  local t0
  t0=$(now_us)
  desk_launch "$DESK_PROGRAM_DIR" || { stop_spy; echo "$name: $DESK_ERROR" >&2; return 1; }
  pid=$DESK_PROGRAM_PID
  main=$(desk_poll_out 15 find_main_window "$pid") || { stop_spy; echo "$name: no main window" >&2; desk_end_program "$pid"; return 1; }
  main=$(head -n1 <<<"$main")
  stop_spy
  t_main=$(first_seen "$spied" "$(hex "$main")(,|\$)")
  record "$name start less splash ms" $(((t_main - t0) / 1000 - SPLASH_MS))
  desk_wait_painted "$main" || true
  sleep "$SETTLE_S"
  record "$name rss MB" "$(rss_mb "$pid")"
  at_rest "$name command page" "$pid" || return 1

  read -r x y _ _ < <(window_geometry "$main")
  MEDIA_X=$x MEDIA_Y=$y
  local _i
  for _i in 1 2 3; do
    media_click "$MEDIA_PAGE_AT"
    desk_poll 3 media_panel_shown && break
  done
  media_panel_shown || { echo "$name: the media page did not open" >&2; desk_end_program "$pid"; return 1; }
  at_rest "$name media page" "$pid" || return 1

  click_at $((x + (480 + 1710 / 2) / 15)) $((y + (4680 + 270 / 2) / 15))
  desk_poll 5 window_unmapped "$main" || { echo "$name: Hide did not hide the main window" >&2; desk_end_program "$pid"; return 1; }
  at_rest "$name hidden" "$pid" || return 1
  desk_end_program "$pid"
}

# tavimor_warm FOLDER: one start that is not measured, as the peers have, so that no measured start
# pays for what a desktop's first sound or a first start of GStreamer makes once (the sound server
# wakes its sink, the plug-in registry is written).
tavimor_warm() {
  local pid
  fresh_copy "$1"
  desk_launch "$DESK_PROGRAM_DIR" || { echo "warm-up: $DESK_ERROR" >&2; return 1; }
  pid=$DESK_PROGRAM_PID
  desk_poll_out 15 find_main_window "$pid" >/dev/null || { echo "warm-up: no main window" >&2; desk_end_program "$pid"; return 1; }
  desk_end_program "$pid"
}

qmmp_run() {
  local measured=${1:-1} spied="$DESK_TMP/clients.txt" main t
  spy "$spied" xprop -root -spy _NET_CLIENT_LIST
  launch qmmp "$DESK_TMP/home-qmmp" qmmp
  main=$(desk_poll_out 15 find_window "$PEER_PID" normal '^Qmmp$') || { stop_spy; echo "qmmp: no main window" >&2; return 1; }
  stop_spy
  if ((measured)); then
    t=$(first_seen "$spied" "$(hex "$(head -n1 <<<"$main")")(,|\$)")
    record "qmmp start ms" $(((t - PEER_T0) / 1000))
    sleep "$SETTLE_S"
    record "qmmp rss MB" "$(rss_mb "$PEER_PID")"
    at_rest "qmmp" "$PEER_PID" || return 1
  fi
  desk_kill "$PEER_PID" 3
}

xpad_run() {
  local measured=${1:-1} spied="$DESK_TMP/tray.txt" t
  spy "$spied" xev -id "$DESK_TRAY_WIN" -event substructure
  launch xpad "$DESK_TMP/home-xpad" xpad
  desk_poll 15 tray_holds_window_of "$PEER_PID" || { stop_spy; echo "xpad: no tray icon" >&2; return 1; }
  sleep 0.3
  stop_spy
  if ((measured)); then
    # The tray host makes a window of its own for each icon that docks: the first such window
    # after the launch is the icon's.
    t=$(first_seen "$spied" "^[0-9]+ CreateNotify event")
    record "xpad start ms" $(((t - PEER_T0) / 1000))
    sleep "$SETTLE_S"
    record "xpad rss MB" "$(rss_mb "$PEER_PID")"
    at_rest "xpad" "$PEER_PID" || return 1
  fi
  desk_kill "$PEER_PID" 3
}

# ---- rounds -----------------------------------------------------------------------------------

desk_start || { echo "no desktop: $DESK_ERROR" >&2; exit 1; }
ROUND=0
echo "warm-up starts (a first start makes caches and settings, and wakes the sound server's sink)"
tavimor_warm "$PROGRAM" || exit 1
if [[ -n "$BASELINE" ]]; then tavimor_warm "$BASELINE" || exit 1; fi
qmmp_run 0 || exit 1
xpad_run 0 || exit 1

contenders=(now qmmp xpad)
[[ -n "$BASELINE" ]] && contenders=(now before qmmp xpad)
for ((ROUND = 1; ROUND <= ROUNDS; ROUND++)); do
  echo "round $ROUND"
  n=${#contenders[@]}
  for ((k = 0; k < n; k++)); do
    # Each round starts with the next contender, so that none is always first or last.
    c=${contenders[$(((k + ROUND - 1) % n))]}
    case $c in
      now) tavimor tavimor "$PROGRAM" || exit 1 ;;
      before) tavimor before "$BASELINE" || exit 1 ;;
      qmmp) qmmp_run || exit 1 ;;
      xpad) xpad_run || exit 1 ;;
    esac
  done
done

# ---- summary ----------------------------------------------------------------------------------

# The median of the figure over the rounds, and of its per-round ratio to others.
median_of() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
figure() { awk -F'|' -v k="$1" '$2 == k { print $3 }' <<<"$RESULTS" | median_of; }
ratio() {
  awk -F'|' -v a="$1" -v b="$2" '$2 == a { x[$1] = $3 } $2 == b { y[$1] = $3 }
    END { for (r in x) if ((r in y) && y[r] > 0) printf "%.2f\n", x[r] / y[r] }' <<<"$RESULTS" | median_of
}

echo
echo "medians over $ROUNDS rounds (${WINDOW_S} s windows at rest):"
progs=(tavimor)
[[ -n "$BASELINE" ]] && progs+=(before)
printf '  %-44s' ""
for p in "${progs[@]}" qmmp xpad; do printf ' %10s' "$p"; done
echo
row() {
  local label=$1 key=$2 p v
  printf '  %-44s' "$label"
  for p in "${progs[@]}"; do v=$(figure "$p $key"); printf ' %10s' "${v:--}"; done
  for p in qmmp xpad; do
    v=""
    [[ -n "$3" ]] && v=$(figure "$p $3")
    printf ' %10s' "${v:--}"
  done
  echo
}
row "start (this program: less the splash), ms" "start less splash ms" "start ms"
row "resident memory, MB" "rss MB" "rss MB"
row "at rest, command page (peers: after start), %" "command page cpu" "cpu"
row "at rest, media page, %" "media page cpu" ""
row "at rest, hidden, %" "hidden cpu" ""
row "wake-ups a second, command page (peers)" "command page wakeups" "wakeups"
row "wake-ups a second, media page" "media page wakeups" ""
row "wake-ups a second, hidden" "hidden wakeups" ""

echo
echo "medians of the per-round ratios (this program / other):"
for other in qmmp xpad ${BASELINE:+before}; do
  if [[ $other == before ]]; then
    printf '  %-8s start %s, memory %s, at rest: command page %s, media page %s, hidden %s\n' "$other" \
      "$(ratio "tavimor start less splash ms" "before start less splash ms")" "$(ratio "tavimor rss MB" "before rss MB")" \
      "$(ratio "tavimor command page cpu" "before command page cpu")" "$(ratio "tavimor media page cpu" "before media page cpu")" \
      "$(ratio "tavimor hidden cpu" "before hidden cpu")"
  else
    printf '  %-8s start %s, memory %s, at rest: command page %s, media page %s, hidden %s\n' "$other" \
      "$(ratio "tavimor start less splash ms" "$other start ms")" "$(ratio "tavimor rss MB" "$other rss MB")" \
      "$(ratio "tavimor command page cpu" "$other cpu")" "$(ratio "tavimor media page cpu" "$other cpu")" \
      "$(ratio "tavimor hidden cpu" "$other cpu")"
  fi
done
