#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each of
# FUZZ_TARGETS (default "reader hull explain") for FUZZ_SECONDS (default 60) from
# its committed seeds. Every input libFuzzer writes for a failure (crash,
# timeout, oom, leak, slow unit) is kept in build-fuzz/findings/TARGET/ and
# its path printed; the run fails if any target failed. FUZZ_SECONDS=0
# skips everything, the build included.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds="${FUZZ_SECONDS:-60}"
read -r -a targets <<<"${FUZZ_TARGETS:-reader hull explain}"

if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "fuzz: FUZZ_SECONDS must be a whole number of seconds, not '$seconds'" >&2
  exit 2
fi
# libFuzzer would take 0 as no limit at all
if [[ "$seconds" -eq 0 ]]; then
  echo "fuzz: skipped (FUZZ_SECONDS=0)"
  exit 0
fi
[[ ${#targets[@]} -gt 0 ]] || { echo "fuzz: FUZZ_TARGETS names no target" >&2; exit 2; }

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/%/_fuzz}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in "${targets[@]}"; do
  findings="$root/build-fuzz/findings/$target"
  mkdir -p "$findings" "$work/$target"
  if [[ -d "tests/fuzz/corpus/$target" ]]; then cp "tests/fuzz/corpus/$target"/* "$work/$target/"; fi
  log="$root/build-fuzz/findings/$target.log"
  before=$(ls -A "$findings")
  result=0
  "build-fuzz/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$findings/" "$work/$target" >"$log" 2>&1 || result=$?
  new=$(comm -13 <(echo "$before") <(ls -A "$findings"))
  if [[ $result -eq 0 ]]; then
    runs=$(grep -Eo '^Done [0-9]+ runs' "$log" | grep -Eo '[0-9]+' || echo "?")
    corpus=$(ls "$work/$target" | wc -l)
    echo "fuzz $target: $runs executions in ${seconds}s, corpus $corpus inputs, no failure"
  else
    echo "fuzz $target: FAILED (status $result), log in $log" >&2
    tail -n 40 "$log" >&2
    status=1
  fi
  while read -r artifact; do
    [[ -n "$artifact" ]] || continue
    echo "fuzz $target: kept $findings/$artifact: $(head -c 60 "$findings/$artifact" | od -An -c | head -n 2 | tr -s ' \n' ' ')" >&2
  done <<<"$new"
done
exit $status
