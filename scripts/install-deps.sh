#!/usr/bin/env bash
# Installs the Debian 12 packages that building Tavimor, running it and running all of its tests need.
# Repeated runs are quick: when every package is installed already, nothing is fetched.
# Set TAVIMOR_SKIP_DEPS=1 to skip this step altogether (for a machine set up by other means).
set -euo pipefail

if [[ "${TAVIMOR_SKIP_DEPS:-0}" == 1 ]]; then
  echo "install-deps: skipped (TAVIMOR_SKIP_DEPS=1)"
  exit 0
fi

packages=(
  # Build: compiler, CMake, Qt 6, GoogleTest.
  build-essential cmake
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev googletest
  # Build: the media player on GStreamer, sounds on PulseAudio's simple API, the window-manager
  # hints written to the program's X11 windows.
  pkg-config
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  libpulse-dev
  libxcb1-dev
  # Program at run time: the X11 platform plugin, the font stand-ins.
  qt6-qpa-plugins
  fonts-ferrite-core fonts-jura fonts-pc fonts-terminus
  # Program at run time: GStreamer's playbin, WAV, Ogg and MP3 decoding, the PulseAudio sink.
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # Program at run time: MPEG video, AC-3 and ASF for the "Load" dialog's video types.
  gstreamer1.0-plugins-ugly
  # Program at run time: video into the media panel's window on X11.
  gstreamer1.0-x
  # The desktop's opener (xdg-open) for web searches and the folder slots.
  xdg-utils
  # Desktop tests: X server, window manager, tray host, driving and screenshots, audio sink, fixtures.
  xvfb xauth openbox trayer x11-xserver-utils x11-utils xdotool wmctrl imagemagick
  pulseaudio pulseaudio-utils sox lame
  # Desktop tests: gst-launch-1.0 makes the video fixture.
  gstreamer1.0-tools
  # Desktop tests: a Wayland desktop (a headless compositor with XWayland), with Qt's Wayland plug-in
  # installed as on desktops that run other Qt 6 programs.
  weston
  xwayland
  qt6-wayland
  # Desktop tests: the zone files for the check that changes the time zone under the program.
  tzdata
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
  [[ "$status" == ii* ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#packages[@]} packages are installed"
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps: not root and no sudo; install these packages by hand: ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}" </dev/null
