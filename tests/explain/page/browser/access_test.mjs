// The page of hullview-explain --html for every reader, in headless
// chromium: axe-core's WCAG 2.0, 2.1 and 2.2 A and AA rules and its best
// practices on the page of every example, at three sizes and three frames
// and in present mode;
// the contrast of the marks axe does not look at, from their computed
// colours; the controls' names and states; one announcement per step; a
// focus ring on every stop of the keyboard; play under reduced motion.
//   node access_test.mjs BUILD_DIR SOURCE_DIR
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { programs, scratch, makePage, launch, open } from './support.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const tools = programs(buildDir);
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const SIZES = [[1400, 900], [512, 384], [390, 844]];
const examples = readdirSync(join(sourceDir, 'examples')).sort();
const exampleText = (name) => readFileSync(join(sourceDir, 'examples', name, 'koord.txt'), 'latin1');
const ELEVEN = exampleText('eleven-points');

// The page of `koord`, open; `run` is given it, and the page and its files go after.
async function withPage(koord, run, { hash = '', beforeLoad = null } = {}) {
  const work = scratch();
  try {
    const { page: file } = makePage(tools.explain, work.dir, koord);
    const { page, problems } = await open(browser, file, hash, { beforeLoad });
    try {
      await run(page);
      assert.deepEqual(problems, []);
    } finally {
      await page.close();
    }
  } finally {
    work.remove();
  }
}

const frameCount = async (page) => Number(/of (\d+)/.exec(await page.$eval('#frame', (e) => e.textContent))[1]);
async function goTo(page, n) {
  await page.evaluate((n) => { location.hash = `#frame=${n}`; }, n);
  await page.waitForFunction((n) => document.getElementById('frame').textContent.startsWith(`${n} of`), {}, n);
}

// Every violation axe finds, a line each, with the nodes it finds it on.
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({ content: axeSource });
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
      resultTypes: ['violations'],
    });
    return result.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.map((n) => `${n.target.join(' ')}: ${n.failureSummary.replace(/\s+/g, ' ')}`) }));
  });
  return violations.map((v) => `${v.id} (${v.impact}) on ${v.nodes.join('; ')}`);
}

describe('axe-core finds nothing on the page of any example', { concurrency: 3 }, () => {
  for (const example of examples) {
    test(example, async () => {
      await withPage(exampleText(example), async (page) => {
        const total = await frameCount(page);
        const found = [];
        for (const [width, height] of SIZES) {
          await page.setViewport({ width, height });
          for (const n of [...new Set([1, Math.ceil(total / 2), total])]) {
            await goTo(page, n);
            for (const line of await axeViolations(page)) found.push(`${width}x${height}, frame ${n}: ${line}`);
          }
        }
        // and in present mode, at the middle frame
        await goTo(page, Math.ceil(total / 2));
        await page.keyboard.press('p');
        await page.waitForFunction(() => document.documentElement.classList.contains('present'));
        for (const [width, height] of SIZES) {
          await page.setViewport({ width, height });
          for (const line of await axeViolations(page)) found.push(`${width}x${height}, present mode: ${line}`);
        }
        assert.deepEqual(found, []);
      });
    });
  }
});

// What a mark is drawn with, composited over what it is drawn on, against
// that; each at least its minimum: 3 for a mark, 4.5 for text.
const MARKS = [
  // [what, the element drawn (made in `within` with these classes), its paint, drawn on (a box, or a mark above), minimum]
  ['left half', 'path.cycle.left', 'stroke', 'picture', 3],
  ['right half', 'path.cycle.right', 'stroke', 'picture', 3],
  ['other links', 'path.cycle', 'stroke', 'picture', 3],
  ['a cycle just linked', 'path.cycle.new', 'stroke', 'picture', 3],
  ['the finished hull', 'path.cycle.hull', 'stroke', 'picture', 3],
  ["the finished hull's corners", 'path.corners', 'stroke', 'picture', 3],
  ['a corner the walk missed', 'path.missed', 'stroke', 'picture', 3],
  ['an exact hull', 'path.cycle.exact', 'stroke', 'picture', 3],
  ['upper tangent', 'line.tangent.upper', 'stroke', 'picture', 3],
  ['lower tangent', 'line.tangent.lower', 'stroke', 'picture', 3],
  ['the upper tested line', 'line.tested.upper', 'stroke', 'picture', 3],
  ['the lower tested line', 'line.tested.lower', 'stroke', 'picture', 3],
  ['an upper move', 'line.move.upper', 'stroke', 'picture', 3],
  ['a lower move', 'line.move.lower', 'stroke', 'picture', 3],
  ['the end that steps', 'circle.moving-end', 'stroke', 'picture', 3],
  ['the fixed end', 'path.fixed-end', 'stroke', 'picture', 3],
  ['its prev', 'path.prev-mark', 'stroke', 'picture', 3],
  ['its next', 'path.next-mark', 'stroke', 'picture', 3],
  ['tangent ends', 'path.ends', 'fill', 'picture', 3],
  ['cut off', 'path.cut', 'stroke', 'picture', 3],
  ['a record', 'path.records', 'fill', 'picture', 3],
  ['a record number', 'text', 'fill', 'picture', 4.5, '.labels'],
  ['the selected point', 'circle.editor-selected', 'fill', 'picture', 3],
  // the recursion map: a range and an open one told from the white by their
  // edges (an open one's fill by the current one's, below); the numbers on each fill
  ['the edge of a range', 'rect', 'stroke', 'recursion', 3, '#recursion'],
  ['the edge of an open range', 'rect.open', 'stroke', 'recursion', 3, '#recursion'],
  ['the current range', 'rect.current', 'fill', 'recursion', 3, '#recursion'],
  ['a range', 'rect', 'fill', 'recursion', 1, '#recursion'],
  ['an open range', 'rect.open', 'fill', 'recursion', 1, '#recursion'],
  ['a number on a range', 'text', 'fill', 'a range', 4.5, '#recursion'],
  ['a number on an open range', 'text', 'fill', 'an open range', 4.5, '#recursion'],
  ['a number on the current range', 'text', 'fill', 'the current range', 4.5, '#recursion'],
];
// pairs of marks told apart by colour, drawn side by side
const APART = [['the current range', 'an open range', 3]];

test('every mark stands out against what it is drawn on, and the current range against the open ones', async (t) => {
  await withPage(ELEVEN, async (page) => {
    const seen = await page.evaluate((marks) => {
      const SVG = 'http://www.w3.org/2000/svg';
      const rgba = (text) => {
        const numbers = text.match(/[\d.]+/g).map(Number);
        return { rgb: numbers.slice(0, 3), alpha: numbers.length > 3 ? numbers[3] : 1 };
      };
      const background = (element) => rgba(getComputedStyle(element).backgroundColor).rgb;
      const grounds = { picture: background(document.getElementById('picture')), recursion: background(document.getElementById('recursion')) };
      const result = {};
      for (const [what, made, paint, on, , within = '#picture svg.moving'] of marks) {
        const [tag, ...classes] = made.split('.');
        const element = document.createElementNS(SVG, tag);
        if (classes.length) element.setAttribute('class', classes.join(' '));
        document.querySelector(within).append(element);
        const style = getComputedStyle(element);
        let { rgb, alpha } = rgba(style[paint]);
        alpha *= Number(style[`${paint}Opacity`]);
        for (let e = element; e; e = e.parentElement) alpha *= Number(getComputedStyle(e).opacity);
        element.remove();
        // on a box's background, or on a mark made before it
        const ground = grounds[on] ?? result[on].drawn;
        result[what] = { drawn: rgb.map((c, k) => c * alpha + ground[k] * (1 - alpha)), ground };
      }
      return result;
    }, MARKS);
    const luminance = (rgb) => {
      const [r, g, b] = rgb.map((c) => { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const ratio = (p, q) => { const [a, b] = [luminance(p), luminance(q)].sort((x, y) => y - x); return (a + 0.05) / (b + 0.05); };
    const low = [];
    for (const [what, , , , minimum] of MARKS) {
      const r = ratio(seen[what].drawn, seen[what].ground);
      t.diagnostic(`${what}: ${r.toFixed(2)}`);
      if (r < minimum) low.push(`${what}: ${r.toFixed(2)} < ${minimum}`);
    }
    for (const [a, b, minimum] of APART) {
      const r = ratio(seen[a].drawn, seen[b].drawn);
      t.diagnostic(`${a} against ${b}: ${r.toFixed(2)}`);
      if (r < minimum) low.push(`${a} against ${b}: ${r.toFixed(2)} < ${minimum}`);
    }
    assert.deepEqual(low, []);
  });
});

// The accessible name and state of `selector`, as chromium gives them to a screen reader.
async function named(page, selector) {
  const { name, pressed } = await page.accessibility.snapshot({ root: await page.$(selector), interestingOnly: false });
  return { name, pressed: pressed ?? null };
}

// [button, its name in English, in Serbian]: words only, each holding what the button shows
const NAMES = [
  ['first', 'first frame', 'prvi okvir'],
  ['previous-join', 'previous join', 'prethodno spajanje'],
  ['back', 'one frame back', 'jedan okvir nazad'],
  ['play', 'play', 'pusti'],
  ['forward', 'one frame on', 'jedan okvir napred'],
  ['next-join', 'next join', 'sledeće spajanje'],
  ['last', 'last frame', 'poslednji okvir'],
];
for (const [language, column] of [['en', 1], ['sr', 2]]) {
  test(`the stepping buttons are named in words (${language})`, async () => {
    await withPage(ELEVEN, async (page) => {
      const names = [];
      for (const row of NAMES) names.push([row[0], (await named(page, `#${row[0]}`)).name]);
      assert.deepEqual(names, NAMES.map((row) => [row[0], row[column]]));
      const shows = await page.$$eval('.controls button', (buttons, ids) => buttons.filter((b) => ids.includes(b.id)).map((b) => [b.id, b.textContent.trim()]),
        NAMES.map(([id]) => id));
      for (const [id, text] of shows) assert.ok(names.find(([b]) => b === id)[1].includes(text.replace(/[^\p{L}]+/gu, ' ').trim()), `${id} shows ${text}`);
    }, { hash: `#lang=${language}` });
  });
  test(`play keeps its name while it plays (${language}): its state is in aria-pressed alone`, async () => {
    await withPage(ELEVEN, async (page) => {
      const play = NAMES[3][column];
      assert.deepEqual(await named(page, '#play'), { name: play, pressed: false });
      await page.click('#play');
      assert.deepEqual(await named(page, '#play'), { name: play, pressed: true });
      await page.keyboard.press(' ');
      assert.deepEqual(await named(page, '#play'), { name: play, pressed: false });
    }, { hash: `#lang=${language}` });
  });
}

test('a step is announced once: its count and its account, in the one polite live region that changes', async () => {
  await withPage(ELEVEN, async (page) => {
    const live = () => page.evaluate(() => [...document.querySelectorAll('[aria-live], [role="status"], [role="log"], [role="alert"]')]
      // a region not rendered is not heard
      .filter((e) => e.getAttribute('aria-live') !== 'off' && e.checkVisibility())
      .map((e) => ({
        id: e.id,
        polite: e.getAttribute('aria-live') === 'polite' || (!e.hasAttribute('aria-live') && e.getAttribute('role') === 'status'),
        text: e.textContent,
      })));
    const total = await frameCount(page);
    for (const [how, step, frame] of [['the arrow key', () => page.keyboard.press('ArrowRight'), 2], ['the button', () => page.click('#forward'), 3],
      ['End', () => page.keyboard.press('End'), total], ['Home', () => page.keyboard.press('Home'), 1],
      ['the arrow key in present mode', async () => { await page.keyboard.press('p'); await page.keyboard.press('ArrowRight'); }, 2]]) {
      const before = await live();
      await step();
      await page.waitForFunction((n) => document.getElementById('frame').textContent.startsWith(`${n} of`), {}, frame);
      const after = await live();
      const changed = after.filter((region) => region.text !== before.find(({ id }) => id === region.id)?.text);
      assert.equal(changed.length, 1, `${how}: changed ${changed.map((r) => r.id).join(', ')}`);
      const [{ polite, text }] = changed;
      assert.ok(polite, how);
      const shown = await page.evaluate(() => ['frame', 'account'].map((id) => document.getElementById(id).textContent));
      for (const part of shown) assert.ok(text.includes(part), `${how}: "${text}" lacks "${part}"`);
    }
  });
});

// The colour a paint gives, over `ground`, and the contrast of two colours.
const parseColor = (text) => text.match(/[\d.]+/g).map(Number);
function contrast(p, q) {
  const luminance = ([r, g, b]) => [r, g, b].map((c) => { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; })
    .reduce((sum, c, k) => sum + c * [0.2126, 0.7152, 0.0722][k], 0);
  const [a, b] = [luminance(p), luminance(q)].sort((x, y) => y - x);
  return (a + 0.05) / (b + 0.05);
}

test('by keyboard alone every stop shows a ring of 3:1, the scrollable boxes among them, and the text box its border', async () => {
  await withPage(ELEVEN, async (page) => {
    for (const [width, height] of SIZES) {
      await page.setViewport({ width, height });
      await page.evaluate(() => { document.activeElement?.blur(); window.scrollTo(0, 0); });
      const stops = [];
      for (let k = 0; k < 60; ++k) {
        await page.keyboard.press('Tab');
        const stop = await page.evaluate(() => {
          const e = document.activeElement;
          if (!e || e === document.body) return null;
          const style = getComputedStyle(e);
          let ground = e.parentElement;
          while (ground && /^rgba\(.*, 0\)$/.test(getComputedStyle(ground).backgroundColor)) ground = ground.parentElement;
          return { id: e.id || e.tagName, style: style.outlineStyle, width: parseFloat(style.outlineWidth), color: style.outlineColor,
            ground: ground ? getComputedStyle(ground).backgroundColor : 'rgb(255, 255, 255)' };
        });
        if (!stop || stops.some((s) => s.id === stop.id)) break;
        stops.push(stop);
      }
      const ids = stops.map((s) => s.id);
      for (const id of ['first', 'play', 'last', 'speed', 'scrubber', 'points', 'account', 'procedure', 'console']) assert.ok(ids.includes(id), `${width}x${height}: Tab never reaches #${id} (${ids.join(' ')})`);
      const faint = stops.filter((s) => s.style === 'none' || s.width < 2 || contrast(parseColor(s.color), parseColor(s.ground)) < 3)
        .map((s) => `${s.id}: ${s.style} ${s.width}px ${s.color} on ${s.ground}`);
      assert.deepEqual(faint, [], `${width}x${height}`);
    }
    const [border, ground] = await page.$eval('#points', (e) => {
      let ground = e.parentElement;
      while (ground && /^rgba\(.*, 0\)$/.test(getComputedStyle(ground).backgroundColor)) ground = ground.parentElement;
      return [getComputedStyle(e).borderTopColor, ground ? getComputedStyle(ground).backgroundColor : 'rgb(255, 255, 255)'];
    });
    const r = contrast(parseColor(border), parseColor(ground));
    assert.ok(r >= 3, `the text box's border: ${r.toFixed(2)}`);
  });
});

test('with less motion asked for, play steps at a calm pace whatever the speed, and nothing eases', async () => {
  await withPage(ELEVEN, async (page) => {
    // each interval play asks for
    const delays = async () => page.evaluate(() => window.intervalsAsked.splice(0));
    // [motion asked for, speed, the interval play asks for]
    for (const [motion, speed, interval] of [['no-preference', 30, 1000 / 30], ['no-preference', 1, 1000], ['reduce', 30, 2000], ['reduce', 1, 2000]]) {
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: motion }]);
      await page.$eval('#speed', (e, speed) => { e.value = String(speed); e.dispatchEvent(new Event('input')); }, speed);
      await delays();
      await page.click('#play');
      assert.deepEqual(await delays(), [interval], `${motion}, speed ${speed}`);
      await page.click('#play');
      const moving = await page.evaluate(() => [...document.querySelectorAll('*')].filter((e) => {
        const style = getComputedStyle(e);
        return [style.transitionDuration, style.animationDuration].some((d) => d.split(',').some((t) => parseFloat(t) > 0));
      }).map((e) => e.id || e.tagName));
      if (motion === 'reduce') assert.deepEqual(moving, []);
    }
  }, {
    beforeLoad: () => {
      window.intervalsAsked = [];
      const setInterval = window.setInterval;
      window.setInterval = (run, delay, ...rest) => { window.intervalsAsked.push(delay); return setInterval(run, delay, ...rest); };
    },
  });
});
