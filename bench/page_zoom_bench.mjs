// How fast the page's picture follows the wheel and a pan, in headless
// chromium: each step a wheel event (or a pan of the view) and the two
// screen frames after it, in which the records are drawn in the new view
// and painted; at the whole plane and zoomed in, where only the records
// in the picture are drawn.
//   node bench/page_zoom_bench.mjs BUILD_DIR
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

// puppeteer-core and the helpers live with the browser tests, under one lockfile
const browserTests = join(dirname(fileURLToPath(import.meta.url)), '../tests/explain/page/browser');
const { programs, scratch, makePage, points, launch, open } = await import(join(browserTests, 'support.mjs'));

const [buildDir] = process.argv.slice(2);
const tools = programs(buildDir);
const work = scratch();
const browser = await launch();
try {
  for (const count of [10000, 100000]) {
    const { page: file } = makePage(tools.explain, work.dir, points(tools.points, 'uniform', count, 1));
    const { page, problems } = await open(browser, file);
    await page.waitForFunction(() => document.getElementById('read-status').dataset.state === 'done', { timeout: 120000 });
    await page.click('#last');
    // milliseconds of each of `steps` changes of the view, made by `change(k)` in the page
    const timed = (steps, change) => page.evaluate(async (steps, change) => {
      const act = new Function('k', `return (${change})(k)`);
      const painted = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const times = [];
      for (let k = 0; k < steps; ++k) {
        const started = performance.now();
        act(k);
        await painted();
        times.push(performance.now() - started);
      }
      return times.sort((a, b) => a - b);
    }, steps, change.toString());
    const wheel = (k) => {
      const picture = document.getElementById('picture');
      const box = picture.getBoundingClientRect();
      picture.dispatchEvent(new WheelEvent('wheel', { deltaY: k % 2 ? 100 : -100, clientX: box.left + box.width / 2, clientY: box.top + box.height / 2, bubbles: true, cancelable: true }));
    };
    const say = (what, times) => console.log(`${String(count).padStart(6)} points, ${what}: median ${times[times.length >> 1].toFixed(1)} ms, ` +
      `slowest ${times[times.length - 1].toFixed(1)} ms a step`);
    say('wheel at the whole plane', await timed(20, wheel));
    // ten times as close, then panned
    for (let k = 0; k < 10; ++k) await page.evaluate(() => document.getElementById('zoom-in').click());
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    say('wheel 57 times as close', await timed(20, wheel));
    say('pan 57 times as close', await timed(20, (k) => HullviewPage.pan(k % 2 ? 30 : -30, 10)));
    if (problems.length) console.log(`  problems: ${problems.join('; ')}`);
    await page.close();
  }
} finally {
  await browser.close();
  work.remove();
}
