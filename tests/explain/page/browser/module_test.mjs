// The page's WebAssembly module under node, through the page's own glue
// (builder.js): for every example and thousands of seeded texts of every
// kind, its frame data, where its reading stopped and where each pair it
// read lies are those of the same code built natively (page_build_tool), in
// UTF-16 units of the text, and its console is the
// real hullview's; hullview-points' shapes come out as the program writes
// them; in Serbian it writes the words the tools write with --lang sr; a
// text too large for a page says so, and so does a build that runs the
// module out of memory.
//   node module_test.mjs BUILD_DIR SOURCE_DIR
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { spawnSync } from 'node:child_process';
import { programs, scratch, programConsole, points } from './support.mjs';
import { randomTexts } from './texts.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const tools = programs(buildDir);
const nativeBuild = join(buildDir, 'tests/explain/page/page_build_tool');
const builderJs = join(sourceDir, 'src/explain/page/module/builder.js');
const moduleWasm = join(buildDir, 'src/explain/page/module/hullview.wasm');
const hullviewModule = new Function(`${readFileSync(builderJs, 'utf8')}\nreturn hullviewModule;`)();
const module = hullviewModule(new WebAssembly.Module(readFileSync(moduleWasm)));

// What the native build of the same code answers for `text`.
function native(dir, text) {
  writeFileSync(join(dir, 'koord.txt'), text);
  const run = spawnSync(nativeBuild, [join(dir, 'koord.txt')], { encoding: 'latin1', maxBuffer: 1 << 30 });
  assert.equal(run.status, 0, run.stderr);
  const split = run.stdout.indexOf('\n');
  return { ...JSON.parse(run.stdout.slice(0, split)), json: run.stdout.slice(split + 1) };
}

// The builder's read.spans as page_build_tool writes them: [x bits, y bits, start, end] for each pair.
const placed = ({ x, y, start, end }) => {
  const [xBits, yBits] = [new Uint32Array(x.buffer), new Uint32Array(y.buffer)];
  return Array.from(start, (s, k) => [xBits[k], yBits[k], s, end[k]]);
};

const examples = readdirSync(join(sourceDir, 'examples')).sort()
  .map((name) => [`example ${name}`, readFileSync(join(sourceDir, 'examples', name, 'koord.txt'), 'latin1')]);
const freshSeed = (Date.now() ^ (process.pid << 8)) >>> 0;
// numbers the reader's quick paths leave to the full conversion, which in
// the module is libc's strtof: midpoints between floats and just off them,
// the ends of the range, long digit strings
const hardNumbers = [
  '16777217 16777219 1.00000005960464477539062 1.000000059604644775390625\n',
  '16777217.0000000000000000001 1.0000000596046447753906250000000001\n',
  '3.4028235677973366e38 1 3.4028235677973367e38 1\n',
  '1e-50 -1e-50 1e-4000 2 1.4e-45 -7e-46 7.00649232162408535461864791e-46 1\n',
  '123456789012345678901234567890 0.000000000000000000000000000000000000001234567\n',
  '8388608.5 8388609.5 8388610.5000000000000000001 33554434.999999999999999999 1 2\n',
].map((text, k) => [`hard numbers #${k}`, text]);
const groups = [
  ['the examples', examples],
  ['numbers that need the full conversion', hardNumbers],
  ['texts of seed 1', randomTexts(1, 100)],
  ['texts of seed 2', randomTexts(2, 100)],
  [`texts of a fresh seed, ${freshSeed}`, randomTexts(freshSeed, 100)],
];

for (const [group, texts] of groups) {
  test(`the module builds ${group} as the program does`, () => {
    const work = scratch();
    try {
      for (const [name, text] of texts) {
        const ours = module.build(text);
        const theirs = native(work.dir, text);
        assert.equal(theirs.result, 0, name);
        assert.equal(ours.tooLarge, undefined, name);
        // the texts are ASCII: a byte offset is an offset in the string
        assert.equal(ours.read.pairs, theirs.pairs, `${name}: pairs read`);
        assert.equal(ours.read.stoppedAt?.offset ?? -1, theirs.stoppedAt, `${name}: where reading stopped`);
        assert.deepEqual(placed(ours.read.spans), theirs.placed, `${name}: the pairs read and where they lie`);
        assert.equal(ours.json, theirs.json, `${name}: the frame data`);
        const data = JSON.parse(theirs.json);
        assert.equal(data.console, programConsole(tools.hullview, work.dir, text), `${name}: the console`);
      }
    } finally {
      work.remove();
    }
  });
}

test('where reading stopped, in lines and columns of the text', () => {
  const cases = [
    ['1 2\n3 4\nfive 6\n7 8\n', 2, { offset: 8, line: 3, column: 1, token: 'five' }],
    ['1,5 2,5\n', 0, { offset: 0, line: 1, column: 1, token: '1,5' }],
    ['1 2\n3 4\n5 6\n7\n', 3, { offset: 12, line: 4, column: 1, token: '7' }],
    ['  1 2  3\tx\n', 1, { offset: 7, line: 1, column: 8, token: '3' }],
    // a token that is not ASCII stops reading, and is given whole
    ['1 2 é 3', 1, { offset: 4, line: 1, column: 5, token: 'é' }],
    ['\u00e91 2', 0, { offset: 0, line: 1, column: 1, token: '\u00e91' }],
    ['1 2 \u{1F600} 4 x', 1, { offset: 4, line: 1, column: 5, token: '\u{1F600}' }],
    ['\ufeff1 2\n', 0, { offset: 0, line: 1, column: 1, token: '\ufeff1' }],
    ['1 2\n3 4\n', 2, null],
    ['', 0, null],
  ];
  for (const [text, pairs, stoppedAt] of cases) {
    const { read } = module.build(text);
    assert.deepEqual({ pairs: read.pairs, stoppedAt: read.stoppedAt }, { pairs, stoppedAt }, JSON.stringify(text));
  }
});

test('the shapes are those of hullview-points, and so are their texts and its messages', () => {
  const shapes = module.shapes();
  const help = points(tools.points, '--help');
  for (const { name, description } of shapes.shapes) assert.ok(help.includes(`  ${name}`) && help.includes(description), name);
  assert.equal(shapes.shapes.length, 8);
  for (const { name } of shapes.shapes)
    for (const args of [['1'], ['7', '0'], ['1000', '18446744073709551615'], ['300', String(freshSeed), '--scale', '0.001'], ['50', '3', '--scale', '1e30']]) {
      const made = module.shape([name, ...args]);
      assert.equal(made.text, points(tools.points, name, ...args), `${name} ${args.join(' ')}`);
    }
  for (const args of [['nope', '3'], ['uniform', '0'], ['uniform', '3', '-1'], ['disc', '5', '1', '--scale', '1e31'], ['disc', '5', '1', '--scale', ' 2'],
    ['disc', '5', '1', '--scale', '0x1p1'], ['grid'], ['line', '5', '1', '2']]) {
    const run = spawnSync(tools.points, args, { encoding: 'latin1' });
    assert.equal(run.status, 2, args.join(' '));
    assert.deepEqual(module.shape(args), { error: run.stderr.trimEnd() }, args.join(' '));
  }
});

test('in Serbian the module writes the words hullview-explain and hullview-points write with --lang sr, and nothing else differs', () => {
  const work = scratch();
  const decode = (json) => JSON.parse(json);
  const { messages } = JSON.parse(readFileSync(join(buildDir, 'src/language/catalogue.json'), 'utf8'));
  const serbian = (id) => messages[id]?.sr[0] ?? id;
  try {
    for (const [name, text] of examples) {
      writeFileSync(join(work.dir, 'koord.txt'), text);
      const english = decode(module.build(text).json);
      const built = {};
      for (const [language, number] of [['sr', 1], ['en', 0]]) {
        const data = decode(module.build(text, number).json);
        const account = spawnSync(tools.explain, ['koord.txt', '--lang', language], { cwd: work.dir, encoding: 'utf8' });
        assert.equal(account.status, 0, account.stderr);
        assert.equal(data.texts.join(''), account.stdout, `${name}, ${language}: the account`);
        // the words alone: the frames, the points, the console are the same
        for (const key of Object.keys(english))
          if (!['texts', 'kinds', 'procedure', 'notice'].includes(key)) assert.deepEqual(data[key], english[key], `${name}, ${language}: ${key}`);
        built[language] = data;
      }
      assert.deepEqual(built.sr.kinds, english.kinds.map(serbian), `${name}: the frames' headings`);
      assert.deepEqual(built.sr.procedure, english.procedure.map(serbian), `${name}: the procedure`);
      assert.notDeepEqual(built.sr.kinds, english.kinds, `${name}: the headings are Serbian`);
      assert.deepEqual(built.en, english, `${name}: English again after Serbian`);
    }
    const help = spawnSync(tools.points, ['--lang', 'sr', '--help'], { encoding: 'utf8' }).stdout;
    const shapes = module.shapes(1).shapes;
    for (const { name, description } of shapes) assert.ok(help.includes(`  ${name}`) && help.includes(description), name);
    assert.notDeepEqual(shapes, module.shapes().shapes);
    for (const args of [['nope', '3'], ['uniform', '0'], ['disc', '5', '1', '--scale', '1e31'], ['grid']]) {
      const run = spawnSync(tools.points, ['--lang', 'sr', ...args], { encoding: 'utf8' });
      assert.equal(run.status, 2, args.join(' '));
      assert.deepEqual(module.shape(args, 1), { error: run.stderr.trimEnd() }, args.join(' '));
    }
  } finally {
    work.remove();
  }
});

test('a text too large for a page says so, and the module builds on after it', () => {
  const many = '1 1\n'.repeat(1000001);
  assert.deepEqual(module.build(many), { tooLarge: '1,000,001 points are more than a page draws (at most 1,000,000)' });
  assert.deepEqual(module.build(' '.repeat(64 * 1048576 + 1)), { tooLarge: 'the text is 67,108,865 bytes, more than a page takes (at most 67,108,864 bytes)' });
  assert.equal(module.build(' '.repeat(64 * 1048576 - 3) + '1 2').read.pairs, 1, 'at the limit the text is read');
  assert.equal(module.build('1 1\n'.repeat(1000000)).read.pairs, 1000000, 'a page holds its most points');
  assert.equal(module.build('1 2 3 4').read.pairs, 2);
});

test('memory running out traps the module at the allocation that failed, and the next build has the memory again', () => {
  // in a node whose WebAssembly memories grow to 8 MiB at most: 100,000
  // points are read, and their frames do not fit; then 1,000 points, which
  // take some 5 MiB. Each call of hv_build that traps says how.
  const work = scratch();
  try {
    writeFileSync(join(work.dir, 'many.txt'), points(tools.points, 'uniform', 100000, 3));
    writeFileSync(join(work.dir, 'next.txt'), points(tools.points, 'uniform', 1000, 3));
    const child = spawnSync(process.execPath, ['--wasm-max-mem-pages=128', '-e', `
      const { readFileSync } = require('node:fs');
      const [builder, wasm, many, next] = process.argv.slice(1);
      const traps = [];
      const Instance = WebAssembly.Instance;
      WebAssembly.Instance = function (compiled, imports) {
        const made = new Instance(compiled, imports);
        const hv_build = (...args) => {
          try { return made.exports.hv_build(...args); } catch (error) { traps.push(error.message); throw error; }
        };
        return { exports: { ...made.exports, hv_build } };
      };
      const module = new Function(readFileSync(builder, 'utf8') + '\\nreturn hullviewModule;')()(new WebAssembly.Module(readFileSync(wasm)));
      const built = [many, next].map((file) => module.build(readFileSync(file, 'latin1')));
      console.log(JSON.stringify({ built: built.map((result) => result.tooLarge ?? result.read.pairs), traps }));
    `, builderJs, moduleWasm, join(work.dir, 'many.txt'), join(work.dir, 'next.txt')], { encoding: 'utf8' });
    assert.equal(child.status, 0, child.stderr);
    // a trap where new failed, not a write through the null it gives without exceptions
    assert.deepEqual(JSON.parse(child.stdout), { built: ['the points need more memory than the page can have', 1000], traps: ['unreachable'] });
  } finally {
    work.remove();
  }
});

test('wherever memory runs out, a build is whole or says it ran out: never cut-off frame data', () => {
  // 3,000 points in memories of 104 to 400 pages of 64 KiB: some run out
  // while the frame data is written, which must not pass for a build, and
  // the last ones have room for all of it
  const work = scratch();
  try {
    writeFileSync(join(work.dir, 'points.txt'), points(tools.points, 'uniform', 3000, 3));
    const outcomes = new Set();
    for (let pages = 104; pages <= 400; pages += 8) {
      const child = spawnSync(process.execPath, [`--wasm-max-mem-pages=${pages}`, '-e', `
        const { readFileSync } = require('node:fs');
        const [builder, wasm, file] = process.argv.slice(1);
        const module = new Function(readFileSync(builder, 'utf8') + '\\nreturn hullviewModule;')()(new WebAssembly.Module(readFileSync(wasm)));
        const result = module.build(readFileSync(file, 'latin1'));
        if (result.tooLarge) { console.log(JSON.stringify({ tooLarge: result.tooLarge })); process.exit(0); }
        const data = JSON.parse(result.json);
        console.log(JSON.stringify({ frames: data.frames.length }));
      `, builderJs, moduleWasm, join(work.dir, 'points.txt')], { encoding: 'utf8' });
      assert.equal(child.status, 0, `${pages} pages: ${child.stderr}`);
      const outcome = JSON.parse(child.stdout);
      if (outcome.tooLarge) assert.equal(outcome.tooLarge, 'the points need more memory than the page can have', `${pages} pages`);
      outcomes.add(outcome.tooLarge ? 'out of memory' : 'built');
    }
    assert.deepEqual([...outcomes].sort(), ['built', 'out of memory'], 'the sweep reaches both sides');
  } finally {
    work.remove();
  }
});
