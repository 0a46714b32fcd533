#!/usr/bin/env bash
# Makes the README's pictures of hullview-explain: builds it, explains
# examples/worked-join with --svg and renders its join and its outline with
# rsvg-convert as docs/explain-worked-join.png and
# docs/explain-worked-join-outline.png; then makes the page of
# examples/eleven-points with --html and takes a screenshot of one step of
# it in headless chromium, docs/explain-page.png, of the same step in
# Serbian, docs/explain-page-sr.png, and of the same step in present mode
# at 1024x768, docs/explain-present.png; and of its modes Predict and
# Walk, docs/explain-page-predict.png and docs/explain-page-walk.png. Needs rsvg-convert
# (librsvg2-bin), chromium and node (scripts/install-deps.sh test).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake --preset default >/dev/null
cmake --build --preset default -j 8 --target hullview-explain
pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
build/src/explain/hullview-explain examples/worked-join/koord.txt --svg "$pictures/svg" >/dev/null
rsvg-convert "$pictures/svg/join-001.svg" -o docs/explain-worked-join.png
rsvg-convert "$pictures/svg/outline.svg" -o docs/explain-worked-join-outline.png
# the page's title names the file as given: the example's, from the root
build/src/explain/hullview-explain examples/eleven-points/koord.txt --html "$pictures/page.html" >/dev/null
[[ -d tests/explain/page/browser/node_modules ]] || npm ci --prefix tests/explain/page/browser --no-audit --no-fund
# frame 31: a step of the top join, the upper-left end moving on code 7
node scripts/page-screenshot.mjs "$pictures/page.html" 31 docs/explain-page.png
# the same step in present mode, on a projector's screen
node scripts/page-screenshot.mjs "$pictures/page.html" 31 docs/explain-present.png 1024x768 present
# the same step in Serbian, for the README's section in Serbian
build/src/explain/hullview-explain examples/eleven-points/koord.txt --lang sr --html "$pictures/strana.html" >/dev/null
node scripts/page-screenshot.mjs "$pictures/strana.html" 31 docs/explain-page-sr.png
# the modes: Predict and Walk on the worked join
build/src/explain/hullview-explain examples/worked-join/koord.txt --html "$pictures/modes.html" >/dev/null
node scripts/page-modes-screenshot.mjs "$pictures/modes.html" predict docs/explain-page-predict.png
node scripts/page-modes-screenshot.mjs "$pictures/modes.html" walk docs/explain-page-walk.png
echo "wrote docs/explain-worked-join.png, docs/explain-worked-join-outline.png, docs/explain-page.png, docs/explain-page-sr.png, docs/explain-present.png, docs/explain-page-predict.png and docs/explain-page-walk.png"
