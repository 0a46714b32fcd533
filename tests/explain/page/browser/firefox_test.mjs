// The page of hullview-explain --html in firefox-esr, headless, driven over
// WebDriver BiDi: it loads, steps and plays without a script error.
//   node firefox_test.mjs BUILD_DIR SOURCE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { programs, scratch, programConsole, makePage, launch, open } from './support.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const tools = programs(buildDir);
let browser;
before(async () => { browser = await launch('firefox'); });
after(async () => { await browser?.close(); });

for (const example of ['eleven-points', 'unit-square-join-fails']) {
  test(`${example} steps in firefox without a script error`, async () => {
    const work = scratch();
    try {
      const koord = readFileSync(join(sourceDir, 'examples', example, 'koord.txt'), 'latin1');
      const printed = programConsole(tools.hullview, work.dir, koord);
      const { page: file } = makePage(tools.explain, work.dir, koord);
      const { page, problems } = await open(browser, file, '#frame=3');
      const text = (id) => page.$eval(`#${id}`, (element) => element.textContent);
      assert.match(await text('frame'), /^3 of \d+$/);
      const total = Number(/of (\d+)/.exec(await text('frame'))[1]);
      for (const key of ['ArrowRight', 'PageDown', 'PageUp', 'ArrowLeft', 'End']) await page.keyboard.press(key);
      assert.equal(await text('frame'), `${total} of ${total}`);
      assert.equal(await text('console'), printed);
      await page.keyboard.press('Home');
      await page.keyboard.press(' ');
      await page.waitForFunction(() => !document.getElementById('frame').textContent.startsWith('1 of'), { timeout: 5000 });
      await page.keyboard.press(' ');
      assert.deepEqual(problems, []);
      await page.close();
    } finally {
      work.remove();
    }
  });
}

test('Space in firefox is the focused control\'s own: a checkbox toggles, a field types, a button presses', async () => {
  const work = scratch();
  try {
    const koord = readFileSync(join(sourceDir, 'examples', 'eleven-points', 'koord.txt'), 'latin1');
    const { page: file } = makePage(tools.explain, work.dir, koord);
    const { page, problems } = await open(browser, file);
    const playing = () => page.$eval('#play', (button) => button.getAttribute('aria-pressed') === 'true');
    const value = (selector) => page.$eval(selector, (element) => (element.type === 'checkbox' ? element.checked : element.value));
    for (const [selector, watched] of [['#snap', '#snap'], ['#shape-seed', '#shape-seed'], ['#make-shape', '#points']]) {
      await page.focus(selector);
      const before = await value(watched);
      await page.keyboard.press(' ');
      assert.equal(await playing(), false, `Space on ${selector} does not play`);
      await page.waitForFunction((selector, before) => {
        const element = document.querySelector(selector);
        return (element.type === 'checkbox' ? element.checked : element.value) !== before;
      }, { timeout: 10000 }, watched, before);
    }
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press(' ');
    assert.equal(await playing(), true, 'Space on the page plays');
    await page.keyboard.press(' ');
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});
