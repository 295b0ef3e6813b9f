#!/usr/bin/env bash
# The game started where it cannot run must say why on stderr and exit with
# an error within seconds, not run on with nothing said nor report success.
#
# Usage: start_failure.sh <game program> no-display [<built game folder>]
#   where no display answers, as on a machine without one: no DISPLAY, no
#   WAYLAND_DISPLAY, no video driver asked for. It starts in the game folder
#   when there is one, as scripts/play does.
# Usage: start_failure.sh <game program> no-data
#   in a folder without the game's data, on SDL's dummy video and audio
#   drivers.
set -euo pipefail

game="$1"
case="$2"
folder="${3:-}"

work="$(mktemp -d "${TMPDIR:-/tmp}/moorglen-start-failure.XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $*"
  [ -f "$work/stderr" ] && tail -n 20 "$work/stderr"
  exit 1
}

mkdir "$work/empty"
case "$case" in
  no-display)
    expected="No window can be opened"
    [ -n "$folder" ] && [ -d "$folder" ] || folder="$work/empty"
    drivers=() ;;
  no-data)
    expected="Resource file not found"
    folder="$work/empty"
    drivers=(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy) ;;
  *) fail "unknown case $case" ;;
esac

status=0
(
  cd "$folder"
  unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER MOORGLEN_PLATFORM
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  exec env "${drivers[@]}" timeout --kill-after=5 30 "$game" </dev/null
) >"$work/stdout" 2>"$work/stderr" || status=$?

[ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "the game was still running after 30 seconds"
[ "$status" -ne 0 ] || fail "the game exited with 0"
grep -q "$expected" "$work/stderr" || fail "the game did not say \"$expected\""
echo "exit $status: $(grep -m 1 "$expected" "$work/stderr")"
echo "passed"
