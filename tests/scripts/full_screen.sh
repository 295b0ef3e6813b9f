#!/usr/bin/env bash
# Full screen on a real X server, without a window manager and with a light
# one (openbox): the probe's four coloured quarters must fill the screen's
# width or height with black bars on the other sides (the whole picture,
# letterboxed), and the way back must put the window where it was, showing
# the whole picture again. Then five round trips with Alt+Enter, Alt let go
# while the window is made again: after each, typed letters reach the
# probe's edit field, the application never lost its focus, and the probe's
# tone, recorded by SDL's disk driver, went on without a gap or a click.
# With openbox, the window is then dragged with Alt held, the pointer held
# by the window manager and moving with it: the probe must still find the
# pointer where it lies in its window. Last, with openbox, another program
# opens while the game is about to switch (a web site the game opens): the
# game must lose its focus and fall silent, leave the other program its
# focus, and come back, sound and all, when it is activated again.
#
# Usage: full_screen.sh <full_screen_probe>
# Exit 77 (skipped) when Xvfb, xdotool, the X utilities, ImageMagick, openbox, od or awk is missing.
set -euo pipefail
source "$(dirname "$0")/virtual_screen.sh"

probe="$1"

require_tools Xvfb xdotool xwininfo xprop xmessage import convert openbox od awk

work="$(mktemp -d "${TMPDIR:-/tmp}/moorglen-fullscreen.XXXXXX")"
xvfb_pid=""
wm_pid=""
probe_pid=""
other_pid=""
cleanup() {
  for pid in "$other_pid" "$probe_pid" "$wm_pid" "$xvfb_pid"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  done
  exec 4>&- 2>/dev/null || true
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
read -r screen_w screen_h < <(xdotool getdisplaygeometry)

# The colour of a pixel of a picture, each channel taken to 00 or FF (the
# 2D path draws full channels as FE, and scaling may soften them a little).
pixel() {
  local hex
  hex="$(convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6)"
  for i in 0 2 4; do
    channel=$((16#${hex:$i:2}))
    if [ "$channel" -ge 224 ]; then printf FF; elif [ "$channel" -le 31 ]; then printf 00; else printf '%s' "${hex:$i:2}"; fi
  done
}

# The four quarters' colours at points 8 pixels inside the corners of the
# rectangle x y w h of the picture file.
expect_quarters() {
  local file="$1" x="$2" y="$3" w="$4" h="$5" what="$6"
  local -a points=("$((x + 8)) $((y + 8)) FF0000" "$((x + w - 9)) $((y + 8)) 00FF00"
                   "$((x + 8)) $((y + h - 9)) 0000FF" "$((x + w - 9)) $((y + h - 9)) FFFFFF")
  for point in "${points[@]}"; do
    read -r px py want <<<"$point"
    got="$(pixel "$file" "$px" "$py")"
    [ "$got" = "$want" ] || fail "$what: at $px,$py the colour is $got, not $want"
  done
}

# The probe's visible window, and its client area "x y w h" on the screen.
probe_window() {
  xdotool search --pid "$probe_pid" --onlyvisible 2>/dev/null | head -n 1 || true
}
client_area() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# Waits for the probe's line number n that starts with the word.
wait_line() {
  local word="$1" n="$2"
  for _ in $(seq 300); do
    [ "$(grep -c "^$word" "$work/probe.log" || true)" -ge "$n" ] && break
    kill -0 "$probe_pid" 2>/dev/null || fail "the probe ended early"
    sleep 0.1
  done
  line="$(grep "^$word" "$work/probe.log" | sed -n "${n}p")"
}

# Waits for the probe's "ready <mode>" line number n.
wait_ready() {
  local n="$1" mode="$2"
  wait_line ready "$n"
  [ "$line" = "ready $mode" ] || fail "the probe said '$line', not 'ready $mode'"
}

# The recording of signed 16-bit stereo frames, from its first sound to its
# last: no run of silent frames longer than one mixing block (1024 frames),
# and no step between neighbouring samples larger than the tone's own (628,
# and 2 for the rounding).
expect_unbroken_sound() {
  local verdict
  verdict="$(od -An -v -td2 -w4 "$1" | awk '
    {
      sound = $1 != 0 || $2 != 0
      if (!heard) { if (!sound) next; heard = 1; frames = 1; p1 = $1; p2 = $2; next }
      d1 = $1 - p1; if (d1 < 0) d1 = -d1
      d2 = $2 - p2; if (d2 < 0) d2 = -d2
      d = d1 > d2 ? d1 : d2
      if (sound) {
        if (silent > longest) longest = silent
        if (into > step) step = into
        if (d > step) step = d
        silent = 0; into = 0; frames++
      } else {
        # The step into a silence counts only when the sound comes back.
        if (silent == 0) into = d
        silent++
      }
      p1 = $1; p2 = $2
    }
    END { print frames + 0, longest + 0, step + 0 }')"
  read -r frames longest step <<<"$verdict"
  [ "$frames" -gt 44100 ] || fail "$2: only $frames frames of the tone were heard"
  [ "$longest" -le 1024 ] || fail "$2: the tone stopped for $longest frames"
  [ "$step" -le 630 ] || fail "$2: a step of $step between two samples, a click"
  echo "$2: $frames frames of the tone, the longest silence $longest frames, the largest step $step"
}

# The recording from its first sound to its last holds a silence of at
# least the given number of frames, with the tone before and after it.
expect_silence() {
  local longest
  longest="$(od -An -v -td2 -w4 "$1" | awk '
    { sound = $1 != 0 || $2 != 0
      if (!heard) { if (sound) heard = 1; next }
      if (sound) { if (silent > longest) longest = silent; silent = 0 } else silent++ }
    END { print longest + 0 }')"
  [ "$longest" -ge "$2" ] || fail "$3: the longest silence is $longest frames, not $2 or more"
  echo "$3: the tone stopped for $longest frames and came back"
}

# Starts the probe with its sound recorded to sound-<name>.raw.
start_probe() {
  local name="$1"
  rm -f "$work/commands"
  mkfifo "$work/commands"
  (
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound-$name.raw"
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    export XDG_CONFIG_HOME="$work/config-$name" XDG_DATA_HOME="$work/data-$name"
    exec "$probe" <"$work/commands"
  ) >"$work/probe.log" 2>&1 &
  probe_pid=$!
  exec 4>"$work/commands"
}

# Asks the probe to quit and expects it to exit with 0.
quit_probe() {
  echo quit >&4
  exec 4>&-
  for _ in $(seq 100); do
    kill -0 "$probe_pid" 2>/dev/null || break
    sleep 0.1
  done
  status=0
  wait "$probe_pid" || status=$?
  probe_pid=""
  [ "$status" -eq 0 ] || fail "$1: the probe exited with $status"
}

run() {
  local manager="$1"
  start_probe "$manager"
  xdotool mousemove $((screen_w - 1)) $((screen_h - 1))

  wait_ready 1 window
  window="$(probe_window)"
  [ -n "$window" ] || fail "$manager: no window of the probe"
  read -r wx wy ww wh < <(client_area "$window")
  [ "$ww $wh" = "1024 768" ] || fail "$manager: the window is ${ww}x$wh, not 1024x768"

  echo full >&4
  wait_ready 2 full
  sleep 0.5
  import -window root "$work/full-$manager.png"
  # The picture scaled to the screen with its aspect kept.
  if [ $((screen_w * 768)) -gt $((screen_h * 1024)) ]; then
    fh=$screen_h; fw=$((1024 * screen_h / 768)); fx=$(((screen_w - fw) / 2)); fy=0
  else
    fw=$screen_w; fh=$((768 * screen_w / 1024)); fx=0; fy=$(((screen_h - fh) / 2))
  fi
  expect_quarters "$work/full-$manager.png" "$fx" "$fy" "$fw" "$fh" "$manager, full screen"
  if [ "$fy" -gt 0 ]; then
    for row in $((fy / 2)) $((screen_h - 1 - fy / 2)); do
      got="$(pixel "$work/full-$manager.png" $((screen_w / 2)) "$row")"
      [ "$got" = "000000" ] || fail "$manager, full screen: the bar at row $row is $got, not black"
    done
  fi

  echo window >&4
  wait_ready 3 window
  window="$(probe_window)"
  [ -n "$window" ] || fail "$manager: no window after the way back"
  read -r bx by bw bh < <(client_area "$window")
  [ "$bx $by $bw $bh" = "$wx $wy $ww $wh" ] ||
    fail "$manager: back from full screen the client area is $bx $by $bw $bh, not $wx $wy $ww $wh"
  import -window root "$work/back-$manager.png"
  expect_quarters "$work/back-$manager.png" "$bx" "$by" "$bw" "$bh" "$manager, back in the window"

  # Five round trips with Alt+Enter, Alt let go while the window is made
  # again, and a word typed after each one.
  xdotool mousemove $((bx + bw / 2)) $((by + bh / 2))
  switches=2
  readies=3
  texts=0
  for trip in 1 2 3 4 5; do
    for mode in full window; do
      xdotool keydown alt key Return
      switches=$((switches + 1))
      wait_line switching "$switches"
      xdotool keyup alt
      readies=$((readies + 1))
      wait_ready "$readies" "$mode"
    done
    xdotool type --delay 20 ab
    # What the field took, asked again while the probe may still be reading the keys.
    typed=""
    for _ in $(seq 10); do
      sleep 0.2
      echo text >&4
      texts=$((texts + 1))
      wait_line text "$texts"
      typed="$typed${line#text }"
      [ "${#typed}" -ge 2 ] && break
    done
    [ "$typed" = "ab" ] || fail "$manager: after round trip $trip the field took '$typed', not 'ab'"
  done
  # The start-up's own activation aside, the focus never went.
  if sed -n '/^ready window/,$p' "$work/probe.log" | grep -q '^focus lost'; then
    fail "$manager: the application lost its focus in a switch"
  fi

  if [ "$manager" = openbox ]; then
    # Alt and a drag move the window under openbox, which holds the pointer
    # meanwhile: the pointer stays where it was in the window.
    window="$(probe_window)"
    read -r mx my _ _ < <(client_area "$window")
    xdotool mousemove $((mx + 300)) $((my + 200))
    sleep 0.3
    xdotool keydown alt mousedown 1
    for _ in 1 2 3 4; do xdotool mousemove_relative -- 15 10; sleep 0.1; done
    xdotool mouseup 1 keyup alt
    sleep 0.5
    read -r dx dy _ _ < <(client_area "$window")
    [ "$dx $dy" != "$mx $my" ] || fail "$manager: the window did not move with the drag"
    echo mouse >&4
    wait_line mouse 1
    [ "$line" = "mouse 300 200" ] || fail "$manager: after the drag the probe says '$line', not 'mouse 300 200'"
    echo "$manager: dragged from $mx,$my to $dx,$dy, the pointer still at 300,200 in the window"
  fi

  quit_probe "$manager"
  echo "$manager: full screen showed the whole picture at $fx,$fy ${fw}x$fh; back at $bx,$by"
  expect_unbroken_sound "$work/sound-$manager.raw" "$manager"
}

run none
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
run openbox

# Another program opens while the game is about to switch from full screen
# to a window, as a web site the game opens does: its window takes the
# focus while the probe reads no event, so the loss is read only once the
# probe's window is gone.
start_probe focus
wait_ready 1 window
echo full >&4
wait_ready 2 full
sleep 0.5
lost="$(grep -c '^focus lost' "$work/probe.log" || true)"
echo browser >&4
wait_line browser 1
xmessage -geometry +40+40 "another program" >"$work/other.log" 2>&1 &
other_pid=$!
other=""
for _ in $(seq 50); do
  other="$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n 1 || true)"
  [ -n "$other" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$other" ] && break
  sleep 0.1
done
[ -n "$other" ] || fail "no window of the other program"
wait_ready 3 window
wait_line "focus lost" $((lost + 1))
sleep 2
[ "$(xdotool getwindowfocus)" = "$other" ] || fail "the other program lost its focus to the game's new window"
! grep -q '^focus gained' <(sed -n '/^browser$/,$p' "$work/probe.log") ||
  fail "the game says it has the focus while the other program has it"
grep -q '^browser done' "$work/probe.log" || fail "the launch did not end when the focus went"
echo "focus taken: the game lost its focus in the switch and left it to the other program"
gained="$(grep -c '^focus gained' "$work/probe.log" || true)"
xdotool windowactivate "$(probe_window)"
wait_line "focus gained" $((gained + 1))
sleep 1
quit_probe focus
kill "$other_pid" 2>/dev/null || true
other_pid=""
grep -q '^browser failed' "$work/probe.log" && fail "the launch was reported as failed"
expect_silence "$work/sound-focus.raw" $((44100 * 3 / 2)) "focus taken"
echo "passed"
