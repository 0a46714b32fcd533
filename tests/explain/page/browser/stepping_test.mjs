// Stepping that keeps the reader's place, in headless chromium: a step never
// scrolls the window (the procedure scrolls itself to its lit line), a key
// is the stepping's only where the focused control has no use for it, the
// keys delete only the point still pointed at, an edit keeps the frame's
// number, and a click while a large build runs is not lost.
//   node stepping_test.mjs BUILD_DIR SOURCE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { programs, scratch, makePage, launch, open } from './support.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const tools = programs(buildDir);
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const elevenPoints = readFileSync(join(sourceDir, 'examples/eleven-points/koord.txt'), 'latin1');

// The page of `koord`, opened; the frame each build is drawn in is kept for at().
async function opened(koord, hash = '') {
  const work = scratch();
  const { page: file } = makePage(tools.explain, work.dir, koord);
  const { page, problems } = await open(browser, file, hash, {
    beforeLoad: () => document.addEventListener('points-shown', (event) => { window.shownView = event.detail.view; }),
  });
  await page.waitForFunction(() => document.getElementById('read-status').dataset.state === 'done', { timeout: 60000 });
  return {
    page,
    frame: () => page.$eval('#frame', (element) => element.textContent),
    playing: () => page.$eval('#play', (button) => button.getAttribute('aria-pressed') === 'true'),
    text: () => page.$eval('#points', (area) => area.value),
    // the client position of the plane's (x, y) in the frame drawn last
    at: (x, y) => page.evaluate((x, y) => {
      const box = document.querySelector('#picture svg.moving').getBoundingClientRect();
      const view = window.shownView;
      return [box.left + (HullviewPage.pictureX(view, x) * box.width) / view.width, box.top + (HullviewPage.pictureY(view, y) * box.height) / view.height];
    }, x, y),
    async close() {
      assert.deepEqual(problems, []);
      await page.close();
      work.remove();
    },
  };
}

// Where the window is scrolled, and whether the lit line of the procedure
// lies within what the procedure shows of itself.
const placeOf = (page) => page.evaluate(() => {
  const list = document.getElementById('procedure').getBoundingClientRect();
  const lit = document.querySelector('#procedure li[aria-current="step"]')?.getBoundingClientRect();
  return { scrollY: window.scrollY, litShown: !!lit && lit.top >= list.top - 0.5 && lit.bottom <= list.bottom + 0.5 };
});

const sizes = [[1400, 900], [512, 384], [390, 844]];

for (const [width, height] of sizes) {
  test(`at ${width}x${height} stepping never scrolls the window, and the procedure shows its lit line`, async () => {
    const p = await opened(elevenPoints);
    const { page } = p;
    await page.setViewport({ width, height });
    // opened at a frame late in the procedure
    await page.evaluate(() => { location.hash = '#frame=31'; });
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => Number(document.getElementById('read-status').dataset.builds) > 0 &&
      document.getElementById('frame').textContent.startsWith('31 of'), { timeout: 60000 });
    assert.deepEqual(await placeOf(page), { scrollY: 0, litShown: true }, 'opened at #frame=31');
    await page.keyboard.press('Home');
    await page.keyboard.press('ArrowRight');
    assert.deepEqual(await placeOf(page), { scrollY: 0, litShown: true }, '→ from the top');
    // the button stays under the pointer, click after click, to the last frame
    await page.$eval('#forward', (button) => button.scrollIntoView({ block: 'center' }));
    const scrolled = await page.evaluate(() => window.scrollY);
    const total = Number(/of (\d+)/.exec(await p.frame())[1]);
    const forward = () => page.$eval('#forward', (button) => { const box = button.getBoundingClientRect(); return [box.left + box.width / 2, box.top + box.height / 2]; });
    const [x, y] = await forward();
    for (let k = 2; k < total; ++k) {
      await page.mouse.click(x, y);
      assert.equal(await p.frame(), `${k + 1} of ${total}`, 'each click steps once');
      assert.deepEqual(await forward(), [x, y], `the button stays where it was, at frame ${k + 1}`);
      assert.deepEqual(await placeOf(page), { scrollY: scrolled, litShown: true }, `at frame ${k + 1}`);
    }
    // and by the keys, from there
    await page.evaluate(() => document.activeElement.blur());
    for (const key of ['Home', 'PageDown', 'PageDown', 'End']) {
      await page.keyboard.press(key);
      assert.deepEqual(await placeOf(page), { scrollY: scrolled, litShown: true }, key);
    }
    await p.close();
  });
}

test('Space and the arrows are the focused control\'s own: a button presses, a checkbox toggles, a field types, a menu chooses', async () => {
  const p = await opened(elevenPoints);
  const { page } = p;
  // a save is seen beginning, and goes nowhere
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'deny', eventsEnabled: true });
  let saves = 0;
  cdp.on('Browser.downloadWillBegin', () => { ++saves; });
  // an edit, so that undo can be pressed
  await page.mouse.click(...(await p.at(560, 540)));
  await page.waitForFunction(() => !document.getElementById('undo').disabled);
  const focusedAt = async (selector) => {
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('Home');
    await page.focus(selector);
  };
  const value = async (selector) => (selector === 'saves' ? saves
    : page.$eval(selector, (element) => (element.type === 'checkbox' ? element.checked : element.value)));
  for (const [selector, key, changes] of [
    ['#snap', ' ', true],
    ['#undo', ' ', '#points'],
    ['#redo', ' ', '#points'],
    ['#make-shape', ' ', '#points'],
    ['#save-file', ' ', 'saves'],
    ['#open-file', ' ', null],
    ['#shape-seed', ' ', true],
    ['#shape-count', 'ArrowLeft', null],
    ['#shape', 'ArrowRight', true],
    ['#shape', 'ArrowLeft', true],
    ['#first', ' ', null],
  ]) {
    await focusedAt(selector);
    const watched = typeof changes === 'string' ? changes : selector;
    const before = await value(watched);
    const frame = () => p.frame().then((text) => text.split(' ')[0]);
    const at = await frame();
    await page.keyboard.press(key);
    assert.equal(await p.playing(), false, `${JSON.stringify(key)} on ${selector} does not play`);
    assert.equal(await frame(), at, `${JSON.stringify(key)} on ${selector} does not step`);
    // the key's own work: some of it (a shape, a save) comes a moment later
    for (let tries = 0; changes !== null && await value(watched) === before; ++tries) {
      assert.ok(tries < 100, `${JSON.stringify(key)} on ${selector} is its own`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    await page.waitForFunction(() => document.getElementById('read-status').dataset.state !== 'building', { timeout: 20000 });
  }
  // where nothing has a use for them, the keys step and play
  for (const [selector, key] of [[null, ' '], ['#speed', ' '], ['#scrubber', ' '], [null, 'ArrowRight'],
    ['#snap', 'ArrowRight'], ['#undo', 'ArrowRight'], ['#open-file', 'PageDown']]) {
    await focusedAt(selector ?? 'body');
    const checked = await value('#snap');
    await page.keyboard.press(key);
    if (key === ' ') {
      assert.equal(await p.playing(), true, `Space on ${selector ?? 'the page'} plays`);
      await page.$eval('#play', (button) => button.click());
    } else {
      assert.doesNotMatch(await p.frame(), /^1 of /, `${key} on ${selector ?? 'the page'} steps`);
      assert.equal(await value('#snap'), checked, `${key} on ${selector ?? 'the page'} toggles nothing`);
    }
  }
  await cdp.detach();
  await p.close();
});

test('the keys delete the point pointed at or pressed, and none once the pointer has left the picture', async () => {
  // eleven-points without its line of (250, 250), as a removal writes it
  const without = elevenPoints.replace('250 250\n', '');
  for (const [how, touch, removed] of [
    ['hovered', async (p, at) => { await p.page.mouse.move(...at); }, true],
    ['pressed', async (p, at) => { await p.page.mouse.click(...at); }, true],
    ['hovered, then the pointer on the side panel and a click on "on"', async (p, at) => {
      await p.page.mouse.move(...at);
      await p.page.click('#forward');
    }, false],
    ['pressed, then the pointer off the picture', async (p, at) => {
      await p.page.mouse.click(...at);
      await p.page.mouse.move(at[0], 1);
    }, false],
  ]) {
    const p = await opened(elevenPoints, '#frame=10');
    await touch(p, await p.at(250, 250));
    const frame = await p.frame();
    await p.page.keyboard.press('Backspace');
    if (removed) {
      await p.page.waitForFunction((text) => document.getElementById('points').value === text, { timeout: 5000 }, without);
    } else {
      assert.equal(await p.text(), elevenPoints, `${how}: Backspace removes nothing`);
      assert.equal(await p.frame(), frame, `${how}: nor steps`);
    }
    await p.close();
  }
});

test('an edit, undo and redo, and typing keep the frame of the same number, or the last of a shorter build', async () => {
  const p = await opened(elevenPoints, '#frame=10');
  const { page } = p;
  const builds = () => page.$eval('#read-status', (status) => Number(status.dataset.builds));
  const number = async () => /^(\d+) of (\d+)$/.exec(await p.frame()).slice(1).map(Number);
  // the frame, and the frames, once `make` has built again
  const edit = async (make) => {
    const count = await builds();
    await make();
    await page.waitForFunction((count) => Number(document.getElementById('read-status').dataset.builds) > count &&
      document.getElementById('read-status').dataset.state === 'done', { timeout: 20000 }, count);
    return number();
  };
  const [at, small] = await number();
  assert.equal(at, 10);
  // four points far out: a longer build
  let total = small;
  for (const [x, y] of [[120, 120], [580, 580], [110, 580], [590, 110]]) {
    const [now, frames] = await edit(async () => page.mouse.click(...(await p.at(x, y))));
    assert.equal(now, 10, `a click at (${x}, ${y}) keeps frame 10`);
    total = frames;
  }
  assert.ok(total > small, `a longer build: ${total} frames, ${small} before`);
  await page.mouse.move(1, 1);
  await page.keyboard.press('End');
  for (let k = 0; k < 3; ++k) await edit(() => page.$eval('#undo', (button) => button.click()));
  const [undoneAt, undone] = await edit(() => page.$eval('#undo', (button) => button.click()));
  assert.deepEqual([undoneAt, undone], [small, small], `from the last of ${total}, undo lands on the last of ${small}`);
  await page.keyboard.press('Home');
  for (let k = 0; k < 6; ++k) await page.keyboard.press('ArrowRight');
  assert.equal((await edit(() => page.$eval('#redo', (button) => button.click())))[0], 7, 'redo keeps frame 7');
  await page.focus('#points');
  assert.equal((await edit(() => page.keyboard.type('1 1\n')))[0], 7, 'typing keeps frame 7');
  await p.close();
});

test('a click while a build runs is made on the newest text, and the status says it builds', async () => {
  const p = await opened(elevenPoints);
  const { page } = p;
  // the builds held until the test lets them go, so that the click surely comes while one runs
  await page.evaluate(() => {
    const build = HullviewBuilder.build;
    let letGo;
    const held = new Promise((resolve) => { letGo = resolve; });
    window.letBuildsGo = letGo;
    HullviewBuilder.build = (text) => build(text).then((result) => held.then(() => result));
  });
  // a new text, as pasting puts it, then at once a click where no point is
  const edited = `${elevenPoints}575 575\n`;
  const shown = await page.evaluate(() => document.documentElement.dataset.shown);
  const corner = await p.at(120, 120);
  await page.$eval('#points', (area, text) => {
    area.value = text;
    area.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
  }, edited);
  await page.mouse.click(...corner);
  const status = () => page.$eval('#read-status', (element) => [element.dataset.state, element.textContent]);
  assert.deepEqual(await status(), ['building', 'building\u2026'], 'while the build runs');
  await page.evaluate(() => window.letBuildsGo());
  await page.waitForFunction((length) => document.getElementById('points').value.split('\n').length === length &&
    document.getElementById('read-status').dataset.state === 'done', { timeout: 20000 }, edited.split('\n').length + 1);
  const text = await p.text();
  assert.ok(text.startsWith(edited), 'the click\'s edit is made on the newest text');
  const [x, y] = text.slice(edited.length).trim().split(' ').map(Number);
  assert.ok(Math.abs(x - 120) < 2 && Math.abs(y - 120) < 2, `the pair clicked: (${x}, ${y})`);
  assert.deepEqual(await status(), ['done', '13 points read']);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.shown), String(Number(shown) + 1),
    'the build the click superseded is never drawn');
  await p.close();
});
