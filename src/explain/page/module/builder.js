// The program's own reader, sort, build and frames, compiled to WebAssembly
// from the same sources (src/explain/wasm), carried in the page as base64:
// the page makes its frames with it, at load as after every edit. The
// module runs in a worker, so that the page stays responsive while it
// builds, and on the page's own thread only where no worker can be made.
'use strict';

// The module's glue, for any thread (and for node, in the tests): the few
// WASI calls that libc makes, the text handed in and the answer read out.
// It keeps no state between builds but the instance, made anew after a trap
// (memory ran out: a failed allocation traps, as the module has no exceptions).
// What it says itself it says through `words`, { tr, trn } as language.js
// has them; in English without (put in as language::format does).
// `language`, where a call takes it, is the module's number for the words
// it writes (hv_use_language): 0, English, without it.
function hullviewModule(compiled, words = null) {
  const put = (text, values) => text.replace(/\{\{|\}\}|\{(\d+)\}/g, (whole, k) => (k === undefined ? whole[0] : String(values[k] ?? '')));
  const tr = words?.tr ?? ((id, ...values) => put(id, values));
  const trn = words?.trn ?? ((id, pluralId, n, ...values) => put(n === 1 ? id : pluralId, values));
  let instance = null;
  let builds = 0;       // the builds asked for, each one's number its generation
  let kept = -1;        // the generation whose frames the module holds, -1 for none
  const ERRNO_BADF = 8, ERRNO_NOSYS = 52;
  function instantiate() {
    const wasi = {};
    for (const { module, name, kind } of WebAssembly.Module.imports(compiled)) {
      if (module !== 'wasi_snapshot_preview1' || kind !== 'function') continue;
      wasi[name] = () => ERRNO_NOSYS;
    }
    // libc's stdio writes nothing of the build; what it would write is dropped
    wasi.fd_write = (fd, iovs, count, written) => {
      const view = new DataView(instance.exports.memory.buffer);
      let total = 0;
      for (let k = 0; k < count; ++k) total += view.getUint32(iovs + 8 * k + 4, true);
      view.setUint32(written, total, true);
      return 0;
    };
    wasi.fd_close = () => 0;
    wasi.fd_seek = () => ERRNO_BADF;
    wasi.fd_fdstat_get = () => ERRNO_BADF;
    wasi.proc_exit = (status) => { throw new WebAssembly.RuntimeError(`the module exited with status ${status}`); };
    instance = new WebAssembly.Instance(compiled, { wasi_snapshot_preview1: wasi });
    kept = -1;
    instance.exports._initialize?.();
  }
  const bytesOf = (text) => new TextEncoder().encode(text);
  // The module's answer: `size` bytes of UTF-8 at `at` in its memory, as
  // text, or as a copy of the bytes (which cross to another thread for free).
  // The frame data crosses as text: decoding it here is quicker than copying
  // its bytes out, and a string crosses to the page's thread as one copy.
  const answerBytes = (at, size) => new Uint8Array(instance.exports.memory.buffer, at, size).slice();
  const answer = (at, size) => new TextDecoder().decode(new Uint8Array(instance.exports.memory.buffer, at, size));
  // Runs `call` with `bytes` copied into the module; null when it traps.
  function withBytes(bytes, call) {
    if (instance === null) instantiate();
    try {
      const e = instance.exports;
      const at = e.hv_alloc(bytes.length);
      if (at === 0) return null;
      new Uint8Array(e.memory.buffer, at, bytes.length).set(bytes);
      const status = call(at, bytes.length);
      e.hv_release(at);
      return status;
    } catch (error) {
      if (!(error instanceof WebAssembly.RuntimeError) && !(error instanceof RangeError)) throw error;
      instance = null;  // its memory may be in any state
      return null;
    }
  }
  const outOfMemory = () => tr('the points need more memory than the page can have');
  // the module's words in `language`, for the call that follows
  const speak = (language) => instance.exports.hv_use_language(language);

  // Builds `text` as koord.txt: the PageData as its JSON text, how far
  // reading went, or why the page cannot show it.
  function build(text, language = 0) {
    if (instance === null) instantiate();
    const limit = Number(instance.exports.hv_text_limit());
    const bytes = bytesOf(text);
    if (bytes.length > limit) return { tooLarge: textTooLarge(bytes.length, limit) };
    let json = null;
    let placed = null;
    const generation = ++builds;
    kept = -1;
    const status = withBytes(bytes, (at, size) => {
      const e = instance.exports;
      speak(language);
      const built = e.hv_build(at, size);  // PageBuildResult: built, tooMany, outOfMemory
      const pairs = e.hv_pairs_read();
      if (built === 0) {
        kept = generation;
        json = answer(e.hv_answer(), e.hv_answer_size());
        placed = answerBytes(e.hv_placed(), 16 * pairs);
      }
      return { built, pairs, stop: Number(e.hv_stopped_at()) };
    });
    if (status === null || status.built === 2) return { tooLarge: outOfMemory() };
    if (status.built === 1) {
      const most = instance.exports.hv_record_limit().toLocaleString('en-US');
      return { tooLarge: trn('{0} point is more than a page draws (at most {1})', '{0} points are more than a page draws (at most {1})',
        status.pairs, status.pairs.toLocaleString('en-US'), most) };
    }
    const unitsAt = utf16Offsets(text, bytes);
    const spans = spansOf(placed, status.pairs, unitsAt);
    return { json, generation, read: { pairs: status.pairs, stoppedAt: status.stop < 0 ? null : where(text, unitsAt(status.stop)), spans } };
  }

  // The record numbers of frame `frame` of the build `generation` drawn in
  // `view` (the PageData's view, or one like it): { labels: [[text, x, y], ..] },
  // or { gone: true } when the module no longer holds that build.
  function labels(generation, frame, { centreX, centreY, scale }) {
    if (instance === null || kept !== generation) return { gone: true };
    try {
      const e = instance.exports;
      if (e.hv_labels(frame, centreX, centreY, scale) !== 0) return { gone: true };
      return { labels: JSON.parse(answer(e.hv_answer(), e.hv_answer_size())) };
    } catch (error) {
      if (!(error instanceof WebAssembly.RuntimeError) && !(error instanceof RangeError)) throw error;
      instance = null;
      return { gone: true };
    }
  }

  // Why a text of `size` bytes is more than the `limit` a page takes: in
  // MiB, or in bytes where the two would round to the same MiB.
  function textTooLarge(size, limit) {
    const mib = (n) => (n / 1048576).toFixed(1);
    if (mib(size) !== mib(limit)) return tr('the text is {0} MiB, more than a page takes (at most {1} MiB)', mib(size), mib(limit));
    const exactly = (n) => n.toLocaleString('en-US');
    return tr('the text is {0} bytes, more than a page takes (at most {1} bytes)', exactly(size), exactly(limit));
  }

  // The UTF-16 offset in `text` of each byte offset in its UTF-8 `bytes`,
  // asked in order: one walk over the bytes for all of them, counting the
  // characters begun (one unit each, two from four bytes).
  function utf16Offsets(text, bytes) {
    if (bytes.length === text.length) return (offset) => offset;  // ASCII
    let byte = 0;
    let unit = 0;
    return (offset) => {
      for (; byte < offset; ++byte) if ((bytes[byte] & 0xc0) !== 0x80) unit += bytes[byte] >= 0xf0 ? 2 : 1;
      return unit;
    };
  }

  // The pairs read, in the order of the text, from the module's records
  // (see hv_placed): x and y as read, and the span of each, from the start
  // of its x to the end of its y, in UTF-16 units.
  function spansOf(placed, count, unitsAt) {
    const floats = new Float32Array(placed.buffer);
    const offsets = new Int32Array(placed.buffer);
    const spans = { x: new Float32Array(count), y: new Float32Array(count), start: new Int32Array(count), end: new Int32Array(count) };
    for (let k = 0; k < count; ++k) {
      spans.x[k] = floats[4 * k];
      spans.y[k] = floats[4 * k + 1];
      spans.start[k] = unitsAt(offsets[4 * k + 2]);
      spans.end[k] = unitsAt(offsets[4 * k + 3]);
    }
    return spans;
  }

  // Where reading stopped, at `offset` in UTF-16 units of the text as the
  // page holds it: its line and column (both from 1, the column in UTF-16
  // units) and the token there, up to white space.
  function where(text, offset) {
    let line = 1;
    for (let at = text.indexOf('\n'); at >= 0 && at < offset; at = text.indexOf('\n', at + 1)) ++line;
    const column = offset - (text.lastIndexOf('\n', offset - 1) + 1) + 1;
    const token = /^[^ \t\n\v\f\r]*/.exec(text.slice(offset, offset + 200))[0];
    return { offset, line, column, token };
  }

  // The names of the shapes with what each takes, as hullview-points has them.
  function shapes(language = 0) {
    if (instance === null) instantiate();
    const e = instance.exports;
    speak(language);
    e.hv_shapes();
    return JSON.parse(answer(e.hv_answer(), e.hv_answer_size()));
  }

  // The koord.txt text hullview-points writes for its arguments (strings,
  // as on its command line: SHAPE COUNT [SEED] [--scale S]), or the line it
  // says when it takes them not.
  function shape(args, language = 0) {
    let text = null;
    const status = withBytes(bytesOf(args.map((arg) => `${arg}\0`).join('')), (at, size) => {
      const e = instance.exports;
      speak(language);
      const code = e.hv_shape(at, size);
      text = answer(e.hv_answer(), e.hv_answer_size());
      return code;
    });
    if (status === null) return { error: outOfMemory() };
    return status === 0 ? { text } : { error: text };
  }

  // The exercise of `text`'s build in `mode` ('predict', 'walk-help' or
  // 'walk-grade') with the person's `moves` ({ answer } or { hint: true }
  // each): the answer's JSON text (docs/exercise.md), or why the page
  // cannot have it.
  function exercise(text, mode, moves, language = 0) {
    if (instance === null) instantiate();
    const limit = Number(instance.exports.hv_text_limit());
    const textBytes = bytesOf(text);
    if (textBytes.length > limit) return { tooLarge: textTooLarge(textBytes.length, limit) };
    const wire = bytesOf(movesWire(mode, moves));
    const block = new Uint8Array(textBytes.length + wire.length);
    block.set(textBytes);
    block.set(wire, textBytes.length);
    let json = null;
    const status = withBytes(block, (at, size) => {
      const e = instance.exports;
      speak(language);
      const built = e.hv_exercise(at, size, textBytes.length);
      if (built === 0) json = answer(e.hv_answer(), e.hv_answer_size());
      return built;
    });
    if (status === null || status === 2) return { tooLarge: outOfMemory() };
    if (status === 1) return { tooLarge: tr('more points than a page draws') };
    return { json };
  }

  // The moves as the module reads them: the mode's line, then a line per
  // move. What has no wire form of its own (a number that is not an
  // integer, an object) goes as a word that is no answer, which the
  // module refuses with the move's place.
  function movesWire(mode, moves) {
    const line = (move) => {
      if (move?.hint === true) return 'hint';
      const answer = move?.answer;
      if (Number.isInteger(answer)) return `record ${answer}`;
      if (Array.isArray(answer) && answer.every(Number.isInteger)) return `records${answer.map((r) => ` ${r}`).join('')}`;
      if (typeof answer === 'string') return `word ${answer.replace(/\\/g, '\\\\').replace(/\n/g, '\\n')}`;
      return 'none';
    };
    return [String(mode).replace(/\n/g, ' '), ...Array.from(moves ?? [], line)].join('\n');
  }

  return { build, labels, shapes, shape, exercise };
}

// Words said later, for the glue in the page: a message kept as its call,
// { say: 'tr' or 'trn', message: its arguments }, which crosses from the
// worker as it is; the page's thread says it in the page's language.
function hullviewLaterWords() {
  return { tr: (...message) => ({ say: 'tr', message }), trn: (...message) => ({ say: 'trn', message }) };
}

const HullviewBuilder = (() => {
  if (typeof document === 'undefined') return null;
  const encoded = document.getElementById('module').textContent.trim();
  const bytes = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
  const compiled = new WebAssembly.Module(bytes);
  // on this thread: the table of shapes, and every call when there is no worker
  const here = hullviewModule(compiled, hullviewLaterWords());
  const said = (message) => (message !== null && typeof message === 'object' ? HullviewLanguage[message.say](...message.message) : message);

  // The worker: the glue above, run on each request. The answer's JSON is
  // parsed on the page's thread: the objects parsed from it would be
  // copied across, more slowly than the text is.
  function workerMain() {
    let module = null;
    self.onmessage = ({ data: { id, call, args, compiled } }) => {
      if (compiled) { module = hullviewModule(compiled, hullviewLaterWords()); return; }
      const result = module[call](...args);
      const spans = result.read ? Object.values(result.read.spans).map((array) => array.buffer) : [];
      self.postMessage({ id, result }, spans);
    };
  }
  function makeWorker() {
    try {
      const source = `'use strict';\n${hullviewModule.toString()}\n${hullviewLaterWords.toString()}\n(${workerMain.toString()})();\n`;
      const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
      const worker = new Worker(url);
      URL.revokeObjectURL(url);
      worker.postMessage({ compiled });
      return worker;
    } catch {
      return null;  // no workers from here (a policy, or an old browser): the page's thread does it
    }
  }
  let worker = makeWorker();
  const waiting = new Map();  // request id -> resolve
  let nextId = 1;
  const local = (call, args) => here[call](...args);
  if (worker) {
    worker.onmessage = ({ data: { id, result } }) => {
      const resolve = waiting.get(id);
      waiting.delete(id);
      resolve?.(result);
    };
    // a worker that fails to start hands what it was asked to this thread
    worker.onerror = (event) => {
      event.preventDefault?.();
      worker.terminate();
      worker = null;
      for (const [, resolve] of waiting) resolve(null);
      waiting.clear();
    };
  }
  function run(call, args) {
    if (!worker) return Promise.resolve(local(call, args));
    const id = nextId++;
    return new Promise((resolve) => {
      waiting.set(id, (result) => resolve(result ?? local(call, args)));
      worker.postMessage({ id, call, args });
    });
  }

  // Only the newest build is wanted. One build runs at a time; a text asked
  // for while it runs waits, and a newer one takes its place: the one that
  // waited, or the one running, resolves at once as superseded.
  let running = false;
  let waitingBuild = null;  // { text, resolve }
  let supersede = null;     // of the build running or waiting last
  function build(text) {
    supersede?.();
    return new Promise((resolve) => {
      const request = { text: String(text), resolve, superseded: false };
      supersede = () => { request.superseded = true; resolve({ superseded: true }); };
      waitingBuild = request;
      if (!running) next();
    });
  }
  function next() {
    const request = waitingBuild;
    waitingBuild = null;
    if (!request) return;
    running = true;
    // in the page's language as the build starts
    run('build', [request.text, HullviewLanguage.number]).then((result) => {
      running = false;
      if (!request.superseded) {
        supersede = null;
        const data = result.json ? JSON.parse(result.json) : null;
        request.resolve({ data, generation: result.generation ?? null, read: result.read ?? null,
          tooLarge: result.tooLarge === undefined ? null : said(result.tooLarge) });
      }
      next();
    });
  }

  const shapeTables = new Map();  // by language
  return {
    build,
    // the record numbers of a frame of a build in a view (see labels above)
    labels: (generation, frame, view) => run('labels', [generation, frame, view]),
    // whether builds run in a worker (false where none could be made)
    get inWorker() { return worker !== null; },
    // [{ name, description }], and the ranges the arguments take: count, seed, scale; in the page's language
    get shapes() {
      const language = HullviewLanguage.number;
      if (!shapeTables.has(language)) shapeTables.set(language, here.shapes(language));
      return shapeTables.get(language);
    },
    // The exercise of `text`'s build in `mode` with `moves` (docs/exercise.md),
    // in the page's language: a Promise of its answer, parsed; or of
    // { error } when the page cannot have it.
    exercise(text, mode, moves) {
      return run('exercise', [String(text), String(mode), Array.from(moves ?? []), HullviewLanguage.number]).then((result) => {
        if (result.json) return JSON.parse(result.json);
        return { error: said(result.tooLarge) };
      });
    },
    // `seed` a number, a BigInt or a string of digits; options.scale a number
    shape(name, count, seed = 1, options = {}) {
      const args = [String(name), String(count), String(seed)];
      if (options.scale !== undefined) args.push('--scale', String(options.scale));
      return run('shape', [args, HullviewLanguage.number]).then((result) => {
        if (result.error !== undefined) throw new Error(said(result.error));
        return result.text;
      });
    },
  };
})();
