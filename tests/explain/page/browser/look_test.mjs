// How the page draws what reads at a glance, in headless chromium and
// firefox-esr: the finished hull bold with its corners circled, the cycle a
// join just linked in a mark of its own, the corner the walk's outline
// missed ringed, and the lower tangent still seen where it lies on the
// tested line. Frames are reached by the keys alone.
//   node look_test.mjs BUILD_DIR SOURCE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { programs, scratch, makePage, points, launch, open } from './support.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const tools = programs(buildDir);
const browsers = {};
before(async () => { browsers.chromium = await launch(); browsers.firefox = await launch('firefox'); });
after(async () => { for (const browser of Object.values(browsers)) await browser?.close(); });

const example = (name) => readFileSync(join(sourceDir, 'examples', name, 'koord.txt'), 'latin1');
const sizes = [[1400, 900], [512, 384], [390, 844]];

// The page of `koord`, opened in `kind` at `width` x `height`, in English.
async function opened(kind, koord, [width, height] = sizes[0]) {
  const work = scratch();
  const { page: file } = makePage(tools.explain, work.dir, koord, 'page.html', ['--lang', 'en']);
  const { page, problems } = await open(browsers[kind], file);
  await page.setViewport({ width, height });
  return { page, problems, close: async () => { await page.close(); work.remove(); } };
}

// Steps by the keys, from the first frame on (or with `back`, from the
// last back), to the first frame whose heading or account `wanted`
// matches; its number.
async function stepTo(page, wanted, { back = false } = {}) {
  await page.focus('body');
  await page.keyboard.press(back ? 'End' : 'Home');
  for (;;) {
    const { frame, text } = await page.evaluate(() => ({
      frame: document.getElementById('frame').textContent,
      text: `${document.getElementById('kind').textContent}\n${document.getElementById('account').textContent}`,
    }));
    if (wanted.test(text)) return Number(frame.split(' ')[0]);
    const [at, of] = frame.split(' of ').map(Number);
    assert.ok(back ? at > 1 : at < of, `no frame matches ${wanted}`);
    await page.keyboard.press(back ? 'ArrowLeft' : 'ArrowRight');
  }
}

// What is drawn: each shown mark of the moving layer, its class, geometry
// and computed stroke; the records' centres, in record order, from their
// squares; the legend's swatches by class.
const drawn = (page) => page.evaluate(() => {
  const style = (element) => {
    const s = getComputedStyle(element);
    return { stroke: s.stroke, width: parseFloat(s.strokeWidth), dash: s.strokeDasharray, fill: s.fill };
  };
  const moving = document.querySelector('#picture svg.moving');
  const marks = [...moving.querySelectorAll('.cycles path, :scope > path, :scope > line, :scope > circle')]
    .filter((element) => !element.hasAttribute('hidden'))
    .map((element) => ({ name: element.getAttribute('class'), d: element.getAttribute('d') || '', ...style(element) }));
  const records = [...document.querySelector('#picture svg.still .records').getAttribute('d').matchAll(/M([-\d.]+),([-\d.]+)h([\d.]+)/g)]
    .map(([, x, y, side]) => [Number(x) + Number(side) / 2, Number(y) + Number(side) / 2]);
  const legend = [...document.querySelectorAll('.legend li')].map((item) => ({
    text: item.textContent.trim(),
    swatches: [...item.querySelectorAll('svg > *')].map((element) => ({ name: element.getAttribute('class'), ...style(element) })),
    box: item.getBoundingClientRect().toJSON(),
  }));
  return { marks, records, legend };
});
const mark = (seen, name) => seen.marks.find((m) => m.name === name);
// The points of a path's d, its vertices; and the centres of its circles
// (as circleAt writes them: from the rightmost point, two arcs of radius r).
const vertices = (d) => [...d.matchAll(/[ML]([-\d.]+),([-\d.]+)/g)].map(([, x, y]) => [Number(x), Number(y)]);
const circles = (d) => [...d.matchAll(/M([-\d.]+),([-\d.]+)a([\d.]+)/g)].map(([, x, y, r]) => ({ x: Number(x) - Number(r), y: Number(y), r: Number(r) }));
// within the rounding of the squares (0.1) and of the lines (0.01)
const near = ([x, y], [u, v]) => Math.hypot(x - u, y - v) < 0.1;
const sameSet = (a, b) => a.length === b.length && a.every((p) => b.some((q) => near(p, q)));

// The legend's entry whose swatch is drawn as `mark` is: its class and stroke.
function legendEntry(seen, drawnMark) {
  return seen.legend.find((entry) => entry.swatches.some((s) => s.name === drawnMark.name && s.stroke === drawnMark.stroke
    && s.width === drawnMark.width && s.dash === drawnMark.dash));
}

const random = (count, seed) => points(tools.points, 'uniform', count, seed);

for (const kind of ['chromium', 'firefox']) test(`${kind}: the finished hull is bold, its own legend entry, each corner circled on the final check and the outline`, async () => {
  for (const [name, koord] of [['worked-join', example('worked-join')], ['30 random points', random(30, 3)], ['300 random points', random(300, 4)]]) {
    const { page, problems, close } = await opened(kind, koord);
    try {
      for (const wanted of [/^the final check/, /^the outline/]) {
        await stepTo(page, wanted, { back: true });
        const seen = await drawn(page);
        const cycles = seen.marks.filter((m) => m.name.startsWith('cycle'));
        assert.equal(cycles.length, 1, `${name} ${wanted}: one cycle, the hull`);
        const [hull] = cycles;
        assert.equal(hull.name, 'cycle hull', `${name} ${wanted}`);
        const thin = seen.legend.flatMap((entry) => entry.swatches).find((s) => s.name === 'cycle');
        assert.ok(hull.width >= 3 * thin.width, `${name} ${wanted}: the hull ${hull.width} wide, the other links ${thin.width}`);
        assert.notEqual(hull.stroke, thin.stroke, `${name} ${wanted}: not the other links' grey`);
        const entry = legendEntry(seen, hull);
        assert.ok(entry, `${name} ${wanted}: the legend shows the hull as drawn`);
        assert.match(entry.text, /hull/);
        // a corner mark on every corner of the hull and on nothing else, each
        // larger than a record's square
        const corners = circles(mark(seen, 'corners').d);
        const outline = vertices(hull.d);
        assert.ok(outline.length >= 3, `${name}: ${outline.length} corners`);
        assert.ok(sameSet(corners.map(({ x, y }) => [x, y]), outline), `${name} ${wanted}: the corners circled are the hull's`);
        assert.ok(outline.every((p) => seen.records.some((q) => near(p, q))), `${name}: each corner is a record`);
        assert.ok(corners.every(({ r }) => r >= 4), `${name}: the circles reach past the record's square`);
      }
      // a step back from the final check, a join's frame: no corner marked
      await stepTo(page, /^the final check/, { back: true });
      await page.keyboard.press('ArrowLeft');
      assert.equal(mark(await drawn(page), 'corners').d, '', `${name}: corners only on the finished hull`);
      assert.deepEqual(problems, []);
    } finally {
      await close();
    }
  }
});

test('the cycle a join relinks has a mark of its own, apart from both halves, with its legend entry', async () => {
  const { page, problems, close } = await opened('chromium', example('worked-join'));
  try {
    await stepTo(page, /^a step/);
    const halves = await drawn(page);
    const left = mark(halves, 'cycle left');
    const right = mark(halves, 'cycle right');
    await stepTo(page, /^the halves relinked/);
    const seen = await drawn(page);
    const joined = mark(seen, 'cycle new');
    assert.ok(joined, 'the relinked cycle is drawn as new');
    for (const half of [left, right]) {
      assert.notEqual(joined.stroke, half.stroke, `${half.name}: another colour`);
      assert.notEqual(joined.dash, half.dash, `${half.name}: another dash`);
    }
    const entry = legendEntry(seen, joined);
    assert.ok(entry, 'the legend shows the relinked cycle as drawn');
    assert.match(entry.text, /linked/);
    assert.deepEqual(problems, []);
  } finally {
    await close();
  }
});

test('the corner the walk\'s outline missed is ringed on the frames that tell of it, and only there', async () => {
  const { page, problems, close } = await opened('chromium', example('walk-misses-a-corner'));
  try {
    const told = [];
    const total = Number((await page.$eval('#frame', (e) => e.textContent)).split(' of ')[1]);
    await page.focus('body');
    await page.keyboard.press('Home');
    for (let k = 1; k <= total; ++k, await page.keyboard.press('ArrowRight')) {
      const { account, kind } = await page.evaluate(() => ({
        account: document.getElementById('account').textContent, kind: document.getElementById('kind').textContent,
      }));
      const seen = await drawn(page);
      const rings = circles(mark(seen, 'missed').d);
      if (!/misses a corner|missed: /.test(account)) {
        assert.deepEqual(rings, [], `frame ${k} (${kind}) rings nothing`);
        continue;
      }
      told.push(k);
      // record 2 (200, 200), the only corner missed
      assert.equal(rings.length, 1, `frame ${k}`);
      assert.ok(near([rings[0].x, rings[0].y], seen.records[2]), `frame ${k}: the ring is on record 2`);
      assert.ok(rings[0].r >= 6, `frame ${k}: the ring is clear of the record's square`);
      if (/missed: /.test(account)) assert.match(account, /missed: 2 \(200, 200\)/);
      const entry = seen.legend.find((item) => item.swatches.some((s) => s.name === 'missed' && s.stroke === mark(seen, 'missed').stroke));
      assert.ok(entry, `frame ${k}: the legend shows the ring`);
    }
    assert.equal(told.length, 2, 'the final check and the exact hull linked after it tell of it');
    assert.deepEqual(problems, []);
  } finally {
    await close();
  }
});

// The picture's pixels in the box `clip` (CSS px of the page), as RGB.
async function pixels(page, clip) {
  const png = await page.screenshot({ clip, encoding: 'base64' });
  return page.evaluate(async (png) => {
    // decoded from the bytes, with no request for the page to make
    const image = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))], { type: 'image/png' }));
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return Array.from(context.getImageData(0, 0, image.width, image.height).data);
  }, png);
}
const hexRgb = (color) => { const [r, g, b] = color.match(/\d+/g).map(Number); return [r, g, b]; };
// How many pixels of `data` lie within 40 of `rgb` in each channel.
function count(data, rgb) {
  let n = 0;
  for (let k = 0; k < data.length; k += 4)
    if (Math.abs(data[k] - rgb[0]) < 40 && Math.abs(data[k + 1] - rgb[1]) < 40 && Math.abs(data[k + 2] - rgb[2]) < 40) ++n;
  return n;
}

// Frame 5 of worked-join: the upper left end steps from 0, the tested line
// 0-5 lying where the lower tangent 0-5 lies.
for (const kind of ['chromium', 'firefox']) {
  for (const size of sizes) {
    test(`${kind} at ${size.join('x')}: the lower tangent stays seen on the tested line it lies on`, async () => {
      const { page, problems, close } = await opened(kind, example('worked-join'), size);
      try {
        await page.focus('body');
        await page.keyboard.press('Home');
        for (let k = 1; k < 5; ++k) await page.keyboard.press('ArrowRight');
        assert.match(await page.$eval('#frame', (e) => e.textContent), /^5 of/);
        const seen = await drawn(page);
        const lower = seen.marks.find((m) => m.name === 'tangent lower');
        const tested = seen.marks.find((m) => m.name === 'tested upper');
        assert.ok(lower && tested, 'both lines are drawn');
        const ends = await page.evaluate(() => {
          const line = (name) => [...document.querySelector(`#picture svg.moving line.${name}`).getAttributeNames()]
            .filter((a) => /^[xy][12]$/.test(a)).map((a) => [a, document.querySelector(`#picture svg.moving line.${name}`).getAttribute(a)]);
          return { lower: Object.fromEntries(line('tangent.lower')), tested: Object.fromEntries(line('tested')) };
        });
        assert.deepEqual(ends.lower, ends.tested, 'the two lines coincide');
        // a box on the middle third of the line, in page pixels
        const box = await page.evaluate(({ x1, y1, x2, y2 }) => {
          const svg = document.querySelector('#picture svg.moving');
          const matrix = svg.getScreenCTM();
          const at = (x, y) => { const p = new DOMPoint(Number(x), Number(y)).matrixTransform(matrix); return [p.x + scrollX, p.y + scrollY]; };
          const [ax, ay] = at(x1 + (x2 - x1) / 3, y1 + (y2 - y1) / 3);
          const [bx, by] = at(x1 + (2 * (x2 - x1)) / 3, y1 + (2 * (y2 - y1)) / 3);
          return { x: Math.min(ax, bx) - 4, y: Math.min(ay, by) - 4, width: Math.abs(bx - ax) + 8, height: Math.abs(by - ay) + 8 };
        }, Object.fromEntries(Object.entries(ends.lower).map(([a, v]) => [a, Number(v)])));
        const data = await pixels(page, box);
        const lowerSeen = count(data, hexRgb(lower.stroke));
        const testedSeen = count(data, hexRgb(tested.stroke));
        assert.ok(testedSeen > 0, `the tested line is seen (${testedSeen} px)`);
        assert.ok(lowerSeen > 0, `the lower tangent is seen on it (${lowerSeen} px)`);
        assert.deepEqual(problems, []);
      } finally {
        await close();
      }
    });
  }
}
