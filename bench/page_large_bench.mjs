// How the page of hullview-explain --html keeps answering on large point
// files, in headless chromium, at each size given: a page made of a few
// points opens a koord.txt of `hullview-points uniform N 1` (the editor's
// "open a koord.txt"), then steps, takes keys in the text box and builds
// again after an edit. For each it prints the time from the event until the
// page has painted what follows, and the longest stall of the page's thread
// meanwhile: what a student feels as the page frozen.
// Chromium runs without its frame-rate limit and vsync, so that a figure is
// the page's own work and not a wait for the next 60 Hz frame.
//   node bench/page_large_bench.mjs BUILD_DIR [POINTS...]   default 1000 100000 1000000
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { writeFileSync } from 'node:fs';

// puppeteer-core and the helpers live with the browser tests, under one lockfile
const browserTests = join(dirname(fileURLToPath(import.meta.url)), '../tests/explain/page/browser');
const { programs, scratch, makePage, points, launch, open } = await import(join(browserTests, 'support.mjs'));

const [buildDir, ...given] = process.argv.slice(2);
const sizes = given.length ? given.map(Number) : [1000, 100000, 1000000];
const tools = programs(buildDir);
const KEYS = 10;
const STEPS = 30;
const EDITS = 10;

// In the page before its scripts: the stalls of the page's thread, kept as
// [start, end], found as a gap of more than 50 ms between two ticks of a
// 10 ms timer; a stall holds all the thread did meanwhile, its scripts,
// style, layout and paint (chromium's long tasks miss the text box's
// layout).
function watchStalls() {
  window.stalls = [];
  let last = performance.now();
  setInterval(() => {
    const now = performance.now();
    if (now - last > 50) window.stalls.push([last, now]);
    last = now;
  }, 10);
}
// The longest stall that ended after `from` (ms of the page's clock), 0 without one.
const longestSince = (page, from) => page.evaluate((from) => new Promise((resolve) => {
  // a stall is known once the tick after it has come
  setTimeout(() => resolve(Math.max(0, ...window.stalls.filter(([, end]) => end > from).map(([start, end]) => end - Math.max(start, from)))), 20);
}), from);
const now = (page) => page.evaluate(() => performance.now());

// Resolves once the build numbered past `builds` is shown and painted: its state and the time.
const shownAfter = (builds, start) => new Promise((resolve) => {
  const status = document.getElementById('read-status');
  const check = () => {
    if (Number(status.dataset.builds) <= builds || status.dataset.state === 'building') return false;
    requestAnimationFrame(() => setTimeout(() => resolve({ ms: performance.now() - start, state: status.dataset.state })));
    return true;
  };
  if (check()) return;
  new MutationObserver((changes, observer) => { if (check()) observer.disconnect(); })
    .observe(status, { attributes: true, attributeFilter: ['data-builds', 'data-state'] });
});

const builds = (page) => page.$eval('#read-status', (status) => Number(status.dataset.builds));

// Opens `file` with the editor's file input: until its build is painted.
async function openFile(page, file) {
  const before = await builds(page);
  const input = await page.$('#open-file');
  const from = await now(page);
  const shown = page.evaluate((before, from) => {
    const status = document.getElementById('read-status');
    return new Promise((resolve) => {
      const check = () => {
        if (Number(status.dataset.builds) <= before || status.dataset.state === 'building') return false;
        requestAnimationFrame(() => setTimeout(() => resolve({ ms: performance.now() - from, state: status.dataset.state })));
        return true;
      };
      new MutationObserver((changes, observer) => { if (check()) observer.disconnect(); })
        .observe(status, { attributes: true, attributeFilter: ['data-builds', 'data-state'] });
    });
  }, before, from);
  await input.uploadFile(file);
  const { ms, state } = await shown;
  return { ms, state, stall: await longestSince(page, from) };
}

// One step: the key's event, then the next frame painted after it.
const step = (page, key) => page.evaluate((key) => new Promise((resolve) => {
  const start = performance.now();
  document.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
  requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
}), key);

// One key typed into the text box, at the end of its first line, as the
// browser takes it: from the key's event until the next frame is painted.
async function key(page, digit) {
  await page.evaluate(() => {
    window.keyDone = new Promise((resolve) => {
      document.getElementById('points').addEventListener('input', (event) => {
        const start = event.timeStamp;
        requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
      }, { once: true });
    });
  });
  await page.keyboard.type(String(digit));
  return page.evaluate(() => window.keyDone);
}

// One edit, typed over the start of the text box: until its build is painted.
const edit = (page, digit) => page.evaluate((digit) => {
  const status = document.getElementById('read-status');
  const box = document.getElementById('points');
  const builds = Number(status.dataset.builds);
  box.focus();
  box.setSelectionRange(0, 1);
  const start = performance.now();
  const shown = new Promise((resolve) => {
    new MutationObserver((changes, observer) => {
      if (Number(status.dataset.builds) === builds || status.dataset.state === 'building') return;
      observer.disconnect();
      requestAnimationFrame(() => requestAnimationFrame(() => resolve({ ms: performance.now() - start, state: status.dataset.state })));
    }).observe(status, { attributes: true, attributeFilter: ['data-builds', 'data-state'] });
  });
  document.execCommand('insertText', false, String(digit));
  return shown;
}, digit);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;
// one line of the figures, and the target's result: NAME, the times, the stall, the limit
function report(name, times, stall, limit, limitOn = 'max') {
  const worst = Math.max(...times);
  const judged = limitOn === 'max' ? worst : median(times);
  const result = limit === null ? '' : `  (target: ${limitOn === 'max' ? 'each' : 'median'} under ${limit} ms: ${judged < limit ? 'met' : 'not met'})`;
  console.log(`  ${name.padEnd(26)} ${String(times.length).padStart(3)}x: median ${ms(median(times)).padStart(10)}, max ${ms(worst).padStart(10)}; ` +
              `longest stall ${ms(stall).padStart(10)}${result}`);
}

const work = scratch();
const browser = await launch('chromium', ['--disable-frame-rate-limit', '--disable-gpu-vsync']);
try {
  const { page: start } = makePage(tools.explain, work.dir, '1 1\n2 3\n3 1\n', 'start.html');
  for (const count of sizes) {
    const file = join(work.dir, `koord-${count}.txt`);
    const text = points(tools.points, 'uniform', count, 1);
    writeFileSync(file, text);
    const { page, problems } = await open(browser, start, '', { beforeLoad: watchStalls });
    const opened = await openFile(page, file);
    console.log(`${count} uniform points, ${(text.length / 1048576).toFixed(1)} MiB of text: opened (${opened.state}) in ${ms(opened.ms)}, ` +
                `longest stall ${ms(opened.stall)}${count >= 1000000 ? ` (target: no stall over 1000 ms: ${opened.stall <= 1000 ? 'met' : 'not met'})` : ''}`);
    if (opened.state !== 'done') { await page.close(); continue; }

    let from = await now(page);
    const steps = [await step(page, 'Home')];
    for (let k = 0; k < STEPS; ++k) steps.push(await step(page, 'ArrowRight'));
    for (let k = 0; k < STEPS / 3; ++k) steps.push(await step(page, 'PageDown'));
    for (let k = 0; k < 3; ++k) { steps.push(await step(page, 'End')); steps.push(await step(page, 'Home')); }
    report('step', steps, await longestSince(page, from), count <= 100000 ? 50 : null);

    // keys at the end of the first line, each a rebuild; the page's thread
    // meanwhile also takes the builds' answers
    await page.focus('#points');
    await page.evaluate(() => {
      const box = document.getElementById('points');
      const end = box.value.indexOf('\n');
      box.setSelectionRange(end, end);
    });
    from = await now(page);
    const keys = [];
    for (let k = 0; k < KEYS; ++k) keys.push(await key(page, k % 10));
    const typedBuilds = await builds(page);
    await page.evaluate(shownAfter, typedBuilds - 1, 0);
    report('key in the text box', keys, await longestSince(page, from), count <= 100000 ? 100 : null);

    from = await now(page);
    const edits = [];
    await edit(page, 9);  // the first after the keys, not counted
    for (let k = 1; k <= EDITS; ++k) {
      const done = await edit(page, k % 9 + 1);
      if (done.state !== 'done') throw new Error(`edit ${k} of ${count} points: ${done.state}`);
      edits.push(done.ms);
    }
    report('rebuild after an edit', edits, await longestSince(page, from), count <= 1000 ? 20 : null, 'median');
    if (problems.length) console.log(`  problems: ${problems.join('; ')}`);
    await page.close();
  }
} finally {
  await browser.close();
  work.remove();
}
