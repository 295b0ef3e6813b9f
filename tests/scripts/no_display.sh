#!/usr/bin/env bash
# The game started where no display answers, as on a machine without one:
# no DISPLAY, no WAYLAND_DISPLAY, no video driver asked for. It must say on
# stderr that no window can be opened and exit with an error within seconds,
# not run on with no window and nothing said.
#
# Usage: no_display.sh <game program> [<built game folder>]
# It starts in the game folder when there is one, as scripts/play does.
set -euo pipefail

game="$1"
folder="${2:-}"

work="$(mktemp -d "${TMPDIR:-/tmp}/moorglen-nodisplay.XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $*"
  [ -f "$work/stderr" ] && tail -n 20 "$work/stderr"
  exit 1
}

status=0
(
  if [ -n "$folder" ] && [ -d "$folder" ]; then cd "$folder"; else cd "$work"; fi
  unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER MOORGLEN_PLATFORM
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  exec timeout --kill-after=5 30 "$game" </dev/null
) >"$work/stdout" 2>"$work/stderr" || status=$?

[ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "the game was still running after 30 seconds"
[ "$status" -ne 0 ] || fail "the game exited with 0"
grep -q "No window can be opened" "$work/stderr" || fail "the game did not say that no window can be opened"
echo "exit $status: $(grep -m 1 "No window can be opened" "$work/stderr")"
echo "passed"
