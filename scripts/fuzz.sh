#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for a
# bounded time from the committed seeds. Fails on any crash, timeout or
# failed check. FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds="${FUZZ_SECONDS:-60}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in reader hull; do
  mkdir -p "$work/$target"
  cp tests/fuzz/corpus/$target/* "$work/$target/"
  log="$work/$target.log"
  if "build-fuzz/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
       -artifact_prefix="$work/" "$work/$target" >"$log" 2>&1; then
    runs=$(grep -Eo '^Done [0-9]+ runs' "$log" | grep -Eo '[0-9]+' || echo "?")
    corpus=$(ls "$work/$target" | wc -l)
    echo "fuzz $target: $runs executions in ${seconds}s, corpus $corpus inputs, no failure"
  else
    echo "fuzz $target: FAILED" >&2
    tail -n 40 "$log" >&2
    ls "$work"/crash-* "$work"/timeout-* 2>/dev/null | while read -r f; do
      echo "input: $(basename "$f"): $(head -c 200 "$f" | od -An -c | head -n 4)" >&2
    done
    status=1
  fi
done
exit $status
