#!/usr/bin/env bash
# install_test.sh BUILD_DIR: installs the build into a scratch prefix and
# checks that hullview is in bin/, that every program there has its man page
# in man1/, that man reads each page without a warning, and that each page
# names every other program under SEE ALSO.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
if [[ ! -x "$prefix/bin/hullview" ]]; then
  echo "not installed as an executable: bin/hullview" >&2
  status=1
fi
for bin in "$prefix"/bin/*; do
  [[ -e "$bin" ]] || continue
  program=$(basename "$bin")
  page="$prefix/share/man/man1/$program.1"
  if [[ ! -f "$page" ]]; then
    echo "no man page: share/man/man1/$program.1" >&2
    status=1
    continue
  fi
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || {
    echo "man could not format $program.1" >&2
    status=1
  }
  if [[ -n "$warnings" ]]; then
    echo "man warns on $program.1:" >&2
    echo "$warnings" >&2
    status=1
  fi
  # the page names its program
  if ! MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^NAME"; then
    echo "$program.1 has no NAME section" >&2
    status=1
  fi
  # and every other program under SEE ALSO
  see_also=$(MANWIDTH=80 man -l "$page" 2>/dev/null | sed -n '/^SEE ALSO/,/^[A-Z]/p')
  for other in "$prefix"/bin/*; do
    name=$(basename "$other")
    [[ "$name" == "$program" ]] && continue
    if ! grep -qF "$name(1)" <<<"$see_also"; then
      echo "$program.1 does not name $name(1) under SEE ALSO" >&2
      status=1
    fi
  done
done
exit $status
