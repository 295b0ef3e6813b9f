# Sourced by the scripts that start a program on a virtual X screen.
#
# start_virtual_screen <work folder>: starts Xvfb (1280 x 1024, 24 bits) on
# a free display, sets xvfb_pid and exports DISPLAY, and returns once a
# client gets through; calls the script's fail function otherwise. Xvfb
# picks a free display and writes its number to the descriptor. Without
# -noreset the server starts over each time its last client leaves, and on a
# loaded machine compiling the keymap again can fail and end the server just
# as the next client connects. On a loaded machine the server may also name
# its display before it answers.
start_virtual_screen() {
  local work="$1"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$work/display")"
  for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
}

# require_tools <program>...: exits 77 (skipped) when one is not installed.
require_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is not installed (scripts/deps installs it)"
      exit 77
    fi
  done
}
