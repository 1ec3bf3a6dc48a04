# shellcheck shell=bash
# Desktop check of a Wayland desktop: a headless Weston with XWayland stands for one. The program,
# started there as a Wayland session starts it (WAYLAND_DISPLAY, XDG_SESSION_TYPE=wayland, DISPLAY
# naming XWayland, no QT_QPA_PLATFORM), has to run as an X client: its main window appears on
# XWayland's X display, where placing, stacking and the tray work as on X11.
# Sourced by the desktop runner after lib.sh, with the desktop started; the check starts its own
# compositor and copy of the program and ends both.

# The main window: 7920 x 6045 twips at 15 twips per pixel.
WL_MAIN_SIZE="$((7920 / 15))x$((6045 / 15))"
WL_PID=""
WL_RUN=""
WL_SOCKET=""
WL_DISPLAY=""

# Starts Weston without a screen, with XWayland, on a socket of its own; sets WL_PID, WL_RUN,
# WL_SOCKET and WL_DISPLAY (XWayland's display, which Weston picks and names in its log).
wl_start() {
  WL_RUN="$DESK_TMP/wayland-run"
  WL_SOCKET="tavimor-$$-$RANDOM"
  mkdir -p "$WL_RUN"
  chmod 700 "$WL_RUN"
  command -v weston >/dev/null || { desk_fail "weston is not installed"; return 1; }
  XDG_RUNTIME_DIR="$WL_RUN" HOME="$DESK_TMP/home" XDG_CONFIG_HOME="$DESK_TMP/config" \
    weston --backend=headless-backend.so --xwayland --socket="$WL_SOCKET" --width=1280 --height=1024 \
    </dev/null >"$DESK_TMP/weston.log" 2>&1 &
  WL_PID=$!
  # So that desk_stop ends it too, whatever way the check ends.
  DESK_PROGRAM_PIDS+=("$WL_PID")
  if ! WL_DISPLAY=$(desk_poll_out 15 wl_x_display); then
    desk_fail "Weston named no XWayland display within 15 s: $(tail -n 3 "$DESK_TMP/weston.log" | tr '\n' ' ' | cut -c1-300)"
    return 1
  fi
  [[ -S "$WL_RUN/$WL_SOCKET" ]] || { desk_fail "Weston made no socket $WL_SOCKET"; return 1; }
}

wl_x_display() { sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$DESK_TMP/weston.log" | grep .; }

wl_stop() {
  desk_kill "$WL_PID" 3
  WL_PID=""
}

# wl_main_window PID: the id of the program's main window (named Tavimor, 528 x 403, with the
# program's pid) on XWayland's display.
wl_main_window() {
  local id w
  for id in $(DISPLAY="$WL_DISPLAY" timeout 10 xwininfo -root -tree 2>/dev/null |
    awk -v size="$WL_MAIN_SIZE" '$2 == "\"Tavimor\":" && index($0, " " size "+") { print $1 }'); do
    w=$(DISPLAY="$WL_DISPLAY" timeout 10 xprop -id "$id" _NET_WM_PID 2>/dev/null | sed -n 's/.*= *//p')
    if [[ "$w" == "$1" ]]; then echo "$id"; return 0; fi
  done
  return 1
}

check_wayland_main_window_appears_on_xwaylands_display() {
  wl_start || { wl_stop; return 1; }
  desk_copy_program "$(desk_program_src)"
  write_crlf_lines "$DESK_PROGRAM_DIR/Alarm.dat" "${DESK_ALARM_OFF[@]}"
  DESK_LAUNCH_ENV=(QT_QPA_PLATFORM DISPLAY="$WL_DISPLAY" WAYLAND_DISPLAY="$WL_SOCKET" XDG_SESSION_TYPE=wayland
    XDG_RUNTIME_DIR="$WL_RUN")
  desk_launch "$DESK_PROGRAM_DIR"
  local rc=$? pid=$DESK_PROGRAM_PID main
  DESK_LAUNCH_ENV=()
  ((rc == 0)) || { wl_stop; desk_fail "$DESK_ERROR"; return 1; }

  if ! main=$(desk_poll_out 15 wl_main_window "$pid"); then
    local why="no $WL_MAIN_SIZE window of the program on XWayland's display $WL_DISPLAY within 15 s"
    desk_alive "$pid" || why="the program ended"
    desk_end_program "$pid"
    wl_stop
    desk_fail "$why: $(desk_program_tail)"
    return 1
  fi
  if ! desk_alive "$pid"; then
    wl_stop
    desk_fail "the program ended after showing its window: $(desk_program_tail)"
    return 1
  fi
  desk_end_program "$pid"
  wl_stop
  return 0
}
