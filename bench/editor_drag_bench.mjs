// How the page's editor keeps up with the mouse, in headless chromium: the
// first press on a point after a build (where the editor finds which pair
// of the text holds which point), and how many builds the page shows a
// second while a point is dragged, the mouse moving every 16 ms for two
// seconds, each move a new text that supersedes the build before.
//   node bench/editor_drag_bench.mjs BUILD_DIR
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

// puppeteer-core and the helpers live with the browser tests, under one lockfile
const browserTests = join(dirname(fileURLToPath(import.meta.url)), '../tests/explain/page/browser');
const { programs, scratch, makePage, points, launch, open } = await import(join(browserTests, 'support.mjs'));

const [buildDir] = process.argv.slice(2);
const tools = programs(buildDir);
const work = scratch();
const browser = await launch();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
try {
  for (const count of [1000, 100000]) {
    const koord = points(tools.points, 'uniform', count, 1);
    const { page: file } = makePage(tools.explain, work.dir, koord);
    const { page, problems } = await open(browser, file, '', {
      beforeLoad: () => document.addEventListener('points-shown', (event) => { window.shownView = event.detail.view; }),
    });
    // the first point of the text, on the screen
    const [x, y] = koord.slice(0, koord.indexOf('\n')).split(' ').map(Number);
    const [cx, cy] = await page.evaluate((x, y) => {
      const box = document.querySelector('#picture svg.moving').getBoundingClientRect();
      const view = window.shownView;
      return [box.left + (HullviewPage.pictureX(view, x) * box.width) / view.width, box.top + (HullviewPage.pictureY(view, y) * box.height) / view.height];
    }, x, y);
    const builds = () => page.$eval('#read-status', (status) => Number(status.dataset.builds));
    await page.mouse.move(cx, cy);
    const pressed = performance.now();
    await page.mouse.down();
    const press = performance.now() - pressed;
    const before = await builds();
    const started = performance.now();
    for (let k = 1; performance.now() - started < 2000; ++k) {
      await page.mouse.move(cx + 40 * Math.sin(k / 20), cy + 40 * Math.cos(k / 20) - 40);
      await sleep(16);
    }
    const seconds = (performance.now() - started) / 1000;
    const shown = (await builds()) - before;
    await page.mouse.up();
    console.log(`${String(count).padStart(6)} points: first press on a point ${press.toFixed(0)} ms; ` +
                `while dragging, ${(shown / seconds).toFixed(1)} builds shown a second`);
    if (problems.length) console.log(`  problems: ${problems.join('; ')}`);
    await page.close();
  }
} finally {
  await browser.close();
  work.remove();
}
