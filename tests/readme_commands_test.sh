#!/usr/bin/env bash
# readme_commands_test.sh SOURCE_DIR: a new user's first hour. Copies the
# project's files into a scratch folder, runs the README's first command
# there without a display (it builds the three programs into build), and
# then, from the project's root and in order: every command of the README's
# sh blocks, every example through scripts/run-example.sh, and every command
# of the man pages' EXAMPLES with the programs on PATH, as installed. Each
# must exit 0, or end where hullview's window would open (freeglut cannot
# open a display that is not there). Last, every build/ path the README
# names must exist. The test command itself is not run: it runs this test.
set -uo pipefail
source=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/hullview"
mkdir -p "$root" "$scratch/home"
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# The files a clone holds, and any not yet committed (but not ignored).
(cd "$source" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$root")

# run WHERE COMMAND: runs one command line in bash from the project's root
# with no display and a home of its own; WHERE says where it came from.
run() {
  local where=$1 command=$2 status=0
  (cd "$root" && env -u DISPLAY HOME="$scratch/home" PATH="$path" bash -c "$command" \
    >"$scratch/out" 2>"$scratch/err" </dev/null) || status=$?
  if [[ $status -ne 0 ]] && ! grep -q "failed to open display" "$scratch/err"; then
    fail "$where: '$command' exited $status:"
    tail -n 5 "$scratch/err" >&2
  fi
}

# The lines of ```sh blocks in FILE, continuation lines joined.
readmeCommands() {
  awk '/^```sh$/ { inside = 1; next } /^```/ { inside = 0 }
       inside { line = line $0; if (sub(/\\$/, "", line)) next; print line; line = "" }' "$1"
}

# The lines of the EXAMPLES section's .EX/.EE or .nf/.fi blocks of a man
# page, with roff's \- turned back into -.
manCommands() {
  awk '/^\.SH / { examples = $0 ~ /^\.SH EXAMPLES/ }
       examples && /^\.(EX|nf)/ { inside = 1; next }
       examples && /^\.(EE|fi)/ { inside = 0 }
       examples && inside { gsub(/\\-/, "-"); print }' "$1"
}

path="$PATH"
first=$(readmeCommands "$root/README.md" | head -n 1)
[[ "$first" == scripts/run-example.sh* ]] || fail "the README's first command is not scripts/run-example.sh: '$first'"
run "the first command" "scripts/run-example.sh"
for program in src/driver/hullview src/points/hullview-points src/explain/hullview-explain; do
  [[ -x "$root/build/$program" ]] || fail "the first command built no build/$program"
done

while IFS= read -r command; do
  words=${command%%#*}
  read -r -a word <<<"$words"
  [[ ${#word[@]} -gt 0 ]] || continue
  # the set-up commands: the first has run, the second is the test command
  [[ "${word[*]}" == "scripts/run-example.sh" || "${word[0]}" == scripts/test.sh ]] && continue
  run "README" "$command"
done < <(readmeCommands "$root/README.md")

for folder in "$root"/examples/*/; do
  run "examples" "scripts/run-example.sh $(basename "$folder")"
done

path="$root/build/src/driver:$root/build/src/points:$root/build/src/explain:$PATH"
for page in docs/hullview.1 src/points/hullview-points.1 src/explain/tool/hullview-explain.1; do
  while IFS= read -r command; do
    [[ -n "$command" ]] && run "$page" "$command"
  done < <(manCommands "$root/$page")
done

while IFS= read -r named; do
  [[ -e "$root/$named" ]] || fail "the README names $named, which is not there"
done < <(grep -o -E '(^|[ `(])build/[A-Za-z0-9_./-]+' "$root/README.md" | sed -E 's/^[ `(]//' | sort -u)

[[ $failures -eq 0 ]] || { echo "$failures failed" >&2; exit 1; }
echo "every command of the README and the man pages ran"
