#!/usr/bin/env bash
# The game tried as a new user would: started on a virtual X screen from a
# fresh copy of the built game folder with fresh XDG folders, the pointer
# moved off its window, Enter pressed once the logos are over, and the window
# saved after two seconds. It runs once on each drawing path (the 3D stand-in
# and the 2D path, chosen through the stored "Is3D" setting (with the
# capability test's stored result, see game_settings.sh), as the options
# panel stores it): the picture must be 1024 x 768 and its free region (no
# particles, no light spots) must equal the frame the headless end-to-end
# test wrote on the same path. The window is then closed as a window manager
# would close it, and the game must exit with 0.
#
# Usage: main_menu_screenshot.sh <built game folder> <screenshots folder>
# Exit 77 (skipped) when Xvfb, xdotool, ImageMagick or python3 is missing,
# or when the headless frames have not been written.
set -euo pipefail
source "$(dirname "$0")/virtual_screen.sh"
source "$(dirname "$0")/game_settings.sh"

game="$1"
shots="$2"
skip=77

require_tools Xvfb xdotool import compare identify python3
region_file="$shots/main-menu-free-region.txt"
for path in 3d 2d; do
  if [ ! -f "$shots/main-menu-headless-$path.png" ] || [ ! -f "$region_file" ]; then
    echo "skipped: the headless end-to-end test has not written $shots/main-menu-headless-$path.png"
    exit $skip
  fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/moorglen-screenshot.XXXXXX")"
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  if [ -s "$work/xvfb.log" ]; then
    echo "--- Xvfb's output:"
    tail -n 20 "$work/xvfb.log"
  fi
  if [ -f "$work/game.log" ]; then
    echo "--- the game's output:"
    tail -n 40 "$work/game.log"
  fi
  exit 1
}

mkdir -p "$shots"

start_virtual_screen "$work"

# One run of the game on the given path ("3d" or "2d"), checked against the
# headless frame of that path.
check_path() {
path="$1"
run="$work/$path"
mkdir -p "$run"
cp -r "$game" "$run/game"
mkdir -p "$run/config/Hollowmere/Moorglen" "$run/data"
write_drawing_path_choice "$run/config/Hollowmere/Moorglen/registry.ini" "$path"
(
  cd "$run/game"
  export XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy MOORGLEN_DEBUG=1
  # Under the sanitizers, the X11 driver's system libraries (D-Bus, and
  # modules they load and unload) keep blocks to the end, and their stacks
  # cannot be told apart; the headless end-to-end test checks the game's own
  # leaks on the same road.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  unset MOORGLEN_PLATFORM
  exec ./moorglen
) >"$work/game.log" 2>&1 &
game_pid=$!

# The game's visible window, or nothing. A change of display mode gives the
# game a new window, so the window is looked up again before each use.
game_window() {
  xdotool search --pid "$game_pid" --onlyvisible 2>/dev/null | head -n 1 || true
}

window=""
for _ in $(seq 300); do
  window="$(game_window)"
  [ -n "$window" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window appeared"
  sleep 0.1
done
[ -n "$window" ] || fail "no window of the game appeared"

# The display draws the cursor picture into the frame: keep the pointer in
# the screen's far corner, outside the 1024 x 768 window.
xdotool mousemove 1279 1023

# The studio mark (0.5 + 1.5 + 0.5 s), the title (0.5 + 2.5 + 0.5 s) and the
# fade into the menu take about 6 s, and much longer on a loaded machine under
# the sanitizers: the window is read every second until its free region shows
# the menu, for at most a minute. Each round presses Enter first, as a new
# user accepts the proposed name of the first profile; the logos, the menu
# without a profile screen and the menu after it ignore the key.
shot="$shots/main-menu-$path.png"
# The free region, "x y width height", as the headless test found it.
read -r rx ry rw rh <"$region_file"
crop="${rw}x${rh}+${rx}+${ry}"
differing="no capture"
for _ in $(seq 60); do
  sleep 1
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its menu showed"
  window="$(game_window)"
  [ -n "$window" ] || continue
  # A window replaced between the lookup and its use fails the round only.
  xdotool key --window "$window" Return 2>/dev/null || continue
  sleep 0.5
  import -window "$window" "png:$shot" 2>/dev/null || { differing="import could not save the window"; continue; }
  size="$(identify -format '%wx%h' "$shot")"
  [ "$size" = "1024x768" ] || fail "the window is $size, not 1024x768"
  # Only this region is compared: the player's name above it is drawn or not,
  # as an Enter made a profile or the menu ignored the key.
  differing="$(compare -metric AE "$shot[$crop]" "$shots/main-menu-headless-$path.png[$crop]" null: 2>&1 || true)"
  [ "$differing" = "0" ] && break
done
[ "$(drawn_path "$work/game.log")" = "$path" ] || fail "the game did not say it draws on the $path path"
[ "$differing" = "0" ] || fail "on the $path path the free region $crop differs from the headless frame in $differing pixels"

# WM_DELETE_WINDOW, as a window manager's close button sends it.
window="$(game_window)"
[ -n "$window" ] || fail "the game's window went away before it was closed"
python3 - "$window" <<'EOF' || fail "the close request could not be sent"
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

display = x.XOpenDisplay(None)
if not display:
    sys.exit(1)
window = int(sys.argv[1])
event = Event()
event.client.type = 33  # ClientMessage
event.client.display = display
event.client.window = window
event.client.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.client.format = 32
event.client.l[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
event.client.l[1] = 0  # CurrentTime
if not x.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
    sys.exit(1)
x.XFlush(display)
x.XCloseDisplay(display)
EOF

for _ in $(seq 150); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
  fail "the game did not end after its window was closed"
fi
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with $status"
echo "main menu screenshot ($path path): $shot"
}

for path in 3d 2d; do
  check_path "$path"
done
