#!/usr/bin/env bash
# Installs what is missing, builds, and opens the window on a bundled example
# (examples/scatter unless another example's name is given).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
example="${1:-scatter}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)" --target hullview

cd "$root/examples/$example"
exec "$build/src/driver/hullview"
