// The page of hullview-explain --html in Serbian and in English, in headless
// chromium: opened in Serbian it shows no English message of its catalogue
// in any frame of any example, nor in a tooltip, a status line or a label;
// the switch keeps the frame, the points and an edit, by keyboard alone and
// at the sizes of a projector and of phones; the address's lang=, the
// tool's --lang and the browser's languages choose the language it opens in.
//   node language_test.mjs BUILD_DIR SOURCE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { programs, scratch, makePage, launch, open } from './support.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const tools = programs(buildDir);
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const examples = readdirSync(join(sourceDir, 'examples')).sort()
  .map((name) => [name, readFileSync(join(sourceDir, 'examples', name, 'koord.txt'), 'latin1')]);
const example = (name) => examples.find(([found]) => found === name)[1];

// Installs, in the page, englishLeft(): every text the page shows a person
// (its text nodes, line by line, but for hullview's console and the text of
// #points; its title; every title and aria-label) that reads as an English
// form of a message of the page's own catalogue whose Serbian differs, with
// any values at its {0}, {1}, ... A form of two words or more is also found
// within a longer text: a line the account makes of several messages.
const installEnglishLeft = (page) => page.evaluate(() => {
  const { messages } = JSON.parse(document.getElementById('catalogue').textContent);
  const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const whole = [];
  const within = [];
  for (const { en, sr } of Object.values(messages)) {
    for (const form of new Set(en)) {
      if (sr.includes(form)) continue;  // the same in Serbian
      for (const line of form.split('\n').map((text) => text.trim())) {
        const words = line.replace(/\{\d+\}/g, ' ').match(/[A-Za-z]+/g) ?? [];
        if (words.length === 0) continue;
        const pattern = line.split(/\{\d+\}/).map((text) => escape(text.replace(/\{\{/g, '{').replace(/\}\}/g, '}'))).join('[\\s\\S]*?');
        whole.push({ line, test: new RegExp(`^${pattern}$`) });
        if (words.length >= 2) within.push({ line, test: new RegExp(`(?:^|[^\\p{L}\\d])${pattern}(?![\\p{L}\\d])`, 'u') });
      }
    }
  }
  window.englishLeft = () => {
    const pieces = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node; (node = walker.nextNode());) {
      if (node.parentElement.closest('#console, script, style, textarea')) continue;
      const where = node.parentElement.id || node.parentElement.tagName.toLowerCase();
      for (const line of node.data.split('\n')) if (line.trim()) pieces.push([where, line.trim()]);
    }
    pieces.push(['document title', document.title]);
    for (const element of document.querySelectorAll('[title], [aria-label]'))
      for (const name of ['title', 'aria-label'])
        if (element.hasAttribute(name)) pieces.push([`${element.id || element.tagName.toLowerCase()} ${name}`, element.getAttribute(name)]);
    const found = [];
    for (const [where, text] of pieces) {
      const form = whole.find(({ test }) => test.test(text)) ?? within.find(({ test }) => test.test(text));
      if (form) found.push(`${where}: ${JSON.stringify(text)} is the English ${JSON.stringify(form.line)}`);
    }
    return [...new Set(found)];
  };
  return whole.length;
});
const englishLeft = (page) => page.evaluate(() => window.englishLeft());

const frameNumber = (page) => page.$eval('#frame', (element) => element.textContent);
const total = async (page) => Number(/(\d+)$/.exec(await frameNumber(page))[1]);

for (const [name, koord] of examples) {
  test(`example ${name} in Serbian: no frame shows an English message`, async () => {
    const work = scratch();
    try {
      const { page: file } = makePage(tools.explain, work.dir, koord);
      const { page, problems } = await open(browser, file, '#lang=sr');
      assert.ok(await installEnglishLeft(page) > 50, 'the catalogue holds the page\'s messages');
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'sr');
      const frames = await total(page);
      // every frame of the small examples; of a large one, every frame up to
      // 300 and a spread of the rest, each reached by the scrubber
      const step = Math.max(1, Math.ceil(frames / 300));
      const left = new Map();  // what is English, and the first frame it is in
      const look = async (where) => { for (const found of await englishLeft(page)) if (!left.has(found)) left.set(found, where); };
      for (let k = 1; k <= frames; k += step) {
        if (step === 1) {
          if (k > 1) await page.keyboard.press('ArrowRight');
        } else {
          await page.$eval('#scrubber', (input, k) => { input.value = String(k); input.dispatchEvent(new Event('input')); }, k);
        }
        assert.equal(await frameNumber(page), `${k} od ${frames}`);
        await look(`frame ${k}`);
      }
      await page.keyboard.press('End');
      await look('the last frame');
      assert.deepEqual([...left].map(([found, where]) => `${where}: ${found}`), []);
      assert.deepEqual(problems, []);
      await page.close();
    } finally {
      work.remove();
    }
  });
}

test('in Serbian the tooltip, play, the status lines and the editor say nothing in English', async () => {
  const work = scratch();
  try {
    const { page: file } = makePage(tools.explain, work.dir, example('eleven-points'));
    const { page, problems } = await open(browser, file, '#lang=sr');
    await installEnglishLeft(page);
    const said = [];
    const look = async (when) => { for (const found of await englishLeft(page)) said.push(`${when}: ${found}`); };
    // a record's tooltip: the pointer on the first record of the picture
    const [x, y] = await page.evaluate(() => {
      const d = document.querySelector('#picture .records').getAttribute('d');
      const [, px, py, side] = /M(-?[\d.]+),(-?[\d.]+)h(-?[\d.]+)/.exec(d).map(Number);
      const box = document.querySelector('#picture svg.moving').getBoundingClientRect();
      return [box.left + ((px + side / 2) * box.width) / 640, box.top + ((py + side / 2) * box.height) / 480];
    });
    await page.mouse.move(x, y);
    await page.waitForFunction(() => !document.getElementById('tooltip').hidden);
    assert.match(await page.$eval('#tooltip', (element) => element.textContent), /^zapis \d+ \(/);
    await look('the tooltip shown');
    // playing
    await page.keyboard.press('Home');
    await page.keyboard.press('Space');
    assert.equal(await page.$eval('#play', (button) => button.getAttribute('aria-pressed')), 'true');
    await look('playing');
    await page.keyboard.press('Space');
    // text whose reading stops early
    const status = () => page.$eval('#read-status', (element) => element.textContent);
    await page.$eval('#points', (area) => { area.value = '0 0\n4 0\n4 3\nx 1\n'; area.dispatchEvent(new Event('input')); });
    await page.waitForFunction(() => document.getElementById('read-status').textContent.includes('`x`'));
    assert.equal(await status(), '3 tačke pročitane; čitanje je stalo u redu 4, koloni 1: `x`');
    await look('reading stopped');
    // a shape of hullview-points, and a file opened
    await page.select('#shape', 'circle');
    await page.click('#make-shape');
    await page.waitForFunction(() => document.getElementById('editor-status').textContent !== '');
    await look('a shape made');
    // and one hullview-points refuses, in its own words
    await page.$eval('#shape-count', (input) => { input.value = '0'; });
    await page.click('#make-shape');
    await page.waitForFunction(() => document.getElementById('editor-status').textContent.startsWith('hullview-points circle 0 '));
    await look('a shape refused');
    writeFileSync(join(work.dir, 'opened.txt'), '1 2\n3 4\n5 0\n');
    await (await page.$('#open-file')).uploadFile(join(work.dir, 'opened.txt'));
    await page.waitForFunction(() => document.getElementById('editor-status').textContent.includes('opened.txt'));
    assert.equal(await page.$eval('#editor-status', (element) => element.textContent), 'otvorena datoteka opened.txt, 12 bajtova');
    await look('a file opened');
    assert.deepEqual(said, []);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});

test('a text too large for the page is said so in Serbian, and in English after the switch, the picture of the last points in English too', async () => {
  const work = scratch();
  try {
    const { page: file } = makePage(tools.explain, work.dir, example('eleven-points'));
    const { page, problems } = await open(browser, file, '#lang=sr');
    await page.keyboard.press('End');
    const before = await page.evaluate(() => ({ kind: document.getElementById('kind').textContent, builds: Number(document.documentElement.dataset.shown) }));
    await page.$eval('#points', (area) => { area.value = '1 1\n'.repeat(1000001); area.dispatchEvent(new Event('input')); });
    await page.waitForFunction(() => document.getElementById('read-status').dataset.state === 'too-large', { timeout: 60000 });
    const status = () => page.$eval('#read-status', (element) => element.textContent);
    assert.equal(await status(), 'Preveliko za stranicu: 1,000,001 tačka je više nego što stranica crta (najviše 1,000,000). ' +
      'Na slici su poslednje tačke koje je stranica mogla da prikaže.');
    await page.select('#language', 'en');
    await page.waitForFunction((builds) => Number(document.documentElement.dataset.shown) > builds &&
      document.getElementById('read-status').dataset.state === 'too-large', { timeout: 60000 }, before.builds);
    assert.equal(await status(), 'Too large for the page: 1,000,001 points are more than a page draws (at most 1,000,000). ' +
      'The picture is of the last points it could show.');
    const after = await page.evaluate(() => ({ kind: document.getElementById('kind').textContent, points: HullviewText.value.length }));
    assert.equal(after.points, 4 * 1000001, 'the text stays');
    assert.equal(after.kind, 'the outline: records 0..10', 'the last points\' picture, in English');
    assert.notEqual(before.kind, after.kind);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});

// What the page shows in words now, read in one go.
const shown = (page) => page.evaluate(() => ({
  language: document.documentElement.lang,
  chosen: document.getElementById('language').value,
  hash: location.hash,
  frame: document.getElementById('frame').textContent,
  kind: document.getElementById('kind').textContent,
  account: document.getElementById('account').textContent,
  procedure: document.getElementById('procedure').textContent,
  console: document.getElementById('console').textContent,
  legend: document.querySelector('.legend').textContent,
  status: document.getElementById('read-status').textContent,
  points: document.getElementById('points').value,
  heading: document.querySelector('h1').textContent,
  builds: Number(document.documentElement.dataset.shown),
}));
// Waits for the page to show its frames anew in `language`, after `builds` shows.
const shownIn = (page, language, builds) => page.waitForFunction((language, builds) =>
  document.documentElement.lang === language && Number(document.documentElement.dataset.shown) > builds &&
  document.getElementById('read-status').dataset.state === 'done', { timeout: 20000 }, language, builds);

test('the switch, by keyboard, keeps the frame and the points, an edit too, and comes back to the same words', async () => {
  const work = scratch();
  try {
    const { page: file } = makePage(tools.explain, work.dir, example('eleven-points'));
    const { page, problems } = await open(browser, file, '#frame=9');
    const english = await shown(page);
    assert.equal(english.language, 'en');
    assert.equal(english.hash, '#frame=9', 'the language the page chose is not written into the address');
    // the switch is the first stop of Tab, and its arrows change the language
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'language');
    await page.keyboard.press('ArrowDown');
    await shownIn(page, 'sr', english.builds);
    const serbian = await shown(page);
    assert.equal(serbian.chosen, 'sr');
    assert.equal(serbian.frame, english.frame.replace(' of ', ' od '));
    assert.equal(serbian.hash, '#frame=9&lang=sr');
    assert.equal(serbian.console, english.console, 'the console is hullview\'s, in both');
    assert.equal(serbian.points, english.points);
    for (const part of ['kind', 'account', 'procedure', 'legend', 'status', 'heading']) assert.notEqual(serbian[part], english[part], part);
    assert.match(serbian.kind, /: zapisi \d+\.\.\d+/);
    // the keys still step the frames, once the switch lets go of the focus
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('ArrowRight');
    assert.equal(await frameNumber(page), serbian.frame.replace(/^9/, '10'));
    await page.keyboard.press('ArrowLeft');
    // back to English: the same words as before
    await page.focus('#language');
    await page.keyboard.press('ArrowUp');
    await shownIn(page, 'en', serbian.builds);
    const again = await shown(page);
    for (const part of ['frame', 'kind', 'account', 'procedure', 'legend', 'status', 'points', 'console', 'heading'])
      assert.equal(again[part], english[part], part);
    assert.equal(again.hash, '#frame=9&lang=en');

    // an edit, then the switch: the edited text, and the frame it was at
    await page.$eval('#points', (area) => { area.value += '2.5 9\n'; area.dispatchEvent(new Event('input')); });
    await page.waitForFunction(() => document.getElementById('read-status').textContent === '12 points read');
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('Home');
    for (let k = 0; k < 6; ++k) await page.keyboard.press('ArrowRight');
    const edited = await shown(page);
    assert.match(edited.frame, /^7 of \d+$/);
    await page.focus('#language');
    await page.keyboard.press('ArrowDown');
    await shownIn(page, 'sr', edited.builds);
    const editedSerbian = await shown(page);
    assert.equal(editedSerbian.points, edited.points);
    assert.equal(editedSerbian.frame, edited.frame.replace(' of ', ' od '));
    assert.equal(editedSerbian.status, '12 tačaka pročitano');
    assert.equal(editedSerbian.console, edited.console);
    // undo still gives back the text before the edit
    await page.evaluate(() => document.activeElement.blur());
    await page.click('#undo');
    await page.waitForFunction((text) => document.getElementById('points').value === text, {}, english.points);
    await page.waitForFunction(() => document.getElementById('read-status').textContent === '11 tačaka pročitano');
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});

test('the address\'s lang= opens the page in that language, at its frame, and follows it', async () => {
  const work = scratch();
  try {
    const { page: file } = makePage(tools.explain, work.dir, example('eleven-points'));
    const { page, problems } = await open(browser, file, '#frame=5&lang=sr');
    const opened = await shown(page);
    assert.equal(opened.language, 'sr');
    assert.equal(opened.chosen, 'sr');
    assert.match(opened.frame, /^5 od \d+$/);
    assert.equal(opened.status, '11 tačaka pročitano');
    // the address changed by hand: another language, and another frame
    const builds = opened.builds;
    await page.evaluate(() => { location.hash = '#frame=7&lang=en'; });
    await shownIn(page, 'en', builds);
    const changed = await shown(page);
    assert.match(changed.frame, /^7 of \d+$/);
    assert.equal(changed.chosen, 'en');
    assert.equal(changed.status, '11 points read');
    await page.close();
    // lang= before frame=, and lang= without a frame
    for (const [hash, frame] of [['#lang=sr&frame=3', /^3 od \d+$/], ['#lang=sr', /^1 od \d+$/]]) {
      const again = await open(browser, file, hash);
      const now = await shown(again.page);
      assert.equal(now.language, 'sr', hash);
      assert.match(now.frame, frame, hash);
      problems.push(...again.problems);
      await again.page.close();
    }
    assert.deepEqual(problems, []);
  } finally {
    work.remove();
  }
});

// Opens `file` as a browser whose languages are `languages` would.
const openAs = (file, languages, hash = '') => open(browser, file, hash, {
  beforeLoad: new Function(`Object.defineProperty(Navigator.prototype, 'languages', { get: () => ${JSON.stringify(languages)} });
    Object.defineProperty(Navigator.prototype, 'language', { get: () => ${JSON.stringify(languages[0] ?? '')} });`),
});

test('the browser\'s languages choose: Serbian for sr, sr-RS, sr-Latn, sr-Cyrl and sh, English otherwise', async () => {
  const work = scratch();
  try {
    const { page: file } = makePage(tools.explain, work.dir, example('worked-join'));
    const problems = [];
    for (const [languages, expected] of [
      [['sr-RS', 'en-US'], 'sr'], [['sr'], 'sr'], [['sr-Latn-RS'], 'sr'], [['sr-Cyrl'], 'sr'], [['sh'], 'sr'],
      [['de-DE', 'sr-RS', 'en'], 'sr'], [['en-GB', 'sr'], 'en'], [['de-DE', 'fr'], 'en'], [['hr-HR'], 'en'], [[], 'en'],
    ]) {
      const { page, problems: seen } = await openAs(file, languages, '#frame=2');
      const now = await shown(page);
      assert.equal(now.language, expected, languages.join(', '));
      assert.equal(now.chosen, expected, languages.join(', '));
      assert.match(now.frame, expected === 'sr' ? /^2 od \d+$/ : /^2 of \d+$/, languages.join(', '));
      assert.equal(now.hash, '#frame=2', 'the browser\'s choice is not written into the address');
      problems.push(...seen);
      await page.close();
    }
    // the address before the browser
    const { page, problems: seen } = await openAs(file, ['sr-RS'], '#lang=en');
    assert.equal((await shown(page)).language, 'en');
    problems.push(...seen);
    await page.close();
    assert.deepEqual(problems, []);
  } finally {
    work.remove();
  }
});

test('the tool\'s --lang chooses where the address says nothing, before the browser', async () => {
  const work = scratch();
  try {
    const { page: serbianFile } = makePage(tools.explain, work.dir, example('worked-join'), 'serbian.html', ['--lang', 'sr']);
    const { page: englishFile } = makePage(tools.explain, work.dir, example('worked-join'), 'english.html', ['--lang', 'en']);
    const problems = [];
    for (const [file, languages, hash, expected] of [
      [serbianFile, ['en-US'], '', 'sr'], [englishFile, ['sr-RS'], '', 'en'], [serbianFile, ['en-US'], '#lang=en', 'en'],
    ]) {
      const { page, problems: seen } = await openAs(file, languages, hash);
      assert.equal((await shown(page)).language, expected, `${file} ${languages} ${hash}`);
      problems.push(...seen);
      await page.close();
    }
    assert.deepEqual(problems, []);
  } finally {
    work.remove();
  }
});

for (const [width, height] of [[1400, 900], [512, 384], [390, 844]]) {
  test(`at ${width}×${height} the switch is in sight, works by keyboard, and no text leaves the page in either language`, async () => {
    const work = scratch();
    try {
      const { page: file } = makePage(tools.explain, work.dir, example('scatter'));
      const { page, problems } = await open(browser, file, '#frame=40');
      await page.setViewport({ width, height });
      const overflow = () => page.evaluate(() => {
        const select = document.getElementById('language').getBoundingClientRect();
        return {
          // the page wider than the window: a side scroll
          page: document.documentElement.scrollWidth - document.documentElement.clientWidth,
          select: [select.left, select.top, select.right, select.bottom],
          window: [document.documentElement.clientWidth, innerHeight],
        };
      });
      // from the top of the page, Tab reaches the switch first; it keeps
      // the focus through the switch, for the way back
      await page.keyboard.press('Tab');
      for (const [key, language] of [['ArrowDown', 'sr'], ['ArrowUp', 'en']]) {
        const before = await shown(page);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'language');
        const { select: [left, top, right, bottom], window: [clientWidth, innerHeight] } = await overflow();
        assert.ok(left >= 0 && top >= 0 && right <= clientWidth && bottom <= innerHeight, `the switch at ${left},${top}-${right},${bottom} is in the window`);
        await page.keyboard.press(key);
        await shownIn(page, language, before.builds);
        const after = await shown(page);
        assert.match(after.frame, /^40 (of|od) \d+$/);
        assert.ok((await overflow()).page <= 0, `${language}: the page scrolls sideways`);
      }
      assert.deepEqual(problems, []);
      await page.close();
    } finally {
      work.remove();
    }
  });
}
