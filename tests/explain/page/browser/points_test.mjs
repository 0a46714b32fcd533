// The page's #points in headless chromium, against the real program: its
// text replaced by each example's koord.txt and by more than a thousand
// seeded texts of every kind (a fresh seed each run, printed, besides fixed
// ones), End then shows in #console exactly what hullview prints for that
// text, and #read-status says how many points were read and where reading
// stopped, as the program's own reader (built natively) stopped. A text too
// large for the page says so and keeps the text and the last picture, and
// so does a build that runs the page's module out of memory, after which
// the next one builds.
//   node points_test.mjs BUILD_DIR SOURCE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { spawnSync } from 'node:child_process';
import { programs, scratch, programConsole, makePage, points, launch, open, putPoints } from './support.mjs';
import { randomTexts } from './texts.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const tools = programs(buildDir);
const nativeBuild = join(buildDir, 'tests/explain/page/page_build_tool');
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// Where the native build of the reader stopped on `text`: a byte offset, -1 if nowhere.
function nativeStop(dir, text) {
  writeFileSync(join(dir, 'koord.txt'), text);
  const run = spawnSync(nativeBuild, [join(dir, 'koord.txt')], { encoding: 'latin1', maxBuffer: 1 << 30 });
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout.slice(0, run.stdout.indexOf('\n')));
}

// What #read-status must say: the texts are ASCII, so a byte offset is a
// column count; the token runs to the next white space.
function readStatus({ pairs, stoppedAt }, text) {
  const read = `${pairs.toLocaleString('en-US')} point${pairs === 1 ? '' : 's'} read`;
  if (stoppedAt < 0) return read;
  const before = text.slice(0, stoppedAt);
  const line = before.split('\n').length;
  const column = stoppedAt - before.lastIndexOf('\n');
  const token = /^[^ \t\n\v\f\r]*/.exec(text.slice(stoppedAt))[0];
  return `${read}; reading stopped at line ${line}, column ${column}: \`${token}\``;
}

// Replaces the text of the points as pasting over all of it does, waits for its build, steps
// to the last frame; what the page then shows.
async function shown(page, text) {
  await putPoints(page, text);
  await page.keyboard.press('End');
  return page.evaluate(() => ({
    console: document.getElementById('console').textContent,
    status: document.getElementById('read-status').textContent,
    state: document.getElementById('read-status').dataset.state,
    frame: document.getElementById('frame').textContent,
    points: HullviewText.value,  // the whole text, of which the box may hold a window
  }));
}

const examples = readdirSync(join(sourceDir, 'examples')).sort()
  .map((name) => [`example ${name}`, readFileSync(join(sourceDir, 'examples', name, 'koord.txt'), 'latin1')]);
const freshSeed = (Date.now() ^ (process.pid << 8)) >>> 0;
const groups = [
  ['the examples', examples],
  ['texts of seed 11', randomTexts(11, 50)],
  ['texts of seed 12', randomTexts(12, 50)],
  [`texts of a fresh seed, ${freshSeed}`, randomTexts(freshSeed, 60)],
];

for (const [group, texts] of groups) {
  test(`#points set to ${group}: the console at the last frame is hullview's`, async () => {
    const work = scratch();
    try {
      const { page: file } = makePage(tools.explain, work.dir, examples[0][1]);
      const { page, problems } = await open(browser, file);
      for (const [name, text] of texts) {
        const now = await shown(page, text);
        assert.equal(now.state, 'done', name);
        assert.equal(now.console, programConsole(tools.hullview, work.dir, text), `${name}: the console`);
        assert.equal(now.status, readStatus(nativeStop(work.dir, text), text), `${name}: the read status`);
        assert.equal(now.points, text, `${name}: the text is kept as it was`);
        assert.match(now.frame, /^(\d+) of \1$/, `${name}: End goes to the last frame`);
      }
      assert.deepEqual(problems, []);
      await page.close();
    } finally {
      work.remove();
    }
  });
}

test('a text too large for the page says so, and keeps the text and the last picture', async () => {
  const work = scratch();
  try {
    const koord = readFileSync(join(sourceDir, 'examples/eleven-points/koord.txt'), 'latin1');
    const { page: file } = makePage(tools.explain, work.dir, koord);
    const { page, problems } = await open(browser, file);
    const before = await shown(page, koord);
    const picture = () => page.$eval('#picture', (element) => element.innerHTML);
    const drawn = await picture();
    const many = '1 1\n'.repeat(1000001);
    const now = await shown(page, many);
    assert.equal(now.state, 'too-large');
    assert.equal(now.status, 'Too large for the page: 1,000,001 points are more than a page draws (at most 1,000,000). ' +
      'The picture is of the last points it could show.');
    assert.ok(now.points === many, 'the text is kept');
    assert.equal(now.console, before.console, 'the console of the last points shown');
    assert.equal(await picture(), drawn, 'the picture of the last points shown');
    // and the next text that fits is shown again
    const after = await shown(page, '0 0\n4 0\n4 3\n');
    assert.equal(after.status, '3 points read');
    assert.equal(after.console, programConsole(tools.hullview, work.dir, '0 0\n4 0\n4 3\n'));
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});

test('a build that runs the module out of memory says so, and the next one builds', async () => {
  // a browser whose WebAssembly memories grow to 8 MiB at most: the page's
  // module starts at about 1 MiB, and 1,000 points take it to some 5 MiB
  const small = await launch('chromium', ['--js-flags=--wasm-max-mem-pages=128']);
  const work = scratch();
  try {
    const koord = readFileSync(join(sourceDir, 'examples/eleven-points/koord.txt'), 'latin1');
    const { page: file } = makePage(tools.explain, work.dir, koord);
    const { page, problems } = await open(small, file);
    const before = await shown(page, koord);
    assert.equal(before.status, '11 points read');
    const picture = () => page.$eval('#picture', (element) => element.innerHTML);
    const drawn = await picture();
    // read within the memory, but their frames need some 40 MiB: an
    // allocation fails in the middle of the build, and the module traps
    const many = points(tools.points, 'uniform', 100000, 3);
    const now = await shown(page, many);
    assert.equal(now.state, 'too-large');
    assert.equal(now.status, 'Too large for the page: the points need more memory than the page can have. ' +
      'The picture is of the last points it could show.');
    assert.ok(now.points === many, 'the text is kept');
    assert.equal(now.console, before.console, 'the console of the last points shown');
    assert.equal(await picture(), drawn, 'the picture of the last points shown');
    // the next build has the memory the trapped one held
    const next = points(tools.points, 'uniform', 1000, 3);
    const after = await shown(page, next);
    assert.equal(after.status, '1,000 points read');
    assert.equal(after.console, programConsole(tools.hullview, work.dir, next));
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
    await small.close();
  }
});

test('typing in #points rebuilds, and the keys of the text box stay its own', async () => {
  const work = scratch();
  try {
    const { page: file } = makePage(tools.explain, work.dir, '0 0\n4 0\n');
    const { page, problems } = await open(browser, file);
    const status = () => page.$eval('#read-status', (element) => element.textContent);
    assert.equal(await status(), '2 points read');
    assert.equal(await page.$eval('#points', (element) => element.value), '0 0\n4 0\n', 'the page holds its file\'s text');
    await page.focus('#points');
    await page.keyboard.press('End');
    await page.keyboard.type('4 3');
    await page.waitForFunction(() => document.getElementById('read-status').textContent === '3 points read');
    const frame = await page.$eval('#frame', (element) => element.textContent);
    // Home, End and the arrows move the caret, not the frame
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Home');
    assert.equal(await page.$eval('#frame', (element) => element.textContent), frame);
    await page.keyboard.type('x ');
    const stopped = '2 points read; reading stopped at line 3, column 1: `x`';
    await page.waitForFunction((stopped) => document.getElementById('read-status').textContent === stopped, { timeout: 5000 }, stopped);
    assert.equal(await page.$eval('#points', (element) => element.value), '0 0\n4 0\nx 4 3');
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});
