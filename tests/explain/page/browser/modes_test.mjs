// The page's modes in headless chromium: a student who makes the program's
// own moves (worked out from the native build's frames) scores every move
// in Predict and both ways of Walk, on every example and on seeded sets; a
// mistake gets the advice that names it; an open question leaves no later
// frame on the page; the modes keep their places, a reload the score; the
// keyboard alone walks a join.
//   node modes_test.mjs BUILD_DIR SOURCE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { programs, scratch, makePage, points, launch, open } from './support.mjs';
import { axeViolations, forgetAttempts, nativeBuild, programAnswer, questionAfter, walkSeededSets, give, walkThrough } from './modes.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const tools = programs(buildDir);
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const example = (name) => readFileSync(join(sourceDir, 'examples', name, 'koord.txt'), 'latin1');
const examples = readdirSync(join(sourceDir, 'examples')).sort();

// The page of `koord` opened at `hash`, once its points are shown and, in a
// mode that asks, its first question is asked; the native build beside it.
async function opened(koord, hash = '') {
  const work = scratch();
  const { page: file } = makePage(tools.explain, work.dir, koord);
  const { page, problems } = await open(browser, file, hash, { beforeLoad: forgetAttempts });
  await page.waitForFunction(() => document.getElementById('read-status').dataset.state === 'done', { timeout: 60000 });
  return {
    page,
    file,
    data: nativeBuild(buildDir, work.dir, koord),
    frame: () => page.$eval('#frame', (element) => Number(/^(\d+) of/.exec(element.textContent)[1]) - 1),
    score: () => page.$eval('#score', (element) => element.textContent),
    async close() {
      assert.deepEqual(problems, []);
      await page.close();
      work.remove();
    },
  };
}
const walkGraded = async (page) => {
  await page.click('#walk-grade');
  await page.waitForFunction(() => document.getElementById('question').dataset.kind !== '' && !document.getElementById('grade-walk').hidden);
};
// the questions the native build's frames hold the answers of, all right
const allRight = (made) => `${made} of ${made} right`;

test('a student making the program\'s moves scores every one, on every example, in Predict and in both ways of Walk', async () => {
  for (const name of examples) {
    for (const mode of ['predict', 'walk-help', 'walk-grade']) {
      const p = await opened(example(name), `#mode=${mode === 'predict' ? 'predict' : 'walk'}`);
      if (mode === 'walk-grade') await walkGraded(p.page);
      const made = await walkThrough(p.page, p.data);
      assert.ok(made > 0, `${name}, ${mode}: questions asked`);
      if (mode === 'walk-grade') {
        assert.equal(await p.score(), `${made} moves made`, `${name}: nothing said before the grade`);
        await p.page.click('#grade-walk');
        const grade = await p.page.$eval('#grade', (box) => box.textContent);
        assert.match(grade, new RegExp(`^${made} of ${made} moves matched the program's; 0 hints\\.No move differs`), `${name}, graded`);
      } else {
        assert.equal(await p.score(), allRight(made), `${name}, ${mode}`);
      }
      await p.close();
    }
  }
});

test('on 200 seeded sets of 8 to 40 points every move of the program\'s, graded at the end, matches', async () => {
  const p = await opened(example('square'));
  const work = scratch();
  try {
    await walkSeededSets(p.page, { buildDir, pointsTool: tools.points, dir: work.dir }, 'walk-grade', 200);
  } finally {
    work.remove();
  }
  await p.close();
});

test('a student who makes a mistake gets the advice that names it', async () => {
  const p = await opened(example('eleven-points'), '#mode=predict');
  const { page, data } = p;
  // each mistake at the first question where it gives another move than the program's
  const mistakes = [
    {
      // the move of a variant of the step rule: the advice names the variant, not the rule's reason
      name: 'the neighbour on the other side taken',
      fits: (q, f) => q.kind === 'step' && f.to === f.prev && f.next !== f.prev && f.next !== f.from,
      wrong: (f) => f.next,
      says: /^Not right: to next \d+, the program's is to prev \d+\. \d+ is where the upper left end would go (as an end of the other half|with its prev \(\d+\) and next \(\d+\) swapped)/,
    },
    {
      name: 'a loop line for a lower step',
      fits: (q) => q.kind === 'console' && data.parsed[q.frame].end >= 2,
      wrong: () => 'gore levo\n',
      says: /^Not right: .*Only the upper loop prints "gore levo" and "gore desno"/,
    },
    {
      name: 'a right turn taken as a left one',
      fits: (q) => q.kind === 'baseCase' && programAnswer(data, q.kind, q.frame) === 'right',
      wrong: () => 'left',
      says: /^Not right: a left turn, the program's is a right turn\. Records \d+, \d+, \d+ turn right: their doubled area is -\d/,
    },
  ];
  const seen = new Set();
  let q = await questionAfter(page, -1);
  while (q && seen.size < mistakes.length) {
    const frame = data.parsed[q.frame];
    const mistake = mistakes.find((m) => !seen.has(m.name) && m.fits(q, frame));
    await give(page, mistake ? mistake.wrong(frame) : programAnswer(data, q.kind, q.frame));
    const next = await questionAfter(page, q.index);
    if (mistake) {
      seen.add(mistake.name);
      assert.match(await page.$eval('#verdict', (element) => element.textContent), mistake.says, mistake.name);
    }
    q = next;
  }
  assert.equal(seen.size, mistakes.length, 'every mistake made');
  await p.close();
});

// What the page shows of a frame: the picture's marks, the account, the console, the frame's number.
const shownState = (page) => page.evaluate(() => ({
  marks: document.querySelector('#picture svg.moving').innerHTML,
  account: document.getElementById('account').textContent,
  console: document.getElementById('console').textContent,
  frame: document.getElementById('frame').textContent,
}));

for (const [width, height] of [[1400, 900], [512, 384], [390, 844]]) {
  test(`at ${width}x${height} an open question leaves no later frame on the page, whatever the stepping keys ask, and its choices stay in view`, async () => {
    const p = await opened(example('eleven-points'), '#mode=predict');
    const watch = await opened(example('eleven-points'));
    await p.page.setViewport({ width, height });
    await watch.page.setViewport({ width, height });
    const { page, data } = p;
    // the page asked in front: a page behind another waits for its frames
    await page.bringToFront();
    let q = await questionAfter(page, -1);
    for (let asked = 0; q && asked < 24; ++asked) {
      for (const key of ['End', 'ArrowRight', 'PageDown', ' ']) {
        await page.focus('#forward');
        await page.keyboard.press(key);
        if (key === ' ') await new Promise((resolve) => setTimeout(resolve, 600));  // play, to where it must stop
        assert.equal(await p.frame(), Math.max(0, q.frame - 1), `question ${q.index} (${q.kind}), after ${key}`);
      }
      await page.$eval('#scrubber', (scrubber) => { scrubber.value = scrubber.max; scrubber.dispatchEvent(new Event('input')); });
      const state = await shownState(page);
      assert.equal(state.frame, `${q.frame} of ${data.frames.length}`, `question ${q.index}: the frame before its answer's`);
      assert.equal(state.account, data.texts[q.frame - 1], `question ${q.index}: the account`);
      assert.equal(state.console, data.console.slice(0, data.parsed[q.frame - 1].consoleEnd), `question ${q.index}: the console`);
      // the picture as Watch mode draws the frame before the answer's, not the answer's
      await watch.page.evaluate((frame) => { location.hash = `#frame=${frame}`; }, q.frame);
      await watch.page.waitForFunction((frame) => document.getElementById('frame').textContent.startsWith(`${frame} of`), {}, q.frame);
      assert.equal(state.marks, (await shownState(watch.page)).marks, `question ${q.index}: the marks`);
      // the first choice, or the records' field, in the window without scrolling it
      const inView = await page.evaluate(() => {
        const control = document.querySelector('#question-choices button') ?? document.getElementById('question-records-input');
        const box = control.getBoundingClientRect();
        return box.top >= 0 && box.bottom <= window.innerHeight && box.left >= 0 && box.right <= window.innerWidth;
      });
      assert.ok(inView, `question ${q.index}: its first control in view`);
      await give(page, programAnswer(data, q.kind, q.frame));
      q = await questionAfter(page, q.index);
    }
    await watch.close();
    await p.close();
  });
}

test('a switch of mode keeps each mode\'s place, and a reload the score and the question', async () => {
  const p = await opened(example('worked-join'), '#frame=9');
  const { page, data } = p;
  await page.focus('#forward');
  await page.keyboard.press('2');
  await page.waitForFunction(() => document.getElementById('question').dataset.kind !== '');
  assert.match(await page.evaluate(() => location.hash), /^#frame=\d+&mode=predict$/);
  assert.equal(await page.$eval('#mode-predict', (b) => b.getAttribute('aria-pressed')), 'true');
  // two right, one wrong
  let q = await questionAfter(page, -1);
  for (let k = 0; k < 3; ++k) {
    const right = programAnswer(data, q.kind, q.frame);
    const choices = await page.$$eval('#question-choices button', (buttons) => buttons.map((b) => JSON.parse(b.dataset.answer)));
    const wrong = choices.find((c) => JSON.stringify(c) !== JSON.stringify(right));
    await give(page, k === 1 && wrong !== undefined ? wrong : right);
    q = await questionAfter(page, q.index);
  }
  const score = await p.score();
  assert.match(score, /^[23] of 3 right$/);
  const predictFrame = await p.frame();
  await page.keyboard.press('1');
  assert.equal(await p.frame(), 8, 'Watch at its frame');
  assert.equal(await page.evaluate(() => location.hash), '#frame=9');
  await page.keyboard.press('End');
  assert.equal(await p.frame(), data.frames.length - 1, 'Watch steps past any question');
  await page.keyboard.press('Home');
  await page.keyboard.press('2');
  await page.waitForFunction((index) => document.getElementById('question').dataset.index === String(index), {}, q.index);
  assert.equal(await p.score(), score, 'Predict at its score');
  assert.equal(await p.frame(), predictFrame, 'Predict at its frame');
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction((index) => document.getElementById('question').dataset.index === String(index), { timeout: 60000 }, q.index);
  assert.equal(await p.score(), score, 'the score after a reload');
  await p.close();
});

test('a tailored set walked is named by its seed in the address, and is the points tool\'s own', async () => {
  const p = await opened(example('square'), '#mode=walk&seed=27');
  const { page } = p;
  const count = 8 + (27 % 33);
  await page.waitForFunction((count) => document.getElementById('walk-seed').textContent === `seed 27, ${count} points`, { timeout: 60000 }, count);
  assert.equal(await page.$eval('#points', (area) => area.value), points(tools.points, 'uniform', count, 27));
  assert.match(await page.evaluate(() => location.hash), /&mode=walk&seed=27$/);
  await page.click('#walk-new');
  await page.waitForFunction(() => !/&seed=27$/.test(location.hash) && /&seed=\d+$/.test(location.hash), { timeout: 60000 });
  await p.close();
});

test('in Walk a join\'s halves are drawn as the halves: the cycle through its lo the left, through its hi the right', async () => {
  const p = await opened(example('eleven-points'), '#mode=walk');
  const { page, data } = p;
  let q = await questionAfter(page, -1);
  let joins = 0;
  while (q) {
    if (q.kind === 'step') {
      // the join's records, from the native frame of the question's answer
      const range = data.ranges[data.parsed[q.frame].range];
      const [lo, hi] = ['lo', 'hi'].map((name) => range[data.format.range.indexOf(name)]);
      const drawn = await page.$$eval('svg.mode-marks path.cycle', (paths) => paths.map((path) => path.getAttribute('class')));
      assert.deepEqual(drawn.filter((name) => name !== 'cycle').sort(), ['cycle left', 'cycle right'], `question ${q.index}, records ${lo}..${hi}`);
      ++joins;
    }
    await give(page, programAnswer(data, q.kind, q.frame));
    q = await questionAfter(page, q.index);
  }
  assert.ok(joins > 0);
  await p.close();
});

test('the keyboard alone walks a join, its focus seen at every control', async () => {
  const p = await opened(example('square'));
  const { page, data } = p;
  await page.focus('#forward');
  await page.keyboard.press('3');
  await page.waitForFunction(() => document.getElementById('question').dataset.kind !== '');
  let q = await questionAfter(page, -1);
  let moves = 0;
  while (q) {
    const answer = JSON.stringify(programAnswer(data, q.kind, q.frame));
    // Tab to the choice named by the answer, or to the records' field, typed
    for (let tabs = 0; ; ++tabs) {
      assert.ok(tabs < 80, `question ${q.index}: reached by Tab`);
      const at = await page.evaluate(() => {
        const element = document.activeElement;
        const ring = getComputedStyle(element).outlineStyle;
        return { answer: element.dataset?.answer ?? null, field: element.id === 'question-records-input', seen: element.matches(':focus-visible') && ring !== 'none' };
      });
      if (at.answer === answer || (at.field && answer.startsWith('['))) {
        assert.ok(at.seen, `question ${q.index}: the focus is seen`);
        if (at.field) await page.keyboard.type(JSON.parse(answer).join(' '));
        await page.keyboard.press('Enter');
        break;
      }
      await page.keyboard.press('Tab');
    }
    ++moves;
    q = await questionAfter(page, q.index);
  }
  assert.equal(await p.score(), allRight(moves));
  await p.close();
});

test('in present mode the question is the caption, under the picture, its choices with it', async () => {
  const p = await opened(example('eleven-points'), '#mode=predict&present');
  const { page } = p;
  await page.setViewport({ width: 1024, height: 768 });
  await questionAfter(page, -1);
  const laid = await page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect();
    const choice = document.querySelector('#question-choices button').getBoundingClientRect();
    return {
      present: document.documentElement.classList.contains('present'),
      asked: box('question-text').height > 0 && box('question-text').top >= box('picture').bottom,
      choiceSeen: choice.height > 0 && choice.bottom <= window.innerHeight,
      account: getComputedStyle(document.getElementById('account')).visibility,
    };
  });
  assert.deepEqual(laid, { present: true, asked: true, choiceSeen: true, account: 'hidden' });
  await p.close();
});

test('axe-core finds nothing in Predict with a verdict, nor in Walk graded, at three sizes', async () => {
  const found = [];
  for (const [width, height] of [[1400, 900], [512, 384], [390, 844]]) {
    const p = await opened(example('worked-join'), '#mode=predict');
    const { page, data } = p;
    await page.setViewport({ width, height });
    let q = await questionAfter(page, -1);
    // one right, then the first choice, right or not
    await give(page, programAnswer(data, q.kind, q.frame));
    q = await questionAfter(page, q.index);
    await page.click('#question-choices button');
    q = await questionAfter(page, q.index);
    for (const line of await axeViolations(page)) found.push(`${width}x${height}, Predict: ${line}`);
    await page.keyboard.press('3');
    await walkGraded(page);
    q = await questionAfter(page, -1);
    await page.click('#hint');
    q = await questionAfter(page, q.index);
    await page.click('#question-choices button');
    await questionAfter(page, q.index);
    await page.click('#grade-walk');
    for (const line of await axeViolations(page)) found.push(`${width}x${height}, Walk graded: ${line}`);
    await p.close();
  }
  assert.deepEqual(found, []);
});
