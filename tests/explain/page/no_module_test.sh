#!/usr/bin/env bash
# no_module_test.sh SOURCE_DIR: configured where the WebAssembly toolchain
# does not work, the build says which packages to install and what will not
# work, builds hullview-explain all the same, and that hullview-explain
# makes no page without its module: it says why, exits 1 and writes nothing,
# while its account is still told.
set -uo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAILED: $*" >&2; status=1; }

configure=$(cmake -S "$source" -B "$work/build" -G Ninja -DHULLVIEW_BUILD_TESTS=OFF -DHULLVIEW_BUILD_BENCHMARKS=OFF \
  -DHULLVIEW_WASM_CXX=false 2>&1) || fail "configure failed: $configure"
configure=$(tr -s ' \n' ' ' <<<"$configure")  # cmake wraps its warnings
for said in 'No WebAssembly toolchain' '`hullview-explain --html` makes no page' 'scripts/install-deps.sh view' \
  'clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32'; do
  [[ "$configure" == *"$said"* ]] || fail "configure does not say: $said"
done
cmake --build "$work/build" --target hullview-explain -j 4 >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "hullview-explain did not build"; }

cp "$source/examples/square/koord.txt" "$work/koord.txt"
(cd "$work" && ./build/src/explain/hullview-explain --html page.html >account.txt 2>stderr.txt)
code=$?
[[ $code -eq 1 ]] || fail "--html without the module exits $code, not 1"
expected="hullview-explain: no page made: this hullview-explain was built without the page's WebAssembly module (no wasm32-wasi toolchain when it was configured; scripts/install-deps.sh view installs it, then configure and build again)"
[[ "$(cat "$work/stderr.txt")" == "$expected" ]] || fail "standard error: $(cat "$work/stderr.txt")"
[[ ! -e "$work/page.html" ]] || fail "a page was written without its module"
(cd "$work" && ./build/src/explain/hullview-explain >account.txt) || fail "the account alone failed"
grep -q '^5 points read' "$work/account.txt" || fail "no account: $(head -c 200 "$work/account.txt")"
[[ $status -eq 0 ]] && echo "without the toolchain: configure says what to install, and no page is made"
exit $status
