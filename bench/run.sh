#!/usr/bin/env bash
# Generates the benchmark inputs (into bench/data, not committed), builds in
# Release, and prints: the program's start-up without a window against
# qconvex and a plain baseline on the same points, with peak memory, and on
# Gaussian points against the baseline that discards the points inside the
# quadrilateral of the extremes; the reader against fscanf; the sort and
# build benchmarks; the parts of the run at 10^7 points, each timed alone;
# what fresh memory costs; the time per frame; and last the targets, each
# with its measured value and whether it is met; then the page of
# hullview-explain --html on 10^5 points in headless chromium: its open time
# and time per step; its editor's drag; and the page on large files, each
# with its targets; a step of each of the page's modes on 10^3; and the
# page's exercise call under node. With
# BEFORE=CHECKOUT, last: the same programs built
# from another checkout (the commit before a change, say) timed against
# these, taking turns: hullview's start-up, hullview-explain's account and
# its pictures, the page's rebuild after an edit, and the page on large
# files.
#   bench/run.sh [RUNS] [SIZES...]     default: 5 runs, 100000 1000000 10000000
#   BEFORE=CHECKOUT bench/run.sh ...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
data="$root/bench/data"
runs=${1:-5}
shift || true
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(100000 1000000 10000000)

"$root/scripts/install-deps.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHULLVIEW_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" \
  --target hullview hullview_bench baseline_hull gen_points measure_run fresh_pages frame_bench \
    hullview-explain hullview-points >/dev/null

program="$build/src/driver/hullview"
baseline="$build/bench/baseline_hull"
measure="$build/bench/measure_run"

largest=${sizes[-1]}
# makeData KIND N: the points of one kind and size, made once
makeData() {
  local dir="$data/$1-$2"
  if [[ ! -s "$dir/koord.txt" || ! -s "$dir/qhull.txt" ]]; then
    mkdir -p "$dir"
    "$build/bench/gen_points" "$1" "$2" "$dir/koord.txt" "$dir/qhull.txt"
  fi
}
mkdir -p "$data"
for kind in uniform circle; do
  for n in "${sizes[@]}"; do makeData "$kind" "$n"; done
done
makeData gaussian "$largest"

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo
echo "start-up without a window, $runs runs each, taking turns round by round; standard output to /dev/null, no DISPLAY."
echo "Times in seconds: median [min-max] over the runs. hv/...: hullview's time over the other's in the same round,"
echo "median [min-max] over the rounds. Peak: the largest over the runs."
# start-up results by "kind n": the seven fields of measure_run for hullview,
# qconvex and baseline, in that order
declare -A startup
printf '%-8s %9s %-24s %-24s %-24s %-20s %-20s %9s %8s\n' \
  kind points hullview_s qconvex_s baseline_s hv/qconvex hv/baseline peak_MiB B/point
for kind in uniform circle; do
  for n in "${sizes[@]}"; do
    dir="$data/$kind-$n"
    mapfile -t r < <("$measure" "$runs" "$dir" -- "$program" -- "<$dir/qhull.txt" qconvex Fx -- "$baseline" koord.txt)
    [[ ${#r[@]} -eq 3 ]] || { echo "measure_run failed on $dir" >&2; exit 1; }
    startup["$kind $n"]="${r[0]} ${r[1]} ${r[2]}"
    awk -v k="$kind" -v n="$n" -v all="${startup["$kind $n"]}" '
      function cell(m, lo, hi, d) { return sprintf("%." d "f [%." d "f-%." d "f]", m, lo, hi) }
      BEGIN { split(all, f, " ")
        printf "%-8s %9d %-24s %-24s %-24s %-20s %-20s %9.1f %8.1f\n", k, n,
               cell(f[1], f[2], f[3], 3), cell(f[8], f[9], f[10], 3), cell(f[15], f[16], f[17], 3),
               cell(f[12], f[13], f[14], 3), cell(f[19], f[20], f[21], 3), f[4] / 1024, f[4] * 1024 / n }'
  done
done

echo
echo "Gaussian points, $largest of them (deviation 100 about (500, 350)), $runs runs each, taking turns:"
echo "the baseline with --akl-toussaint first drops the points strictly inside the quadrilateral of the"
echo "four extreme points, which hullview cannot do (docs/performance.md says why)."
dir="$data/gaussian-$largest"
mapfile -t r < <("$measure" "$runs" "$dir" -- "$program" -- "<$dir/qhull.txt" qconvex Fx -- "$baseline" koord.txt \
  -- "$baseline" --akl-toussaint koord.txt)
[[ ${#r[@]} -eq 4 ]] || { echo "measure_run failed on $dir" >&2; exit 1; }
awk -v all="${r[0]} ${r[1]} ${r[2]} ${r[3]}" 'BEGIN { split(all, f, " ")
  printf "  hullview %.3f s [%.3f-%.3f], qconvex %.3f s, baseline %.3f s, baseline --akl-toussaint %.3f s [%.3f-%.3f]\n",
         f[1], f[2], f[3], f[8], f[15], f[22], f[23], f[24]
  printf "  hullview / baseline --akl-toussaint: %.2f [%.2f-%.2f] (over the rounds)\n", f[26], f[27], f[28] }'

# Google Benchmark gives medians and spreads only over two repetitions or more
reps=$(( runs > 1 ? runs : 2 ))
echo
echo "reader against fscanf (median of $reps), on $largest uniform points:"
"$build/bench/hullview_bench" --benchmark_filter='BM_Read' \
  --read_file="$data/uniform-$largest/koord.txt" \
  --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null |
  awk -F, '/_median"/ { name = $1; gsub(/"/, "", name); t[name ~ /PairReader/ ? "r" : "f"] = $3 }
           END { printf "  PairReader %.0f ms, fscanf %.0f ms: %.1fx faster\n", t["r"], t["f"], t["f"] / t["r"] }'

echo
echo "sort and build after sorting (Google Benchmark, median of 3):"
"$build/bench/hullview_bench" --benchmark_filter='BM_(StdSort|SortVertices|BuildHull)' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null |
  awk -F, '/_median"/ { name = $1; gsub(/"|_median/, "", name); split(name, p, "/");
                        sub("n:", "", p[2]); kind = p[3] == "circle:1" ? "circle" : "uniform";
                        key = kind " " p[2]; t[p[1], key] = $3; if (!(key in seen)) { seen[key] = 1; keys[++k] = key } }
           END { printf "  %-16s %12s %15s %14s %14s %14s\n", "points", "std::sort_ms", "sortVertices_ms", "buildHull_ms", "build/std::sort", "std/radix";
                 for (i = 1; i <= k; ++i) { key = keys[i]; s = t["BM_StdSort", key]; r = t["BM_SortVertices", key]; b = t["BM_BuildHull", key];
                   printf "  %-16s %12.1f %15.1f %14.1f %14.2f %14.2f\n", key, s, r, b, b / s, s / r } }'

# The parts of the run at 10^7 points, each timed alone, as lines
# "NAME KIND MEDIAN MIN MAX" in ms: the input's copy into the scene
# (BM_RecordInput), the sort (BM_SortVertices), the build after sorting with
# its trace (BM_BuildHull, the final check and any relinking included), the
# check of the walk's outline alone (BM_OutlineCheck), the exact linking of
# all points that follows a check that fails (BM_LinkExactHull) against a
# plain monotone chain over the same sorted points (BM_PlainMonotoneChain),
# and the trace's pieces appended through the program's observer out of the
# build (BM_TraceAppend) against the same bytes copied in blocks
# (BM_TraceBulkCopy).
echo
echo "the parts at 10^7 points, each alone (Google Benchmark, $reps repetitions interleaved; ms: median [min-max]):"
mapfile -t parts < <(
  "$build/bench/hullview_bench" \
    --benchmark_filter='^BM_(RecordInput|SortVertices|BuildHull|OutlineCheck|LinkExactHull|PlainMonotoneChain|TraceAppend|TraceBulkCopy)/n:10000000/' \
    --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '/_(median|min|max)"/ { name = $1; gsub(/"/, "", name); stat = name; sub(/.*_/, "", stat); sub(/_[a-z]+$/, "", name)
                                    n = split(name, p, "/"); part = p[1]; sub(/^BM_/, "", part)
                                    kind = p[n] == "circle:1" ? "circle" : "uniform"; key = part " " kind
                                    t[key, stat] = $3; if (!(key in seen)) { seen[key] = 1; keys[++k] = key } }
             END { for (i = 1; i <= k; ++i) print keys[i], t[keys[i], "median"], t[keys[i], "min"], t[keys[i], "max"] }'
)
declare -A part
for line in "${parts[@]}"; do
  read -r name kind rest <<<"$line"
  part["$name $kind"]=$rest
done
for kind in uniform circle; do
  for name in RecordInput SortVertices BuildHull OutlineCheck LinkExactHull PlainMonotoneChain TraceAppend TraceBulkCopy; do
    t=${part["$name $kind"]:-}
    [[ -n $t ]] || continue
    awk -v name="$name" -v kind="$kind" -v t="$t" 'BEGIN { split(t, s, " ")
      printf "  %-8s %-20s %9.1f ms [%.1f-%.1f]\n", kind, name, s[1], s[2], s[3] }'
  done
done
echo "  (LinkExactHull: the exact hull of all points, which the program links only where the final check"
echo "  finds a corner missing: on the circle, not on the uniform points)"

echo
echo "fresh memory: 320 MiB mapped and filled at once, and unmapped, on 4 KiB and on huge pages"
echo "(bench/fresh_pages; the program keeps to 4 KiB pages, docs/performance.md says why):"
"$build/bench/fresh_pages" 320 3

echo
echo "frame drawing under Xvfb with Mesa (immediate mode, one begin/end per point):"
(
  source "$root/scripts/xvfb.sh"
  "$build/bench/frame_bench" 5 10000 100000 1000000 | sed 's/^/  /'
)

# One row of the targets: LABEL LIMIT LIMIT_TEXT DECIMALS [MEDIAN MIN MAX];
# without a measurement the target was not run. Met when the median is
# within the limit; a spread on both sides of the limit is flagged.
target() {
  local label=$1 limit=$2 limitText=$3 decimals=$4
  shift 4
  if [[ $# -eq 0 ]]; then
    printf '  %-44s %-30s %-10s %s\n' "$label" "not run" "$limitText" "-"
    return
  fi
  awk -v label="$label" -v limit="$limit" -v lt="$limitText" -v d="$decimals" -v m="$1" -v lo="$2" -v hi="$3" 'BEGIN {
    measured = lo == hi ? sprintf("%." d "f", m) : sprintf("%." d "f [%." d "f-%." d "f]", m, lo, hi)
    result = m <= limit ? "met" : "not met"
    if (lo <= limit && hi > limit) result = result ", limit inside the spread"
    printf "  %-44s %-30s %-10s %s\n", label, measured, lt, result }'
}

# startupField KIND N FIELD...: the given fields (1-based) of the start-up
# results, nothing when that size was not run
startupField() {
  local all=${startup["$1 $2"]:-}
  shift 2
  [[ -n $all ]] || return 0
  local -a f
  read -r -a f <<<"$all"
  local i out=()
  for i in "$@"; do out+=("${f[i - 1]}"); done
  echo "${out[@]}"
}

# bytesPerPoint KIND N: peak bytes per point of hullview, thrice (no spread:
# the peak is the largest over the runs)
bytesPerPoint() {
  local peak
  peak=$(startupField "$1" "$2" 4)
  [[ -n $peak ]] || return 0
  awk -v p="$peak" -v n="$2" 'BEGIN { b = p * 1024 / n; print b, b, b }'
}

echo
echo "targets: ratios are median [min-max] over the rounds of hullview's time over the other's in the same"
echo "round; met when the median is within the limit. Memory: hullview's largest peak over the runs, per kind."
printf '  %-44s %-30s %-10s %s\n' "" measured target result
# shellcheck disable=SC2046  # the measurement is meant to split into its fields
{
  target "10^7 uniform, hullview / qconvex" 0.33 "<= 0.33" 3 $(startupField uniform 10000000 12 13 14)
  target "10^6 circle, hullview / qconvex" 0.07 "<= 0.07" 3 $(startupField circle 1000000 12 13 14)
  target "10^7 uniform, hullview / plain baseline" 0.40 "<= 0.40" 3 $(startupField uniform 10000000 19 20 21)
  target "10^7 circle, hullview / plain baseline" 0.72 "<= 0.72" 3 $(startupField circle 10000000 19 20 21)
  target "peak memory at 10^7, uniform, B/point" 33 "<= 33" 2 $(bytesPerPoint uniform 10000000)
  target "peak memory at 10^7, circle, B/point" 33 "<= 33" 2 $(bytesPerPoint circle 10000000)
}
# The check of the finished outline may take up to a tenth of the build
# (BM_BuildHull, which includes it; BM_OutlineCheck times it alone).
for kind in uniform circle; do
  label="10^7 $kind, post-build check / build"
  check=${part["OutlineCheck $kind"]:-}
  whole=${part["BuildHull $kind"]:-}
  if [[ -n $check && -n $whole ]]; then
    read -r measured result < <(awk -v c="$check" -v b="$whole" 'BEGIN { split(c, s, " "); split(b, w, " ")
      share = 100 * s[1] / w[1]
      printf "%.1f%%_(%.1f_of_%.0f_ms) %s\n", share, s[1], w[1], share <= 10 ? "met" : "not_met" }')
    measured=${measured//_/ }
    result=${result//_/ }
  else
    measured="not run"
    result="-"
  fi
  printf '  %-44s %-30s %-10s %s\n' "$label" "$measured" "<= 10%" "$result"
done

echo
echo "the page of hullview-explain --html in headless chromium (bench/page_bench.mjs):"
npm ci --prefix "$root/tests/explain/page/browser" --no-audit --no-fund >/dev/null
node "$root/bench/page_bench.mjs" "$build" 100000 300 | sed 's/^/  /'
echo
echo "the page's editor, a point dragged (bench/editor_drag_bench.mjs):"
node "$root/bench/editor_drag_bench.mjs" "$build" | sed 's/^/  /'
echo
echo "the page's modes, a step of each on 10^3 points (bench/modes_bench.mjs):"
node "$root/bench/modes_bench.mjs" "$build" 1000 200 | sed 's/^/  /'
echo
echo "the page's picture zoomed and panned (bench/page_zoom_bench.mjs):"
node "$root/bench/page_zoom_bench.mjs" "$build" | sed 's/^/  /'
echo
echo "the page on large files, 10^3 to 10^6 points opened, stepped, typed into and edited (bench/page_large_bench.mjs):"
node "$root/bench/page_large_bench.mjs" "$build" | sed 's/^/  /'
echo
echo "the page's exercise call, the build and the grading of every move (bench/exercise_bench.mjs):"
node "$root/bench/exercise_bench.mjs" "$build" | sed 's/^/  /'

[[ -n "${BEFORE:-}" ]] || exit 0
before_root=$(cd "$BEFORE" && pwd)
before="$before_root/build-bench"
cmake -S "$before_root" -B "$before" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHULLVIEW_BUILD_TESTS=OFF >/dev/null
cmake --build "$before" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target hullview hullview-explain hullview-points >/dev/null
echo
echo "against the build of $BEFORE, $runs runs each, taking turns round by round; times in seconds,"
echo "median [min-max]; now/before: this build's time over the other's in the same round, over the rounds."
printf '  %-40s %-24s %-24s %s\n' "" now_s before_s now/before
# versus LABEL DIR CMD ARGS... -- CMD ARGS...: one line of the two side by side
versus() {
  local label=$1 dir=$2
  shift 2
  mapfile -t r < <("$measure" "$runs" "$dir" -- "$@")
  [[ ${#r[@]} -eq 2 ]] || { echo "measure_run failed: $label" >&2; exit 1; }
  awk -v label="$label" -v all="${r[0]} ${r[1]}" '
    function cell(m, lo, hi) { return sprintf("%.3f [%.3f-%.3f]", m, lo, hi) }
    BEGIN { split(all, f, " ")
      # the ratios are the first command'"'"'s time over the second'"'"'s: now over before
      printf "  %-40s %-24s %-24s %.3f [%.3f-%.3f]\n", label, cell(f[1], f[2], f[3]), cell(f[8], f[9], f[10]), f[12], f[13], f[14] }'
}
for kind in uniform circle; do
  for n in "${sizes[@]}"; do
    versus "hullview, $kind $n" "$data/$kind-$n" "$program" -- "$before/src/driver/hullview"
  done
done
for n in "${sizes[@]}"; do
  [[ $n -le 1000000 ]] || continue
  dir="$data/uniform-$n"
  versus "hullview-explain, uniform $n" "$dir" "$build/src/explain/hullview-explain" koord.txt -- \
    "$before/src/explain/hullview-explain" koord.txt
  versus "hullview-explain --svg, uniform $n" "$dir" "$build/src/explain/hullview-explain" koord.txt --svg "$dir/svg-now" -- \
    "$before/src/explain/hullview-explain" koord.txt --svg "$dir/svg-before"
  rm -rf "$dir/svg-now" "$dir/svg-before"
done
echo "the page's rebuild after an edit (bench/page_rebuild_bench.mjs), now, then before:"
node "$root/bench/page_rebuild_bench.mjs" "$build" | sed 's/^/  now:    /'
node "$root/bench/page_rebuild_bench.mjs" "$before" | sed 's/^/  before: /'
echo "the page on large files (bench/page_large_bench.mjs), now, then before:"
node "$root/bench/page_large_bench.mjs" "$build" | sed 's/^/  now:    /'
node "$root/bench/page_large_bench.mjs" "$before" | sed 's/^/  before: /'
