// node po_ids.mjs FILE.po...: the msgids and msgid_plurals of the files
// (the header's empty one left out), one a line as the .po writes them,
// escapes and all, continued lines joined.
import { readFileSync } from 'node:fs';

const ids = new Set();
for (const file of process.argv.slice(2)) {
  let texts = {};
  let field = null;
  const finish = () => {
    for (const text of [texts.msgid, texts.msgid_plural]) if (text) ids.add(text);
    texts = {};
  };
  for (const line of readFileSync(file, 'utf8').split('\n')) {
    const start = /^(msgid|msgid_plural|msgstr(?:\[\d+\])?) "(.*)"$/.exec(line);
    if (start) {
      if (start[1] === 'msgid') finish();
      field = start[1];
      texts[field] = start[2];
      continue;
    }
    const more = /^"(.*)"$/.exec(line);
    if (more && field) texts[field] += more[1];
    if (line.startsWith('#~')) field = null;
  }
  finish();
}
process.stdout.write([...ids].sort().map((id) => `${id}\n`).join(''));
