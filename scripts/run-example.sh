#!/usr/bin/env bash
# run-example.sh [EXAMPLE]: installs what building and viewing need, builds
# the three programs (preset "default", folder build) and shows EXAMPLE in
# hullview's window. EXAMPLE (default scatter) is the name of a folder in examples/, a
# folder holding a koord.txt, or a file of points of any name; relative
# paths are taken from the current directory.
#
# Without a display it starts a private X server, saves a screenshot of the
# window (and prints its path), closes the window as a window manager's
# close button does and exits 0; if the program ends before its window
# opens, it exits with the program's status. A wrong EXAMPLE lists the
# examples and exits 2.
#
# HULLVIEW_BUILD_DIR names a build folder in which hullview and close-window
# are already built: then nothing is installed or built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
example="${1:-scatter}"
title='Geometrija - prikaz zadatka'

list_examples() {
  local dir
  for dir in "$root"/examples/*/; do
    [[ -f "$dir/koord.txt" ]] && echo "  $(basename "$dir")"
  done
}

wrong_example() {
  echo "run-example.sh: $1" >&2
  echo "An example's name, a folder holding a koord.txt, or a file of points. The examples:" >&2
  list_examples >&2
  exit 2
}

# Where the program runs: a folder with the points as koord.txt.
scratch=""
workdir=""
pid=""
cleanup() {
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  if [[ -n "${_xvfb_pid:-}" ]]; then
    kill "$_xvfb_pid" 2>/dev/null || true
    wait "$_xvfb_pid" 2>/dev/null || true
  fi
  [[ -z "$scratch" ]] || rm -rf "$scratch"
}
trap cleanup EXIT

if [[ "$example" == */* || -e "$example" ]]; then
  if [[ -d "$example" ]]; then
    # without a koord.txt there the program says so itself
    workdir=$(cd "$example" && pwd)
  elif [[ -f "$example" ]]; then
    scratch=$(mktemp -d)
    cp "$example" "$scratch/koord.txt"
    workdir=$scratch
  else
    wrong_example "no such file or folder: $example"
  fi
  name=$(basename "$example")
  name=${name%.*}
else
  [[ -f "$root/examples/$example/koord.txt" ]] || wrong_example "no example named '$example'"
  workdir="$root/examples/$example"
  name=$example
fi

if [[ -n "${HULLVIEW_BUILD_DIR:-}" ]]; then
  build=$(cd "$HULLVIEW_BUILD_DIR" && pwd)
else
  groups=(view)
  [[ -n "${DISPLAY:-}" ]] || groups+=(headless)
  "$root/scripts/install-deps.sh" "${groups[@]}"
  (cd "$root" && cmake --preset default >/dev/null && cmake --build --preset default)
  build="$root/build"
fi
hullview="$build/src/driver/hullview"

if [[ -n "${DISPLAY:-}" ]]; then
  cd "$workdir"
  "$hullview"
  exit
fi

source "$root/scripts/xvfb.sh"
trap cleanup EXIT  # xvfb.sh set its own; this one stops the server too

(cd "$workdir" && exec "$hullview") &
pid=$!

window=""
for _ in $(seq 300); do
  if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    pid=""
    echo "run-example.sh: hullview ended before its window opened (status $status)" >&2
    exit "$status"
  fi
  window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || { echo "run-example.sh: no window after 30 s" >&2; exit 1; }

# The first frame is there once the background shows at the top right.
mkdir -p "$build/screenshots"
shot="$build/screenshots/$name.png"
rm -f "$shot"
framed=""
for _ in $(seq 100); do
  import -window "$window" -depth 8 "$shot" 2>/dev/null || true
  width=$(identify -format '%w' "$shot" 2>/dev/null || echo 0)
  if [[ "$width" -gt 3 ]] &&
     [[ $(convert "$shot" -format "%[hex:p{$((width - 3)),3}]" info: 2>/dev/null) == E6E6CC* ]]; then
    framed=yes
    break
  fi
  sleep 0.1
done
[[ -n "$framed" ]] || { echo "run-example.sh: the window showed no frame" >&2; exit 1; }
printf '\nscreenshot: %s\n' "$shot"

"$build/tools/close-window/close-window" "$window"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "run-example.sh: hullview did not end on the close request" >&2
  exit 1
fi
status=0
wait "$pid" || status=$?
pid=""
exit "$status"
