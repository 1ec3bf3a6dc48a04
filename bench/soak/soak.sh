#!/usr/bin/env bash
# The soak of sounds and media: drives the built program on a private desktop (Xvfb, openbox,
# trayer, PulseAudio null sink: the desktop checks' own, tests/desktop/lib.sh) through three phases
# and counts crashes and hangs:
#
#   sounds    the notepad's "Clear" answered Yes, each followed by its sound, SOUNDS times, every
#             half second (SOUND_PAUSE_MS);
#   loads     "Load" of WAV, MP3 and Ogg files in turn with Loop on, LOADS times, a random 0 to
#             500 ms apart;
#   playlist  a playlist of those files opened with "List", played for PLAYLIST_MINUTES: the first
#             half with Loop on (each entry repeats), the second with Loop off and random play on.
#
# A crash is the program ending, a hang the main window's clock not changing on the screen for 5 s;
# either is recorded (screenshot, log, the threads' stacks of a hung program in ARTEFACTS) and the
# phase goes on with a fresh program. The program's resident memory is sampled every 10 s; the
# growth is given per 10 minutes (a straight line fitted to the samples after the first minute; for
# the playlist also for each half after its first minute).
#
#   bash bench/soak/soak.sh PROGRAM_FOLDER
#   SOUNDS=2000 LOADS=2000 PLAYLIST_MINUTES=30 ARTEFACTS=DIR bash bench/soak/soak.sh PROGRAM_FOLDER
#
# Goal: 0 crashes, 0 hangs, memory growth under 1 MB per 10 minutes.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/../../tests/desktop/lib.sh"
# shellcheck source-path=SCRIPTDIR
source "$here/../../tests/desktop/checks/media.sh"
# shellcheck source-path=SCRIPTDIR
source "$here/../../tests/desktop/checks/notes.sh"
# shellcheck source-path=SCRIPTDIR
source "$here/../../tests/desktop/checks/soak.sh"

if [[ $# -ne 1 ]]; then
  echo "usage: $0 PROGRAM_FOLDER" >&2
  exit 2
fi
PROGRAM_SRC=$(realpath -m "$1")
SOUNDS=${SOUNDS:-2000}
LOADS=${LOADS:-2000}
PLAYLIST_MINUTES=${PLAYLIST_MINUTES:-30}
SOUND_PAUSE_MS=${SOUND_PAUSE_MS:-500}
ARTEFACTS=${ARTEFACTS:-$PWD/soak-artefacts}
mkdir -p "$ARTEFACTS"
reason=""

trap 'soak_stop; desk_keep_logs "$ARTEFACTS/logs"; desk_stop' EXIT
trap 'exit 130' INT TERM

# rss_growth FILE FROM_MS [TO_MS]: the growth of the samples from FROM_MS to TO_MS (ms since the
# first one) as "MB per 10 minutes", from a least-squares line; also the first and the last sample
# of that stretch in MB.
rss_growth() {
  awk -v from="$2" -v to="${3:-999999999999}" 'NR == 1 { t0 = $1 }
    $2 != "" { t = ($1 - t0) / 1000
      if (t * 1000 >= from && t * 1000 < to) { if (first == "") first = $2; last = $2; n++; sx += t; sy += $2; sxx += t * t; sxy += t * $2 } }
    END { if (n < 3) { printf "too few samples (%d)", n; exit }
      slope = (n * sxy - sx * sy) / (n * sxx - sx * sx)
      printf "%.1f MB, then %.1f MB, growth %.2f MB per 10 minutes (%d samples)", first / 1024, last / 1024, slope * 600 / 1024, n }' "$1"
}

report_phase() {
  local name=$1 started=$2
  local took=$((($(desk_now_ms) - started) / 1000))
  printf '%-9s %5d done in %5d s; %d failed steps retried; crashes so far %d, hangs so far %d, error boxes so far %d\n' \
    "$name" "$SOAK_DONE" "$took" "$SOAK_FAILED_STEPS" "$SOAK_CRASHES" "$SOAK_HANGS" "$SOAK_ERROR_BOXES"
  [[ -s "$SOAK_DIR/rss" ]] && printf '          memory: %s\n' "$(rss_growth "$SOAK_DIR/rss" 60000)"
  cp "$SOAK_DIR/rss" "$ARTEFACTS/rss-$name.txt" 2>/dev/null
  return 0
}

# The playlist phase: "List" of the soak's playlist with Loop on, then half-way Loop off and random
# play on.
soak_playlist_page() {
  soak_media_page || return
  media_choose_list || return 1
}

media_choose_list() {
  local dlg
  soak_click "$MEDIA_LIST_AT" || return 1
  dlg=$(soak_await '^Load audio/video playlist$' 5) || { desk_fail "no playlist dialog"; return 1; }
  soak_answer_dialog "$dlg" '^Load audio/video playlist$' "$SOAK_DIR/list.avp"
}

soak_playlist() {
  local minutes=$1 end half switched=0
  SOAK_PHASE=playlist SOAK_DONE=0 SOAK_FAILED_STEPS=0
  soak_playlist_page || { soak_log "playlist: could not start: $reason"; return 1; }
  end=$(($(desk_now_ms) + minutes * 60000))
  half=$(($(desk_now_ms) + minutes * 30000))
  while (($(desk_now_ms) < end)); do
    sleep 1
    if ! soak_healthy; then
      until soak_playlist_page; do (($? == 2)) || return 1; done
      switched=0
      continue
    fi
    if ((!switched && $(desk_now_ms) >= half)); then
      soak_click "$SOAK_LOOP_AT"
      sleep 0.3
      soak_click "$SOAK_RANDOM_AT"
      switched=1
    fi
    SOAK_DONE=$((SOAK_DONE + 1))
  done
  soak_dismiss_error_boxes
  return 0
}

desk_start || { echo "no desktop: $DESK_ERROR" >&2; exit 1; }
media_fixtures || { echo "$reason" >&2; exit 1; }
soak_fixtures || { echo "$reason" >&2; exit 1; }

echo "soak of $PROGRAM_SRC: $SOUNDS sounds, $LOADS loads, $PLAYLIST_MINUTES minutes of playlist"
t=$(desk_now_ms)
soak_phase sounds "$SOUNDS" soak_notes_page soak_sound_step "$SOUND_PAUSE_MS"
report_phase sounds "$t"
soak_stop

t=$(desk_now_ms)
soak_phase loads "$LOADS" soak_media_page soak_load_step 500
soak_dismiss_error_boxes
report_phase loads "$t"
soak_stop

if ((PLAYLIST_MINUTES > 0)); then
  t=$(desk_now_ms)
  soak_playlist "$PLAYLIST_MINUTES"
  printf 'playlist  %5d s of play checked once a second\n' "$SOAK_DONE"
  report_phase playlist "$t"
  # Each half on its own: the switch to random play loads files of its own.
  half_ms=$((PLAYLIST_MINUTES * 30000))
  [[ -s "$SOAK_DIR/rss" ]] && printf '          with Loop on: %s\n          random play: %s\n' \
    "$(rss_growth "$SOAK_DIR/rss" 60000 "$half_ms")" "$(rss_growth "$SOAK_DIR/rss" $((half_ms + 60000)))"
  soak_stop
fi

echo "crashes: $SOAK_CRASHES, hangs: $SOAK_HANGS, error boxes: $SOAK_ERROR_BOXES"
for e in "${SOAK_EVENTS[@]}"; do echo "  $e"; done
((SOAK_CRASHES + SOAK_HANGS == 0))
