#!/usr/bin/env bash
# Generates the benchmark inputs (into bench/data, not committed), builds in
# Release, and prints one table: the program's start-up without a window
# against qconvex and a plain baseline on the same points, with peak memory,
# then the reader against fscanf and the sort and build benchmarks.
#   bench/run.sh [RUNS] [SIZES...]     default: 5 runs, 100000 1000000 10000000
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
data="$root/bench/data"
runs=${1:-5}
shift || true
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(100000 1000000 10000000)

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHULLVIEW_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" \
  --target hullview hullview_bench baseline_hull gen_points measure_run frame_bench >/dev/null

program="$build/src/driver/hullview"
baseline="$build/bench/baseline_hull"
measure="$build/bench/measure_run"

mkdir -p "$data"
for kind in uniform circle; do
  for n in "${sizes[@]}"; do
    dir="$data/$kind-$n"
    if [[ ! -s "$dir/koord.txt" || ! -s "$dir/qhull.txt" ]]; then
      mkdir -p "$dir"
      "$build/bench/gen_points" "$kind" "$n" "$dir/koord.txt" "$dir/qhull.txt"
    fi
  done
done

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "median of $runs runs each, taking turns; standard output to /dev/null, no DISPLAY"
echo
printf '%-8s %9s %10s %10s %10s %12s %13s %12s %8s\n' \
  kind points program_s qconvex_s baseline_s qconvex/prog prog/baseline peak_MiB B/point
for kind in uniform circle; do
  for n in "${sizes[@]}"; do
    dir="$data/$kind-$n"
    mapfile -t r < <("$measure" "$runs" "$dir" -- "$program" -- "<$dir/qhull.txt" qconvex Fx -- "$baseline" koord.txt)
    read -r pt pk <<<"${r[0]}"
    read -r qt _ <<<"${r[1]}"
    read -r bt _ <<<"${r[2]}"
    awk -v k="$kind" -v n="$n" -v pt="$pt" -v qt="$qt" -v bt="$bt" -v pk="$pk" 'BEGIN {
      printf "%-8s %9d %10.3f %10.3f %10.3f %11.2fx %13.2f %12.1f %8.1f\n",
             k, n, pt, qt, bt, qt / pt, pt / bt, pk / 1024, pk * 1024 / n }'
  done
done

largest=${sizes[-1]}
echo
echo "reader against fscanf (median of $runs), on $largest uniform points:"
"$build/bench/hullview_bench" --benchmark_filter='BM_Read' \
  --read_file="$data/uniform-$largest/koord.txt" \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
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

echo
echo "frame drawing under Xvfb with Mesa (immediate mode, one begin/end per point):"
(
  source "$root/scripts/xvfb.sh"
  "$build/bench/frame_bench" 5 10000 100000 1000000 | sed 's/^/  /'
)
