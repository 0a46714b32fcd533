#!/usr/bin/env bash
# Installs what is missing and runs every test headless, stage by stage: the
# fuzz targets for a bounded time (FUZZ_SECONDS, see fuzz.sh), a check that
# a failing fuzz target fails the run and keeps its input, then the suite
# under AddressSanitizer and UBSan and in the optimised build (preset
# "test", folder build-test). Every stage
# runs even after one has failed; the last lines say how each went, and the
# run fails if any stage failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
fuzz_seconds="${FUZZ_SECONDS:-60}"

stage_deps() {
  scripts/install-deps.sh test
  # the browser tests' puppeteer-core, as its lockfile pins it
  npm ci --prefix tests/explain/page/browser --no-audit --no-fund
}

stage_fuzz() {
  scripts/fuzz.sh
}

# The deliberately crashing target must fail fuzz.sh and leave its input in
# build-fuzz/findings/crash/, with the path printed.
stage_fuzz_failure() {
  local findings="$root/build-fuzz/findings/crash" out status=0
  rm -rf "$findings"
  out=$(FUZZ_TARGETS=crash FUZZ_SECONDS=5 scripts/fuzz.sh 2>&1) || status=$?
  if [[ $status -eq 0 ]]; then
    echo "fuzz.sh passed on a target that crashes on every input" >&2
    return 1
  fi
  local kept
  kept=$(find "$findings" -maxdepth 1 -type f -name 'crash-*' 2>/dev/null | head -n 1)
  if [[ -z "$kept" ]]; then
    echo "fuzz.sh kept no crashing input in $findings:" >&2
    echo "$out" | tail -n 20 >&2
    return 1
  fi
  if ! grep -qF "$kept" <<<"$out"; then
    echo "fuzz.sh did not print the path of $kept" >&2
    return 1
  fi
  echo "fuzz.sh failed (status $status) and kept $kept"
}

suite() {
  cmake --preset "$1" >/dev/null &&
    cmake --build --preset "$1" -j "$jobs" &&
    ctest --preset "$1" -j "$jobs"
}
stage_sanitize() { suite sanitize; }
stage_test() { suite test; }

names=()
results=()
times=()
failed=0
# run NAME FUNCTION: runs a stage in a subshell, so that `set -e` holds
# inside it and its failure ends only that stage. (Not `( ... ) || ...`:
# that would switch `set -e` off inside.)
run() {
  local name=$1 start=$SECONDS status
  echo "== $name =="
  (set -e; "$2")
  status=$?
  names+=("$name")
  times+=($((SECONDS - start)))
  if [[ $status -eq 0 ]]; then
    results+=(passed)
  else
    results+=(failed)
    failed=1
  fi
}
skip() {
  echo "== $1: skipped ($2) =="
  names+=("$1")
  results+=(skipped)
  times+=(0)
}

run deps stage_deps
source scripts/xvfb.sh
if [[ "$fuzz_seconds" == 0 ]]; then
  skip fuzz "FUZZ_SECONDS=0"
  skip fuzz-failure "FUZZ_SECONDS=0"
else
  run fuzz stage_fuzz
  run fuzz-failure stage_fuzz_failure
fi
run sanitize stage_sanitize
run test stage_test

echo
for i in "${!names[@]}"; do
  echo "${names[$i]}: ${results[$i]} (${times[$i]} s)"
done
exit $failed
