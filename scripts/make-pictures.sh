#!/usr/bin/env bash
# Makes docs/example-NAME.png for every folder of examples/ from the real
# program: builds hullview, starts a private Xvfb, opens the window in each
# example folder, takes the window's picture and ends the program. The
# unit-square example is zoomed in first, since at its size the first frame
# shows only a blob. Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake --preset default >/dev/null
cmake --build --preset default -j 8 --target hullview
binary="$root/build/src/driver/hullview"
title="Geometrija - prikaz zadatka"

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
  [[ -s "$display_file" ]] && break
  sleep 0.1
done
[[ -s "$display_file" ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"

# Middle-button drags upward (xdotool's button 2 is GLUT's middle button);
# each drag multiplies the zoom factor by e^(dy / 2100).
zoom_in() {
  local window=$1
  shift
  for pixels in "$@"; do
    xdotool mousemove --window "$window" 512 $((350 + pixels / 2)) mousedown 2 \
      mousemove --window "$window" 512 $((350 - pixels / 2)) mouseup 2
    sleep 0.3
  done
}

for folder in examples/*/; do
  name=$(basename "$folder")
  (cd "$folder" && exec "$binary" >/dev/null 2>&1) &
  program=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" | head -n1)
  sleep 1  # a few frames, so the picture is the drawn one
  # 1,430 pixels upward in all: the zoom factor e^(-1430 / 2100) puts the
  # scene plane at 0.012 of its first depth, just beyond the near plane,
  # about 42 times nearer the eye.
  [[ "$name" == unit-square-join-fails ]] && zoom_in "$window" 680 680 70
  sleep 0.5
  import -window "$window" "docs/example-$name.png"
  kill "$program"
  wait "$program" 2>/dev/null || true
  echo "docs/example-$name.png"
done
