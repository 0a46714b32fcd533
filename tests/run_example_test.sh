#!/usr/bin/env bash
# run_example_test.sh BUILD_DIR SOURCE_DIR: runs scripts/run-example.sh
# without a display on the programs already built in BUILD_DIR, on an
# example's name, a folder, a point file and a wrong name.
set -uo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
script="$source/scripts/run-example.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# run CASE ARG: runs the script in $scratch under setsid, so that anything it
# leaves behind still carries the sid of its leader and can be found by it.
run() {
  local case=$1 arg=$2
  (cd "$scratch" && exec env -u DISPLAY HULLVIEW_BUILD_DIR="$build" setsid "$script" "$arg" \
    >"$scratch/$case.out" 2>"$scratch/$case.err") &
  local leader=$!
  status=0
  wait "$leader" || status=$?
  sleep 0.2
  local left
  left=$(ps -e -o sid=,pid=,comm= | awk -v s="$leader" '$1 == s')
  [[ -z "$left" ]] || fail "$case: left running: $left"
}

# console DIR: what the program writes on the points in DIR.
console() {
  (cd "$1" && env -u DISPLAY "$build/src/driver/hullview" 2>/dev/null)
}

# shows CASE DIR: the run ended with 0, passed the program's console output
# on unchanged and saved a PNG showing hull edges.
shows() {
  local case=$1 shot
  [[ $status -eq 0 ]] || { fail "$case: exit status $status: $(cat "$scratch/$case.err")"; return; }
  shot=$(sed -n 's/^screenshot: //p' "$scratch/$case.out")
  { console "$2"; printf '\nscreenshot: %s\n' "$shot"; } >"$scratch/$case.expected"
  cmp -s "$scratch/$case.expected" "$scratch/$case.out" ||
    fail "$case: console output: $(cat "$scratch/$case.out")"
  [[ -f "$shot" ]] || { fail "$case: no screenshot at '$shot'"; return; }
  [[ $(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "$case: $shot is no PNG"
  # the hull's edges are pure blue
  local blue
  blue=$(convert "$shot" -fill black +opaque '#0000FF' -fill white -opaque '#0000FF' \
    -format '%[fx:round(mean*w*h)]' info:)
  [[ "$blue" -ge 20 ]] || fail "$case: $blue pixels of the hull's blue in $shot"
  rm -f "$shot"
}

run name square
shows name "$source/examples/square"

mkdir "$scratch/a folder"
cp "$source/examples/worked-join/koord.txt" "$scratch/a folder/"
run folder "a folder"
shows folder "$scratch/a folder"

mkdir "$scratch/triangle"
printf '0 0\n40 0\n20 30\n' | tee "$scratch/triangle.pts" >"$scratch/triangle/koord.txt"
run file triangle.pts
shows file "$scratch/triangle"

run wrong no-such-example
[[ $status -eq 2 ]] || fail "wrong name: exit status $status, not 2"
grep -q '^ *scatter$' "$scratch/wrong.err" && grep -q '^ *square$' "$scratch/wrong.err" ||
  fail "wrong name: the examples are not listed: $(cat "$scratch/wrong.err")"

# A program that ends before its window opens passes its status on.
mkdir "$scratch/empty"
run missing empty
[[ $status -eq 1 ]] || fail "folder without koord.txt: exit status $status, not 1"
grep -qx 'Greska: u otvaranju fajla' "$scratch/missing.out" || fail "folder without koord.txt: $(cat "$scratch/missing.out")"

echo "run-example: $failures failed"
[[ $failures -eq 0 ]]
