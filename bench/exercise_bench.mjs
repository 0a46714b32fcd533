// How long the page's exercise call takes in its WebAssembly module, under
// node: each call builds the points again and grades every move given, so
// the page asks it after every answer. Uniform points of hullview-points,
// with no move given (the first question) and with every question answered
// by a hint (the whole walk, and the JSON of every move).
//   node bench/exercise_bench.mjs BUILD_DIR [RUNS]
import { readFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';

const [buildDir, runs = '5'] = process.argv.slice(2);
const source = join(dirname(fileURLToPath(import.meta.url)), '..');
const hullviewModule = new Function(`${readFileSync(join(source, 'src/explain/page/module/builder.js'), 'utf8')}\nreturn hullviewModule;`)();
const module = hullviewModule(new WebAssembly.Module(readFileSync(join(buildDir, 'src/explain/page/module/hullview.wasm'))));

for (const count of [100, 1000, 10000]) {
  const text = execFileSync(join(buildDir, 'src/points/hullview-points'), ['uniform', String(count), '7'], { encoding: 'utf8' });
  const questions = JSON.parse(module.exercise(text, 'predict', []).json).questions;
  for (const [label, moves] of [['no move', []], ['every move a hint', Array(questions).fill({ hint: true })]]) {
    module.exercise(text, 'walk-grade', moves);  // warmed
    const times = [];
    for (let k = 0; k < Number(runs); ++k) {
      const start = performance.now();
      module.exercise(text, 'walk-grade', moves);
      times.push(performance.now() - start);
    }
    times.sort((a, b) => a - b);
    console.log(`${count} points (${questions} questions), ${label}: ${times[times.length >> 1].toFixed(1)} ms a call (median of ${runs})`);
  }
}
