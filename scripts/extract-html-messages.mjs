// node scripts/extract-html-messages.mjs [--unmarked] PAGE.html: the
// messages of the page's layout as a .pot on standard output: the text of
// every element marked data-tr (text only, no elements inside), and the
// attributes that data-tr-attrs names ("title aria-label"), as the page's
// script reads them, character references decoded. With --unmarked, the
// words of the layout that are neither, one a line: text outside data-tr
// elements, scripts and styles, and titles, labels and alternative texts
// that data-tr-attrs does not name.
import { readFileSync } from 'node:fs';

const unmarked = process.argv[2] === '--unmarked';
const file = process.argv[unmarked ? 3 : 2];
const html = readFileSync(file, 'utf8');
const named = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", hellip: '\u2026', nbsp: '\u00a0', rarr: '\u2192', larr: '\u2190' };
const decoded = (text) => text.replace(/&(#x[0-9a-f]+|#[0-9]+|[a-z]+);/gi, (whole, name) => {
  if (name[0] === '#') return String.fromCodePoint(name[1] === 'x' || name[1] === 'X' ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10));
  if (!(name in named)) throw new Error(`${file}: unknown character reference ${whole}`);
  return named[name];
});
const quoted = (text) => `"${text.replace(/\\/g, '\\\\').replace(/"/g, '\\"').replace(/\n/g, '\\n')}"`;
const messages = new Map();  // msgid -> line
const add = (text, index) => {
  if (!messages.has(text)) messages.set(text, html.slice(0, index).split('\n').length);
};
for (const match of html.matchAll(/<([a-z0-9]+)\b([^>]*)>/gi)) {
  const [tag, name, attributes] = match;
  if (/\sdata-tr(\s|=|$)/.test(attributes)) {
    const end = html.indexOf(`</${name}>`, match.index + tag.length);
    const inner = html.slice(match.index + tag.length, end);
    if (end < 0 || inner.includes('<')) throw new Error(`${file}: a data-tr element holds elements or is not closed: ${tag}`);
    add(decoded(inner), match.index);
  }
  const listed = /\sdata-tr-attrs="([^"]*)"/.exec(attributes);
  for (const attribute of listed ? listed[1].split(/\s+/).filter(Boolean) : []) {
    const value = new RegExp(`\\s${attribute}="([^"]*)"`).exec(attributes);
    if (!value) throw new Error(`${file}: data-tr-attrs names ${attribute}, which ${tag} does not have`);
    add(decoded(value[1]), match.index);
  }
}
if (unmarked) {
  const words = /[A-Za-z]{2,}/;
  const found = [];
  // text between tags, outside scripts, styles and the {{placeholders}}
  const bare = html.replace(/<(script|style)\b[\s\S]*?<\/\1>/gi, '').replace(/<!--[\s\S]*?-->/g, '');
  let marked = 0;  // inside a data-tr element
  for (const piece of bare.split(/(<[^>]*>)/)) {
    if (piece.startsWith('<')) {
      if (/\sdata-tr(\s|=|>|\/)/.test(piece) || /\sdata-tr$/.test(piece.slice(0, -1))) marked = 1;
      else if (piece.startsWith('</') && marked) marked = 0;
      const listed = (/\sdata-tr-attrs="([^"]*)"/.exec(piece)?.[1] ?? '').split(/\s+/);
      for (const attribute of ['title', 'aria-label', 'alt', 'placeholder']) {
        const value = new RegExp(`\\s${attribute}="([^"]*)"`).exec(piece)?.[1];
        if (value && words.test(value) && !value.startsWith('{{') && !listed.includes(attribute)) found.push(`${attribute}="${value}"`);
      }
      continue;
    }
    const text = decoded(piece).trim();
    if (!marked && words.test(text) && !/^\{\{[a-z]+\}\}$/.test(text)) found.push(text);
  }
  for (const text of found) process.stdout.write(`${text}\n`);
  process.exit(0);
}
if (messages.size > 0) process.stdout.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n');
for (const [text] of messages) process.stdout.write(`#: ${file}\nmsgid ${quoted(text)}\nmsgstr ""\n\n`);
