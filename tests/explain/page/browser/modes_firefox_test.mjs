// The page's modes in firefox-esr: a student who makes the program's own
// moves (from the native build's frames) scores every one on every example,
// in Predict (and on three graded at the end of a Walk), and on 200 seeded
// sets; a press on the picture chooses a record; an open question holds
// the page.
//   node modes_firefox_test.mjs BUILD_DIR SOURCE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { programs, scratch, makePage, launch, open } from './support.mjs';
import { forgetAttempts, nativeBuild, programAnswer, questionAfter, walkSeededSets, walkThrough } from './modes.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const tools = programs(buildDir);
let browser;
before(async () => { browser = await launch('firefox'); });
after(async () => { await browser?.close(); });

const example = (name) => readFileSync(join(sourceDir, 'examples', name, 'koord.txt'), 'latin1');

async function opened(koord, hash = '') {
  const work = scratch();
  const { page: file } = makePage(tools.explain, work.dir, koord);
  const { page, problems } = await open(browser, file, hash, { interceptRequests: false, beforeLoad: forgetAttempts });
  await page.waitForFunction(() => document.getElementById('read-status').dataset.state === 'done', { timeout: 60000 });
  return {
    page,
    data: nativeBuild(buildDir, work.dir, koord),
    score: () => page.$eval('#score', (element) => element.textContent),
    async close() {
      assert.deepEqual(problems, [], problems.join(' '));
      await page.close();
      work.remove();
    },
  };
}

test('in firefox a student making the program\'s moves scores every one, on every example', async () => {
  for (const name of readdirSync(join(sourceDir, 'examples')).sort()) {
    // graded at the end on a few, which take the same page path as Predict but for the grade
    for (const mode of ['worked-join', 'walk-misses-a-corner', 'unit-square-join-fails'].includes(name) ? ['predict', 'walk-grade'] : ['predict']) {
      const p = await opened(example(name), `#mode=${mode === 'predict' ? 'predict' : 'walk'}`);
      if (mode === 'walk-grade') {
        await p.page.click('#walk-grade');
        await p.page.waitForFunction(() => !document.getElementById('grade-walk').hidden && document.getElementById('question').dataset.kind !== '');
      }
      const made = await walkThrough(p.page, p.data);
      if (mode === 'walk-grade') {
        await p.page.click('#grade-walk');
        assert.match(await p.page.$eval('#grade', (box) => box.textContent), new RegExp(`^${made} of ${made} moves matched`), name);
      } else {
        assert.equal(await p.score(), `${made} of ${made} right`, name);
      }
      await p.close();
    }
  }
});

test('in firefox every move of the program\'s matches on 200 seeded sets', async () => {
  const p = await opened(example('square'));
  const work = scratch();
  try {
    await walkSeededSets(p.page, { buildDir, pointsTool: tools.points, dir: work.dir }, 'walk-help', 200);
  } finally {
    work.remove();
  }
  await p.close();
});

test('in firefox a press on the picture chooses a record, and an open question holds the page before its answer', async () => {
  const p = await opened(example('worked-join'), '#mode=predict');
  const { page, data } = p;
  let q = await questionAfter(page, -1);
  // on to the first question answered by records, the program's moves made by their choices
  while (q && q.kind !== 'tangents') {
    const answer = JSON.stringify(programAnswer(data, q.kind, q.frame));
    await page.$$eval('#question-choices button', (buttons, answer) => buttons.find((b) => b.dataset.answer === answer).click(), answer);
    q = await questionAfter(page, q.index);
  }
  assert.ok(q, 'a tangents question');
  await page.keyboard.press('End');
  assert.equal(await page.$eval('#frame', (element) => element.textContent), `${q.frame} of ${data.frames.length}`);
  // each end pressed in the picture, where the record is drawn
  const ends = programAnswer(data, 'tangents', q.frame);
  for (const record of ends) {
    const [x, y] = await page.evaluate((x, y) => {
      const svg = document.querySelector('#picture svg.moving');
      const box = svg.getBoundingClientRect();
      const view = HullviewPage.view();
      return [box.left + (HullviewPage.pictureX(view, x) * box.width) / view.width, box.top + (HullviewPage.pictureY(view, y) * box.height) / view.height];
    }, data.x[record], data.y[record]);
    await page.mouse.click(x, y);
  }
  // and a press where no record is: nothing chosen, and no point added by the editor
  const corner = await page.$eval('#picture', (picture) => { const box = picture.getBoundingClientRect(); return [box.left + 3, box.top + 3]; });
  await page.mouse.click(...corner);
  assert.equal(await page.$eval('#question-records-input', (input) => input.value), ends.join(' '), 'the ends chosen in order');
  assert.equal(await page.$eval('#points', (area) => area.value), example('worked-join'), 'no point added');
  await page.click('#question-confirm');
  await questionAfter(page, q.index);
  assert.match(await page.$eval('#verdict', (element) => element.textContent), /^Right: /);
  await p.close();
});
