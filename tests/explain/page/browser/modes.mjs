// What the tests of the page's modes share, in chromium and firefox: the
// program's own moves, worked out from the frames the page's build writes
// natively (page_build_tool), and a student who makes them through the
// page: its buttons, its record field, its keys.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';

// The PageData of `koord` as the native build writes it, with each frame's
// numbers by field name and each kind's number.
export function nativeBuild(buildDir, dir, koord) {
  const file = join(dir, 'native.txt');
  writeFileSync(file, koord);
  const out = execFileSync(join(buildDir, 'tests/explain/page/page_build_tool'), [file], { encoding: 'utf8', maxBuffer: 1 << 30 });
  const data = JSON.parse(out.slice(out.indexOf('\n') + 1));
  const names = data.format.frame;
  const cutOff = names.indexOf('cutOff');
  data.parsed = data.frames.map((text) => {
    const numbers = text.split(',').map(Number);
    const frame = Object.fromEntries(names.map((name, k) => [name, numbers[k]]));
    frame.cutOff = numbers.slice(cutOff);
    return frame;
  });
  data.kind = Object.fromEntries(data.format.kind.map((name, k) => [name, k]));
  return data;
}

// The program's answer to a question of `kind` shown by frame `f`, read off
// that frame: where the end went, the console bytes it added, the ends, the
// records cut off, the corners missed, and a base case's turn as its
// account names it.
export function programAnswer(data, kind, f) {
  const frame = data.parsed[f];
  switch (kind) {
    case 'step': return frame.to;
    case 'console': return data.console.slice(f > 0 ? data.parsed[f - 1].consoleEnd : 0, frame.consoleEnd);
    case 'tangents': return [frame.upperLeft, frame.upperRight, frame.lowerLeft, frame.lowerRight];
    case 'cutOff': return [...frame.cutOff].sort((a, b) => a - b);
    case 'finalCheck': return frame.missed ? [...data.missed].sort((a, b) => a - b) : [];
    case 'baseCase': {
      const text = data.texts[f];
      if (/counts as a left turn/.test(text)) return 'line';
      if (/a left turn/.test(text)) return 'left';
      if (/a right turn/.test(text)) return 'right';
      throw new Error(`no turn in the base case's account: ${text}`);
    }
    default: throw new Error(`a question of no known kind: ${kind}`);
  }
}

// Run in a page before its scripts: the attempts other pages of the same
// place kept are forgotten once, as the tab opens, and kept over a reload
// (where the browser gives a file's page storage at all).
export function forgetAttempts() {
  try {
    if (sessionStorage.getItem('opened')) return;
    sessionStorage.setItem('opened', '1');
    localStorage.clear();
  } catch { /* no storage for a file's page here: nothing was kept */ }
}

// The program's answers to every question any frame could show, by
// "kind:frame", for a student who answers inside the page.
export function programAnswers(data) {
  const answers = {};
  for (let f = 0; f < data.parsed.length; ++f) {
    for (const kind of ['step', 'console', 'tangents', 'cutOff', 'finalCheck', 'baseCase']) {
      // a base case of two records asks nothing
      if (kind === 'baseCase' && (data.parsed[f].kind !== data.kind.baseCase || /two records/.test(data.texts[f]))) continue;
      answers[`${kind}:${f}`] = programAnswer(data, kind, f);
    }
  }
  return answers;
}

// Runs in the page: the whole walk of `koord` in `mode` by the module's
// call, each move the program's from `answers`; the last answer.
export async function callWalk(koord, mode, answers) {
  const moves = [];
  for (;;) {
    const answer = await HullviewBuilder.exercise(koord, mode, moves);
    if (answer.error !== undefined || !answer.open) return { answer, moves: moves.length };
    moves.push({ answer: answers[`${answer.open.kind}:${answer.open.frame}`] });
  }
}

// The program's own moves on `count` seeded sets of 8 to 40 uniform points
// (from a fresh seed, printed), each walked in `page` in `mode` by the
// module's call: every one matches, and the walk asks all its questions.
export async function walkSeededSets(page, { buildDir, pointsTool, dir }, mode, count) {
  const seed0 = Math.floor(Math.random() * 1e6);
  console.log(`# seeded sets from seed ${seed0}`);
  for (let k = 0; k < count; ++k) {
    const seed = seed0 + k;
    const koord = execFileSync(pointsTool, ['uniform', String(8 + (seed % 33)), String(seed)], { encoding: 'latin1' });
    const data = nativeBuild(buildDir, dir, koord);
    const { answer, moves } = await page.evaluate(callWalk, koord, mode, programAnswers(data));
    assert.equal(answer.error, undefined, `seed ${seed}: ${answer.error}`);
    assert.deepEqual([answer.grade.matched, answer.grade.total, answer.grade.firstWrong, moves], [moves, moves, null, answer.questions], `seed ${seed}`);
  }
}

// The question open on the page: its index, kind and frame, or null.
export const openQuestion = (page) => page.evaluate(() => {
  const box = document.getElementById('question');
  if (box.hidden || box.dataset.kind === '') return null;
  return { index: Number(box.dataset.index), kind: box.dataset.kind, frame: Number(box.dataset.frame) };
});

// Waits until the page asks question `index` or has no more.
export async function questionAfter(page, index) {
  await page.waitForFunction((index) => {
    const box = document.getElementById('question');
    return box.dataset.index === '' ? box.dataset.kind === '' && document.getElementById('score').textContent !== ''
      : Number(box.dataset.index) > index;
  }, { timeout: 60000 }, index);
  return openQuestion(page);
}

// Gives `answer` to the open question as a student would: the choice named
// by it, or the records typed into the field and confirmed by Enter.
export async function give(page, answer) {
  const chosen = await page.evaluate((wanted) => {
    const button = [...document.querySelectorAll('#question-choices button')].find((b) => b.dataset.answer === wanted);
    if (!button) return false;
    button.click();
    return true;
  }, JSON.stringify(answer));
  if (chosen) return;
  if (!Array.isArray(answer)) throw new Error(`no choice gives ${JSON.stringify(answer)}`);
  await page.$eval('#question-records-input', (input, text) => { input.value = text; input.focus(); }, answer.join(' '));
  await page.keyboard.press('Enter');
}

// Makes the program's every move through the page in the mode on, until
// no question is left: the number of moves made.
export async function walkThrough(page, data, { upTo = Infinity } = {}) {
  let q = await questionAfter(page, -1);
  let made = 0;
  while (q && made < upTo) {
    await give(page, programAnswer(data, q.kind, q.frame));
    ++made;
    q = await questionAfter(page, q.index);
  }
  return made;
}

// Every violation axe-core finds on the page as it stands (the WCAG 2.x A
// and AA rules and its best practices), a line each.
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
export async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({ content: axeSource });
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
      resultTypes: ['violations'],
    });
    return result.violations.map((v) => `${v.id} (${v.impact}) on ${v.nodes.map((n) => n.target.join(' ')).join('; ')}`);
  });
  return violations;
}
