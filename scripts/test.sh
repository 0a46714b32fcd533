#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: the fuzz
# targets for a bounded time, then the suite under AddressSanitizer and UBSan
# and in the optimised build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

scripts/install-deps.sh
source scripts/xvfb.sh

status=0
echo "== fuzzing =="
scripts/fuzz.sh || status=1
for preset in sanitize default; do
  echo "== $preset build =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status
