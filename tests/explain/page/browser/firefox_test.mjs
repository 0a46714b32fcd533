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
