# shellcheck shell=bash
# shellcheck disable=SC2034  # reason is read by the runner that sources this file
# Desktop checks of the media panel with the real player: a WAV file loaded with "Load" plays to its
# end through the PulseAudio null sink with the visualisation running; a video file shows its
# picture in the panel; a playlist of three MP3 files opened with "List" plays through; the main
# window's mute box silences what the sink receives and a second click brings the sound back.
# Sourced by the desktop runner after lib.sh, with the desktop started; each check starts its own
# copy of the program and ends it. The media bench (bench/media/media_cpu.sh) uses the helpers too.
#
# Places below are pixels relative to the main window's top-left corner (15 twips a pixel); the
# media panel lies at 2805, 1125 twips in the main window.

MEDIA_PID=""
MEDIA_MAIN=""
MEDIA_X=0
MEDIA_Y=0
MEDIA_FIXTURES=""

# The page label "Media", the panel's "Load", "List", and the mute box.
MEDIA_PAGE_AT="89 235"
MEDIA_LOAD_AT="224 306"
MEDIA_LIST_AT="224 322"
MEDIA_MUTE_AT="204 378"
# The picture area (Ani: 45, 0 and 4515 x 3300 twips in the panel), a little inside its edges.
MEDIA_ANI_GEOMETRY="297x216+192+77"
# The video surface (Media1: 45, 0 and 4530 x 3285 twips in the panel).
MEDIA_VIDEO_GEOMETRY="302x219+190+75"

media_fail() {
  reason="$*"
  return 1
}

media_pactl() {
  PULSE_SERVER="$DESK_PULSE_SERVER" HOME="$DESK_TMP/home" XDG_RUNTIME_DIR="$DESK_TMP/run" timeout 10 pactl "$@"
}

# media_fixtures: generated sound files (a 4 s WAV tone, three 1.5 s MP3 tones, a 40 s MP3) in a
# folder of the desktop's; sets MEDIA_FIXTURES.
media_fixtures() {
  [[ -n "$MEDIA_FIXTURES" && -e "$MEDIA_FIXTURES/long.mp3" ]] && return 0
  if ! command -v sox >/dev/null || ! command -v lame >/dev/null; then
    media_fail "sox and lame are needed for the fixtures"
    return 1
  fi
  MEDIA_FIXTURES="$DESK_TMP/media-fixtures"
  mkdir -p "$MEDIA_FIXTURES"
  local f n=0
  timeout 30 sox -q -n -r 44100 -c 2 -b 16 "$MEDIA_FIXTURES/tone.wav" synth 4 sine 440 vol 0.5 || { media_fail "sox failed"; return 1; }
  for f in 523 659 784; do
    n=$((n + 1))
    if ! timeout 30 sox -q -n -r 44100 -c 2 -b 16 "$MEDIA_FIXTURES/t$n.wav" synth 1.5 sine "$f" vol 0.5 ||
      ! timeout 30 lame --quiet -b 128 "$MEDIA_FIXTURES/t$n.wav" "$MEDIA_FIXTURES/track$n.mp3"; then
      media_fail "sox or lame failed"
      return 1
    fi
  done
  if ! timeout 30 sox -q -n -r 44100 -c 2 -b 16 "$MEDIA_FIXTURES/long.wav" synth 40 sine 330 vol 0.5 ||
    ! timeout 60 lame --quiet -b 128 "$MEDIA_FIXTURES/long.wav" "$MEDIA_FIXTURES/long.mp3"; then
    media_fail "sox or lame failed"
    return 1
  fi
  printf '%s\r\n' "$MEDIA_FIXTURES/track1.mp3" "$MEDIA_FIXTURES/track2.mp3" "$MEDIA_FIXTURES/track3.mp3" >"$MEDIA_FIXTURES/three.avp"
  return 0
}

media_shot() { screenshot "${ARTEFACTS:-$DESK_TMP}/desktop-media-$1.png"; }

media_click() {
  local dx=${1% *} dy=${1#* }
  click_at $((MEDIA_X + dx)) $((MEDIA_Y + dy))
}

# Answers every message box titled Tavimor that is up (the slot panels report missing files when
# the first page click loads them).
media_dismiss_boxes() {
  local b _
  for _ in 1 2 3 4 5; do
    b=$(find_window "$MEDIA_PID" dialog '^Tavimor$') || return 0
    press_key Return "$b"
    desk_poll 2 eval "! find_window $MEDIA_PID dialog '^Tavimor$' >/dev/null" || true
  done
}

# Starts a fresh copy of the program with an alarm file, waits for its main window and opens the
# media page; sets MEDIA_PID, MEDIA_MAIN, MEDIA_X and MEDIA_Y.
media_start() {
  desk_start_painted media || return 1
  MEDIA_PID=$DESK_PROGRAM_PID
  MEDIA_MAIN=$DESK_MAIN
  read -r MEDIA_X MEDIA_Y _ _ < <(window_geometry "$MEDIA_MAIN") || { media_fail "no geometry of the main window"; return 1; }
  # The page click is repeated while the panel does not show (a click can come before the window
  # takes input).
  local _
  for _ in 1 2 3 4 5; do
    media_click "$MEDIA_PAGE_AT" || { media_fail "xdotool could not click"; return 1; }
    sleep 0.3
    media_dismiss_boxes
    desk_poll 2 media_panel_shown && return 0
  done
  media_shot no-media-page
  media_stop
  media_fail "the media page did not open"
  return 1
}

# True while the panel's "Load" button (dark grey at rest) is on the screen.
media_panel_shown() { [[ $(pixel_at $((MEDIA_X + 194)) $((MEDIA_Y + 301))) == 404040 ]]; }

media_stop() {
  [[ -n "$MEDIA_PID" ]] && desk_end_program "$MEDIA_PID"
  MEDIA_PID=""
  MEDIA_MAIN=""
}

# media_choose BUTTON_AT TITLE PATH: clicks the button and answers its open dialog with the path.
media_choose() {
  local at=$1 title=$2 file=$3 dlg
  media_click "$at" || { media_fail "xdotool could not click"; return 1; }
  # A click that only brought the window forward is given again.
  if ! dlg=$(desk_poll_out 3 find_window "$MEDIA_PID" dialog "^$title\$") &&
    ! { media_click "$at" && dlg=$(desk_poll_out 5 find_window "$MEDIA_PID" dialog "^$title\$"); }; then
    media_shot "no-dialog"
    media_fail "no dialog titled $title within 5 s; windows: $(window_list "$MEDIA_PID" | cut -f2,3 | tr '\t\n' ':;')"
    return 1
  fi
  dlg=$(head -n1 <<<"$dlg")
  DISPLAY="$DESK_DISPLAY" timeout 3 xdotool windowactivate --sync "$dlg" >/dev/null 2>&1 || true
  sleep 0.2
  if ! desk_x xdotool type --delay 2 "$file" || ! desk_x xdotool key Return; then
    media_fail "xdotool could not type"
    return 1
  fi
  desk_poll 5 eval "! find_window $MEDIA_PID dialog '^$title\$' >/dev/null" || { media_fail "the dialog stayed open"; return 1; }
}

# The number of the player's streams in the sound server that are playing (not corked); the stream
# of the program's sound effects does not count.
media_playing_streams() {
  media_pactl list sink-inputs 2>/dev/null | awk -v pid="$MEDIA_PID" '
    function count() { if (mine && !corked && !effect) n++; mine = 0; corked = 0; effect = 0 }
    /^Sink Input #/ { count() }
    /Corked: yes/ { corked = 1 }
    /media.name = "Sound effect"/ { effect = 1 }
    $0 ~ "application.process.id = \"" pid "\"" { mine = 1 }
    END { count(); print n + 0 }'
}
media_is_playing() { (($(media_playing_streams) > 0)); }
media_is_silent() { (($(media_playing_streams) == 0)); }

# media_ani_pixels SHOT: the number of pixels of the picture area that are not black.
media_ani_pixels() {
  timeout 20 "$DESK_CONVERT" "$1" -crop "${MEDIA_ANI_GEOMETRY%%+*}+$((MEDIA_X + $(cut -d+ -f2 <<<"$MEDIA_ANI_GEOMETRY")))+$((MEDIA_Y + $(cut -d+ -f3 <<<"$MEDIA_ANI_GEOMETRY")))" \
    +repage -fuzz 3% -fill black -opaque black -fill white +opaque black -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null
}

media_ani_blank() {
  local shot="$DESK_TMP/media-ani.png" n
  screenshot "$shot" || return 1
  n=$(media_ani_pixels "$shot")
  [[ -n "$n" ]] && ((n == 0))
}

# media_record_rms SECONDS: the RMS amplitude (0 to 1) of what the null sink plays for that long.
media_record_rms() {
  local raw="$DESK_TMP/media-rec.raw"
  rm -f "$raw"
  PULSE_SERVER="$DESK_PULSE_SERVER" HOME="$DESK_TMP/home" XDG_RUNTIME_DIR="$DESK_TMP/run" \
    timeout "$1" parec -d null.monitor --raw --format=s16le --channels=2 --rate=44100 >"$raw" 2>/dev/null
  [[ -s "$raw" ]] || { echo 0; return 0; }
  timeout 20 sox -t raw -r 44100 -e signed -b 16 -c 2 "$raw" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'
}

check_media_wav_plays_with_visualisation() {
  media_fixtures || return 1
  media_start || return 1
  media_choose "$MEDIA_LOAD_AT" "Load Media" "$MEDIA_FIXTURES/tone.wav" || { media_stop; return 1; }
  if ! desk_poll 5 media_is_playing; then
    media_shot wav-silent
    media_stop
    media_fail "no playing stream of the program in the sound server within 5 s of Load"
    return 1
  fi
  local a="$DESK_TMP/media-a.png" b="$DESK_TMP/media-b.png" na nb moved
  sleep 0.5
  screenshot "$a"
  sleep 0.3
  screenshot "$b"
  cp "$a" "${ARTEFACTS:-$DESK_TMP}/desktop-media-visualisation.png" 2>/dev/null
  na=$(media_ani_pixels "$a")
  nb=$(media_ani_pixels "$b")
  if [[ -z "$na" ]] || ((na < 200 || nb < 200)); then
    media_stop
    media_fail "the picture area shows no polygons while the WAV plays (${na:-?} and ${nb:-?} lit pixels)"
    return 1
  fi
  # The trail erases each polygon eleven frames after it was drawn: the screen holds at most twelve
  # polygons of four lines, each line at most 301 pixels long. A refresh that loses pixels or sends
  # them out of order leaves polygons behind, and they add up within the 0.8 s.
  if ((na > 12 * 4 * 301 || nb > 12 * 4 * 301)); then
    media_stop
    media_fail "the picture area holds more than the trail's polygons ($na and $nb lit pixels)"
    return 1
  fi
  moved=$(timeout 20 compare -metric AE "$a" "$b" null: 2>&1 | cut -d' ' -f1)
  if [[ -z "$moved" ]] || ((${moved%.*} < 100)); then
    media_stop
    media_fail "the visualisation does not move (${moved:-?} pixels changed in 0.3 s)"
    return 1
  fi
  # The 4 s file ends: the stream stops and the stopped state clears the picture.
  if ! desk_poll 10 media_is_silent || ! desk_poll 3 media_ani_blank; then
    media_shot wav-end
    media_stop
    media_fail "10 s after the start of a 4 s file it still plays or the picture was not cleared"
    return 1
  fi
  desk_alive "$MEDIA_PID" || { media_fail "the program ended: $(desk_program_tail)"; return 1; }
  media_stop
  return 0
}

# media_colour_pixels SHOT GEOMETRY RRGGBB: how many pixels of the area (relative to the main
# window) are near that colour.
media_colour_pixels() {
  local g=$2
  count_colour "$1" $((MEDIA_X + $(cut -d+ -f2 <<<"$g"))) $((MEDIA_Y + $(cut -d+ -f3 <<<"$g"))) \
    "$(cut -dx -f1 <<<"$g")" "$(cut -dx -f2 <<<"${g%%+*}")" "$3" 10%
}

media_video_red() {
  local shot="$DESK_TMP/media-video.png" n
  screenshot "$shot" || return 1
  n=$(media_colour_pixels "$shot" "$MEDIA_VIDEO_GEOMETRY" FF0000)
  ((n > 30000))
}

check_media_video_shows_in_the_panel() {
  command -v gst-launch-1.0 >/dev/null || { media_fail "gst-launch-1.0 makes the video file"; return 1; }
  media_fixtures || return 1
  local video="$MEDIA_FIXTURES/red.avi"
  # Four seconds of a red picture, 320 x 240 at 25 frames a second, as Motion-JPEG in AVI.
  [[ -s "$video" ]] || timeout 60 gst-launch-1.0 -q videotestsrc num-buffers=100 pattern=red \
    ! video/x-raw,width=320,height=240,framerate=25/1 ! jpegenc ! avimux ! filesink location="$video" ||
    { media_fail "gst-launch-1.0 could not make the video file"; return 1; }
  media_start || return 1
  media_choose "$MEDIA_LOAD_AT" "Load Media" "$video" || { media_stop; return 1; }
  if ! desk_poll 5 media_video_red; then
    media_shot video
    media_stop
    media_fail "the panel's picture area shows no red video picture within 5 s of Load"
    return 1
  fi
  media_shot video
  if find_window "$MEDIA_PID" dialog '.' >/dev/null; then
    media_stop
    media_fail "a box came up while the video played"
    return 1
  fi
  desk_alive "$MEDIA_PID" || { media_fail "the program ended: $(desk_program_tail)"; return 1; }
  media_stop
  return 0
}

check_media_playlist_plays_through() {
  media_fixtures || return 1
  media_start || return 1
  local start end lit=0 t
  media_choose "$MEDIA_LIST_AT" "Load audio/video playlist" "$MEDIA_FIXTURES/three.avp" || { media_stop; return 1; }
  start=$(desk_now_ms)
  if ! desk_poll 5 media_is_playing; then
    media_stop
    media_fail "the playlist's first entry did not start within 5 s"
    return 1
  fi
  # Three entries of 1.5 s each: the picture runs for all of them, then the last one stops.
  end=$((start + 20000))
  while (($(desk_now_ms) < end)); do
    if media_ani_blank; then
      t=$(desk_now_ms)
      # A short gap between two entries also clears the picture; it must stay clear.
      sleep 1.5
      media_ani_blank && break
    fi
    lit=1
    sleep 0.2
  done
  t=$(($(desk_now_ms) - start))
  media_shot playlist-end
  if ((lit == 0)) || ! media_ani_blank; then
    media_stop
    media_fail "the playlist had not ended 20 s after List"
    return 1
  fi
  # The three entries take 4.5 s; the first alone would have ended after about 1.5 s.
  if ((t < 4000)); then
    media_stop
    media_fail "the playlist stopped after $t ms, before its three entries could have played"
    return 1
  fi
  desk_alive "$MEDIA_PID" || { media_fail "the program ended: $(desk_program_tail)"; return 1; }
  media_stop
  return 0
}

check_media_mute_silences_the_player() {
  command -v parec >/dev/null || { media_fail "parec is needed"; return 1; }
  media_fixtures || return 1
  media_start || return 1
  media_choose "$MEDIA_LOAD_AT" "Load Media" "$MEDIA_FIXTURES/long.mp3" || { media_stop; return 1; }
  desk_poll 5 media_is_playing || { media_stop; media_fail "the long MP3 did not start"; return 1; }
  sleep 0.5
  local loud quiet again
  loud=$(media_record_rms 1)
  media_click "$MEDIA_MUTE_AT"
  sleep 0.5
  quiet=$(media_record_rms 1)
  media_click "$MEDIA_MUTE_AT"
  sleep 0.5
  again=$(media_record_rms 1)
  media_stop
  awk -v l="${loud:-0}" -v q="${quiet:-0}" -v a="${again:-0}" 'BEGIN { exit !(l > 0.01 && q < l / 20 && a > l / 2) }' ||
    { media_fail "RMS before the mute box $loud, muted $quiet, unmuted $again"; return 1; }
  return 0
}
