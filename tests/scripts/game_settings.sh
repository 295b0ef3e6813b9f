# Sourced by the scripts that start the game on a virtual X screen.
#
# write_drawing_path_choice <registry file> <3d|2d>: the game's settings file
# of a player who chose the drawing path. For 3D it holds, beside the choice,
# the capability test's stored pass with its warning for the device of a
# machine without a graphics card (as a first start there leaves it), so
# that the choice stands instead of a fresh test that keeps such a machine
# on the 2D path. With a graphics card the device is another, and its own
# test decides.
write_drawing_path_choice() {
  local file="$1" path="$2"
  mkdir -p "$(dirname "$file")"
  if [ "$path" = 2d ]; then
    printf '[SOFTWARE\\Hollowmere\\Moorglen]\nIs3D=4:00000000\n;end\n' >"$file"
    return
  fi
  local warning="Unsupported video card: Software 3D device, no graphics card"
  printf '[SOFTWARE\\Hollowmere\\Moorglen]\nIs3D=4:01000000\n[SOFTWARE\\Hollowmere\\Moorglen\\Test3D]\n' >"$file"
  printf 'Version=4:02000000\nMinVidMemory=4:06000000\nRecVidMemory=4:0e000000\n' >>"$file"
  printf 'DisplayGUID=3:726f6f6d6c676e65736f667433640002\n' >>"$file"
  printf 'FailureReason=1:00\nWarning=1:%s00\n;end\n' "$(printf '%s' "$warning" | od -An -tx1 | tr -d ' \n')" >>"$file"
}

# drawn_path <game log>: "3d" or "2d", as the game's debug output names the
# drawing path it chose last; empty when it names none.
drawn_path() {
  sed -n 's/^Drawing path is \(Direct3D\|2D\):.*/\1/p' "$1" | tail -n 1 | sed 's/Direct3D/3d/; s/2D/2d/'
}
