// The page's editor in headless chromium, against the real programs: the
// mouse adds, moves and removes points, undo and redo, the grid, the shapes
// of hullview-points, opening and saving koord.txt, and text that stops
// early. After every edit the page's console at its last frame must be
// hullview's console on the new text.
//   node editor_test.mjs BUILD_DIR SOURCE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { programs, scratch, programConsole, makePage, points, launch, open } from './support.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const tools = programs(buildDir);
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const workedJoin = readFileSync(join(sourceDir, 'examples/worked-join/koord.txt'), 'latin1');

// The page of `koord`, opened, its first build shown; `check(text)` waits
// until the page shows hullview's console on `text` and #points holds it.
async function editor(koord) {
  const work = scratch();
  const { page: file } = makePage(tools.explain, work.dir, koord);
  // the frame each build is drawn in, from the event the page sends the editor
  const { page, problems } = await open(browser, file, '', {
    beforeLoad: () => document.addEventListener('points-shown', (event) => { window.shownView = event.detail.view; }),
  });
  const text = () => page.$eval('#points', (area) => area.value);
  async function check(expected, why = '') {
    const printed = programConsole(tools.hullview, work.dir, expected);
    try {
      // an edit keeps the frame's number: the whole console is at the last frame
      await page.waitForFunction((printed) => {
        document.getElementById('last').click();
        return document.getElementById('read-status').dataset.state === 'done' && document.getElementById('console').textContent === printed;
      }, { timeout: 20000 }, printed);
    } catch {
      const shown = await page.$eval('#console', (element) => element.textContent);
      assert.fail(`${why}: the page shows the console ${JSON.stringify(shown)}, hullview prints ${JSON.stringify(printed)}`);
    }
    assert.equal(await text(), expected, why);
  }
  // the first build opens at the first frame
  await page.waitForFunction(() => document.getElementById('read-status').dataset.state === 'done', { timeout: 20000 });
  await page.click('#last');
  await page.evaluate(() => document.activeElement.blur());
  await check(koord, 'at load');
  return {
    page, problems, text, check,
    // the client position of the plane's (x, y) in the frame drawn last
    async at(x, y) {
      return page.evaluate((x, y) => {
        const box = document.querySelector('#picture svg.moving').getBoundingClientRect();
        const view = window.shownView;
        return [box.left + (HullviewPage.pictureX(view, x) * box.width) / view.width, box.top + (HullviewPage.pictureY(view, y) * box.height) / view.height];
      }, x, y);
    },
    // the plane's length of one CSS pixel
    pixel: () => page.evaluate(() => {
      const box = document.querySelector('#picture svg.moving').getBoundingClientRect();
      const view = window.shownView;
      return view.width / box.width / view.scale;
    }),
    async close() {
      assert.deepEqual(problems, []);
      await page.close();
      work.remove();
    },
  };
}

const pairOf = (line) => line.trim().split(/\s+/).map(Number);
// the plane's (x, y) under the client position (cx, cy), in the frame drawn
// last: the inverse of the picture's transform, worked out here anew
const planeAt = (page, cx, cy) => page.evaluate((cx, cy) => {
  const box = document.querySelector('#picture svg.moving').getBoundingClientRect();
  const view = window.shownView;
  const [px, py] = [((cx - box.left) / box.width) * view.width, ((cy - box.top) / box.height) * view.height];
  return [view.centreX + (px - view.width / 2) / view.scale, view.centreY - (py - view.middle) / view.scale];
}, cx, cy);
const near = (a, b, tolerance) => Math.abs(a - b) <= tolerance * (1 + 1e-6);

test('a click adds a point, a right click or Delete removes one, undo and redo', async () => {
  const e = await editor(workedJoin);
  const { page } = e;
  const pixel = await e.pixel();
  const [cx, cy] = (await e.at(263.3, 417.8)).map(Math.round);
  const [px, py] = await planeAt(page, cx, cy);
  await page.mouse.click(cx, cy);
  const added = await e.text();
  assert.ok(added.startsWith(workedJoin), `the points before are kept as they were: ${JSON.stringify(added)}`);
  const line = added.slice(workedJoin.length);
  assert.match(line, /^-?[\d.]+ -?[\d.]+\n$/, 'one line added');
  const [x, y] = pairOf(line);
  assert.ok(near(x, px, pixel / 2) && near(y, py, pixel / 2), `(${x}, ${y}) is within half a pixel of the click at (${px}, ${py})`);
  await e.check(added, 'after the click');

  await page.mouse.click(...(await e.at(x, y)), { button: 'right' });
  await e.check(workedJoin, 'after a right click on the point added');
  await page.mouse.move(...(await e.at(300, 200)));
  await page.keyboard.press('Delete');
  const removed = workedJoin.replace('300 200\n', '');
  await e.check(removed, 'after Delete on the point hovered');

  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
  await e.check(workedJoin, 'Ctrl+Z undoes the Delete');
  await page.click('#undo');
  await e.check(added, 'undo undoes the right click');
  await page.keyboard.down('Control');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Z');
  await page.keyboard.up('Shift');
  await page.keyboard.press('y');
  await page.keyboard.up('Control');
  await e.check(removed, 'Ctrl+Shift+Z and Ctrl+Y redo both');
  assert.equal(await page.$eval('#redo', (button) => button.disabled), true, 'nothing left to redo');
  await page.click('#undo');
  await page.click('#undo');
  await page.click('#redo');
  await e.check(workedJoin, 'the buttons undo and redo as the keys do');
  await e.close();
});

test('a drag moves a point in the frame it began in; when it ends the frame follows the points', async () => {
  // the other lines as their writer wrote them, not as the editor would
  const written = workedJoin.replace('100 150', '100.0\t150').replace('200 150', '2e2  150 ').replace('300 200', '300.7 200.3');
  const e = await editor(written);
  const { page } = e;
  const pixel = await e.pixel();
  // record 0, (100, 150), where the still layer draws it first
  const firstRecord = () => page.$eval('#picture svg.still .records', (path) => /^M([-\d.]+),([-\d.]+)/.exec(path.getAttribute('d')).slice(1).map(Number));
  const framed = await firstRecord();
  const builds = () => page.$eval('#read-status', (status) => Number(status.dataset.builds));
  const [sx, sy] = await e.at(550, 200);
  await page.mouse.move(sx, sy);
  await page.mouse.down();
  const before = await builds();
  await page.mouse.move(sx + 30, sy - 20, { steps: 5 });
  // while dragging, the page is built again with the point where the pointer is
  try {
    await page.waitForFunction((cx, cy) => {
      const box = document.querySelector('#picture svg.moving').getBoundingClientRect();
      const [px, py] = [((cx - box.left) / box.width) * 640, ((cy - box.top) / box.height) * 480];
      const squares = [...document.querySelector('#picture svg.still .records').getAttribute('d').matchAll(/M([-\d.]+),([-\d.]+)h([\d.]+)/g)];
      return squares.some(([, x, y, side]) => Math.hypot(Number(x) + side / 2 - px, Number(y) + side / 2 - py) < 1.5);
    }, { timeout: 20000 }, sx + 30, sy - 20);
  } catch {
    assert.fail('while dragging, the point is drawn where the pointer is');
  }
  assert.ok(await builds() > before, 'built again while dragging');
  assert.equal(await e.text(), written, 'the text box waits for the drag to end');
  assert.deepEqual(await firstRecord(), framed, 'while dragging, the other points stay where they were drawn');
  const [tx, ty] = [Math.round(sx + 120), Math.round(sy - 60)];
  await page.mouse.move(tx, ty, { steps: 5 });
  const [px, py] = await planeAt(page, tx, ty);
  await page.mouse.up();
  const moved = await e.text();
  const was = written.split('\n');
  const now = moved.split('\n');
  assert.equal(now.length, was.length);
  now.forEach((line, k) => { if (k !== 5) assert.equal(line, was[k], `line ${k + 1} is kept`); });
  const [x, y] = pairOf(now[5]);
  assert.ok(near(x, px, pixel / 2) && near(y, py, pixel / 2), `(${x}, ${y}) is within half a pixel of the drop at (${px}, ${py})`);
  await e.check(moved, 'after the drag');
  try {
    await page.waitForFunction((framed) => /^M([-\d.]+),([-\d.]+)/.exec(document.querySelector('#picture svg.still .records').getAttribute('d'))
      .slice(1).map(Number).some((at, k) => at !== framed[k]), { timeout: 20000 }, framed);
  } catch {
    assert.fail('the drag over, the frame follows the points');
  }
  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
  await e.check(written, 'one undo undoes the whole drag');
  await e.close();
});

test('with the grid on, added and dragged points snap to it', async () => {
  const e = await editor(workedJoin);
  const { page } = e;
  // set without scrolling the picture out of the viewport
  await page.$eval('#snap', (box) => box.click());
  await page.$eval('#snap-step', (input) => { input.value = '25'; });
  const [cx, cy] = (await e.at(263, 437)).map(Math.round);
  const [px, py] = await planeAt(page, cx, cy);
  await page.mouse.click(cx, cy);
  const added = await e.text();
  const [x, y] = pairOf(added.slice(workedJoin.length));
  assert.equal(`${x % 25} ${y % 25}`, '0 0', `(${x}, ${y}) is on the grid`);
  assert.ok(near(x, px, 12.5) && near(y, py, 12.5), `(${x}, ${y}) is the node nearest (${px}, ${py})`);
  await e.check(added, 'after the click');
  const [sx, sy] = await e.at(200, 150);
  await page.mouse.move(sx, sy);
  await page.mouse.down();
  await page.mouse.move(sx + 37, sy - 23, { steps: 4 });
  await page.mouse.up();
  const dragged = await e.text();
  const [dx, dy] = pairOf(dragged.split('\n')[1]);
  assert.equal(`${dx % 25} ${dy % 25}`, '0 0', `(${dx}, ${dy}) is on the grid`);
  assert.notEqual(`${dx} ${dy}`, '200 150', 'the point moved');
  await e.check(dragged, 'after the drag');
  await e.close();
});

test('the shapes menu gives what hullview-points writes, and undo brings back the points before', async () => {
  const e = await editor(workedJoin);
  const { page } = e;
  const names = await page.$$eval('#shape option', (options) => options.map((option) => option.value));
  assert.ok(names.includes('disc') && names.includes('near-line'), `the shapes: ${names}`);
  let before = workedJoin;
  for (const [name, count, seed] of [['disc', 30, 7], ['near-line', 12, '18446744073709551615'], ['grid', 40, 0]]) {
    await page.select('#shape', name);
    await page.$eval('#shape-count', (input, count) => { input.value = String(count); }, count);
    await page.$eval('#shape-seed', (input, seed) => { input.value = String(seed); }, seed);
    await page.click('#make-shape');
    const expected = points(tools.points, name, count, seed);
    await e.check(expected, `${name} ${count} ${seed}`);
    await page.click('#undo');
    await e.check(before, `undo after ${name}`);
    await page.click('#redo');
    await e.check(expected, `redo after ${name}`);
    before = expected;
  }
  await e.close();
});

// Saves the page's points through its button and the browser's own download.
async function saved(page, dir) {
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: dir, eventsEnabled: true });
  const named = new Promise((resolve) => cdp.once('Browser.downloadWillBegin', resolve));
  const done = new Promise((resolve) => cdp.on('Browser.downloadProgress', (event) => { if (event.state !== 'inProgress') resolve(event); }));
  await page.click('#save-file');
  const [{ suggestedFilename, guid }, { state }] = await Promise.all([named, done]);
  await cdp.detach();
  assert.equal(state, 'completed');
  assert.equal(suggestedFilename, 'koord.txt');
  return readFileSync(join(dir, guid));
}

test('a koord.txt opened and saved comes back byte for byte', async () => {
  const e = await editor(workedJoin);
  const { page } = e;
  const work = scratch();
  try {
    const files = [
      ['points, then a tail that is not', Buffer.from('100 100\n500 100   500 500\n100\n500\n300 300\n% the square, its centre: ü\n', 'utf8')],
      ['a byte-order mark first', Buffer.from('\uFEFF1 2\n3 4\n5 6\n', 'utf8')],
    ];
    for (const [name, bytes] of files) {
      const file = join(work.dir, `${name}.txt`);
      writeFileSync(file, bytes);
      const input = await page.$('#open-file');
      await input.uploadFile(file);
      await e.check(bytes.toString('utf8'), `opened: ${name}`);
      assert.ok((await saved(page, work.dir)).equals(bytes), `saved: ${name}`);
    }
    await page.click('#undo');
    await e.check(files[0][1].toString('utf8'), 'undo after opening');
    // a file dropped on the page opens as one chosen does
    const dropped = '10 10\n90 10\n50 80\n';
    await page.evaluate((text) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([text], 'koord.txt', { type: 'text/plain' }));
      const target = document.getElementById('picture');
      for (const type of ['dragenter', 'dragover', 'drop']) target.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, dropped);
    await e.check(dropped, 'dropped on the page');
    await page.click('#undo');
    await page.mouse.click(...(await e.at(300, 450)).map(Math.round));
    const edited = await e.text();
    assert.ok((await saved(page, work.dir)).equals(Buffer.from(edited, 'utf8')), 'saved after an edit');
  } finally {
    work.remove();
  }
  await e.close();
});

test('an edit of text that stops early keeps the unread rest', async () => {
  const head = ['100 100', '500 100', '500  500'];
  const tail = 'five 6\n7 8\n';
  const e = await editor(`${head.join('\n')}\n${tail}`);
  const { page } = e;
  await page.mouse.click(...(await e.at(300, 400)).map(Math.round));
  const added = await e.text();
  const lines = added.split('\n');
  assert.deepEqual(lines.slice(0, 3), head, 'the pairs read are kept');
  assert.equal(lines.slice(4).join('\n'), tail, 'the unread rest is kept');
  await e.check(added, 'after the click');
  await page.mouse.click(...(await e.at(500, 500)), { button: 'right' });
  await e.check(`${head[0]}\n${head[1]}\n${lines[3]}\n${tail}`, 'after a right click on (500, 500)');
  await e.close();

  // hex floats: the pairs read are kept as written, and so is the rest
  const hex = '0x64 0x1.9p6 500 100\n500 500';
  const f = await editor(`${hex}\n${tail}`);
  await f.page.mouse.click(...(await f.at(300, 400)).map(Math.round));
  const kept = await f.text();
  assert.ok(kept.startsWith(`${hex}\n`), `the pairs read, as written: ${JSON.stringify(kept)}`);
  assert.match(kept.slice(hex.length), /^\n-?[\d.]+ -?[\d.]+\n/, 'the new pair on a line of its own');
  assert.ok(kept.endsWith(`\n${tail}`), 'the unread rest is kept');
  await f.check(kept, 'after the click');
  await f.close();
});

// Texts written every way the reader takes: a drag rewrites the text of the
// pair moved and nothing else, parting it from numbers it touches.
test('a drag changes only the text of the pair moved, however the points are written', async () => {
  const status = (page) => page.$eval('#read-status', (element) => element.textContent);
  const cases = [
    // [name, text, the text of the pair moved, where it is, where it goes]
    ['hex floats', '0x64 0x1.9p6\n0x1.f4p8 0x64\n0x1.f4p8 0x1.f4p8\n0x12c 0x1.2cp8\n', '0x1.f4p8 0x1.f4p8', [500, 500], [400, 450]],
    ['numbers written together', '100-100 500-100 500-500 300-300\n', '500-500', [500, -500], [400, -450]],
    ['pairs written together', '100-100-500-100 500-500-300-300\n', '-300-300', [-300, -300], [100, -350]],
    // "300.5.5" is 300.5, then .5: a y written shorter would run into it
    ['a dot after a pair', '100 300.5.5 300\n500 100\n300 500\n', '100 300.5', [100, 300.5], [200, 400]],
  ];
  for (const [name, was, moving, from, to] of cases) {
    const e = await editor(was);
    const { page } = e;
    const pixel = await e.pixel();
    const [sx, sy] = await e.at(...from);
    const [tx, ty] = (await e.at(...to)).map(Math.round);
    const [px, py] = await planeAt(page, tx, ty);
    await page.mouse.move(sx, sy);
    await page.mouse.down();
    await page.mouse.move(tx, ty, { steps: 5 });
    await page.mouse.up();
    const now = await e.text();
    const start = was.indexOf(moving);
    const end = start + moving.length;
    assert.equal(now.slice(0, start), was.slice(0, start), `${name}: the text before the pair moved is kept`);
    assert.ok(now.endsWith(was.slice(end)), `${name}: the text after it is kept: ${JSON.stringify(now)}`);
    const [x, y] = pairOf(now.slice(start, now.length - (was.length - end)));
    assert.ok(near(x, px, pixel / 2) && near(y, py, pixel / 2), `${name}: (${x}, ${y}) is within half a pixel of the drop at (${px}, ${py})`);
    await e.check(now, `${name}: after the drag`);
    assert.equal(await status(page), '4 points read', `${name}: as many pairs read as before`);
    await e.close();
  }
});

// Removing a pair or adding one next to numbers written together keeps
// them apart.
test('a pair removed or added between numbers written together leaves them apart', async () => {
  const e = await editor('100 100-300-300 500 100\n300 500\n');
  await e.page.mouse.click(...(await e.at(-300, -300)), { button: 'right' });
  await e.check('100 100 500 100\n300 500\n', 'after a right click on (-300, -300)');
  await e.close();

  const f = await editor('100 100\n300 300\n500 100.5.5\n');
  await f.page.mouse.click(...(await f.at(300, 200)).map(Math.round));
  const added = await f.text();
  assert.match(added, /^100 100\n300 300\n500 100\.5\n-?[\d.]+ -?[\d.]+ \.5\n$/, 'the new pair parted from the .5 after it');
  await f.check(added, 'after the click');
  assert.match(await f.page.$eval('#read-status', (element) => element.textContent), /^4 points read; .*`\.5`$/);
  await f.close();
});

test('the keys: stepping is the page\'s, and in #points every key is the text area\'s', async () => {
  const e = await editor(workedJoin);
  const { page } = e;
  const frame = () => page.$eval('#frame', (element) => element.textContent);
  await page.mouse.click(...(await e.at(250, 420)).map(Math.round));
  const added = await e.text();
  await e.check(added, 'after the click');
  const last = await frame();
  await page.keyboard.press('ArrowLeft');
  assert.notEqual(await frame(), last, '← steps back a frame');
  await page.keyboard.press('End');
  assert.equal(await frame(), last);
  // hovered, the point would go on Delete, but not while typing
  await page.mouse.move(...(await e.at(300, 200)));
  await page.focus('#points');
  await page.$eval('#points', (area) => area.setSelectionRange(area.value.length, area.value.length));
  for (const key of ['Delete', 'ArrowLeft', 'End']) await page.keyboard.press(key);
  assert.equal(await e.text(), added, 'Delete at the end of the text removes nothing');
  assert.equal(await frame(), last, 'the arrows move the caret, not the frame');
  await page.keyboard.type('9');
  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
  assert.equal(await page.$eval('#redo', (button) => button.disabled), true, 'Ctrl+Z in #points is not the editor\'s undo');
  // typing is one edit for the editor's undo, once #points is left
  await page.keyboard.type('1 2\n');
  const typed = await e.text();
  await e.check(typed, 'after typing');
  await page.click('#undo');
  await e.check(added, 'undo takes back the typing');
  await page.click('#redo');
  await e.check(typed, 'redo brings it back');
  await e.close();
});

test('the editor writes each coordinate as the shortest decimal the module reads back as the same float', async () => {
  const e = await editor(workedJoin);
  const { page } = e;
  // floats of every kind, and hullview-points' own shortest decimals
  const written = points(tools.points, 'uniform', 300, 11).split(/\s+/).filter(Boolean);
  const floats = [0.1, 1 / 3, 2 / 3, 16777217, 3.4028234663852886e38, 1e-45, 1.1754942e-38, 1.17549435e-38, 123456.789, 1e-7,
    8388608.5, 0.000123, 5e-324, -2.5, 1e21, 4.7e-41, ...written.map(Number)].map(Math.fround);
  const texts = await page.evaluate((floats) => floats.map((f) => HullviewEditor.floatText(f)), floats);
  const text = texts.map((t) => `${t} 0\n`).join('');
  const read = await page.evaluate(async (text) => (await HullviewBuilder.build(text)).data.x, text);
  const sorted = floats.slice().sort((a, b) => a - b);
  assert.deepEqual(read.map(Math.fround), sorted, 'the module reads the floats meant');
  written.forEach((decimal, k) => {
    assert.equal(Number(texts[16 + k]), Number(decimal), `as short as hullview-points writes ${decimal}`);
  });
  assert.equal(await page.evaluate(() => HullviewEditor.floatText(-0)), '-0');
  await e.close();
});

test('the mark of the selected point covers no label', async () => {
  const e = await editor(readFileSync(join(sourceDir, 'examples/eleven-points/koord.txt'), 'latin1'));
  const { page } = e;
  const pairs = (await e.text()).trim().split('\n').map(pairOf);
  for (const [x, y] of pairs) {
    await page.mouse.move(...(await e.at(x, y)));
    const overlaps = await page.evaluate(() => {
      const mark = document.querySelector('#picture .editor-selected');
      if (mark.hasAttribute('hidden')) return ['no mark'];
      const m = mark.getBoundingClientRect();
      return [...document.querySelectorAll('#picture text')].map((text) => [text.textContent, text.getBoundingClientRect()])
        .filter(([, b]) => b.width > 0 && b.left < m.right && m.left < b.right && b.top < m.bottom && m.top < b.bottom).map(([label]) => label);
    });
    assert.deepEqual(overlaps, [], `the mark on (${x}, ${y})`);
  }
  await e.close();
});
