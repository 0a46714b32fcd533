// How long the page of hullview-explain --html takes to build again after
// an edit of its points, in headless chromium: from the edit of #points
// until the new picture has been painted (the browser's own work on the
// text box, the module's build in the worker, the frames handed over, drawn
// and painted). Each edit types over the first digit of the first point, as
// a user would (the input event that typing fires), so every build is of
// the full count.
// Chromium runs without its frame-rate limit and vsync, so that the figure
// is the page's own work and not a wait for the next 60 Hz frame.
//   node bench/page_rebuild_bench.mjs BUILD_DIR [EDITS]
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

// puppeteer-core and the helpers live with the browser tests, under one lockfile
const browserTests = join(dirname(fileURLToPath(import.meta.url)), '../tests/explain/page/browser');
const { programs, scratch, makePage, points, launch, open } = await import(join(browserTests, 'support.mjs'));

const [buildDir, editCount = '15'] = process.argv.slice(2);
const tools = programs(buildDir);
const targets = { 1000: 20, 100000: 1000 };  // ms, the most an edit may take

// One edit: the first digit of the text typed over; resolves once the page
// has painted the build.
const edit = (page, k) => page.evaluate((k) => new Promise((resolve) => {
  const points = document.getElementById('points');
  const status = document.getElementById('read-status');
  const builds = Number(status.dataset.builds);
  points.focus();
  points.setSelectionRange(0, 1);
  const start = performance.now();
  // the build shown: then the frame after the one that drew it has begun
  new MutationObserver((changes, observer) => {
    if (Number(status.dataset.builds) === builds) return;
    observer.disconnect();
    requestAnimationFrame(() => requestAnimationFrame(() => resolve({ ms: performance.now() - start, state: status.dataset.state })));
  }).observe(status, { attributes: true, attributeFilter: ['data-builds'] });
  document.execCommand('insertText', false, String(1 + (k % 9)));
}), k);

const work = scratch();
const browser = await launch('chromium', ['--disable-frame-rate-limit', '--disable-gpu-vsync']);
let missed = false;
try {
  for (const count of [1000, 100000]) {
    const { page: file } = makePage(tools.explain, work.dir, points(tools.points, 'uniform', count, 1));
    const { page, problems } = await open(browser, file);
    await edit(page, 0);  // the first build after load, not counted
    const times = [];
    for (let k = 1; k <= Number(editCount); ++k) {
      const { ms, state } = await edit(page, k);
      if (state !== 'done') throw new Error(`edit ${k} of ${count} points: ${state}`);
      times.push(ms);
    }
    times.sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)];
    const max = times[times.length - 1];
    const worker = await page.evaluate(() => HullviewBuilder.inWorker);
    console.log(`${String(count).padStart(6)} points: rebuild after an edit, ${times.length} edits: median ${median.toFixed(1)} ms, ` +
                `max ${max.toFixed(1)} ms (target: under ${targets[count]} ms)${worker ? '' : ', on the page\'s thread'}`);
    if (max >= targets[count]) missed = true;
    if (problems.length) console.log(`  problems: ${problems.join('; ')}`);
    await page.close();
  }
} finally {
  await browser.close();
  work.remove();
}
if (missed) console.log('a target was missed');
