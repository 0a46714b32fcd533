#!/usr/bin/env bash
# default_generator_test.sh SOURCE_DIR: the project as a packager or a
# student builds it, with CMake's default generator (Unix Makefiles here)
# and nothing else set: configure, a parallel build, an install; then the
# installed programs run, the page with its module included.
set -uo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake -S "$source" -B "$work/b" >"$work/configure.log" 2>&1 || { tail -n 30 "$work/configure.log" >&2; fail "configure"; }
grep -q 'CMAKE_GENERATOR:INTERNAL=Unix Makefiles' "$work/b/CMakeCache.txt" || fail "configured with another generator"
cmake --build "$work/b" -j8 >"$work/build.log" 2>&1 || { grep -m 20 -iE 'error|no such file' "$work/build.log" >&2; fail "build"; }
cmake --install "$work/b" --prefix "$work/P" >"$work/install.log" 2>&1 || { tail -n 20 "$work/install.log" >&2; fail "install"; }
for program in hullview hullview-points hullview-explain; do
  [[ -x "$work/P/bin/$program" ]] || fail "not installed: bin/$program"
done
cd "$work"
"$work/P/bin/hullview-points" circle 20 3 >koord.txt || fail "hullview-points"
"$work/P/bin/hullview-explain" --html page.html >account.txt 2>notes.txt || fail "hullview-explain: $(cat notes.txt)"
grep -q '^20 points read' account.txt || fail "no account"
grep -q 'id="module"' page.html || fail "a page without its module"
echo "Unix Makefiles: configured, built, installed; the programs run and make a page"
