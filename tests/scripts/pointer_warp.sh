#!/usr/bin/env bash
# The pointer warp on a real X server: the probe warps through the SDL back
# end to a client point of its window, and the server must then report the
# pointer at the screen point the probe printed.
#
# Usage: pointer_warp.sh <pointer_warp_probe>
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
source "$(dirname "$0")/virtual_screen.sh"

probe="$1"

require_tools Xvfb xdotool

work="$(mktemp -d "${TMPDIR:-/tmp}/moorglen-warp.XXXXXX")"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  [ -s "$work/xvfb.log" ] && tail -n 20 "$work/xvfb.log"
  [ -f "$work/probe.log" ] && tail -n 20 "$work/probe.log"
  exit 1
}

start_virtual_screen "$work"

# The pointer starts away from every point asked for.
xdotool mousemove 5 5
for point in "320 240" "17 451" "600 30"; do
  set -- $point
  (
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
    "$probe" "$1" "$2"
  ) >"$work/probe.log" 2>&1 || fail "the probe failed for $point"
  warped="$(grep '^warped ' "$work/probe.log" | tail -n 1)"
  [ -n "$warped" ] || fail "the probe printed no point for $point"
  read -r _ want_x want_y <<<"$warped"
  eval "$(xdotool getmouselocation --shell)"
  if [ "$X" != "$want_x" ] || [ "$Y" != "$want_y" ]; then
    fail "client $point: the pointer is at $X,$Y, not at $want_x,$want_y"
  fi
  echo "client $point: the pointer landed at $X,$Y"
done
echo "passed"
