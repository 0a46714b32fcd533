#!/usr/bin/env bash
# extract-messages.sh: the messages the sources write for a person, as a
# .pot on standard output: TR and TRN in the companions' C++, tr and trn in
# the page's scripts, and the data-tr texts of page.html.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t cpp < <(git ls-files --cached --others --exclude-standard 'src/explain/*.cpp' 'src/explain/*.h' 'src/points/*.cpp' 'src/points/*.h' 'src/language/*.cpp' | sort)
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=TR --keyword=TRP --keyword=N_ --keyword=TRN:1,2 --add-location=file --sort-by-file \
  --no-wrap --package-name=hullview -o "$work/cpp.pot" "${cpp[@]}"
mapfile -t js < <(git ls-files --cached --others --exclude-standard 'src/explain/page/*.js' 'src/explain/page/module/*.js' 'src/language/*.js' | sort)
xgettext --from-code=UTF-8 --language=JavaScript --keyword= --keyword=tr --keyword=trn:1,2 --add-location=file \
  --sort-by-file --no-wrap --package-name=hullview -o "$work/js.pot" "${js[@]}"
node "$root/scripts/extract-html-messages.mjs" src/explain/page/page.html >"$work/html.pot"
# the files with messages, a .pot's header first, every charset UTF-8
files=()
for pot in "$work/cpp.pot" "$work/js.pot" "$work/html.pot"; do
  [[ -s "$pot" ]] || continue
  sed -i 's/charset=CHARSET/charset=UTF-8/' "$pot"
  files+=("$pot")
done
msgcat --no-wrap --sort-by-file --use-first --to-code=UTF-8 "${files[@]}"
