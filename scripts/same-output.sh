#!/usr/bin/env bash
# same-output.sh OLD_BUILD NEW_BUILD [SETS]: whether two builds of the
# project (two build folders, say before and after a change that should
# change nothing) say the same on every example and on SETS seeded point
# sets (default 250, shapes and counts by seed): hullview's console, the
# account of hullview-explain, its --svg folder, and the page data the
# page's module makes (page_build_tool, natively). Prints one line per kind
# of output: how many inputs differ, and the first of them; exits 1 if any do.
# SKIP_FORMAT=1 leaves out of the page data a "format" member, which the
# older build may not write.
set -uo pipefail
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
sets=${3:-250}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tool() {  # the page build tool, wherever the build put it
  local build=$1 found
  found=$(find "$build/tests/explain" -name page_build_tool -type f -perm -u+x | head -n 1)
  [[ -n "$found" ]] || { echo "no page_build_tool in $build" >&2; exit 2; }
  echo "$found"
}
old_page=$(tool "$old")
new_page=$(tool "$new")
points="$new/src/points/hullview-points"

inputs=()
for example in "$root"/examples/*/; do
  name=$(basename "$example")
  mkdir -p "$work/in/$name"
  cp "$example/koord.txt" "$work/in/$name/koord.txt"
  inputs+=("$name")
done
shapes=(uniform disc circle cluster grid line near-line unit-square)
counts=(1 2 3 4 5 6 7 8 11 16 33 64 100 257 1000 3000)
for ((seed = 1; seed <= sets; ++seed)); do
  shape=${shapes[$((seed % ${#shapes[@]}))]}
  count=${counts[$((seed * 7 % ${#counts[@]}))]}
  name="$shape-$count-$seed"
  mkdir -p "$work/in/$name"
  "$points" "$shape" "$count" "$seed" >"$work/in/$name/koord.txt"
  inputs+=("$name")
done

# run BUILD PAGE_TOOL INPUT OUT: everything one build says of one input
run() {
  local build=$1 page=$2 input=$3 out=$4
  mkdir -p "$out"
  (cd "$work/in/$input" && env -u DISPLAY "$build/src/driver/hullview" >"$out/console" 2>/dev/null)
  (cd "$work/in/$input" && "$build/src/explain/hullview-explain" --svg "$out/svg" >"$out/account" 2>"$out/notes")
  "$page" "$work/in/$input/koord.txt" >"$out/page"
  if [[ "${SKIP_FORMAT:-}" == 1 ]]; then
    sed -i 's/,"format":{[^}]*}//' "$out/page"
  fi
}

declare -A differ first
kinds=(console account svg page)
for kind in "${kinds[@]}"; do differ[$kind]=0; first[$kind]=""; done
for input in "${inputs[@]}"; do
  run "$old" "$old_page" "$input" "$work/old/$input"
  run "$new" "$new_page" "$input" "$work/new/$input"
  for kind in "${kinds[@]}"; do
    if ! diff -rq "$work/old/$input/$kind" "$work/new/$input/$kind" >/dev/null 2>&1; then
      differ[$kind]=$((differ[$kind] + 1))
      [[ -n "${first[$kind]}" ]] || first[$kind]=$input
    fi
  done
done
status=0
for kind in "${kinds[@]}"; do
  line="$kind: ${differ[$kind]} of ${#inputs[@]} inputs differ"
  [[ ${differ[$kind]} -eq 0 ]] || { line+=", the first $(basename "${first[$kind]}")"; status=1; }
  echo "$line"
done
if [[ -n "${KEEP:-}" ]]; then
  rm -rf "$KEEP" && cp -r "$work" "$KEEP" && echo "outputs kept in $KEEP"
fi
exit $status
