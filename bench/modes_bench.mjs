// The page's modes on many points, in headless chromium: how long a step of
// each mode takes to respond, from the student's press until the page has
// drawn what follows: in Watch a frame on (→), in Predict and both ways of
// Walk an answer given until the next question is asked and painted (the
// module's exercise call, which builds the points anew, included).
//   node bench/modes_bench.mjs BUILD_DIR [POINTS] [STEPS]
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

// puppeteer-core and the helpers live with the browser tests, under one lockfile
const browserTests = join(dirname(fileURLToPath(import.meta.url)), '../tests/explain/page/browser');
const { programs, scratch, makePage, points, launch, open } = await import(join(browserTests, 'support.mjs'));
const { forgetAttempts } = await import(join(browserTests, 'modes.mjs'));

const [buildDir, count = '1000', stepCount = '60'] = process.argv.slice(2);
const tools = programs(buildDir);
const work = scratch();
const browser = await launch('chromium', ['--disable-frame-rate-limit', '--disable-gpu-vsync']);
try {
  const { page: file } = makePage(tools.explain, work.dir, points(tools.points, 'uniform', count, 1));
  const { page, problems } = await open(browser, file, '', { beforeLoad: forgetAttempts });
  await page.waitForFunction(() => document.getElementById('read-status').dataset.state === 'done', { timeout: 120000 });
  // One step: the press, then the next frame painted once the page has answered it.
  const step = (press) => page.evaluate((press) => new Promise((resolve) => {
    const box = document.getElementById('question');
    const before = box.dataset.index;
    const start = performance.now();
    const painted = () => requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
    if (press === 'key') {
      document.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
      painted();
      return;
    }
    // the first choice, or records typed (four ends for the tangents, none for a set): an answer, if not the program's
    const choice = document.querySelector('#question-choices button');
    if (choice) {
      choice.click();
    } else {
      document.getElementById('question-records-input').value = box.dataset.kind === 'tangents' ? '0 0 0 0' : '';
      document.getElementById('question-confirm').click();
    }
    const until = start + 5000;
    const asked = () => (box.dataset.index !== before ? painted() : performance.now() > until ? resolve(-1) : setTimeout(asked, 0));
    asked();
  }), press);
  const figures = (name, ms) => {
    const sorted = [...ms].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))].toFixed(1).padStart(6);
    console.log(`  ${name.padEnd(12)} ${String(ms.length).padStart(4)} steps: median ${at(0.5)} ms, 95% ${at(0.95)} ms, max ${at(1)} ms`);
    return sorted[sorted.length - 1];
  };
  console.log(`the page's modes on ${count} uniform points`);
  let worst = 0;
  const watch = [];
  for (let k = 0; k < Number(stepCount); ++k) watch.push(await step('key'));
  worst = Math.max(worst, figures('watch', watch));
  for (const [name, key, way] of [['predict', '2', null], ['walk-help', '3', '#walk-help'], ['walk-grade', '3', '#walk-grade']]) {
    await page.keyboard.press(key);
    if (way) await page.$eval(way, (radio) => radio.click());
    await page.waitForFunction(() => document.getElementById('question').dataset.kind, { timeout: 120000 });
    const ms = [];
    for (let k = 0; k < Number(stepCount); ++k) {
      if (!(await page.$eval('#question', (box) => box.dataset.kind))) break;
      const took = await step('answer');
      if (took < 0) throw new Error(`no question after question ${await page.$eval('#question', (box) => box.dataset.index)}`);
      ms.push(took);
    }
    worst = Math.max(worst, figures(name, ms));
    await page.keyboard.press('1');
  }
  console.log(`  slowest step ${worst.toFixed(1)} ms (target: under 50 ms)`);
  if (problems.length) console.log(`  problems: ${problems.join('; ')}`);
} finally {
  await browser.close();
  work.remove();
}
