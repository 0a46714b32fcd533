#!/usr/bin/env bash
# Installs what is missing, builds, and opens the window on a bundled example
# (examples/scatter unless another example's name is given).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
example="${1:-scatter}"
cd "$root"

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target hullview

cd "examples/$example"
exec "$root/build/src/driver/hullview"
