#!/usr/bin/env bash
# The game started in a folder without its data, on SDL's dummy video and
# audio drivers: it must name the missing resource file and end with an
# error, so that a script or launcher that started it sees the failure.
#
# Usage: no_data.sh <game program>
set -euo pipefail

game="$1"

work="$(mktemp -d "${TMPDIR:-/tmp}/moorglen-nodata.XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $*"
  [ -f "$work/stderr" ] && tail -n 20 "$work/stderr"
  exit 1
}

mkdir "$work/folder"
status=0
(
  cd "$work/folder"
  unset DISPLAY WAYLAND_DISPLAY MOORGLEN_PLATFORM
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  exec timeout --kill-after=5 30 "$game" </dev/null
) >"$work/stdout" 2>"$work/stderr" || status=$?

[ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "the game was still running after 30 seconds"
[ "$status" -ne 0 ] || fail "the game exited with 0"
grep -q "Resource file not found" "$work/stderr" || fail "the game did not name the missing resource file"
echo "exit $status: $(grep -m 1 "Resource file not found" "$work/stderr")"
echo "passed"
