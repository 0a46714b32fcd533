#!/usr/bin/env bash
# Makes the README's pictures of hullview-explain: builds it, explains
# examples/worked-join with --svg, and renders its join and its outline with
# rsvg-convert as docs/explain-worked-join.png and
# docs/explain-worked-join-outline.png. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake --preset default >/dev/null
cmake --build --preset default -j 8 --target hullview-explain
pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
build/src/explain/hullview-explain examples/worked-join/koord.txt --svg "$pictures" >/dev/null
rsvg-convert "$pictures/join-001.svg" -o docs/explain-worked-join.png
rsvg-convert "$pictures/outline.svg" -o docs/explain-worked-join-outline.png
echo "wrote docs/explain-worked-join.png and docs/explain-worked-join-outline.png"
