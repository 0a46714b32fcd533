#!/usr/bin/env bash
# update-catalogue.sh: brings the messages of the sources into the
# catalogue: extracts every TR and TRN of the companions' C++, every tr and
# trn of the page's scripts and every data-tr text of its HTML, then merges
# them into po/sr.po (new messages untranslated,
# for a translator to fill in) and po/en.po (new messages as their msgid).
# Needs gettext's tools (scripts/install-deps.sh test).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
pot=$(mktemp --suffix=.pot)
trap 'rm -f "$pot"' EXIT
scripts/extract-messages.sh >"$pot"
msgmerge --quiet --update --backup=none --no-fuzzy-matching po/sr.po "$pot"
msgmerge --quiet --update --backup=none --no-fuzzy-matching po/en.po "$pot"
# English is the source: a new message's English is its msgid
msgen --no-wrap po/en.po | msgattrib --no-wrap --no-obsolete -o po/en.po -
msgattrib --no-wrap --no-obsolete -o po/sr.po po/sr.po
echo "po/ brought up to date; untranslated in po/sr.po: $(msgattrib --untranslated po/sr.po | grep -c '^msgid ' || true)"
