// The page of hullview-explain --html in headless chromium, against the real
// program: on the examples and on point sets of every kind, each frame's
// console is a prefix of hullview's console and the last is all of it; the
// keys, the address, play; no request and no script error; no two labels
// overlap and no text leaves its box.
//   node page_test.mjs BUILD_DIR SOURCE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { programs, scratch, programConsole, makePage, points, seeded, launch, open } from './support.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const tools = programs(buildDir);
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const lines = (pairs) => pairs.map(([x, y]) => `${x} ${y}\n`).join('');
function randomSet(seed, count, scale) {
  const random = seeded(seed);
  return lines(Array.from({ length: count }, () => [Math.fround(random() * scale), Math.fround(random() * scale * 0.7)]));
}
function grid(columns, rows, step) {
  const pairs = [];
  for (let i = 0; i < columns; ++i) for (let j = 0; j < rows; ++j) pairs.push([100 + i * step, 100 + j * step]);
  return lines(pairs);
}

const examples = readdirSync(join(sourceDir, 'examples')).sort()
  .map((name) => [`example ${name}`, readFileSync(join(sourceDir, 'examples', name, 'koord.txt'), 'latin1')]);
const freshSeed = (Date.now() ^ (process.pid << 8)) >>> 0;
const sets = [
  ...examples,
  ['no points', ''],
  ['one point', '5 7\n'],
  ['two points', '3 4\n1 2\n'],
  ['three points', '0 0\n1 0\n0 1\n'],
  ['four points', '0 0\n4 0\n4 3\n0 3\n'],
  ['50 random points', randomSet(50, 50, 1000)],
  ['a grid', grid(6, 5, 40)],
  ['a grid with repeats', grid(4, 4, 50) + grid(2, 2, 50)],
  ['repeated points', '300 200\n'.repeat(6) + '100 100\n500 100\n300 400\n300 200\n'],
  ['the unit square', randomSet(7, 10, 1)],
  ['a lattice', grid(12, 12, 25)],
  ['one place, five times', '7 7\n'.repeat(5)],
  ['points not finite', 'inf 0\n0 inf\nnan 1\n1 1\n2 2\n3 0\n-inf -inf\n'],
  ['huge coordinates', '3e38 3e38\n-3e38 1\n0 -3e38\n1e38 0\n-0 2e-45\n'],
  // the program reads a byte-order mark as the start of the first token
  ['a file that starts with a byte-order mark', '\ufeff0 0\n4 0\n4 3\n'],
  [`a fresh random set (seed ${freshSeed})`, randomSet(freshSeed, 40 + (freshSeed % 80), 1000)],
];

// What the page shows now, read in one go.
const state = (page) => page.evaluate(() => {
  const boxes = ['account', 'console', 'procedure', 'frame', 'kind'].map((id) => document.getElementById(id));
  return {
    frame: document.getElementById('frame').textContent,
    console: document.getElementById('console').textContent,
    account: document.getElementById('account').textContent,
    marked: document.querySelectorAll('#procedure [aria-current="step"]').length,
    hash: location.hash,
    // text wider than its box: a box that would scroll sideways
    overflowing: boxes.filter((box) => box.scrollWidth > box.clientWidth + 1).map((box) => box.id),
  };
});

// The boxes of the labels drawn in `selector`, pairwise: any two that overlap.
export const overlappingLabels = (page, selector) => page.evaluate((selector) => {
  const boxes = [...document.querySelectorAll(selector)].map((text) => ({ text: text.textContent, box: text.getBoundingClientRect() }))
    .filter(({ box }) => box.width > 0);
  const overlaps = [];
  for (let a = 0; a < boxes.length; ++a)
    for (let b = a + 1; b < boxes.length; ++b) {
      const p = boxes[a].box, q = boxes[b].box;
      if (p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom) overlaps.push(`${boxes[a].text} and ${boxes[b].text}`);
    }
  return overlaps;
}, selector);

for (const [name, koord] of sets) {
  test(`every frame of ${name}`, async () => {
    const work = scratch();
    try {
      const printed = programConsole(tools.hullview, work.dir, koord);
      const { page: file } = makePage(tools.explain, work.dir, koord);
      const { page, problems } = await open(browser, file);
      for (const id of ['picture', 'account', 'console', 'procedure', 'frame'])
        assert.ok(await page.$(`#${id}`), `#${id} is on the page`);
      assert.ok(await page.$('#picture svg'), 'the picture is drawn in SVG');
      await page.keyboard.press('Home');
      const first = await state(page);
      const total = Number(/^1 of (\d+)$/.exec(first.frame)?.[1]);
      assert.ok(total >= 1, `frame counter: ${first.frame}`);
      const seen = [first];
      let marked = first.marked;
      for (let k = 2; k <= total; ++k) {
        await page.keyboard.press('ArrowRight');
        const now = await state(page);
        assert.equal(now.frame, `${k} of ${total}`);
        assert.ok(printed.startsWith(now.console), `frame ${k}: the console ${JSON.stringify(now.console.slice(-40))} is not a prefix`);
        assert.ok(now.console.length >= seen[seen.length - 1].console.length, `frame ${k}: the console went back`);
        assert.deepEqual(now.overflowing, [], `frame ${k}: text leaves its box`);
        marked += now.marked;
        seen.push(now);
      }
      assert.ok(printed.startsWith(first.console));
      assert.equal(seen[seen.length - 1].console, printed, 'the last frame holds the whole console');
      assert.equal(seen[seen.length - 1].hash, `#frame=${total}`, 'the address follows the frame');
      assert.ok(marked > 0, 'some frame marks a line of the procedure');
      await page.keyboard.press('ArrowRight');
      assert.equal((await state(page)).frame, `${total} of ${total}`, '→ stays at the last frame');
      if (total >= 2) {
        await page.keyboard.press('ArrowLeft');
        const back = await state(page);
        assert.equal(back.frame, `${total - 1} of ${total}`);
        assert.equal(back.console, seen[total - 2].console);
        assert.equal(back.account, seen[total - 2].account);
      }
      assert.deepEqual(await overlappingLabels(page, '#picture text'), []);
      await page.close();
      if (total >= 5) {
        const opened = await open(browser, file, '#frame=5');
        const five = await state(opened.page);
        assert.equal(five.frame, `5 of ${total}`);
        assert.equal(five.console, seen[4].console);
        assert.equal(five.account, seen[4].account);
        problems.push(...opened.problems);
        await opened.page.close();
      }
      assert.deepEqual(problems, []);
    } finally {
      work.remove();
    }
  });
}

test('keys, buttons, the scrubber, the address and play', async () => {
  const work = scratch();
  try {
    const koord = readFileSync(join(sourceDir, 'examples/eleven-points/koord.txt'), 'latin1');
    const { page: file } = makePage(tools.explain, work.dir, koord);
    const { page, problems } = await open(browser, file);
    const frame = async () => Number(/^(\d+) of/.exec((await state(page)).frame)[1]);
    const kind = () => page.$eval('#kind', (element) => element.textContent);
    await page.keyboard.press('PageDown');
    assert.match(await kind(), /^a join starts: records 0\.\.5$/);
    const joinStart = await frame();
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('PageUp');
    assert.equal(await frame(), joinStart, 'Page Up from within a join goes to its start');
    await page.keyboard.press('PageDown');
    assert.match(await kind(), /^a join starts: records 6\.\.10$/);
    await page.keyboard.press('End');
    const total = await frame();
    assert.match(await kind(), /^the outline/);
    await page.keyboard.press('Home');
    assert.equal(await frame(), 1);
    await page.click('#forward');
    await page.click('#forward');
    assert.equal(await frame(), 3);
    await page.click('#back');
    assert.equal(await frame(), 2);
    await page.click('#last');
    assert.equal(await frame(), total);
    await page.click('#first');
    // the address opens a frame, and follows it
    await page.evaluate(() => { location.hash = '#frame=7'; });
    await page.waitForFunction(() => document.getElementById('frame').textContent.startsWith('7 of'));
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.evaluate(() => location.hash), '#frame=8');
    // the scrubber
    await page.$eval('#scrubber', (input) => { input.value = '12'; input.dispatchEvent(new Event('input')); });
    assert.equal(await frame(), 12);
    // play at 30 frames a second, then pause; Space on the button clicked last would press it
    await page.$eval('#speed', (input) => { input.value = '30'; input.dispatchEvent(new Event('input')); });
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('Space');
    await page.waitForFunction(() => Number(/^(\d+)/.exec(document.getElementById('frame').textContent)[1]) >= 16, { timeout: 5000 });
    assert.equal(await page.$eval('#play', (button) => button.getAttribute('aria-pressed')), 'true');
    await page.keyboard.press('Space');
    const paused = await frame();
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await frame(), paused, 'Space pauses');
    // played to the end, it stops there
    await page.keyboard.press('Space');
    await page.waitForFunction((total) => document.getElementById('frame').textContent.startsWith(`${total} of`), { timeout: 10000 }, total);
    await page.waitForFunction(() => document.getElementById('play').getAttribute('aria-pressed') === 'false');
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});

test('a build too large to show in full says so, on the page and on standard error', async () => {
  const work = scratch();
  try {
    const koord = points(tools.points, 'uniform', 30000, 5);
    const printed = programConsole(tools.hullview, work.dir, koord);
    const { page: file, stderr } = makePage(tools.explain, work.dir, koord);
    const { page, problems } = await open(browser, file);
    const notice = await page.$eval('#notice', (element) => (element.hidden ? '' : element.textContent));
    assert.match(notice, /too large for a page to show step by step: it shows the ranges of the top \d+ depths/);
    assert.equal(stderr, `hullview-explain: page.html: ${notice}\n`);
    await page.keyboard.press('End');
    assert.equal((await state(page)).console, printed, 'the last frame holds the whole console');
    // the ranges left out each take one frame, its console exact
    let leftOut = 0;
    await page.keyboard.press('Home');
    for (let k = 0; k < 400; ++k) {
      await page.keyboard.press('PageDown');
      const now = await state(page);
      assert.ok(printed.startsWith(now.console));
      if (/^a range built, its joins left out/.test(await page.$eval('#kind', (e) => e.textContent))) ++leftOut;
    }
    assert.ok(leftOut > 0, 'ranges left out are frames of their own');
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});

test('the pictures of --svg: no two labels overlap, and index.html loads alone', async () => {
  const work = scratch();
  try {
    for (const [name, koord] of [examples.find(([name]) => name.endsWith('eleven-points')), ['a lattice', grid(6, 6, 25)], ['50 random points', randomSet(50, 50, 1000)]]) {
      const { writeFileSync, readdirSync: list } = await import('node:fs');
      writeFileSync(join(work.dir, 'koord.txt'), koord);
      const { spawnSync } = await import('node:child_process');
      const run = spawnSync(tools.explain, ['koord.txt', '--svg', 'pictures'], { cwd: work.dir, encoding: 'latin1' });
      assert.equal(run.status, 0, run.stderr);
      for (const svg of list(join(work.dir, 'pictures')).filter((file) => file.endsWith('.svg'))) {
        const { page, problems } = await open(browser, join(work.dir, 'pictures', svg));
        assert.deepEqual(await overlappingLabels(page, 'text'), [], `${name}: ${svg}`);
        assert.deepEqual(problems, []);
        await page.close();
      }
      assert.ok(existsSync(join(work.dir, 'pictures', 'index.html')));
    }
  } finally {
    work.remove();
  }
});

test('a search cut off at its bound says after how many steps', async () => {
  const work = scratch();
  try {
    const koord = readFileSync(join(sourceDir, 'examples/search-reaches-its-bound/koord.txt'), 'latin1');
    const { page: file } = makePage(tools.explain, work.dir, koord);
    const { page, problems } = await open(browser, file);
    await page.keyboard.press('End');
    const kinds = [];
    for (let k = 0; k < 6; ++k) {
      kinds.push(await page.$eval('#kind', (element) => element.textContent));
      await page.keyboard.press('ArrowLeft');
    }
    // twelve records, four steps each
    assert.ok(kinds.includes('the join fails: records 0..11, its search cut off after 48 steps'), kinds.join('; '));
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});

// The records crossed out in the picture, by their numbers: each cross's
// centre is a record's, whose square the records' path holds in order.
const crossedOut = (page) => page.evaluate(() => {
  const pairs = (d, pattern) => [...(d || '').matchAll(pattern)].map((match) => match.slice(1).map(Number));
  const records = pairs(document.querySelector('#picture .records').getAttribute('d'), /M(-?[\d.]+),(-?[\d.]+)h(-?[\d.]+)/g)
    .map(([x, y, side]) => [x + side / 2, y + side / 2]);
  // a cross is two strokes through its centre
  const strokes = pairs(document.querySelector('#picture .cut').getAttribute('d'), /M(-?[\d.]+),(-?[\d.]+)L(-?[\d.]+),(-?[\d.]+)/g);
  return strokes.filter((_, k) => k % 2 === 0).map(([x1, y1, x2, y2]) => {
    const [x, y] = [(x1 + x2) / 2, (y1 + y2) / 2];
    return records.findIndex(([rx, ry]) => Math.abs(rx - x) < 0.1 && Math.abs(ry - y) < 0.1);
  }).sort((a, b) => a - b);
});

test('each frame crosses out the records its account says are cut off, and no others', async () => {
  const work = scratch();
  try {
    const koord = readFileSync(join(sourceDir, 'examples/eleven-points/koord.txt'), 'latin1');
    const { page: file } = makePage(tools.explain, work.dir, koord);
    const { page, problems } = await open(browser, file);
    await page.keyboard.press('Home');
    let relinkings = 0;
    for (;;) {
      const { frame, account } = await state(page);
      const said = /^ *cut off: (.+)$/m.exec(account);
      const named = said ? said[1].split(', ').map(Number).sort((a, b) => a - b) : [];
      assert.deepEqual(await crossedOut(page), named, `frame ${frame}`);
      if (said) ++relinkings;
      const [, k, total] = /^(\d+) of (\d+)$/.exec(frame);
      if (k === total) break;
      await page.keyboard.press('ArrowRight');
    }
    assert.equal(relinkings, 3, 'the example cuts records off in three joins');
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});

// What the page shows in each of its frames, stepped through by the object
// HullviewPage.show returns, and where Page Down goes from there: the marks
// hidden only as hidden, for they keep what they last showed.
const everyFrame = (shown) => {
  const frames = [];
  for (let k = 0; k < shown.frames; ++k) {
    shown.go(k);
    const marks = [...document.querySelector('#picture svg.moving').children]
      .map((mark) => (mark.hasAttribute('hidden') ? `${mark.tagName} hidden` : mark.outerHTML));
    frames.push(['kind', 'account', 'console', 'recursion'].map((id) => document.getElementById(id).innerHTML).concat(marks, shown.nextJoin()));
  }
  return frames;
};

test('the frame data is read by the names of its format: in another order it draws the same', async () => {
  const work = scratch();
  try {
    const koord = readFileSync(join(sourceDir, 'examples/eleven-points/koord.txt'), 'latin1');
    const { page: file } = makePage(tools.explain, work.dir, koord);
    const { page, problems } = await open(browser, file);
    const [asWritten, reordered] = await page.evaluate(async (koord, everyFrame) => {
      const frames = new Function(`return ${everyFrame}`)();
      const { data } = await HullviewBuilder.build(koord);
      const asWritten = frames(HullviewPage.show(data));
      // every part in reverse, but for the numbers that run to the end
      const { format } = data;
      const last = (names, rest) => [...names.filter((name) => name !== rest).reverse(), rest];
      const order = (names, wanted) => wanted.map((name) => names.indexOf(name));
      const frameOrder = order(format.frame, last(format.frame, 'cutOff').slice(0, -1));
      const cycleOrder = order(format.cycle, last(format.cycle, 'records').slice(0, -1));
      const rangeOrder = order(format.range, [...format.range].reverse());
      const kinds = format.kind.length;
      const kindAt = frameOrder.indexOf(format.frame.indexOf('kind'));
      const reordered = {
        ...data,
        format: { frame: last(format.frame, 'cutOff'), kind: [...format.kind].reverse(), range: [...format.range].reverse(), cycle: last(format.cycle, 'records') },
        kinds: [...data.kinds].reverse(),
        frames: data.frames.map((text) => {
          const numbers = text.split(',');
          const fields = frameOrder.map((k) => numbers[k]).concat(numbers.slice(format.frame.length - 1));
          fields[kindAt] = String(kinds - 1 - Number(fields[kindAt]));
          return fields.join(',');
        }),
        ranges: data.ranges.map((range) => rangeOrder.map((k) => range[k])),
        cycles: data.cycles.map((cycle) => cycleOrder.map((k) => cycle[k]).concat(cycle.slice(format.cycle.length - 1))),
      };
      return [asWritten, frames(HullviewPage.show(reordered))];
    }, koord, everyFrame.toString());
    assert.ok(asWritten.length > 30, `${asWritten.length} frames`);
    assert.ok(asWritten.some(([kind]) => kind.startsWith('a step')) && asWritten.some(([kind]) => kind.startsWith('the halves relinked')));
    for (let k = 0; k < asWritten.length; ++k) assert.deepEqual(reordered[k], asWritten[k], `frame ${k + 1}`);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});

test('frame data naming a field or a kind the page does not know is refused, and not drawn', async () => {
  const work = scratch();
  try {
    const koord = readFileSync(join(sourceDir, 'examples/eleven-points/koord.txt'), 'latin1');
    const { page: file } = makePage(tools.explain, work.dir, koord);
    const { page, problems } = await open(browser, file);
    const shown = () => page.evaluate(() => ({
      status: document.getElementById('read-status').textContent,
      state: document.getElementById('read-status').dataset.state,
      ...Object.fromEntries(['picture', 'frame', 'console', 'kind', 'account'].map((id) => [id, document.getElementById(id).innerHTML])),
    }));
    // built from the module as always, one name of its format renamed (or, to null, left out)
    const renamed = (text, part, from, to) => page.evaluate(async (text, part, from, to) => {
      const build = HullviewBuilder.build;
      HullviewBuilder.build = async (text) => {
        const result = await build(text);
        const names = result.data.format[part];
        names.splice(names.indexOf(from), 1, ...(to === null ? [] : [to]));
        return result;
      };
      try {
        await HullviewPoints.rebuild(text);
      } finally {
        HullviewBuilder.build = build;
      }
    }, text, part, from, to);
    const before = await shown();
    assert.equal(before.status, '11 points read');
    const other = '0 0\n4 0\n4 3\n0 3\n2 1\n';
    for (const [part, from, to, message] of [
      ['frame', 'steps', 'frob', "the frame data names a field 'frob' this page does not know"],
      ['frame', 'kind', 'sort', "the frame data names a field 'sort' this page does not know"],
      ['kind', 'step', 'stride', "the frame data names a frame kind 'stride' this page does not know"],
      ['frame', 'steps', null, "the frame data lacks the field 'steps' this page needs"],
      ['range', 'hi', 'lo', "the frame data names the range field 'lo' twice"],
    ]) {
      await renamed(other, part, from, to);
      const now = await shown();
      assert.equal(now.state, 'refused', `${part} ${from}`);
      assert.equal(now.status, `Not shown: ${message}. The picture is of the last points it could show.`);
      for (const id of ['picture', 'frame', 'console', 'kind', 'account']) assert.equal(now[id], before[id], `${part} ${from}: #${id} is as it was`);
    }
    // the same text with its format as written is drawn
    await page.evaluate((text) => HullviewPoints.rebuild(text), other);
    const after = await shown();
    assert.equal(after.status, '5 points read');
    assert.notEqual(after.picture, before.picture);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});
