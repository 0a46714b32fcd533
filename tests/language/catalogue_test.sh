#!/usr/bin/env bash
# catalogue_test.sh SOURCE_DIR: the catalogue holds every message of the
# sources and nothing else, each translated in both languages, both files
# well formed; and no string of the companions' C++ and of the page's
# scripts that reads as words for a person, nor any of the page's layout,
# is written outside it (those that are not for a person are listed in
# not_messages.txt, one a line).
set -uo pipefail
source=$1
cd "$source"
here=tests/language
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAILED: $*" >&2; status=1; }

# msgids of .po or .pot files, one a line, escapes as written
ids() { node "$here/po_ids.mjs" "$@" | LC_ALL=C sort -u; }

for po in po/en.po po/sr.po; do
  msgfmt --check --output-file=/dev/null "$po" 2>"$work/check" || fail "$po: $(cat "$work/check")"
  untranslated=$(msgattrib --untranslated --no-wrap "$po" | grep -c '^msgid ' || true)
  fuzzy=$(msgattrib --only-fuzzy --no-wrap "$po" | grep -c '^msgid ' || true)
  # the header is the one untranslated entry msgattrib prints
  [[ $untranslated -le 1 ]] || fail "$po: $((untranslated - 1)) messages without a translation:
$(msgattrib --untranslated --no-wrap "$po" | grep '^msgid ' | tail -n +2 | head -n 10)"
  [[ $fuzzy -eq 0 ]] || fail "$po: $fuzzy fuzzy messages"
done

scripts/extract-messages.sh >"$work/sources.pot" || fail "the messages could not be extracted"
ids "$work/sources.pot" >"$work/sources"
for po in po/en.po po/sr.po; do
  ids "$po" >"$work/catalogue"
  missing=$(LC_ALL=C comm -23 "$work/sources" "$work/catalogue")
  stale=$(LC_ALL=C comm -13 "$work/sources" "$work/catalogue")
  [[ -z "$missing" ]] || fail "$po lacks messages of the sources (scripts/update-catalogue.sh brings them in):
$missing"
  [[ -z "$stale" ]] || fail "$po holds messages no source writes:
$stale"
done

# every literal of these sources, and which of them read as words
mapfile -t cpp < <(git ls-files --cached --others --exclude-standard 'src/explain/*.cpp' 'src/explain/*.h' 'src/points/*.cpp' 'src/points/*.h' 'src/language/language.cpp')
mapfile -t js < <(git ls-files --cached --others --exclude-standard 'src/explain/page/*.js' 'src/explain/page/module/*.js' 'src/language/language.js')
xgettext --extract-all --from-code=UTF-8 --language=C++ --no-wrap --omit-header -o "$work/all-cpp.pot" "${cpp[@]}" 2>/dev/null || fail "xgettext could not read the C++ sources"
xgettext --extract-all --from-code=UTF-8 --language=JavaScript --no-wrap --omit-header -o "$work/all-js.pot" "${js[@]}" 2>/dev/null || fail "xgettext could not read the scripts"
touch "$work/all-cpp.pot" "$work/all-js.pot"
ids "$work/all-cpp.pot" "$work/all-js.pot" >"$work/literals"
# words: two of at least two letters with a space between, not markup or style
grep -E '[A-Za-z]{2,}[ ,;:]+[A-Za-z]{2,}' "$work/literals" | grep -vE '^ *<|=\\"|://|^[.#][a-z-]+ |^\{|[a-z-]+: [^ ]+;' | LC_ALL=C sort -u >"$work/words"
grep -v '^#' "$here/not_messages.txt" | sed '/^$/d' | LC_ALL=C sort -u >"$work/allowed"
outside=$(LC_ALL=C comm -23 "$work/words" <(LC_ALL=C sort -u "$work/sources" "$work/allowed"))
[[ -z "$outside" ]] || fail "texts for a person written outside the catalogue (TR, TRN, N_, tr, trn), or not for a person and not in $here/not_messages.txt:
$outside"
unmarked=$(node scripts/extract-html-messages.mjs --unmarked src/explain/page/page.html | LC_ALL=C sort -u |
  LC_ALL=C comm -23 - "$work/allowed")
[[ -z "$unmarked" ]] || fail "words of page.html not marked data-tr or data-tr-attrs, nor in $here/not_messages.txt:
$unmarked"
[[ $status -eq 0 ]] && echo "the catalogue holds the sources' $(wc -l <"$work/sources") messages, translated in both languages"
exit $status
