// The picture's view in headless chromium: the wheel and a pinch zoom about
// the pointer, a drag of empty space pans, J and W frame the join and the
// whole plane, a deep join framed by default, the editor adding and moving
// points in a zoomed view; the record numbers of each frame (the records
// the account names always, none under a mark of the step, one label for
// one place); the recursion map, labelled, its current range visible at
// any count, a click or the keys going to a range's first frame.
//   node zoom_test.mjs BUILD_DIR SOURCE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { programs, scratch, makePage, points, launch, open } from './support.mjs';
import { viewOf, clientOf, planeOf, nextView, drawnAt, labelled } from './view.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const tools = programs(buildDir);
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const example = (name) => readFileSync(join(sourceDir, 'examples', name, 'koord.txt'), 'latin1');

// The page of `koord` opened at `hash`, its first build done.
async function pageOf(koord, hash = '', viewport = { width: 1400, height: 900 }) {
  const work = scratch();
  const { page: file } = makePage(tools.explain, work.dir, koord);
  const { page, problems } = await open(browser, file, hash);
  await page.setViewport(viewport);
  await page.waitForFunction(() => document.getElementById('read-status').dataset.state === 'done', { timeout: 60000 });
  return { page, problems, done: async () => { await page.close(); work.remove(); } };
}
const goTo = (page, n) => page.evaluate((n) => { location.hash = `#frame=${n}`; }, n);
const frameCount = async (page) => Number(/of (\d+)/.exec(await page.$eval('#frame', (e) => e.textContent))[1]);

// What each label of the frame shown covers of the step's marks, said: a
// label's box as the browser lays its text out, against each mark drawn
// (its box; a line, along its length, as wide as its stroke).
const coveredMarks = (page) => page.evaluate(() => {
  const moving = document.querySelector('#picture svg.moving');
  const shapes = [];
  for (const selector of ['.moving-end', '.fixed-end', '.prev-mark', '.next-mark', '.ends', '.cut']) {
    const element = moving.querySelector(selector);
    if (element.hasAttribute('hidden')) continue;
    // a path of several marks, each on its own
    const d = element.getAttribute('d');
    const parts = d ? d.split('M').filter(Boolean).map((part) => `M${part}`) : [null];
    for (const part of parts) {
      const one = part ? Object.assign(element.cloneNode(), {}) : element;
      if (part) { one.setAttribute('d', part); moving.append(one); }
      const box = one.getBBox();
      const stroke = parseFloat(getComputedStyle(element).strokeWidth) || 0;
      shapes.push({ name: selector, box: { left: box.x - stroke / 2, top: box.y - stroke / 2, right: box.x + box.width + stroke / 2, bottom: box.y + box.height + stroke / 2 } });
      if (part) one.remove();
    }
  }
  const lines = [...moving.querySelectorAll('line')].filter((line) => !line.hasAttribute('hidden')).map((line) => ({
    name: line.getAttribute('class'), half: (parseFloat(getComputedStyle(line).strokeWidth) || 1) / 2,
    a: [line.x1.baseVal.value, line.y1.baseVal.value], b: [line.x2.baseVal.value, line.y2.baseVal.value],
  }));
  const covered = [];
  for (const text of document.querySelectorAll('#picture svg.names text')) {
    const t = text.getBBox();
    const box = { left: t.x + 0.5, top: t.y + 0.5, right: t.x + t.width - 0.5, bottom: t.y + t.height - 0.5 };
    for (const { name, box: s } of shapes)
      if (box.left < s.right && s.left < box.right && box.top < s.bottom && s.top < box.bottom) covered.push(`${text.textContent} covers ${name}`);
    for (const { name, half, a, b } of lines) {
      const steps = Math.ceil(Math.hypot(b[0] - a[0], b[1] - a[1]) * 2) + 1;
      for (let s = 0; s <= steps; ++s) {
        const x = a[0] + ((b[0] - a[0]) * s) / steps, y = a[1] + ((b[1] - a[1]) * s) / steps;
        if (x > box.left - half && x < box.right + half && y > box.top - half && y < box.bottom + half) { covered.push(`${text.textContent} covers ${name}`); break; }
      }
    }
  }
  return covered;
});

// The records a label names: "3", "3,4", "3..6".
const recordsOf = (label) => {
  const run = /^(\d+)\.\.(\d+)$/.exec(label);
  if (!run) return label.split(',').map(Number);
  return Array.from({ length: Number(run[2]) - Number(run[1]) + 1 }, (_, k) => Number(run[1]) + k);
};

test('no record number under a mark of the step, in any frame', async () => {
  for (const [name, koord] of [['eleven-points', example('eleven-points')], ['30 uniform', points(tools.points, 'uniform', 30, 4)]]) {
    const { page, problems, done } = await pageOf(koord, '#frame=1');
    const total = await frameCount(page);
    const faults = [];
    for (let n = 1; n <= total; ++n) {
      await goTo(page, n);
      await labelled(page, n);
      for (const fault of await coveredMarks(page)) faults.push(`frame ${n}: ${fault}`);
    }
    assert.deepEqual(faults, [], name);
    assert.deepEqual(problems, []);
    await done();
  }
});

test('the records the account names are numbered in a range of hundreds', async () => {
  const koord = points(tools.points, 'uniform', 300, 5);
  const { page, problems, done } = await pageOf(koord, '#frame=1');
  // the frames' numbers, from the same module the page builds with
  const named = await page.evaluate(async () => {
    const { data } = await HullviewBuilder.build(document.getElementById('points').value);
    const at = Object.fromEntries(data.format.frame.map((name, k) => [name, k]));
    const range = Object.fromEntries(data.format.range.map((name, k) => [name, k]));
    const kinds = data.format.kind;
    const wanted = [];
    data.frames.forEach((text, k) => {
      const f = text.split(',').map(Number);
      const r = data.ranges[f[at.range]];
      if (kinds[f[at.kind]] !== 'step' || !r || r[range.hi] - r[range.lo] + 1 <= 40) return;
      wanted.push([k + 1, ['from', 'fixed', 'prev', 'next'].map((name) => f[at[name]]).filter((i) => i >= 0)]);
    });
    return wanted.filter((_, k) => k % 7 === 0).slice(0, 12);
  });
  // built again by the page, whose record numbers the module places for its own last build
  await page.evaluate(() => HullviewPoints.rebuild());
  await page.waitForFunction(() => document.getElementById('read-status').dataset.state === 'done');
  assert.ok(named.length >= 5, `steps in ranges of more than 40 records: ${named.length}`);
  for (const [n, records] of named) {
    await goTo(page, n);
    await labelled(page, n);
    const numbered = (await page.$$eval('#picture svg.names text', (texts) => texts.map((t) => t.textContent))).flatMap(recordsOf);
    for (const i of records) assert.ok(numbered.includes(i), `frame ${n}: record ${i} has no number (${numbered.join(' ')})`);
  }
  assert.deepEqual(problems, []);
  await done();
});

test('the records of one place have one label', async () => {
  // sorted: 0 at (1, 1); 1 and 2 at (4, 4); 3 at (6, 2); 4..7 at (9, 5)
  const { page, problems, done } = await pageOf('4 4\n9 5\n1 1\n9 5\n4 4\n6 2\n9 5\n9 5\n', '#frame=1');
  await labelled(page, 1);
  const texts = await page.$$eval('#picture svg.names text', (texts) => texts.map((t) => t.textContent).sort());
  assert.deepEqual(texts, ['0', '1,2', '3', '4..7']);
  assert.deepEqual(problems, []);
  await done();
});

test('the wheel zooms about the pointer, and the numbers follow the view', async () => {
  const { page, problems, done } = await pageOf(example('eleven-points'), '#frame=1');
  await labelled(page, 1);
  const before = await viewOf(page);
  // record 5 of eleven-points, sorted: the pointer on it stays on it
  const [x, y] = await page.evaluate(() => { const v = document.getElementById('points').value.trim().split(/\s+/).map(Number); return [v[8], v[9]]; });
  // on a whole pixel: the events' positions are in whole pixels
  const [cx, cy] = (await clientOf(page, x, y)).map(Math.round);
  const [x0, y0] = await planeOf(page, cx, cy);
  await page.mouse.move(cx, cy);
  await page.mouse.wheel({ deltaY: -300 });
  const after = await nextView(page, before);
  assert.ok(Math.abs(after.scale / before.scale - Math.E) < 1e-6, `zoomed ${after.scale / before.scale} times`);
  const [nx, ny] = await clientOf(page, x0, y0);
  assert.ok(Math.hypot(nx - cx, ny - cy) < 0.01, `the point under the pointer moved from ${cx},${cy} to ${nx},${ny}`);
  // drawn there: a record's square about the point
  const square = await page.evaluate(([px, py]) => [...document.querySelector('#picture svg.still .records').getAttribute('d').matchAll(/M([-\d.]+),([-\d.]+)h([\d.]+)/g)]
    .some((m) => Math.hypot(Number(m[1]) + Number(m[3]) / 2 - px, Number(m[2]) + Number(m[3]) / 2 - py) < 0.2),
  await page.evaluate((x, y) => [HullviewPage.pictureX(HullviewPage.view(), x), HullviewPage.pictureY(HullviewPage.view(), y)], x, y));
  assert.ok(square, 'the record is drawn where the view puts it');
  await labelled(page, 1);
  assert.deepEqual(await coveredMarks(page), []);
  // zooming out stops at an eighth of the plane's scale
  await page.mouse.wheel({ deltaY: 5000 });
  const farthest = await nextView(page, after);
  assert.ok(Math.abs(farthest.scale - before.scale / 8) < 1e-9, `${farthest.scale} against ${before.scale}`);
  assert.deepEqual(problems, []);
  await done();
});

test('a drag of empty space pans, a click still adds, a point moves in the zoomed view', async () => {
  const koord = example('eleven-points');
  const { page, problems, done } = await pageOf(koord);
  const text = () => page.$eval('#points', (area) => area.value);
  const box = await page.$eval('#picture', (e) => { const b = e.getBoundingClientRect(); return { x: b.left, y: b.top, width: b.width, height: b.height }; });
  // zoomed about the middle, twice as close
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  const start = await viewOf(page);
  await page.mouse.wheel({ deltaY: -300 * Math.LN2 });
  const zoomed = await nextView(page, start);
  // an empty spot: the middle of the top edge's margin
  const [ex, ey] = [box.x + box.width / 2, box.y + 8];
  const [px, py] = await planeOf(page, ex, ey);
  await page.mouse.move(ex, ey);
  await page.mouse.down();
  await page.mouse.move(ex + 60, ey + 40, { steps: 6 });
  await page.mouse.up();
  const [dx, dy] = await drawnAt(page, [px, py], [ex + 60, ey + 40]);
  assert.ok(Math.hypot(dx, dy) < 0.5, `the plane under the press is ${dx},${dy} from where it let go`);
  const panned = await viewOf(page);
  assert.equal(panned.scale, zoomed.scale);
  assert.equal(await text(), koord, 'a pan adds no point');
  // a press that moves less than the click slop is a click, and adds the point under it
  await page.mouse.move(ex, ey + 20);
  await page.mouse.down();
  await page.mouse.move(ex + 2, ey + 21);
  await page.mouse.up();
  await page.waitForFunction((koord) => document.getElementById('points').value !== koord, { timeout: 10000 }, koord);
  const added = (await text()).trim().split('\n').pop().split(' ').map(Number);
  const [ax, ay] = await planeOf(page, ex + 2, ey + 21);
  const pixel = 1 / panned.scale / (box.width / 640);
  assert.ok(Math.abs(added[0] - ax) <= pixel && Math.abs(added[1] - ay) <= pixel, `added ${added} for ${ax},${ay}`);
  assert.equal((await viewOf(page)).scale, panned.scale, 'the view stays after the build');
  // a pair in the view, the one nearest its middle, dragged 30 px right
  await page.waitForFunction(() => document.getElementById('read-status').dataset.state === 'done');
  const lines = (await text()).trim().split('\n');
  const middle = [box.x + box.width / 2, box.y + box.height / 2];
  let nearest = null;
  for (const [k, line] of lines.entries()) {
    const at = await clientOf(page, ...line.split(' ').map(Number));
    const distance = Math.hypot(at[0] - middle[0], at[1] - middle[1]);
    if (!nearest || distance < nearest.distance) nearest = { k, at, distance };
  }
  const [sx, sy] = nearest.at;
  const [tx, ty] = await planeOf(page, Math.round(sx) + 30, Math.round(sy));
  await page.mouse.move(Math.round(sx), Math.round(sy));
  await page.mouse.down();
  await page.mouse.move(Math.round(sx) + 30, Math.round(sy), { steps: 5 });
  await page.mouse.up();
  await page.waitForFunction((k, line) => document.getElementById('points').value.split('\n')[k] !== line, { timeout: 10000 }, nearest.k, lines[nearest.k]);
  const moved = (await text()).split('\n')[nearest.k].split(' ').map(Number);
  assert.ok(Math.abs(moved[0] - tx) <= pixel && Math.abs(moved[1] - ty) <= pixel, `moved to ${moved} for ${tx},${ty}`);
  assert.deepEqual(problems, []);
  await done();
});

test('a pinch zooms about its middle', async () => {
  const { page, problems, done } = await pageOf(example('eleven-points'));
  const box = await page.$eval('#picture', (e) => { const b = e.getBoundingClientRect(); return { x: b.left + b.width / 2, y: b.top + 10 }; });
  const before = await viewOf(page);
  const [mx, my] = await planeOf(page, box.x, box.y);
  const client = await page.target().createCDPSession();
  const touch = (type, apart) => client.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x: box.x - apart, y: box.y, id: 1 }, { x: box.x + apart, y: box.y, id: 2 }],
  });
  await touch('touchStart', 20);
  for (const apart of [30, 40, 50, 60]) await touch('touchMove', apart);
  await touch('touchEnd', 0);
  const after = await nextView(page, before);
  await page.waitForFunction((scale) => HullviewPage.view().scale >= scale * 2.9, { timeout: 10000 }, before.scale);
  const [nx, ny] = await clientOf(page, mx, my);
  assert.ok(Math.hypot(nx - box.x, ny - box.y) < 1, `the middle moved to ${nx - box.x},${ny - box.y}`);
  assert.ok(after.scale > before.scale);
  assert.equal(await page.$eval('#points', (area) => area.value), example('eleven-points'), 'a pinch adds no point');
  assert.deepEqual(problems, []);
  await done();
});

test('a deep join is framed in its range; J and W, keys and buttons', async () => {
  // on a line, a base case's box is a sliver of the plane's
  const { page, problems, done } = await pageOf(points(tools.points, 'line', 200, 1), '#frame=1');
  const plane = await viewOf(page);
  await page.keyboard.press('PageDown');
  const deep = await nextView(page, plane);
  assert.ok(deep.scale >= 10 * plane.scale, `a deep join at ${deep.scale / plane.scale} times the plane's scale`);
  for (const [id, key] of [['frame-join', 'J'], ['frame-whole', 'W']]) {
    const { title, keys } = await page.$eval(`#${id}`, (b) => ({ title: b.title, keys: b.getAttribute('aria-keyshortcuts') }));
    assert.equal(keys, key);
    assert.ok(title.includes(`(${key})`), title);
  }
  await page.keyboard.press('w');
  assert.equal((await nextView(page, deep)).scale, plane.scale);
  assert.equal(await page.$eval('#frame-whole', (b) => b.getAttribute('aria-pressed')), 'true');
  await page.keyboard.press('PageDown');
  assert.equal((await viewOf(page)).scale, plane.scale, 'the whole plane stays while stepping');
  const next = await page.evaluate(() => HullviewPage.view());
  await page.click('#frame-join');
  const joined = await nextView(page, next);
  assert.ok(joined.scale >= 10 * plane.scale);
  assert.equal(await page.$eval('#frame-join', (b) => b.getAttribute('aria-pressed')), 'true');
  // and by keyboard alone: Tab to the closer button, Enter
  await page.focus('#zoom-out');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'zoom-in');
  await page.keyboard.press('Enter');
  assert.ok(Math.abs((await nextView(page, joined)).scale / joined.scale - 1.5) < 1e-9);
  assert.deepEqual(problems, []);
  await done();
});

test('the recursion map at 3000 points: labelled, its current range visible, clicked and keyed to a range', async () => {
  const { page, problems, done } = await pageOf(points(tools.points, 'uniform', 3000, 2), '#frame=1');
  const kind = () => page.$eval('#kind', (e) => e.textContent);
  const texts = await page.$$eval('#recursion text', (texts) => texts.map((t) => t.textContent));
  assert.ok(texts.includes('0..2999'), `labels: ${texts.slice(0, 5)}`);
  // labels only where they fit: inside their range's bar, apart
  await page.evaluate(() => document.getElementById('recursion').scrollIntoView());
  const unfit = await page.evaluate(() => [...document.querySelectorAll('#recursion text')].filter((text) => {
    const t = text.getBoundingClientRect();
    const under = document.elementsFromPoint(t.left + t.width / 2, t.top + t.height / 2).find((e) => e.tagName === 'rect');
    const r = under?.getBoundingClientRect();
    return !r || t.left < r.left || t.right > r.right;
  }).map((text) => text.textContent));
  assert.deepEqual(unfit, []);
  // the first join at the deepest depth: its range a few records of 3000
  await page.keyboard.press('PageDown');
  await page.waitForFunction(() => document.querySelector('#recursion rect.current'));
  const width = await page.$eval('#recursion rect.current', (rect) => rect.getBoundingClientRect().width);
  assert.ok(width >= 4, `the current range is ${width} px wide`);
  // a click on the right half, at depth 1
  const half = await page.evaluate(() => {
    const rect = [...document.querySelectorAll('#recursion rect')].find((r) => /^records 1500\.\.2999,/.test(r.textContent));
    const b = rect.getBoundingClientRect();
    return [b.left + b.width / 2, b.top + b.height / 2];
  });
  await page.mouse.click(...half);
  await page.waitForFunction(() => / 1500\.\.2999$/.test(document.getElementById('kind').textContent), { timeout: 5000 })
    .catch(async () => assert.fail(`after the click: ${await kind()}`));
  const clicked = await page.$eval('#frame', (e) => e.textContent);
  // by keyboard, from the first frame, which is of no range: Tab from the last control before the map;
  // Up to the whole, Down to its first half, Right to its second, Left and Right again, Enter
  await page.keyboard.press('Home');
  await page.focus('#save-file');
  const passed = [];
  for (let k = 0; k < 12 && passed[passed.length - 1] !== 'recursion'; ++k) {
    await page.keyboard.press('Tab');
    passed.push(await page.evaluate(() => document.activeElement.id));
  }
  assert.equal(passed[passed.length - 1], 'recursion', `Tab went through ${passed}`);
  for (const key of ['ArrowUp', 'ArrowDown', 'ArrowRight', 'ArrowLeft', 'ArrowRight']) await page.keyboard.press(key);
  assert.match(await page.$eval('#frame', (e) => e.textContent), /^1 of/, 'the arrows on the map do not step');
  assert.match(await page.$eval('#recursion .chosen', (rect) => rect.textContent), /^records 1500\.\.2999,/);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => / 1500\.\.2999$/.test(document.getElementById('kind').textContent), { timeout: 5000 })
    .catch(async () => assert.fail(`after Enter: ${await kind()}`));
  assert.equal(await page.$eval('#frame', (e) => e.textContent), clicked, 'the first frame of the range');
  assert.deepEqual(problems, []);
  await done();
});

test('the view controls and the map fit at 1400x900, 512x384 and 390x844', async () => {
  for (const viewport of [{ width: 1400, height: 900 }, { width: 512, height: 384 }, { width: 390, height: 844 }]) {
    const { page, problems, done } = await pageOf(points(tools.points, 'uniform', 300, 3), '', viewport);
    const fits = await page.evaluate(() => {
      const outside = [...document.querySelectorAll('.framing button, #recursion')].filter((e) => {
        const b = e.getBoundingClientRect();
        return b.left < 0 || b.right > document.documentElement.clientWidth || b.width === 0;
      }).map((e) => e.id);
      return { outside, sideways: document.documentElement.scrollWidth > document.documentElement.clientWidth };
    });
    assert.deepEqual(fits, { outside: [], sideways: false }, `${viewport.width}x${viewport.height}`);
    assert.deepEqual(problems, []);
    await done();
  }
});
