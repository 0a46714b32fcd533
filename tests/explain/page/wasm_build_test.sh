#!/usr/bin/env bash
# wasm_build_test.sh CLANG SOURCE...: the code that turns sorted records into
# the account, the pictures and the page's frames compiles for WebAssembly
# (wasm32-wasi, libc++, no exceptions), as a page that rebuilds its frames
# in the browser will need; and none of it, nor a project header it
# includes, uses the filesystem library, iostreams or fopencookie.
set -uo pipefail
clang=$1
shift
failures=0
for source in "$@"; do
  if ! "$clang" --target=wasm32-wasi -nostdinc++ -isystem /usr/lib/llvm-14/include/wasm32-wasi/c++/v1 \
    -isystem /usr/include/wasm32-wasi -std=c++20 -fno-exceptions -ffp-contract=off -Wall -Wextra -Werror \
    -I"$(dirname "$0")/../../../src" -I"$(dirname "$source")" -fsyntax-only "$source"; then
    echo "FAILED: $source does not compile for wasm32-wasi without exceptions" >&2
    failures=$((failures + 1))
  fi
done
# the project's headers these sources include, and the sources themselves
src=$(cd "$(dirname "$0")/../../../src" && pwd)
files=("$@")
for source in "$@"; do
  while IFS= read -r header; do files+=("$src/$header"); done < <(grep -ho '#include "[^"]*"' "$source" | sed 's/#include "\(.*\)"/\1/')
done
forbidden=$(grep -lE '#include <(filesystem|iostream|fstream|sstream|istream|ostream)>|fopencookie|\btry\b *\{|\bcatch *\(' \
  $(printf '%s\n' "${files[@]}" | sort -u | while read -r f; do [[ -f "$f" ]] && echo "$f"; done))
if [[ -n "$forbidden" ]]; then
  echo "FAILED: filesystem, iostreams, exceptions or fopencookie in:" >&2
  echo "$forbidden" >&2
  failures=$((failures + 1))
fi
[[ $failures -eq 0 ]] || exit 1
echo "$# sources compile for wasm32-wasi"
