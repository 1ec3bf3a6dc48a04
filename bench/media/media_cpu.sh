#!/usr/bin/env bash
# The processor time that the program takes while the media panel plays an audio file with the
# visualisation running, in percent of one core, against the same program idle on the media page.
# It runs the built program on a private desktop (Xvfb, openbox, PulseAudio null sink) through the
# desktop checks' helpers, plays a generated 40 s MP3 and reads the program's user and system time
# from /proc before and after each window of measurement.
#
#   bash bench/media/media_cpu.sh PROGRAM_FOLDER [SECONDS]
#
# With MEDIA_BENCH_PERF=FILE set, a profile of the main thread (perf, call stacks) is recorded
# into FILE for as long again after the playing window, while the file still plays.
#
# Goal: under 5 % of one core while the visualisation runs.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/../../tests/desktop/lib.sh"
# shellcheck source-path=SCRIPTDIR
source "$here/../../tests/desktop/checks/media.sh"

if [[ $# -lt 1 ]]; then
  echo "usage: $0 PROGRAM_FOLDER [SECONDS]" >&2
  exit 2
fi
PROGRAM_SRC=$(realpath -m "$1")
SECONDS_MEASURED=${2:-20}
((SECONDS_MEASURED >= 2 && SECONDS_MEASURED <= 30)) || { echo "SECONDS: 2 to 30 (the file plays 40 s)" >&2; exit 2; }
reason=""

trap 'media_stop; desk_stop' EXIT
trap 'exit 130' INT TERM

ticks_per_s=$(getconf CLK_TCK)
# Processor ticks (user + system) that the process has used so far, and those of its main thread
# (the user interface: the timers, the frames, the repaints).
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

# thread_shares BEFORE AFTER SECONDS: the share of one core that each thread used in between
# (those that used any), to tell the user interface from the player's own threads.
thread_shares() {
  awk -v hz="$ticks_per_s" -v s="$3" 'NR == FNR { t[$1] = $3; next }
    ($1 in t) && $3 > t[$1] { printf "  thread %-20s %6.2f %%\n", $2, 100 * ($3 - t[$1]) / hz / s }' <(echo "$1") <(echo "$2")
}

# measure LABEL SECONDS: prints the share of one core that the program used over the window, all
# threads and the main thread alone.
measure() {
  local label=$1 s=$2 t0 t1 m0 m1 w0 w1
  t0=$(cpu_ticks "$MEDIA_PID") && m0=$(main_ticks "$MEDIA_PID") && w0=$(desk_now_ms) || return 1
  sleep "$s"
  t1=$(cpu_ticks "$MEDIA_PID") && m1=$(main_ticks "$MEDIA_PID") && w1=$(desk_now_ms) || return 1
  awk -v l="$label" -v t=$((t1 - t0)) -v m=$((m1 - m0)) -v hz="$ticks_per_s" -v ms=$((w1 - w0)) \
    'BEGIN { s = ms / 1000; printf "%-36s %6.2f %% of one core (main thread %5.2f %%; %.1f s)\n", l, 100 * t / hz / s, 100 * m / hz / s, s }'
}

desk_start || { echo "no desktop: $DESK_ERROR" >&2; exit 1; }
media_fixtures || { echo "$reason" >&2; exit 1; }
# A start whose page click went astray (the window manager can still be placing the window) is
# tried again with a fresh copy.
started=0
for _ in 1 2 3; do
  if media_start; then
    started=1
    break
  fi
  echo "start: $reason; trying again" >&2
done
((started)) || { echo "$reason" >&2; exit 1; }
sleep 2
measure "idle on the media page" "$SECONDS_MEASURED" || exit 1
media_choose "$MEDIA_LOAD_AT" "Load Media" "$MEDIA_FIXTURES/long.mp3" || { echo "$reason" >&2; exit 1; }
desk_poll 5 media_is_playing || { echo "the MP3 did not start" >&2; exit 1; }
sleep 2
shot="$DESK_TMP/bench.png"
screenshot "$shot"
lit=$(media_ani_pixels "$shot")
((${lit:-0} > 200)) || { echo "the visualisation is not running (${lit:-?} lit pixels)" >&2; exit 1; }
threads_before=$(thread_ticks "$MEDIA_PID")
measure "MP3 playing, visualisation running" "$SECONDS_MEASURED" || exit 1
thread_shares "$threads_before" "$(thread_ticks "$MEDIA_PID")" "$SECONDS_MEASURED"
if [[ -n "${MEDIA_BENCH_PERF:-}" ]]; then
  perf record -q -F 4000 --call-graph dwarf -t "$MEDIA_PID" -o "$MEDIA_BENCH_PERF" -- sleep "$SECONDS_MEASURED" ||
    echo "perf record failed" >&2
fi
desk_alive "$MEDIA_PID" || { echo "the program ended: $(desk_program_tail)" >&2; exit 1; }
