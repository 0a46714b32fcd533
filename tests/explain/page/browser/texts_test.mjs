// The texts the page reads and says, in headless chromium and through the
// module's glue under node: the token where reading stopped with what a
// student cannot see in it shown and named, a text too large said in sizes
// that differ, a shape's count bounded by what a page draws before anything
// is made, and a record's tooltip naming the pair of the text it was read
// as, whose order is the file's, not the sorted one of the numbers.
//   node texts_test.mjs BUILD_DIR SOURCE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { programs, scratch, makePage, launch, open, putPoints } from './support.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const tools = programs(buildDir);
const builderJs = join(sourceDir, 'src/explain/page/module/builder.js');
const moduleWasm = join(buildDir, 'src/explain/page/module/hullview.wasm');
const hullviewModule = new Function(`${readFileSync(builderJs, 'utf8')}\nreturn hullviewModule;`)();
const module = hullviewModule(new WebAssembly.Module(readFileSync(moduleWasm)));

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The page of `koord`, opened and built.
async function pageOf(koord) {
  const work = scratch();
  const { page: file } = makePage(tools.explain, work.dir, koord);
  // the frame each build is drawn in, from the event the page sends the editor
  const { page, problems } = await open(browser, file, '', {
    beforeLoad: () => document.addEventListener('points-shown', (event) => { window.shownView = event.detail.view; }),
  });
  await page.waitForFunction(() => document.getElementById('read-status').dataset.state === 'done', { timeout: 20000 });
  return { page, problems, close: async () => { await page.close(); work.remove(); } };
}


test('the token where reading stopped shows and names what cannot be seen in it', async () => {
  const cases = [
    // [text, what #read-status says]
    ['1 2\nx', '1 point read; reading stopped at line 2, column 1: `x`'],
    ['1 2\n😀3', '1 point read; reading stopped at line 2, column 1: `😀3`'],
    ['\uFEFF100 200\n', '0 points read; reading stopped at line 1, column 1: `⟨U+FEFF⟩100`, which holds U+FEFF (a byte-order mark)'],
    ['1 2\n\u00003 4\n', '1 point read; reading stopped at line 2, column 1: `⟨U+0000⟩3`, which holds U+0000 (a null character)'],
    ['1 2 3\u20284\n', '1 point read; reading stopped at line 1, column 5: `3⟨U+2028⟩4`, which holds U+2028 (a line separator)'],
    ['\u00a0\u200b\u00a0\u0001\u0085\u2029\u00ad\ue000\u2003\u200e7',
      '0 points read; reading stopped at line 1, column 1: `⟨U+00A0⟩⟨U+200B⟩⟨U+00A0⟩⟨U+0001⟩⟨U+0085⟩⟨U+2029⟩⟨U+00AD⟩⟨U+E000⟩⟨U+2003⟩⟨U+200E⟩7`, ' +
      'which holds U+00A0 (a no-break space), U+200B (a zero-width space), U+0001 (a control character), U+0085 (a control character), ' +
      'U+2029 (a paragraph separator), U+00AD (a soft hyphen), U+E000 (a character with no glyph), U+2003 (a space character), ' +
      'U+200E (an invisible formatting character)'],
  ];
  const p = await pageOf('1 2\n');
  for (const [text, said] of cases) assert.equal(await putPoints(p.page, text), said, JSON.stringify(text));
  assert.deepEqual(p.problems, []);
  await p.close();
});

test('a text too large says its size and the limit so that they differ', () => {
  const limit = 64 * 1048576;
  const cases = [
    // [bytes, what the module says]
    [limit + 1, 'the text is 67,108,865 bytes, more than a page takes (at most 67,108,864 bytes)'],
    [limit + 52428, 'the text is 67,161,292 bytes, more than a page takes (at most 67,108,864 bytes)'],  // 64.04999 MiB
    [limit + 52429, 'the text is 64.1 MiB, more than a page takes (at most 64.0 MiB)'],  // 64.05 MiB
    [2 * limit, 'the text is 128.0 MiB, more than a page takes (at most 64.0 MiB)'],
  ];
  for (const [bytes, said] of cases) assert.deepEqual(module.build(' '.repeat(bytes)), { tooLarge: said }, `${bytes} bytes`);
});

test('a shape larger than a page draws is refused before it is made, and the count takes no more', async () => {
  const p = await pageOf('1 2\n3 4\n5 0\n');
  const { page } = p;
  const count = page.$('#shape-count');
  assert.equal(await (await count).evaluate((input) => input.max), '1000000');
  const builds = () => page.$eval('#read-status', (status) => status.dataset.builds);
  const before = await builds();
  for (const [typed, said] of [
    ['1000001', 'no shape made: 1,000,001 points are more than a page draws (at most 1,000,000)'],
    ['1073741824', 'no shape made: 1,073,741,824 points are more than a page draws (at most 1,000,000)'],
    ['2e6', 'no shape made: 2,000,000 points are more than a page draws (at most 1,000,000)'],
  ]) {
    await page.$eval('#shape-count', (input, typed) => { input.value = typed; }, typed);
    // by keyboard: the button focused and pressed
    await page.focus('#make-shape');
    await page.keyboard.press('Enter');
    await page.waitForFunction((said) => document.getElementById('editor-status').textContent === said, { timeout: 5000 }, said);
  }
  assert.equal(await page.$eval('#points', (area) => area.value), '1 2\n3 4\n5 0\n', 'the points stay');
  assert.equal(await builds(), before, 'nothing was built');
  // at the bound the count is hullview-points' to take
  await page.$eval('#shape-count', (input) => { input.value = '3'; });
  await page.click('#make-shape');
  await page.waitForFunction(() => document.getElementById('editor-status').textContent.startsWith('the points of hullview-points'));
  assert.deepEqual(p.problems, []);
  await p.close();
});

test('each record is the pair of the text it was read as, in the text\'s order where records share a place', () => {
  const text = '5 5\n1 2\n-0 3\n0 3\n\n1 2\n';
  const { json, read } = module.build(text);
  const data = JSON.parse(json);
  // sorted: (±0, 3) twice, (1, 2) twice, (5, 5); the two at (1, 2) in the text's order
  assert.deepEqual(data.textPair.slice(2), [1, 4, 0]);
  assert.deepEqual([...data.textPair.slice(0, 2)].sort(), [2, 3]);
  for (let i = 0; i < data.count; ++i) {
    const pair = data.textPair[i];
    // -0 and 0 alike: the data writes both as 0
    assert.ok(read.spans.x[pair] === data.x[i] && read.spans.y[pair] === data.y[i], `record ${i}`);
  }
});

test('a record\'s tooltip gives its number in sorted order and the pair and line of the text it was read as, inside the picture', async () => {
  // the records sorted: 0 (0, 3), 1 (1, 2), 2 (5, 5); the text's pairs the other way round
  const p = await pageOf('5 5\n1 2\n\n0 3\n');
  const { page } = p;
  await page.click('#last');
  const cases = [
    [[0, 3], 'record 0 (0, 3), numbered in sorted order: pair 3 of the text, on line 4'],
    [[1, 2], 'record 1 (1, 2), numbered in sorted order: pair 2 of the text, on line 2'],
    [[5, 5], 'record 2 (5, 5), numbered in sorted order: pair 1 of the text, on line 1'],
  ];
  for (const [width, height] of [[1400, 900], [512, 384], [390, 844]]) {
    await page.setViewport({ width, height });
    for (const [[x, y], said] of cases) {
      const at = await page.evaluate((x, y) => {
        const svg = document.querySelector('#picture svg.moving');
        svg.scrollIntoView({ block: 'center' });
        const box = svg.getBoundingClientRect();
        const view = window.shownView;
        return [box.left + (HullviewPage.pictureX(view, x) * box.width) / view.width, box.top + (HullviewPage.pictureY(view, y) * box.height) / view.height];
      }, x, y);
      await page.mouse.move(...at);
      await page.waitForFunction((said) => document.getElementById('tooltip').textContent === said, { timeout: 5000 }, said);
      // the picture clips what runs past it
      const [tip, area] = await page.evaluate(() => ['tooltip', 'picture'].map((id) => {
        const { left, top, right, bottom } = document.getElementById(id).getBoundingClientRect();
        return { left, top, right, bottom };
      }));
      assert.ok(tip.left >= area.left && tip.right <= area.right && tip.top >= area.top && tip.bottom <= area.bottom,
        `${width}x${height}, ${said}: the tooltip ${JSON.stringify(tip)} inside the picture ${JSON.stringify(area)}`);
    }
  }
  assert.deepEqual(p.problems, []);
  await p.close();
});
