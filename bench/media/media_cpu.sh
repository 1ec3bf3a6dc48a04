#!/usr/bin/env bash
# The processor time that the program takes while the media panel plays an audio file with the
# visualisation running, in percent of one core, against the same program idle on the media page.
# It runs the built program on a private desktop (Xvfb, openbox, PulseAudio null sink) through the
# desktop checks' helpers, plays a generated 40 s MP3 and reads the program's user and system time
# from /proc before and after each window of measurement.
#
#   bash bench/media/media_cpu.sh PROGRAM_FOLDER [SECONDS]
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
media_start || { echo "$reason" >&2; exit 1; }
sleep 2
measure "idle on the media page" "$SECONDS_MEASURED" || exit 1
media_choose "$MEDIA_LOAD_AT" "Load Media" "$MEDIA_FIXTURES/long.mp3" || { echo "$reason" >&2; exit 1; }
desk_poll 5 media_is_playing || { echo "the MP3 did not start" >&2; exit 1; }
sleep 2
shot="$DESK_TMP/bench.png"
screenshot "$shot"
lit=$(media_ani_pixels "$shot")
((${lit:-0} > 200)) || { echo "the visualisation is not running (${lit:-?} lit pixels)" >&2; exit 1; }
measure "MP3 playing, visualisation running" "$SECONDS_MEASURED" || exit 1
desk_alive "$MEDIA_PID" || { echo "the program ended: $(desk_program_tail)" >&2; exit 1; }
