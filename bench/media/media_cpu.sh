#!/usr/bin/env bash
# The processor time that the program takes while the media panel plays an MP3 with the
# visualisation running, side by side with Qmmp playing the same file (with its own spectrum
# analyser), in percent of one core. It runs both on a private desktop (Xvfb, openbox, PulseAudio
# null sink) through the desktop checks' helpers, in interleaved rounds (the program first in odd
# rounds, Qmmp first in even ones), and reads each process's user and system time from /proc over
# a window of SECONDS while the file plays. The program is also measured idle on the media page.
#
#   bash bench/media/media_cpu.sh PROGRAM_FOLDER [BASELINE_FOLDER] [SECONDS] [ROUNDS]
#                                                           # default 15 s, 5 rounds
#
# With a second program folder (an older build), it is measured in every round too, between the
# other two (program, baseline, Qmmp in odd rounds; Qmmp, baseline, program in even ones), and each
# round gives the ratio of the two builds as well.
#
# Qmmp is installed here when it is missing (it is a peer for measurement only; the program's own
# install step never installs it). With MEDIA_BENCH_PERF=FILE set, a profile of the program's main
# thread (perf, call stacks) is recorded into FILE in the last round, after its window.
#
# Goal: no more processor time than Qmmp (a ratio of at most 1 in each round).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/../../tests/desktop/lib.sh"
# shellcheck source-path=SCRIPTDIR
source "$here/../../tests/desktop/checks/media.sh"

if [[ $# -lt 1 ]]; then
  echo "usage: $0 PROGRAM_FOLDER [BASELINE_FOLDER] [SECONDS] [ROUNDS]" >&2
  exit 2
fi
PROGRAM=$(realpath -m "$1")
shift
BASELINE=""
if [[ $# -ge 1 && -d "$1" ]]; then
  BASELINE=$(realpath -m "$1")
  shift
fi
SECONDS_MEASURED=${1:-15}
ROUNDS=${2:-5}
for d in "$PROGRAM" ${BASELINE:+"$BASELINE"}; do
  [[ -x "$d/tavimor" ]] || { echo "no program in $d" >&2; exit 2; }
done
((SECONDS_MEASURED >= 2 && SECONDS_MEASURED <= 30)) || { echo "SECONDS: 2 to 30 (the file plays 40 s)" >&2; exit 2; }
reason=""
QMMP_PID=""

if ! command -v qmmp >/dev/null; then
  echo "installing qmmp, the peer of this bench" >&2
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends qmmp </dev/null ||
    { echo "qmmp could not be installed" >&2; exit 1; }
fi

qmmp_stop() {
  [[ -n "$QMMP_PID" ]] && desk_kill "$QMMP_PID" 3
  QMMP_PID=""
}

trap 'qmmp_stop; media_stop; desk_stop' EXIT
trap 'exit 130' INT TERM

ticks_per_s=$(getconf CLK_TCK)
# Processor ticks (user + system) that the process has used so far, and those of its main thread.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
main_ticks() { awk '{ print $14 + $15 }' "/proc/$1/task/$1/stat"; }

# Each thread's id, name and ticks so far, one a line.
thread_ticks() {
  local t
  for t in /proc/"$1"/task/*; do
    [[ -r $t/stat ]] || continue
    printf '%s %s %s\n' "${t##*/}" "$(tr ' ' '_' <"$t/comm")" "$(awk '{ print $14 + $15 }' "$t/stat")"
  done
}

# thread_shares BEFORE AFTER SECONDS: the share of one core that each thread used in between.
thread_shares() {
  awk -v hz="$ticks_per_s" -v s="$3" 'NR == FNR { t[$1] = $3; next }
    ($1 in t) && $3 > t[$1] { printf "    thread %-20s %6.2f %%\n", $2, 100 * ($3 - t[$1]) / hz / s }' <(echo "$1") <(echo "$2")
}

# measure PID SECONDS: prints "ALL MAIN", the shares of one core that the process and its main
# thread used over the window.
measure() {
  local pid=$1 s=$2 t0 t1 m0 m1 w0 w1
  t0=$(cpu_ticks "$pid") && m0=$(main_ticks "$pid") && w0=$(desk_now_ms) || return 1
  sleep "$s"
  t1=$(cpu_ticks "$pid") && m1=$(main_ticks "$pid") && w1=$(desk_now_ms) || return 1
  awk -v t=$((t1 - t0)) -v m=$((m1 - m0)) -v hz="$ticks_per_s" -v ms=$((w1 - w0)) \
    'BEGIN { s = ms / 1000; printf "%.2f %.2f\n", 100 * t / hz / s, 100 * m / hz / s }'
}

# The number of Qmmp's streams in the sound server that are playing.
qmmp_playing() {
  media_pactl list sink-inputs 2>/dev/null | awk -v pid="$QMMP_PID" '
    /^Sink Input #/ { if (mine && !corked) n++; mine = 0; corked = 0 }
    /Corked: yes/ { corked = 1 }
    $0 ~ "application.process.id = \"" pid "\"" { mine = 1 }
    END { if (mine && !corked) n++; exit !(n > 0) }'
}

# round_program FOLDER FIRST: one window of the program in FOLDER: the media page idle (when FIRST
# is 1, into IDLE_ALL and IDLE_MAIN), then the MP3 with the visualisation, into ROUND_ALL and
# ROUND_MAIN; sets OURS_THREADS.
round_program() {
  local first=$2 started=0 _
  # shellcheck disable=SC2034  # read by the desktop helpers (desk_program_src)
  PROGRAM_SRC=$1
  for _ in 1 2 3; do
    if media_start; then started=1; break; fi
    echo "start: $reason; trying again" >&2
  done
  ((started)) || { echo "$reason" >&2; return 1; }
  sleep 2
  if ((first)); then
    read -r IDLE_ALL IDLE_MAIN < <(measure "$MEDIA_PID" "$SECONDS_MEASURED") || return 1
  fi
  media_choose "$MEDIA_LOAD_AT" "Load Media" "$MEDIA_FIXTURES/long.mp3" || { echo "$reason" >&2; return 1; }
  desk_poll 5 media_is_playing || { echo "the MP3 did not start" >&2; return 1; }
  sleep 2
  local shot="$DESK_TMP/bench.png" lit before
  screenshot "$shot"
  lit=$(media_ani_pixels "$shot")
  ((${lit:-0} > 200)) || { echo "the visualisation is not running (${lit:-?} lit pixels)" >&2; return 1; }
  before=$(thread_ticks "$MEDIA_PID")
  read -r ROUND_ALL ROUND_MAIN < <(measure "$MEDIA_PID" "$SECONDS_MEASURED") || return 1
  OURS_THREADS=$(thread_shares "$before" "$(thread_ticks "$MEDIA_PID")" "$SECONDS_MEASURED")
  if [[ -n "${MEDIA_BENCH_PERF:-}" && $r -eq $ROUNDS && $1 == "$PROGRAM" ]]; then
    perf record -q -F 4000 --call-graph dwarf -t "$MEDIA_PID" -o "$MEDIA_BENCH_PERF" -- sleep "$SECONDS_MEASURED" >&2 ||
      echo "perf record failed" >&2
  fi
  desk_alive "$MEDIA_PID" || { echo "the program ended: $(desk_program_tail)" >&2; return 1; }
  media_stop
}

# One window of Qmmp playing the same file through its PulseAudio output, into ROUND_ALL and
# ROUND_MAIN.
round_qmmp() {
  local home="$DESK_TMP/qmmp-home" config="$DESK_TMP/qmmp-config"
  rm -rf "$home" "$config"
  mkdir -p "$home" "$config/qmmp"
  printf '[Output]\ncurrent_plugin=pulseaudio\n' >"$config/qmmp/qmmprc"
  (
    cd "$DESK_TMP" || exit 1
    exec env DISPLAY="$DESK_DISPLAY" PULSE_SERVER="$DESK_PULSE_SERVER" HOME="$home" XDG_CONFIG_HOME="$config" \
      XDG_RUNTIME_DIR="$DESK_TMP/run" DBUS_SESSION_BUS_ADDRESS="unix:path=$DESK_TMP/no-session-bus" \
      qmmp "$MEDIA_FIXTURES/long.mp3"
  ) </dev/null >"$DESK_TMP/qmmp.log" 2>&1 &
  QMMP_PID=$!
  desk_poll 10 qmmp_playing || { echo "Qmmp did not start playing: $(tail -n 3 "$DESK_TMP/qmmp.log")" >&2; qmmp_stop; return 1; }
  sleep 2
  read -r ROUND_ALL ROUND_MAIN < <(measure "$QMMP_PID" "$SECONDS_MEASURED") || return 1
  qmmp_stop
}

desk_start || { echo "no desktop: $DESK_ERROR" >&2; exit 1; }
media_fixtures || { echo "$reason" >&2; exit 1; }

echo "MP3 playing: the program with its visualisation against Qmmp, $ROUNDS rounds of $SECONDS_MEASURED s"
[[ -n "$BASELINE" ]] && echo "program: $PROGRAM; baseline: $BASELINE"
if [[ -n "$BASELINE" ]]; then
  printf '%-6s %-22s %-22s %-22s %-16s %-16s %s\n' round "program (main thread)" "baseline (main)" "Qmmp (main thread)" "program / Qmmp" "baseline / Qmmp" "program / baseline"
else
  printf '%-6s %-22s %-22s %s\n' round "program (main thread)" "Qmmp (main thread)" "program / Qmmp"
fi
ratios=() base_ratios=() pb_ratios=()
ratio_of() { awk -v o="$1" -v q="$2" 'BEGIN { printf "%.2f", (q > 0 ? o / q : 0) }'; }
median_of() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
run_ours() {
  round_program "$PROGRAM" $((r == 1)) || exit 1
  o_all=$ROUND_ALL o_main=$ROUND_MAIN
  if ((r == 1)); then P_IDLE_ALL=$IDLE_ALL P_IDLE_MAIN=$IDLE_MAIN; fi
  P_THREADS=$OURS_THREADS
}
run_baseline() {
  [[ -n "$BASELINE" ]] || return 0
  round_program "$BASELINE" $((r == 1)) || exit 1
  b_all=$ROUND_ALL b_main=$ROUND_MAIN
  if ((r == 1)); then B_IDLE_ALL=$IDLE_ALL B_IDLE_MAIN=$IDLE_MAIN; fi
}
run_qmmp() {
  round_qmmp || exit 1
  q_all=$ROUND_ALL q_main=$ROUND_MAIN
}
for ((r = 1; r <= ROUNDS; r++)); do
  if ((r % 2 == 1)); then
    run_ours
    run_baseline
    run_qmmp
  else
    run_qmmp
    run_baseline
    run_ours
  fi
  ratio=$(ratio_of "$o_all" "$q_all")
  ratios+=("$ratio")
  if [[ -n "$BASELINE" ]]; then
    base_ratio=$(ratio_of "$b_all" "$q_all") pb_ratio=$(ratio_of "$o_all" "$b_all")
    base_ratios+=("$base_ratio") pb_ratios+=("$pb_ratio")
    printf '%-6s %5.2f %% (%5.2f %%)      %5.2f %% (%5.2f %%)      %5.2f %% (%5.2f %%)      %-16s %-16s %s\n' "$r" "$o_all" "$o_main" \
      "$b_all" "$b_main" "$q_all" "$q_main" "$ratio" "$base_ratio" "$pb_ratio"
  else
    printf '%-6s %5.2f %% (%5.2f %%)      %5.2f %% (%5.2f %%)      %s\n' "$r" "$o_all" "$o_main" "$q_all" "$q_main" "$ratio"
  fi
done
echo "median ratio program / Qmmp: $(median_of "${ratios[@]}")"
if [[ -n "$BASELINE" ]]; then
  echo "median ratio baseline / Qmmp: $(median_of "${base_ratios[@]}")"
  echo "median ratio program / baseline: $(median_of "${pb_ratios[@]}")"
fi
echo "program idle on the media page: $P_IDLE_ALL % (main thread $P_IDLE_MAIN %)"
[[ -n "$BASELINE" ]] && echo "baseline idle on the media page: $B_IDLE_ALL % (main thread $B_IDLE_MAIN %)"
echo "the program's threads while playing, last round:"
echo "$P_THREADS"
