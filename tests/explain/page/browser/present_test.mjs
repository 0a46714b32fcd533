// The page's present mode, for a projector, in headless chromium (or
// firefox-esr, given "firefox" after the folders): the address, the key and
// the button turn it on and off and the address keeps it; at 1024x768 every
// text shown is at least 24px and every mark at least 3px wide on screen;
// the stepping keys step; the controls show on a move of the pointer and on
// the keyboard's focus, and rest otherwise; leaving it leaves the page as it
// was; full screen on F.
//   node present_test.mjs BUILD_DIR SOURCE_DIR [firefox]
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { programs, scratch, makePage, points, launch, open } from './support.mjs';

const [buildDir, sourceDir, browserKind = 'chromium'] = process.argv.slice(2);
const tools = programs(buildDir);
let browser;
let work;
const files = {};
before(async () => {
  browser = await launch(browserKind);
  work = scratch();
  for (const example of ['eleven-points', 'unit-square-join-fails']) {
    const koord = readFileSync(join(sourceDir, 'examples', example, 'koord.txt'), 'latin1');
    files[example] = makePage(tools.explain, work.dir, koord, `${example}.html`).page;
  }
  // a console longer than its box
  files.uniform = makePage(tools.explain, work.dir, points(tools.points, 'uniform', 60, 1), 'uniform.html').page;
});
after(async () => {
  await browser?.close();
  work?.remove();
});

// The page of `example` at `hash`, in a window of `width` x `height`.
async function opened(example, hash, [width, height] = [1024, 768]) {
  const { page, problems } = await open(browser, files[example], hash);
  await page.setViewport({ width, height });
  return { page, problems };
}
const look = (page) => page.evaluate(() => ({
  present: document.documentElement.classList.contains('present'),
  pressed: document.getElementById('present').getAttribute('aria-pressed'),
  frame: document.getElementById('frame').textContent,
  hash: location.hash,
}));

// Where record `i` is drawn on the screen: the centre of its square in the
// picture's path of records (M left,top h side ...).
const recordOnScreen = (page, i) => page.evaluate((i) => {
  const records = document.querySelector('#picture .records');
  const [, left, top, side] = /^M([-.\d]+),([-.\d]+)h([.\d]+)/.exec(records.getAttribute('d').split(/(?=M)/)[i]).map(Number);
  const point = new DOMPoint(left + side / 2, top + side / 2).matrixTransform(records.getScreenCTM());
  return [point.x, point.y];
}, i);

test('the address turns present mode on and keeps it as the frame changes', async () => {
  // opened at, then after → : the address
  const cases = [
    ['#frame=12&present', true, '#frame=13&present'],
    ['#present&frame=12', true, '#frame=13&present'],
    ['#frame=39&lang=sr&present', true, '#frame=40&present&lang=sr'],
    ['#present', true, '#frame=2&present'],
    ['#frame=12', false, '#frame=13'],
    ['#frame=12&presents', false, '#frame=13'],
  ];
  for (const [hash, present, after] of cases) {
    const { page, problems } = await opened('eleven-points', hash);
    const before = await look(page);
    assert.equal(before.present, present, hash);
    assert.equal(before.pressed, String(present), hash);
    await page.keyboard.press('ArrowRight');
    assert.equal((await look(page)).hash, after, hash);
    assert.deepEqual(problems, []);
    await page.close();
  }
  // the address changed by hand turns it on and off
  const { page } = await opened('eleven-points', '#frame=5');
  await page.evaluate(() => { location.hash = '#frame=6&present'; });
  await page.waitForFunction(() => document.documentElement.classList.contains('present') && document.getElementById('frame').textContent === '6 of 40');
  await page.evaluate(() => { location.hash = '#frame=6'; });
  await page.waitForFunction(() => !document.documentElement.classList.contains('present'));
  await page.close();
});

test('P, the button and Escape turn it on and off, and the address says so at once', async () => {
  const { page, problems } = await opened('eleven-points', '#frame=12');
  const button = await page.$eval('#present', (element) => [element.getAttribute('aria-keyshortcuts'), element.title, element.textContent]);
  assert.deepEqual(button, ['P', 'present mode: the picture and its words large, for a projector (P)', 'present']);
  for (const [how, present] of [['p', true], ['p', false], ['P', true], ['Escape', false], ['button', true], ['button', false]]) {
    if (how === 'button') await page.click('#present');
    else if (how === 'P') { await page.keyboard.down('Shift'); await page.keyboard.press('KeyP'); await page.keyboard.up('Shift'); }
    else await page.keyboard.press(how);
    assert.deepEqual(await look(page), {
      present, pressed: String(present), frame: '12 of 40', hash: present ? '#frame=12&present' : '#frame=12',
    }, how);
  }
  // P typed into the points is text, and Escape out of present mode only
  await page.focus('#points');
  await page.keyboard.press('p');
  assert.equal((await look(page)).present, false);
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('Escape');
  assert.equal((await look(page)).present, false);
  assert.deepEqual(problems, []);
  await page.close();
});

test('leaving present mode leaves the page as it was: frame, scroll, points', async () => {
  const { page, problems } = await opened('eleven-points', '#frame=12', [1400, 900]);
  await page.evaluate(() => window.scrollTo(0, 300));
  const before = await page.evaluate(() => ({ y: window.scrollY, points: document.getElementById('points').value, builds: document.getElementById('read-status').dataset.builds }));
  assert.ok(before.y > 0, 'the page scrolls at 1400x900');
  await page.keyboard.press('p');
  // no editing in present mode: a click on the picture, a right click on a record, Delete and undo do nothing
  const box = await (await page.$('#picture')).boundingBox();
  await page.mouse.click(box.x + box.width * 0.6, box.y + box.height * 0.15);
  const record = await recordOnScreen(page, 0);
  await page.mouse.click(...record, { button: 'right' });
  await page.mouse.move(...await recordOnScreen(page, 1));
  await page.keyboard.press('Delete');
  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
  await page.keyboard.press('p');
  const after = await page.evaluate(() => ({ y: window.scrollY, points: document.getElementById('points').value, builds: document.getElementById('read-status').dataset.builds }));
  assert.deepEqual(after, before);
  assert.equal((await look(page)).frame, '12 of 40');
  // and the editor edits again
  const shown = await (await page.$('#picture')).boundingBox();
  await page.mouse.click(shown.x + shown.width * 0.5, shown.y + shown.height * 0.9);
  await page.waitForFunction((builds) => document.getElementById('read-status').dataset.builds !== builds, {}, before.builds);
  assert.equal((await page.$eval('#points', (area) => area.value)).trim().split('\n').length, 12);
  assert.deepEqual(problems, []);
  await page.close();
});

// Every text node shown, with its size on screen (an SVG text's font size
// times the scale of its picture), and every stroked mark of the picture
// shown, with its width on screen.
const sizes = (page) => page.evaluate(() => {
  const screenScale = (element) => {
    const matrix = element.getScreenCTM();
    return Math.hypot(matrix.a, matrix.b);
  };
  const texts = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (!node.textContent.trim() || element.closest('script')) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    if (range.getClientRects().length === 0 || !element.checkVisibility({ visibilityProperty: true })) continue;
    const size = parseFloat(getComputedStyle(element).fontSize);
    texts.push({ text: node.textContent.trim().slice(0, 30), size: element instanceof SVGElement ? size * screenScale(element) : size });
  }
  const marks = [...document.querySelectorAll('#picture svg *')]
    .filter((element) => element instanceof SVGGeometryElement && !element.closest('defs'))
    .filter((element) => element.checkVisibility({ visibilityProperty: true }) && getComputedStyle(element).stroke !== 'none')
    .filter((element) => element.getBBox().width + element.getBBox().height > 0)
    .map((element) => {
      // as "2.5px", or as "calc(2.5px)" where it is the greater of two
      const width = /^(?:calc\()?([-+.\de]+)px\)?$/.exec(getComputedStyle(element).strokeWidth);
      return { mark: element.getAttribute('class'), width: width ? Number(width[1]) * screenScale(element) : NaN };
    });
  return { texts, marks };
});

test('at 1024x768 every text shown is at least 24px and every mark at least 3px wide, at every frame', async () => {
  for (const example of ['eleven-points', 'unit-square-join-fails']) {
    const { page, problems } = await opened(example, '#frame=1&present');
    const total = Number(/of (\d+)$/.exec((await look(page)).frame)[1]);
    const marks = new Set();
    for (let k = 1; k <= total; ++k) {
      // the controls shown, at every other frame a record's tooltip too
      const picture = await (await page.$('#picture')).boundingBox();
      await page.mouse.move(...(k % 2 ? await recordOnScreen(page, k % 3) : [picture.x + 1, picture.y + 1]));
      const { texts, marks: drawn } = await sizes(page);
      if (k % 2) assert.ok(texts.some(({ text }) => text.startsWith(`record ${k % 3} (`)), `${example}, frame ${k}: the tooltip`);
      // (to a thousandth of a pixel: the browser rounds what it computes)
      const small = texts.filter(({ size }) => size < 24 - 1e-3);
      assert.deepEqual(small, [], `${example}, frame ${k}: texts under 24px`);
      const thin = drawn.filter(({ width }) => !(width >= 3 - 1e-3));
      assert.deepEqual(thin, [], `${example}, frame ${k}: marks under 3px`);
      for (const { mark } of drawn) marks.add(mark);
      assert.ok(texts.some(({ text }) => /^\d+$/.test(text)), 'the numbers of the records are shown');
      await page.keyboard.press('ArrowRight');
    }
    // the thinnest marks were among those measured
    for (const mark of ['cycle', 'cycle left', 'cycle right', 'tangent upper', 'tangent lower', 'moving-end', 'fixed-end', 'prev-mark', 'next-mark'])
      assert.ok(marks.has(mark), `${example}: ${mark} drawn at some frame`);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test('the picture, the account, the frame and the console share the screen, at every size', async () => {
  for (const size of [[1400, 900], [1024, 768], [512, 384], [390, 844]]) {
    const { page, problems } = await opened('eleven-points', '#frame=31&present', size);
    const boxes = await page.evaluate(() => {
      const box = (id) => { const { left, top, right, bottom } = document.getElementById(id).getBoundingClientRect(); return { id, left, top, right, bottom }; };
      return {
        boxes: ['picture', 'frame', 'kind', 'account', 'console'].map(box),
        wide: document.documentElement.scrollWidth, tall: document.documentElement.scrollHeight,
        account: document.getElementById('account').textContent,
      };
    });
    const [width, height] = size;
    assert.ok(boxes.wide <= width && boxes.tall <= height, `${size}: the page scrolls (${boxes.wide}x${boxes.tall})`);
    for (const { id, left, top, right, bottom } of boxes.boxes) {
      assert.ok(left >= 0 && top >= 0 && right <= width + 0.5 && bottom <= height + 0.5, `${size}: #${id} leaves the screen`);
      assert.ok(right - left > 0 && bottom - top > 0, `${size}: #${id} not shown`);
    }
    for (let a = 0; a < boxes.boxes.length; ++a)
      for (let b = a + 1; b < boxes.boxes.length; ++b) {
        const p = boxes.boxes[a], q = boxes.boxes[b];
        assert.ok(!(p.left < q.right - 0.5 && q.left < p.right - 0.5 && p.top < q.bottom - 0.5 && q.top < p.bottom - 0.5), `${size}: #${p.id} and #${q.id} overlap`);
      }
    const picture = boxes.boxes[0];
    assert.ok(Math.abs((picture.right - picture.left) / (picture.bottom - picture.top) - 4 / 3) < 0.02, `${size}: the picture is 4:3`);
    assert.ok(picture.right - picture.left >= width * 0.5, `${size}: the picture takes half the width at least`);
    assert.match(boxes.account, /upper right 10 stays/);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test('the stepping keys step in present mode, and play', async () => {
  const { page, problems } = await opened('eleven-points', '#frame=1&present');
  const frame = async () => Number(/^(\d+) of/.exec((await look(page)).frame)[1]);
  for (const [key, wanted] of [['End', 40], ['ArrowLeft', 39], ['Home', 1], ['ArrowRight', 2], ['PageDown', null], ['PageUp', 1]]) {
    const was = await frame();
    await page.keyboard.press(key);
    if (wanted === null) assert.ok((await frame()) > was, key);
    else assert.equal(await frame(), wanted, key);
  }
  await page.keyboard.press('Home');
  await page.keyboard.press(' ');
  await page.waitForFunction(() => !document.getElementById('frame').textContent.startsWith('1 of'), { timeout: 5000 });
  await page.keyboard.press(' ');
  assert.equal(await page.$eval('#play', (button) => button.getAttribute('aria-pressed')), 'false');
  assert.equal((await look(page)).present, true);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the console shows its last lines: entered, stepped to, left at the last frame, and on a smaller screen', async () => {
  // the console longer than its box, and the bottom of its last line within it
  const lastLineShown = () => {
    const box = document.getElementById('console');
    const bottom = [...box.querySelectorAll('div, mark')].at(-1).getBoundingClientRect().bottom;
    return box.scrollHeight > box.clientHeight && bottom <= box.getBoundingClientRect().bottom + 1 && bottom > box.getBoundingClientRect().top;
  };
  const lastShown = (page) => page.evaluate(lastLineShown);
  const { page, problems } = await opened('uniform', '', [1400, 900]);
  await page.keyboard.press('End');
  await page.keyboard.press('p');
  assert.ok(await lastShown(page), 'entered at the last frame');
  await page.keyboard.press('Home');
  await page.keyboard.press('End');
  assert.ok(await lastShown(page), 'stepped to the last frame');
  await page.keyboard.press('p');
  assert.ok(await lastShown(page), 'left at the last frame');
  assert.deepEqual(problems, []);
  await page.close();
  // the screen made smaller (as a window is, or larger, as full screen
  // does), the console's lines no longer all fit: the last ones stay shown
  const small = await opened('eleven-points', '#frame=40&present', [1400, 900]);
  await small.page.setViewport({ width: 512, height: 384 });
  // (the box is scrolled once it has been laid out at its new size)
  await small.page.waitForFunction(() => innerWidth === 512);
  await small.page.waitForFunction(lastLineShown, { timeout: 5000 });
  assert.deepEqual(small.problems, []);
  await small.page.close();
});

test('the controls show on a move of the pointer and on the keyboard\'s focus, and rest when neither', async () => {
  const { page, problems } = await opened('eleven-points', '#frame=12');
  const resting = () => page.evaluate(() => {
    const controls = document.querySelector('.controls');
    return { resting: 'resting' in document.documentElement.dataset, clickable: getComputedStyle(controls).pointerEvents !== 'none' };
  });
  const rest = () => page.waitForFunction(() => 'resting' in document.documentElement.dataset, { timeout: 10000 });
  assert.deepEqual(await resting(), { resting: false, clickable: true }, 'out of present mode');
  // hidden until the pointer moves
  await page.keyboard.press('p');
  assert.deepEqual(await resting(), { resting: true, clickable: false });
  await page.waitForFunction(() => getComputedStyle(document.querySelector('.controls')).opacity === '0');
  await page.mouse.move(300, 300);
  assert.deepEqual(await resting(), { resting: false, clickable: true });
  await page.waitForFunction(() => getComputedStyle(document.querySelector('.controls')).opacity === '1');
  // nor hidden under a pointer resting on them
  const forward = await (await page.$('#forward')).boundingBox();
  await page.mouse.move(forward.x + 5, forward.y + 5);
  await new Promise((resolve) => setTimeout(resolve, 4000));
  assert.deepEqual(await resting(), { resting: false, clickable: true }, 'hidden under the pointer');
  await page.mouse.move(300, 300);
  await rest();
  // the keyboard alone: Tab to the controls shows them, and they stay while one has the focus
  let focused = '';
  for (let tabs = 0; tabs < 12 && !focused; ++tabs) {
    await page.keyboard.press('Tab');
    focused = await page.evaluate(() => (document.activeElement.closest('.controls') ? document.activeElement.id || document.activeElement.tagName : ''));
  }
  assert.ok(focused, 'Tab reaches the controls');
  assert.deepEqual(await resting(), { resting: false, clickable: true });
  await new Promise((resolve) => setTimeout(resolve, 4000));
  assert.deepEqual(await resting(), { resting: false, clickable: true }, 'hidden while one had the focus');
  // from the controls by the keyboard alone: to the present button, which leaves present mode
  for (let tabs = 0; tabs < 15 && focused !== 'present'; ++tabs) {
    await page.keyboard.press('Tab');
    focused = await page.evaluate(() => document.activeElement.id);
  }
  assert.equal(focused, 'present');
  await page.keyboard.press('Enter');
  assert.equal((await look(page)).present, false);
  await page.keyboard.press('Enter');
  assert.equal((await look(page)).present, true);
  assert.deepEqual(problems, []);
  await page.close();
});

// (print media emulated over CDP, which firefox does not speak)
test('printed in present mode, the page prints as it does without it', { skip: browserKind === 'firefox' }, async () => {
  const layout = (page) => page.evaluate(() => ['picture', 'account', 'console', 'procedure'].map((id) => {
    const { left, top, width, height } = document.getElementById(id).getBoundingClientRect();
    return { id, left, top, width, height };
  }).concat([['legend', document.querySelector('.legend').checkVisibility()]]));
  const { page, problems } = await opened('eleven-points', '#frame=31');
  await page.emulateMediaType('print');
  const printed = await layout(page);
  await page.keyboard.press('p');
  assert.equal((await look(page)).present, true);
  assert.deepEqual(await layout(page), printed);
  assert.deepEqual(problems, []);
  await page.close();
});

test('F and the button: present mode on the whole screen, and P leaves both', async () => {
  const { page, problems } = await opened('eleven-points', '#frame=12');
  const full = () => page.evaluate(() => ({
    full: document.fullscreenElement === document.documentElement,
    pressed: document.getElementById('full-screen').getAttribute('aria-pressed'),
    present: document.documentElement.classList.contains('present'),
  }));
  const wait = (wanted) => page.waitForFunction((wanted) => (document.fullscreenElement !== null) === wanted
    && document.getElementById('full-screen').getAttribute('aria-pressed') === String(wanted), {}, wanted);
  assert.equal(await page.$eval('#full-screen', (button) => button.getAttribute('aria-keyshortcuts')), 'F');
  await page.keyboard.press('f');
  await wait(true);
  assert.deepEqual(await full(), { full: true, pressed: 'true', present: true });
  await page.keyboard.press('f');
  await wait(false);
  assert.deepEqual(await full(), { full: false, pressed: 'false', present: true });
  // Escape is the browser's in full screen: it leaves full screen only (headless
  // chromium, with no window of its own, keeps full screen at Escape)
  if (browserKind === 'firefox') {
    await page.click('#full-screen');
    await wait(true);
    await page.keyboard.press('Escape');
    await wait(false);
    assert.deepEqual(await full(), { full: false, pressed: 'false', present: true });
  }
  await page.click('#full-screen');
  await wait(true);
  await page.keyboard.press('p');
  await wait(false);
  assert.deepEqual(await full(), { full: false, pressed: 'false', present: false });
  assert.equal((await look(page)).frame, '12 of 40');
  assert.deepEqual(problems, []);
  await page.close();
});
