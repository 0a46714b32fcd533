// The page on large point files, in headless chromium: the text box holds
// a window of a large text and the rest is kept beside it; its buttons and
// the line asked for walk the whole text with nothing missed or doubled;
// what is typed into a window, pasted, or edited with the mouse is built
// with the rest and saved whole; and 10^6 points open and answer.
//   node large_test.mjs BUILD_DIR SOURCE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { programs, scratch, makePage, points, launch, open } from './support.mjs';

const [buildDir] = process.argv.slice(2);
const tools = programs(buildDir);
const WINDOW = 1 << 16;  // the characters of a window, about, as docs/performance.md gives them
let browser;
let work;
let start;  // a page of three points, from which the large ones are opened
before(async () => {
  browser = await launch();
  work = scratch();
  start = makePage(tools.explain, work.dir, '1 1\n2 3\n3 1\n').page;
});
after(async () => {
  await browser?.close();
  work?.remove();
});

const state = (page) => page.evaluate(() => {
  const status = document.getElementById('read-status');
  return { state: status.dataset.state, builds: Number(status.dataset.builds), said: status.textContent };
});
// Waits for the build after `builds` to be shown; what the status says.
async function built(page, builds) {
  await page.waitForFunction((builds) => {
    const status = document.getElementById('read-status');
    return Number(status.dataset.builds) > builds && status.dataset.state !== 'building';
  }, { timeout: 300000 }, builds);
  return state(page);
}
// Opens `text` with the editor's file input; what the status says then.
async function openText(page, text, name = 'koord.txt') {
  const file = join(work.dir, name);
  writeFileSync(file, text, 'latin1');
  const { builds } = await state(page);
  await (await page.$('#open-file')).uploadFile(file);
  return built(page, builds);
}
const box = (page) => page.$eval('#points', (area) => area.value);
const bar = (page) => page.$eval('#points-window', (element) => ({
  hidden: element.hidden, said: element.textContent.trim(),
  earlier: document.getElementById('points-earlier').disabled, later: document.getElementById('points-later').disabled,
}));
// the text through the page's own button and the browser's own download
async function saved(page) {
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: work.dir, eventsEnabled: true });
  const named = new Promise((resolve) => cdp.once('Browser.downloadWillBegin', resolve));
  const done = new Promise((resolve) => cdp.on('Browser.downloadProgress', (event) => { if (event.state !== 'inProgress') resolve(event); }));
  await page.click('#save-file');
  const [{ guid }, { state: finished }] = await Promise.all([named, done]);
  await cdp.detach();
  assert.equal(finished, 'completed');
  return readFileSync(join(work.dir, guid), 'latin1');
}
const pointsRead = (n) => `${n.toLocaleString('en-US')} point${n === 1 ? '' : 's'} read`;
const lineOf = (k) => `${k % 1000} ${(k * 7) % 700}.5\n`;
// lines of pairs, `length` characters in all (more than 20), the last pair padded
function linesOf(length) {
  let text = '';
  for (let k = 0; length - text.length > 20; ++k) text += lineOf(k);
  return `${text}${'9 9'.padEnd(length - text.length - 1)}\n`;
}

test('a text larger than a window is in the box a window at a time; the buttons walk it whole, each way', async () => {
  const { page, problems } = await open(browser, start);
  const texts = [
    ['a text of one window, exactly', linesOf(WINDOW), false],
    ['one line more', `${linesOf(WINDOW)}7 7\n`, true],
    ['many short lines', linesOf(5 * WINDOW + 123), true],
    ['one long line, parted at blanks', linesOf(3 * WINDOW).replaceAll('\n', ' '), true],
    ['lines ended by CR LF, the last without an end', linesOf(3 * WINDOW).replaceAll('\n', '\r\n').slice(0, -2), true],
  ];
  // what a text box gives back: its line ends as LF
  const inBox = (text) => text.replaceAll('\r\n', '\n');
  for (const [name, text, windowed] of texts) {
    const opened = await openText(page, text);
    assert.equal(opened.state, 'done', `${name}: ${opened.said}`);
    const shown = await bar(page);
    assert.equal(shown.hidden, !windowed, `${name}: the window's bar shown`);
    if (!windowed) {
      assert.equal(await box(page), inBox(text), `${name}: the box holds it whole`);
      continue;
    }
    assert.ok(shown.earlier && !shown.later, `${name}: at the start, only later lines to go to`);
    // each window but the last ends with its line, or with a blank on a line longer than a window
    const whole = (window) => assert.match(window, text.includes('\n') ? /\n$/ : / $/, `${name}: a window of whole lines`);
    let walked = await box(page);
    whole(walked);
    for (let k = 0; !(await bar(page)).later; ++k) {
      assert.ok(k < 20, `${name}: the walk ends`);
      await page.click('#points-later');
      const window = await box(page);
      assert.ok(window.length > 0 && window.length <= 2 * WINDOW, `${name}: a window of ${window.length} characters`);
      if (!(await bar(page)).later) whole(window);
      walked += window;
    }
    assert.equal(walked, inBox(text), `${name}: the windows from the start, one after the other, are the text`);
    walked = await box(page);
    while (!(await bar(page)).earlier) {
      await page.click('#points-earlier');
      walked = (await box(page)) + walked;
      // and each but the first starts a line, or after a blank
      if (!(await bar(page)).earlier) whole(inBox(text).slice(0, -walked.length));
    }
    assert.equal(walked, inBox(text), `${name}: and from the end back`);
    assert.equal(await saved(page), inBox(text), `${name}: saved whole, its line breaks as a text box has them`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test('the box goes to the line asked for and says which lines it holds', async () => {
  const { page, problems } = await open(browser, start);
  const text = linesOf(10 * WINDOW);
  const lines = text.split('\n').slice(0, -1);
  await openText(page, text);
  assert.match((await bar(page)).said, new RegExp(`^The box holds lines 1 to [\\d,]+ of ${lines.length.toLocaleString('en-US')};`));
  for (const line of [1, 5000, lines.length]) {
    await page.$eval('#points-line', (input, line) => {
      input.value = String(line);
      input.dispatchEvent(new Event('change', { bubbles: true }));
    }, line);
    const window = await box(page);
    assert.ok(window.length > 0 && window.length <= 2 * WINDOW, `line ${line}: a window of ${window.length} characters`);
    if (line < lines.length - 5000) assert.ok(window.startsWith(`${lines[line - 1]}\n${lines[line]}\n`), `line ${line} first in the box`);
    else assert.ok(window.endsWith(`${lines[lines.length - 1]}\n`), `line ${line}: the last window`);
    const first = window === text.slice(text.length - window.length) ? text.slice(0, text.length - window.length).split('\n').length : line;
    assert.match((await bar(page)).said, new RegExp(`^The box holds lines ${first.toLocaleString('en-US')} to `), `line ${line}`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test('10^6 points open and the box answers: a key typed is built with the rest, and kept when the window moves', async () => {
  const { page, problems } = await open(browser, start);
  const text = points(tools.points, 'uniform', 1000000, 1);
  const opened = await openText(page, text);
  assert.equal(opened.state, 'done', opened.said);
  assert.equal(opened.said, pointsRead(1000000));
  assert.ok((await box(page)).length <= 2 * WINDOW, 'the box holds a window, not 10^6 lines');
  assert.match((await bar(page)).said, /^The box holds lines 1 to [\d,]+ of 1,000,000;/);

  // the first line of the second window typed over, key by key, as a student would
  const before = (await box(page)).length;
  await page.click('#points-later');
  const line = (await box(page)).slice(0, (await box(page)).indexOf('\n') + 1);
  assert.equal(text.slice(before, before + line.length), line, 'the second window starts where the first ends');
  await page.focus('#points');
  await page.$eval('#points', (area, end) => area.setSelectionRange(0, end), line.length);
  let { builds } = await state(page);
  await page.keyboard.press('Backspace');
  assert.equal((await built(page, builds)).said, pointsRead(999999), 'a line taken out of the window is out of the text');
  ({ builds } = await state(page));
  await page.keyboard.type('5 5\n');
  const typed = `${text.slice(0, before)}5 5\n${text.slice(before + line.length)}`;
  await page.waitForFunction((said) => document.getElementById('read-status').textContent === said &&
    document.getElementById('read-status').dataset.state === 'done', { timeout: 300000 }, pointsRead(1000000));
  assert.ok((await state(page)).builds > builds);

  await page.click('#points-earlier');
  assert.equal(await box(page), text.slice(0, before), 'the first window as it was');
  await page.click('#points-later');
  assert.ok((await box(page)).startsWith('5 5\n'), 'what was typed is there when the window comes back');
  assert.equal(await saved(page), typed, 'saved whole, with what was typed');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a large text pasted into the box is windowed, and nothing of it or of the box is lost', async () => {
  const { page, problems } = await open(browser, start);
  const pasted = linesOf(4 * WINDOW);
  await page.focus('#points');
  // pasted after the second line, over the third
  await page.$eval('#points', (area) => area.setSelectionRange(8, 12));
  const { builds } = await state(page);
  await page.evaluate((text) => {
    const clipboardData = new DataTransfer();
    clipboardData.setData('text/plain', text);
    document.getElementById('points').dispatchEvent(new ClipboardEvent('paste', { clipboardData, bubbles: true, cancelable: true }));
  }, pasted);
  const expected = `1 1\n2 3\n${pasted}`;
  assert.equal((await built(page, builds)).said, pointsRead(expected.trim().split('\n').length));
  assert.equal((await bar(page)).hidden, false);
  assert.ok((await box(page)).length <= 2 * WINDOW);
  assert.equal(await saved(page), expected);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the editor edits a windowed text: a point dragged, one removed, and undo back to the text opened', async () => {
  const { page, problems } = await open(browser, start, '', {
    beforeLoad: () => document.addEventListener('points-shown', (event) => { window.shownView = event.detail.view; }),
  });
  const text = points(tools.points, 'uniform', 100000, 2);
  await openText(page, text);
  assert.equal((await bar(page)).hidden, false, 'a windowed text');
  const lines = text.split('\n');
  // where (x, y) is on the screen, the picture scrolled into view (saving scrolls to its button)
  const at = (x, y) => page.evaluate((x, y) => {
    document.getElementById('picture').scrollIntoView({ block: 'center' });
    const area = document.querySelector('#picture svg.moving').getBoundingClientRect();
    const view = window.shownView;
    return [area.left + (HullviewPage.pictureX(view, x) * area.width) / view.width, area.top + (HullviewPage.pictureY(view, y) * area.height) / view.height];
  }, x, y);
  // a pair far into the text, beyond the window
  const k = 90000;
  const [x, y] = lines[k].split(' ').map(Number);
  let { builds } = await state(page);
  const [cx, cy] = await at(x, y);
  await page.mouse.move(cx, cy);
  await page.mouse.down();
  await page.mouse.move(cx + 40, cy + 30, { steps: 6 });
  await page.mouse.up();
  await page.waitForFunction((text) => document.getElementById('read-status').dataset.state === 'done' &&
    HullviewText.value !== text, { timeout: 300000 }, text);
  await built(page, builds);
  const dragged = (await saved(page)).split('\n');
  assert.equal(dragged.length, lines.length, 'as many lines');
  const changed = dragged.map((line, j) => (line === lines[j] ? -1 : j)).filter((j) => j >= 0);
  assert.deepEqual(changed, [k], 'only the line of the pair dragged changed');
  assert.equal((await state(page)).said, pointsRead(100000));
  assert.equal((await box(page)).split('\n')[0], lines[0], 'the window stays where it was');

  ({ builds } = await state(page));
  const [nx, ny] = dragged[k].split(' ').map(Number);
  await page.mouse.click(...(await at(nx, ny)), { button: 'right' });
  assert.equal((await built(page, builds)).said, pointsRead(99999), 'the point dragged removed');
  ({ builds } = await state(page));
  await page.click('#undo');
  await built(page, builds);
  ({ builds } = await state(page));
  await page.click('#undo');
  assert.equal((await built(page, builds)).said, pointsRead(100000));
  assert.equal(await saved(page), text, 'two undos give back the text opened');
  assert.deepEqual(problems, []);
  await page.close();
});
