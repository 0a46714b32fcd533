// The page's editor: points added, moved and removed with the mouse, the
// shapes of hullview-points, koord.txt opened and saved. It never decides
// what the points are: those it shows and moves are the records the module
// read, and every edit is a new text in #points, which the module then
// reads like any other.
'use strict';

const HullviewEditor = (() => {
  const HIT_RADIUS = 8;   // CSS pixels from a point that grab it
  const CLICK_SLOP = 4;   // CSS pixels a press may wander and still be a click
  const HISTORY_CHARACTERS = 64e6;  // the undo history's texts, together, at most about

  // ---- numbers as text ----

  // The float just above (up) or below f, for |f| finite and not 0.
  const bits = new Float32Array(1);
  const word = new Int32Array(bits.buffer);
  function besideFloat(f, up) {
    bits[0] = f;
    word[0] += (f > 0) === up ? 1 : -1;
    return bits[0];
  }
  // A double exactly halfway between two floats: turning it into a float
  // can round the other way than the decimal it came from would.
  function halfway(d) {
    const f = Math.fround(d);
    return f !== d && Number.isFinite(f) && f !== 0 && (f + besideFloat(f, d > f)) / 2 === d;
  }
  // The shortest decimal that reads back as the float `value`; never one
  // whose double lies halfway between two floats, where reading it straight
  // as a float and by way of a double could disagree.
  function floatText(value) {
    if (Object.is(value, -0)) return '-0';
    for (let digits = 1; digits < 9; ++digits) {
      const d = Number(value.toPrecision(digits));
      if (Math.fround(d) === value && !halfway(d)) return String(d);
    }
    return String(Number(value.toPrecision(9)));  // nine digits always read back
  }
  const pairText = ([x, y]) => `${floatText(x)} ${floatText(y)}`;

  // The number with the fewest decimals within `tolerance` of `value`, as a float.
  function roundWithin(value, tolerance) {
    if (!(tolerance > 0) || !Number.isFinite(tolerance)) return Math.fround(value);
    for (let e = Math.ceil(Math.log10(2 * tolerance)); ; --e) {
      const r = e >= 0 ? Math.round(value / 10 ** e) * 10 ** e : Math.round(value * 10 ** -e) / 10 ** -e;
      if (Math.abs(r - value) <= tolerance) return Math.fround(r) || 0;  // 0, not -0, where the pointer is near it
    }
  }
  const snapTo = (value, step) => Math.fround(Math.round(value / step) * step) || 0;

  // ---- which pair of the text is which ----

  // What the reader skips before a number (C's isspace): space, \t, \n, \v, \f, \r.
  const blank = (code) => code === 32 || (code >= 9 && code <= 13);

  // The text as the module read it: { text, pairs, spans, stop }, the pairs
  // in the order of the text and `spans` the [start, end) of each, from its
  // x to its y, as the module says (the builder's read.spans).
  function readText(text, stop, { x, y, start, end }) {
    return { text, stop, pairs: Array.from(x, (xk, k) => [xk, y[k]]), spans: Array.from(start, (sk, k) => [sk, end[k]]) };
  }

  // ---- edits ----
  // Each takes the text as the module read it, { text, pairs, spans, stop }
  // (the pairs in the order read, `stop` where reading stopped), and gives
  // the text after the edit in the same form: the edited pair is written so
  // that it reads back as exactly that pair, and everything else is kept.

  function after(model, text, pairs, spans) {
    return { text, pairs, spans, stop: model.stop + text.length - model.text.length };
  }
  const shifted = (spans, from, by) => spans.map(([s, e], k) => (k >= from ? [s + by, e + by] : [s, e]));
  // Numbers written together ("1-2") read apart only because the first
  // cannot go on into the second; what an edit writes or leaves next to a
  // character that is not blank is parted from it by a space.
  const solid = (text, at) => at >= 0 && at < text.length && !blank(text.charCodeAt(at));

  function movePair(model, k, pair) {
    const { text, spans } = model;
    const [start, end] = spans[k];
    const before = solid(text, start - 1) ? ' ' : '';
    const written = pairText(pair);
    const replacement = before + written + (solid(text, end) ? ' ' : '');
    const next = shifted(spans, k + 1, replacement.length - (end - start));
    next[k] = [start + before.length, start + before.length + written.length];
    const pairs = model.pairs.slice();
    pairs[k] = pair;
    return after(model, text.slice(0, start) + replacement + text.slice(end), pairs, next);
  }

  // A pair alone on its line goes with its line; one beside others goes
  // with the blanks that part it from the next one on its line.
  function removePair(model, k) {
    const { text, spans } = model;
    let [start, end] = spans[k];
    const lineStart = text.lastIndexOf('\n', start - 1) + 1;
    const found = text.indexOf('\n', end);
    const lineEnd = found < 0 ? text.length : found;
    const onlyBlanks = (a, b) => { for (let i = a; i < b; ++i) if (!blank(text.charCodeAt(i))) return false; return true; };
    if (onlyBlanks(lineStart, start) && onlyBlanks(end, lineEnd)) {
      start = lineStart;
      if (lineEnd < text.length) end = lineEnd + 1;
      else { end = lineEnd; if (start > 0) --start; }
    } else {
      let beyond = end;
      while (beyond < lineEnd && blank(text.charCodeAt(beyond))) ++beyond;
      if (beyond < lineEnd) end = beyond;
      else while (start > lineStart && blank(text.charCodeAt(start - 1))) --start;
    }
    const replacement = solid(text, start - 1) && solid(text, end) ? ' ' : '';
    const next = shifted(spans, k + 1, replacement.length + start - end);
    next.splice(k, 1);
    const pairs = model.pairs.slice();
    pairs.splice(k, 1);
    return after(model, text.slice(0, start) + replacement + text.slice(end), pairs, next);
  }

  // A new pair goes on a line of its own after the last pair read, so that
  // it is read even when reading stops on what follows.
  function addPair(model, pair) {
    const { text, spans } = model;
    const written = pairText(pair);
    const pairs = [...model.pairs, pair];
    if (spans.length === 0) return after(model, `${written}\n${text}`, pairs, [[0, written.length]]);
    const at = spans[spans.length - 1][1];
    const parted = solid(text, at) ? ' ' : '';
    return after(model, `${text.slice(0, at)}\n${written}${parted}${text.slice(at)}`, pairs, [...spans, [at + 1, at + 1 + written.length]]);
  }

  // ---- the undo history: whole texts ----

  function history() {
    const undo = [];
    const redo = [];
    const size = () => [...undo, ...redo].reduce((sum, text) => sum + text.length, 0);
    return {
      record(before) {
        undo.push(before);
        redo.length = 0;
        while (undo.length > 1 && size() > HISTORY_CHARACTERS) undo.shift();
      },
      undo: (current) => (undo.length ? (redo.push(current), undo.pop()) : null),
      redo: (current) => (redo.length ? (undo.push(current), redo.pop()) : null),
      canUndo: () => undo.length > 0,
      canRedo: () => redo.length > 0,
    };
  }

  // ---- the page: the pointer on the picture, the keys, the controls ----

  const $ = (id) => document.getElementById(id);
  // where typing goes: there the keys are the field's own, and so is undo
  const typing = (target) => target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement ||
    (target instanceof HTMLInputElement && !['checkbox', 'radio', 'range', 'button', 'file', 'color'].includes(target.type)) ||
    (target instanceof HTMLElement && target.isContentEditable);
  const toPicture = (view, [x, y]) => [HullviewPage.pictureX(view, x), HullviewPage.pictureY(view, y)];

  function attach() {
    const area = $('points');
    const picture = $('picture');
    const edits = history();
    let reading = null;    // what the module read last: { text, stop, spans } (spans: the builder's read.spans)
    let model = null;      // the text in #points as the module read it (see readText), or as an edit of the mouse made it
    let view = null;       // the frame the picture is drawn in
    let known = HullviewText.value; // the text of #points as the editor last saw it
    let typedFrom = null;  // the text before the typing now going on in #points
    let selected = -1;     // the pair the keys act on: hovered, or pressed last, while the pointer is on the picture
    let press = null;      // a press on the picture: on a pair, perhaps a drag; elsewhere, perhaps a click; or waiting for the text's read
    const held = [];       // clicks made while the newest text was being built, waiting for its read

    // what the status line says, as a function of the language of the moment
    let said = () => '';
    const say = (message) => { said = message; $('editor-status').textContent = message(); };
    const showButtons = () => { $('undo').disabled = !edits.canUndo(); $('redo').disabled = !edits.canRedo(); };
    // the text in #points as the module read it, worked out when the mouse first needs it
    function current() {
      if (model?.text === HullviewText.value) return model;
      if (reading?.text !== HullviewText.value) return null;
      model = readText(reading.text, reading.stop, reading.spans);
      return model;
    }

    // ---- the mark of the selected pair, on a layer of its own under the records ----
    const SVG = 'http://www.w3.org/2000/svg';
    const marks = document.createElementNS(SVG, 'svg');
    marks.setAttribute('class', 'editor-marks');
    marks.setAttribute('aria-hidden', 'true');
    const ring = document.createElementNS(SVG, 'circle');
    ring.setAttribute('class', 'editor-selected');
    ring.setAttribute('r', '6');
    marks.append(ring);
    picture.prepend(marks);
    function showMark(pair) {
      if (!pair) { ring.setAttribute('hidden', ''); return; }
      const [px, py] = toPicture(view, pair);
      ring.setAttribute('cx', px.toFixed(2));
      ring.setAttribute('cy', py.toFixed(2));
      ring.removeAttribute('hidden');
    }
    const showSelected = () => showMark(selected >= 0 && view && current() && selected < model.pairs.length ? model.pairs[selected] : null);
    const select = (k) => { selected = k; showSelected(); };

    // ---- the pointer in the plane ----
    // the picture on the screen, which the layers fill alike
    const box = () => marks.getBoundingClientRect();
    function planeAt(event) {
      const b = box();
      const px = ((event.clientX - b.left) / b.width) * view.width;
      const py = ((event.clientY - b.top) / b.height) * view.height;
      const x = HullviewPage.planeX(view, px);
      const y = HullviewPage.planeY(view, py);
      const grid = Number($('snap-step').value);
      const pixel = view.width / b.width / view.scale;  // one CSS pixel's length in the plane
      const pair = $('snap').checked && grid > 0 && Number.isFinite(grid) ? [snapTo(x, grid), snapTo(y, grid)]
        : [roundWithin(x, pixel / 2), roundWithin(y, pixel / 2)];
      return pair.every(Number.isFinite) ? pair : null;  // beyond the floats, where the reader would stop
    }
    // the pair nearest the pointer within the hit radius, or -1
    function pairAt(event) {
      if (!current() || !view) return -1;
      const b = box();
      const scale = b.width / view.width;
      let best = -1;
      let bestDistance = HIT_RADIUS * HIT_RADIUS;
      const x = (event.clientX - b.left) / scale;
      const y = (event.clientY - b.top) / scale;
      model.pairs.forEach(([px, py], k) => {
        const d = ((HullviewPage.pictureX(view, px) - x) ** 2 + (HullviewPage.pictureY(view, py) - y) ** 2) * scale * scale;
        if (d <= bestDistance) { best = k; bestDistance = d; }
      });
      return best;
    }

    // ---- texts in and out ----
    const readingOf = (text, read) => ({ text, stop: read.stoppedAt ? read.stoppedAt.offset : text.length, spans: read.spans });
    // What the module read from the text shown: the points from now on,
    // unless #points has changed since, or a drag goes on with its own.
    document.addEventListener('points-shown', ({ detail: { text, result, view: shownIn } }) => {
      if (press?.moved) return;
      view = shownIn;
      marks.setAttribute('viewBox', `0 0 ${view.width} ${view.height}`);
      const count = result.read.pairs;
      if (model?.text !== text || model.pairs.length !== count) selected = -1;
      reading = readingOf(text, result.read);
      // a text put in #points by another script (a link's points) is where typing starts from
      if (typedFrom === null && text === HullviewText.value) known = text;
      model = null;
      showSelected();
    });
    // What the module read from the newest text, before it is drawn: a
    // press that waited for it is now the press it would have been, and
    // the edit it makes takes the place of that build.
    document.addEventListener('points-read', ({ detail: { text, read } }) => {
      if (text !== HullviewText.value || !(held.length || press?.waiting)) return;
      reading = readingOf(text, read);
      model = null;
      for (const done of held.splice(0)) {
        begin(done);
        finish(done, done.pair);
      }
      if (press?.waiting) begin(press);
    });
    // The page drawn in another view (zoomed, panned, framed), but never
    // during a drag of a point, which keeps its own.
    document.addEventListener('view-changed', ({ detail: { view: next } }) => {
      if (press?.moved) return;
      view = next;
      marks.setAttribute('viewBox', `0 0 ${view.width} ${view.height}`);
      showSelected();
    });
    // A new text in #points, built.
    function put(next) {
      HullviewText.value = known = next.text;
      model = next.pairs ? next : null;
      showSelected();
      HullviewPoints.rebuild(next.text);
    }
    // An edit that can be undone: the text before it goes into the history.
    function record(next) {
      typedFrom = null;
      edits.record(HullviewText.value);
      put(next);
      showButtons();
    }
    function step(direction) {
      typedFrom = null;
      const text = direction < 0 ? edits.undo(HullviewText.value) : edits.redo(HullviewText.value);
      if (text === null) return;
      put({ text });
      showButtons();
    }
    // typing in #points is one edit of the history, from its first change
    // to the next edit of any other kind
    area.addEventListener('input', () => {
      if (typedFrom === null) { typedFrom = known; edits.record(known); showButtons(); }
      known = HullviewText.value;
      showSelected();
    });

    // ---- the pointer: a click adds, a drag moves, a right click removes;
    // a drag of empty space pans, and a second finger makes it a pinch (the page's) ----
    // A press while the newest text is still being built waits for the
    // module's read of it (points-read), and is then the press it would
    // have been where it was made: a click is never dropped, and its edit
    // takes the place of the build that was running.
    picture.addEventListener('pointerdown', (event) => {
      if (!event.isPrimary) {
        if (press) press.pinched = true;
        return;
      }
      if (event.button !== 0 || !view || HullviewPresent.on) return;  // present mode shows, and edits nothing
      press = { x: event.clientX, y: event.clientY, pair: planeAt(event), moved: false, waiting: true };
      picture.setPointerCapture(event.pointerId);
      event.preventDefault();
      if (current()) begin(press);
    });
    // the press on the text as read: on the pair under it, or on none
    function begin(started) {
      const read = current();
      started.waiting = false;
      started.k = pairAt({ clientX: started.x, clientY: started.y });
      Object.assign(started, { model: read, built: read.text, building: false });
      if (started.k >= 0) select(started.k);
    }
    picture.addEventListener('pointermove', (event) => {
      if (!press) {
        const k = pairAt(event);
        picture.classList.toggle('over-point', k >= 0);
        if (k >= 0) select(k);
        return;
      }
      if (press.waiting || !event.isPrimary || press.pinched) return;
      if (!current()) { press = null; return; }  // the text changed under the press: it is over
      const beyond = Math.hypot(event.clientX - press.x, event.clientY - press.y) >= CLICK_SLOP;
      if (press.k < 0) {
        if (!press.panned && !beyond) return;
        const unit = view.width / box().width;  // a CSS pixel in the picture's units
        const [fromX, fromY] = press.panned ?? [press.x, press.y];
        HullviewPage.pan((event.clientX - fromX) * unit, (event.clientY - fromY) * unit);
        press.panned = [event.clientX, event.clientY];
        return;
      }
      if (!press.moved && !beyond) return;
      press.moved = true;
      const pair = planeAt(event);
      if (!pair) return;
      press.model = movePair(press.model, press.k, pair);
      showMark(pair);
      buildDrag(press);
    });
    // While a drag lasts, the page is built from the drag's own text, one
    // build at a time, each of the pointer's newest place; #points gets the
    // text when the drag ends, for the text box lays out all its lines again
    // at each change, which takes it longer than a build on large texts.
    function buildDrag(drag) {
      if (drag.building || drag.model.text === drag.built) return;
      drag.building = true;
      drag.built = drag.model.text;
      HullviewPoints.rebuild(drag.built, view).then(() => {
        drag.building = false;
        if (drag === press) buildDrag(drag);
      });
    }
    // a press over: a drag's text put, or a click's pair (null if none) added
    function finish(done, pair) {
      if (done.moved) {
        if (done.model.text !== model.text) {
          typedFrom = null;
          edits.record(model.text);
          showButtons();
        }
        put(done.model);  // and framed anew, now that the drag is over
      } else if (done.k < 0 && pair) {
        record(addPair(model, pair));
        select(model.pairs.length - 1);
      }
    }
    function release(event) {
      if (!event.isPrimary) return;
      const done = press;
      press = null;
      if (done?.panned || done?.pinched) return;  // the view moved, and no point
      const up = event.type === 'pointerup';
      if (done?.waiting) { if (up) held.push(done); return; }  // a click, made once the text is read
      if (!done || !current()) return;
      finish(done, up ? planeAt(event) : null);
    }
    picture.addEventListener('pointerup', release);
    picture.addEventListener('pointercancel', release);
    // the keys act on a point only while the pointer is still on the picture
    picture.addEventListener('pointerleave', () => {
      if (press) return;
      picture.classList.remove('over-point');
      select(-1);
    });
    function remove(k) {
      selected = -1;
      record(removePair(current(), k));
    }
    picture.addEventListener('contextmenu', (event) => {
      const k = press || HullviewPresent.on ? -1 : pairAt(event);
      if (k < 0) return;
      event.preventDefault();
      remove(k);
    });

    // ---- the keys: Delete and Backspace, undo and redo; none of the page's stepping keys ----
    document.addEventListener('keydown', (event) => {
      if (typing(event.target) || event.altKey || press || HullviewPresent.on) return;  // not in a field, nor during a drag, nor in present mode
      const key = event.key.toLowerCase();
      const command = event.ctrlKey || event.metaKey;
      let action = null;
      if (command && key === 'z') action = () => step(event.shiftKey ? 1 : -1);
      else if (command && key === 'y' && !event.shiftKey) action = () => step(1);
      else if (!command && (key === 'delete' || key === 'backspace') && current() && selected >= 0) action = () => remove(selected);
      if (!action) return;
      event.preventDefault();
      action();
    });
    $('undo').addEventListener('click', () => step(-1));
    $('redo').addEventListener('click', () => step(1));

    // ---- the shapes of hullview-points: its own arguments, checked by its own parser ----
    const menu = $('shape');
    const table = HullviewBuilder.shapes;
    for (const { name } of table.shapes) {
      const option = document.createElement('option');
      option.value = option.textContent = name;
      menu.append(option);
    }
    // each shape's line of hullview-points --help, in the page's language
    const describe = () => HullviewBuilder.shapes.shapes.forEach(({ description }, k) => { menu.options[k].title = description; });
    describe();
    // no more than a page draws: a larger shape would be made and built for nothing
    const mostDrawn = Math.min(table.count[1], table.drawn);
    $('shape-count').min = String(table.count[0]);
    $('shape-count').max = String(mostDrawn);
    $('make-shape').addEventListener('click', async () => {
      const name = menu.value;
      const count = $('shape-count').value.trim();
      const seed = $('shape-seed').value.trim() || table.defaults.seed;
      const wanted = Number(count);
      if (count !== '' && wanted > mostDrawn) {
        say(() => tr('no shape made: {0}', trn('{0} point is more than a page draws (at most {1})', '{0} points are more than a page draws (at most {1})',
          wanted, wanted.toLocaleString('en-US'), mostDrawn.toLocaleString('en-US'))));
        return;
      }
      try {
        const text = await HullviewBuilder.shape(name, count, seed);
        record({ text });
        say(() => tr('the points of {0}', `hullview-points ${name} ${count} ${seed}`));
      } catch (error) {
        // hullview-points' own message, in the language it was asked in
        say(() => `hullview-points ${name} ${count} ${seed}: ${error.message}`);
      }
    });

    // ---- open and save ----
    async function open(file) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      let text;
      try {
        // a byte-order mark kept, as the program reads it: a number's first character
        text = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes);
        say(() => trn('opened {0}, {1} byte', 'opened {0}, {1} bytes', bytes.length, file.name, bytes.length));
      } catch {
        text = new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
        // the replacement character as a value: gettext's tools take messages as ASCII
        say(() => tr('opened {0}: it is not UTF-8 text, and what is not shows as {1}', file.name, String.fromCodePoint(0xfffd)));
      }
      record({ text });
    }
    $('open-file').addEventListener('change', (event) => {
      const [file] = event.target.files;
      if (file) open(file);
      event.target.value = '';
    });
    document.addEventListener('dragover', (event) => {
      if (event.dataTransfer.types.includes('Files')) event.preventDefault();
    });
    document.addEventListener('drop', (event) => {
      const [file] = event.dataTransfer.files;
      if (!file) return;
      event.preventDefault();
      open(file);
    });
    $('save-file').addEventListener('click', () => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([HullviewText.value], { type: 'text/plain' }));
      link.download = 'koord.txt';
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    });
    document.addEventListener('language-changed', () => {
      $('editor-status').textContent = said();
      describe();
    });
    showButtons();
  }
  return { attach, floatText };
})();

HullviewEditor.attach();
