#!/usr/bin/env bash
# The first scene tried as a new user would reach it: the game started on a
# virtual X screen from a fresh copy of the built game folder with fresh XDG
# folders, Enter pressed until the main menu shows (accepting the proposed
# name of the first profile), Play clicked at the centre of its button, the
# intro skipped with Escape as soon as its black screen shows, and the window
# saved two seconds later as game-board.png. The picture must be 1024 x 768,
# and its HUD strip, less the compass's dial and the corner of the headless
# pointer, must equal the lamphouse frame the headless road test wrote at the
# same moment after the same Escape.
#
# Usage: game_board_screenshot.sh <built game folder> <screenshots folder>
# Exit 77 (skipped) when Xvfb, xdotool, ImageMagick or python3 is missing,
# or when the headless frames have not been written.
set -euo pipefail
source "$(dirname "$0")/virtual_screen.sh"
source "$(dirname "$0")/game_settings.sh"

game="$1"
shots="$2"
skip=77

require_tools Xvfb xdotool import compare identify convert python3
for file in game-board-headless.png game-board-hud-region.txt main-menu-headless-3d.png main-menu-free-region.txt; do
  if [ ! -f "$shots/$file" ]; then
    echo "skipped: the headless road tests have not written $shots/$file"
    exit $skip
  fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/moorglen-board-shot.XXXXXX")"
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
  if [ -f "$work/game.log" ]; then
    echo "--- the game's output:"
    tail -n 40 "$work/game.log"
  fi
  exit 1
}

mkdir -p "$shots"

start_virtual_screen "$work"

# The 3D path, as the headless road draws it.
cp -r "$game" "$work/game"
mkdir -p "$work/config/Hollowmere/Moorglen" "$work/data"
write_drawing_path_choice "$work/config/Hollowmere/Moorglen/registry.ini" 3d
(
  cd "$work/game"
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  # The X11 driver's system libraries keep blocks to the end; the headless
  # road test checks the game's own leaks on the same road.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  unset MOORGLEN_PLATFORM
  exec ./moorglen
) >"$work/game.log" 2>&1 &
game_pid=$!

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
xdotool mousemove 1279 1023

# The menu: Enter each second, until the menu's free region equals the
# headless menu frame's.
read -r rx ry rw rh <"$shots/main-menu-free-region.txt"
menu_crop="${rw}x${rh}+${rx}+${ry}"
shot="$work/shot.png"
differing="no capture"
for _ in $(seq 60); do
  sleep 1
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its menu showed"
  window="$(game_window)"
  [ -n "$window" ] || continue
  xdotool key --window "$window" Return 2>/dev/null || continue
  sleep 0.5
  import -window "$window" "png:$shot" 2>/dev/null || continue
  differing="$(compare -metric AE "$shot[$menu_crop]" "$shots/main-menu-headless-3d.png[$menu_crop]" null: 2>&1 || true)"
  [ "$differing" = "0" ] && break
done
[ "$differing" = "0" ] || fail "the main menu did not show ($differing pixels differ in its free region)"

# Play, at the centre of the "play" entry of the menu's layout.
menu="$game/data/gui/main_menu"
read -r px py < <(sed -n 's/^buttons\/play_in=\([0-9]*\) \([0-9]*\).*/\1 \2/p' "$menu/layers.ini" | head -n 1)
read -r pw ph < <(identify -format '%w %h\n' "$menu/buttons/play_in.png")
[ -n "${px:-}" ] && [ -n "${pw:-}" ] || fail "no play entry in $menu/layers.ini"
window="$(game_window)"
xdotool mousemove --window "$window" $((px + pw / 2)) $((py + ph / 2)) click 1
xdotool mousemove 1279 1023

# The intro: its screen goes white, then black around the movie. Escape as
# soon as the top rows are black.
intro=no
for _ in $(seq 120); do
  sleep 0.5
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended after Play"
  window="$(game_window)"
  [ -n "$window" ] || continue
  import -window "$window" "png:$shot" 2>/dev/null || continue
  mean="$(convert "$shot" -crop 1024x80+0+0 +repage -colorspace gray -format '%[fx:int(mean*1000)]' info: 2>/dev/null || echo 1000)"
  if [ "$mean" -lt 20 ]; then
    intro=yes
    break
  fi
done
[ "$intro" = yes ] || fail "the intro did not show after Play"
xdotool key --window "$window" Escape
sleep 2
board="$shots/game-board.png"
window="$(game_window)"
[ -n "$window" ] || fail "the game's window went away"
import -window "$window" "png:$board" 2>/dev/null || fail "import could not save the window"
size="$(identify -format '%wx%h' "$board")"
[ "$size" = "1024x768" ] || fail "the window is $size, not 1024x768"

# The HUD strip: the first line of the region file, "x y width height"; each
# further line a rectangle blacked out in both pictures before they are
# compared.
draws=()
first=yes
while read -r x y w h; do
  if [ "$first" = yes ]; then
    hud_crop="${w}x${h}+${x}+${y}"
    first=no
  else
    draws+=(-draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
  fi
done <"$shots/game-board-hud-region.txt"
convert "$board" -fill black "${draws[@]}" -crop "$hud_crop" +repage "$work/window-hud.png"
convert "$shots/game-board-headless.png" -fill black "${draws[@]}" -crop "$hud_crop" +repage "$work/headless-hud.png"
differing="$(compare -metric AE "$work/window-hud.png" "$work/headless-hud.png" null: 2>&1 || true)"
[ "$differing" = "0" ] || fail "the HUD strip $hud_crop differs from the headless frame in $differing pixels"

kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=""
echo "game board screenshot: $board"
