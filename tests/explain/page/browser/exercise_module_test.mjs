// The exercise call of the page's WebAssembly module under node, through
// the page's own glue (builder.js), against the same core built natively
// (exercise_tool, which reads an attempt file as --grade does): the same
// answer, byte for byte, in English and in Serbian, for seeded attempts in
// every mode on the examples and seeded texts; moves that have no wire
// form are refused with their place; and hullview-explain --grade scores
// seeded attempt files as the call does.
//   node exercise_module_test.mjs BUILD_DIR SOURCE_DIR
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { spawnSync } from 'node:child_process';
import { scratch, seeded } from './support.mjs';
import { randomTexts } from './texts.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const nativeExercise = join(buildDir, 'tests/explain/exercise/exercise_tool');
const builderJs = join(sourceDir, 'src/explain/page/module/builder.js');
const moduleWasm = join(buildDir, 'src/explain/page/module/hullview.wasm');
const hullviewModule = new Function(`${readFileSync(builderJs, 'utf8')}\nreturn hullviewModule;`)();
const module = hullviewModule(new WebAssembly.Module(readFileSync(moduleWasm)));
const modes = ['predict', 'walk-help', 'walk-grade'];
const languages = [[0, 'en'], [1, 'sr']];

const answerOf = (text, mode, moves, language = 0) => {
  const result = module.exercise(text, mode, moves, language);
  assert.equal(result.tooLarge, undefined);
  return result.json;
};

function native(dir, text, mode, moves, language) {
  const file = join(dir, 'attempt.json');
  writeFileSync(file, JSON.stringify({ format: 'hullview-attempt 1', points: text, mode, moves }));
  const run = spawnSync(nativeExercise, language === 'sr' ? [file, 'sr'] : [file], { encoding: 'utf8', maxBuffer: 1 << 28 });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

// An attempt near the program's own: its answers, some of them hints, some
// of them wrong in the shape the question takes, some of any shape; at
// times cut short, at times one move too long.
function attempt(random, own, records) {
  const record = () => Math.floor(random() * (records + 2)) - 1;
  const wrong = (answer) => {
    if (Number.isInteger(answer)) return random() < 0.9 ? Math.max(0, Math.min(records - 1, answer + (random() < 0.5 ? -1 : 1))) : record();
    if (Array.isArray(answer)) return random() < 0.5 ? answer.slice(1) : [...answer.slice(0, 3), record()].sort((a, b) => a - b);
    const words = ['', 'gore levo\n', 'gore desno\n', '7', 'gore levo\n9', 'left', 'right', 'line'];
    return words[Math.floor(random() * words.length)];
  };
  const moves = own.map((answer) => {
    const r = random();
    if (r < 0.75) return { answer, time: Math.floor(random() * 1e5) };
    if (r < 0.85) return { hint: true };
    return { answer: random() < 0.97 ? wrong(answer) : record() };
  });
  const cut = random();
  if (cut < 0.2) return moves.slice(0, Math.floor(random() * moves.length));
  if (cut < 0.25) return [...moves, { hint: true }];
  return moves;
}

const examples = readdirSync(join(sourceDir, 'examples')).sort()
  .map((name) => [`example ${name}`, readFileSync(join(sourceDir, 'examples', name, 'koord.txt'), 'latin1')]);
const freshSeed = (Date.now() ^ (process.pid << 8)) >>> 0;
const groups = [
  ['the examples', examples, 11],
  ['texts of seed 1', randomTexts(1, 3), 12],
  [`texts of a fresh seed, ${freshSeed}`, randomTexts(freshSeed, 3), freshSeed],
];

for (const [group, texts, seed] of groups) {
  test(`the module's exercise answers as the native core on ${group}, attempts of seed ${seed}`, () => {
    const random = seeded(seed);
    const work = scratch();
    try {
      for (const [name, text] of texts) {
        const records = module.build(text).read.pairs;
        const questions = JSON.parse(answerOf(text, 'predict', [])).questions;
        const own = JSON.parse(answerOf(text, 'predict', Array(questions).fill({ hint: true }))).moves.map((m) => m.given);
        assert.equal(own.length, questions, name);
        for (const mode of modes) {
          const moves = attempt(random, own, records);
          for (const [number, code] of languages) {
            assert.equal(answerOf(text, mode, moves, number), native(work.dir, text, mode, moves, code), `${name}, ${mode}, ${code}`);
          }
        }
      }
    } finally {
      work.remove();
    }
  });
}

// What the page's call says of each attempt, the tool's --grade says of its
// file: the same moves matched of the same total, first wrong move and hints.
test(`--grade scores 100 seeded attempts as the page's call does, seed ${freshSeed}`, () => {
  const explain = resolve(buildDir, 'src/explain/hullview-explain');
  const random = seeded(freshSeed ^ 0x5bd1e995);
  const texts = [...examples, ...randomTexts(freshSeed, 3)];
  const own = new Map();  // text -> [the program's answers, records]
  const work = scratch();
  try {
    const expected = [];
    while (expected.length < 100) {
      const k = expected.length;
      const [, text] = texts[k % texts.length];
      if (!own.has(text)) {
        const questions = JSON.parse(answerOf(text, 'predict', [])).questions;
        own.set(text, [JSON.parse(answerOf(text, 'predict', Array(questions).fill({ hint: true }))).moves.map((m) => m.given),
          module.build(text).read.pairs]);
      }
      const mode = modes[k % modes.length];
      const moves = attempt(random, ...own.get(text));
      const answer = JSON.parse(answerOf(text, mode, moves));
      if (answer.error !== undefined) continue;  // a move the page would not have taken
      const { matched, total, firstWrong, hints } = answer.grade;
      writeFileSync(join(work.dir, `attempt-${k}.json`), JSON.stringify({ format: 'hullview-attempt 1', points: text, mode, moves }));
      expected.push(`attempt-${k}.json,${mode},${matched},${total},${firstWrong === null ? '' : firstWrong.index + 1},${hints}`);
    }
    const run = spawnSync(explain, ['--grade', '--csv', ...expected.map((row) => row.split(',')[0])], { cwd: work.dir, encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    const rows = run.stdout.trimEnd().split('\n').slice(1).map((row) => row.split(',').filter((_, k) => k !== 1).join(','));
    assert.deepEqual(rows, expected);
  } finally {
    work.remove();
  }
});

test('moves with no wire form are refused with their place, words of any bytes are not', () => {
  const square = '0 0\n4 0\n4 4\n0 4\n';
  for (const [moves, at] of [[[{ answer: 1.5 }], 0], [[{ hint: true }, { answer: { record: 1 } }], 1], [[{ hint: true }, {}], 1],
    [[{ answer: [1, 'x'] }], 0], [[{ answer: 99999999999 }], 0]]) {
    assert.deepEqual(JSON.parse(answerOf(square, 'predict', moves)), { error: `move ${at + 1} is not an answer`, at }, JSON.stringify(moves));
  }
  // a console answer with a backslash, a line break and more: taken as it is, and wrong
  const odd = JSON.parse(answerOf(square, 'predict', [{ hint: true }, { answer: 'a\\n\n\\\\ b\u0000' }]));
  assert.equal(odd.moves[1].given, 'a\\n\n\\\\ b\u0000');
  assert.equal(odd.moves[1].matched, false);
  assert.deepEqual(JSON.parse(answerOf(square, 'no such mode', [])), { error: '"no such mode" is not a mode: predict, walk-help or walk-grade', at: 0 });
});
