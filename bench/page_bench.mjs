// The page of hullview-explain --html on many points, in headless chromium:
// how long it takes to open, and how long each step takes (→ from Home,
// Page Down through the joins, End and Home), from the key's event until
// the frame has been drawn: the page's handler, style, layout and paint.
// Chromium runs without its frame-rate limit and vsync, so that a step's
// figure is its own work and not a wait for the next 60 Hz frame.
//   node bench/page_bench.mjs BUILD_DIR [POINTS] [STEPS]
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { statSync } from 'node:fs';

// puppeteer-core and the helpers live with the browser tests, under one lockfile
const browserTests = join(dirname(fileURLToPath(import.meta.url)), '../tests/explain/page/browser');
const { programs, scratch, makePage, points, launch, open } = await import(join(browserTests, 'support.mjs'));

const [buildDir, count = '100000', stepCount = '300'] = process.argv.slice(2);
const tools = programs(buildDir);
const work = scratch();
const browser = await launch('chromium', ['--disable-frame-rate-limit', '--disable-gpu-vsync']);
try {
  const koord = points(tools.points, 'uniform', count, 1);
  const made = Date.now();
  const { page: file, stderr } = makePage(tools.explain, work.dir, koord);
  const makeMs = Date.now() - made;
  const openedAt = Date.now();
  const { page, problems } = await open(browser, file);
  // Open once the first frame is wholly drawn: the records are rastered on
  // worker threads after the first paint, and until they are, frames wait.
  // Two frames in a row, each within 25 ms of the one before, say they are.
  await page.evaluate(() => new Promise((resolve) => {
    let before = performance.now(), quick = 0;
    const frame = (now) => {
      quick = now - before < 25 ? quick + 1 : 0;
      before = now;
      if (quick >= 2) resolve(); else requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }));
  const openMs = Date.now() - openedAt;
  const total = await page.$eval('#frame', (element) => Number(/of (\d+)/.exec(element.textContent)[1]));

  // One step: the key's event, then the next frame painted after it.
  const step = (key) => page.evaluate((key) => new Promise((resolve) => {
    const start = performance.now();
    document.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
    requestAnimationFrame(() => setTimeout(() => resolve({ ms: performance.now() - start, frame: document.getElementById('frame').textContent })));
  }), key);
  const figures = (name, steps) => {
    const sorted = steps.map((s) => s.ms).sort((a, b) => a - b);
    const figure = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))].toFixed(1).padStart(6);
    const slowest = steps.reduce((a, b) => (b.ms > a.ms ? b : a));
    console.log(`  ${name.padEnd(14)} ${String(steps.length).padStart(4)} steps: median ${figure(0.5)} ms, 95% ${figure(0.95)} ms, ` +
                `max ${figure(1)} ms (to frame ${slowest.frame})`);
    return slowest.ms;
  };
  console.log(`page of ${count} uniform points: ${(statSync(file).size / 1048576).toFixed(1)} MiB, ${total} frames, made in ${makeMs} ms`);
  if (stderr) console.log(`  the tool said: ${stderr.trim()}`);
  console.log(`  open (load, parse, first frame wholly drawn): ${openMs} ms`);
  await step('Home');
  const forward = [];
  for (let k = 0; k < Number(stepCount); ++k) forward.push(await step('ArrowRight'));
  const joins = [];
  for (let k = 0; k < Number(stepCount) / 3; ++k) joins.push(await step('PageDown'));
  const ends = [];
  for (let k = 0; k < 5; ++k) { ends.push(await step('End')); ends.push(await step('Home')); }
  const worst = Math.max(figures('→ from Home', forward), figures('Page Down', joins), figures('End and Home', ends));
  console.log(`  slowest step ${worst.toFixed(1)} ms (target: under 50 ms)`);
  if (problems.length) console.log(`  problems: ${problems.join('; ')}`);
} finally {
  await browser.close();
  work.remove();
}
