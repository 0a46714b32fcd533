// The page of hullview-explain --html: replays the frames of the real build,
// made by the program's own code compiled to WebAssembly (builder.js) from
// the text of #points. Nothing here decides anything about the build: every
// frame says what it shows, and the script only draws it and steps.
'use strict';

const HullviewPage = (() => {
  const SVG = 'http://www.w3.org/2000/svg';
  const CONSOLE_BLOCK = 4096;  // bytes of console per block of lines, about

  // The numbers of the frame data are read by the names its "format" gives
  // them, in its order (the tables of page_data.cpp): the names of a frame's
  // fields, of the frame kinds (by their number), of a range's and a cycle's
  // fields. Data that names one this page does not know, or lacks one it
  // draws by, is refused, rather than drawn from the wrong numbers.
  class Refused extends Error {}
  // `what` and `whats`: what the names of the part are called, as messages
  const READ = {
    // `rest`: the last, as many numbers as are left
    frame: {
      what: () => tr('field'), whats: () => tr('fields'), rest: 'cutOff', knows: ['code', 'action'],
      needs: ['kind', 'consoleEnd', 'line', 'range', 'leftCycle', 'rightCycle', 'upperLeft', 'upperRight', 'lowerLeft', 'lowerRight',
        'end', 'fixed', 'from', 'to', 'prev', 'next', 'steps', 'missed', 'cutOff'],
    },
    kind: {
      what: () => tr('frame kind'), whats: () => tr('frame kinds'), knows: ['records', 'baseCase', 'outline'],
      needs: ['joinStarts', 'step', 'tangents', 'joinFails', 'relinked', 'exactHull', 'leftOut', 'finalCheck'],
    },
    range: { what: () => tr('range field'), whats: () => tr('range fields'), needs: ['lo', 'hi', 'depth', 'parent'] },
    cycle: { what: () => tr('cycle field'), whats: () => tr('cycle fields'), rest: 'records', knows: ['range'], needs: ['from', 'until', 'records'] },
  };
  // For each part of the format, each name's place; throws Refused.
  function readFormat(format) {
    const places = {};
    for (const [part, { what, whats, rest, knows = [], needs }] of Object.entries(READ)) {
      const names = format?.[part];
      if (!Array.isArray(names)) throw new Refused(tr('the frame data does not name the {0} it holds', whats()));
      const place = Object.create(null);
      names.forEach((name, k) => {
        if (!needs.includes(name) && !knows.includes(name)) throw new Refused(tr("the frame data names a {0} '{1}' this page does not know", what(), name));
        if (name in place) throw new Refused(tr("the frame data names the {0} '{1}' twice", what(), name));
        place[name] = k;
      });
      for (const name of needs) if (!(name in place)) throw new Refused(tr("the frame data lacks the {0} '{1}' this page needs", what(), name));
      if (rest && place[rest] !== names.length - 1) throw new Refused(tr("the frame data puts the {0} '{1}' before others, which this page reads as the last", what(), rest));
      places[part] = place;
    }
    return places;
  }

  const $ = (id) => document.getElementById(id);
  const make = (name, attributes) => {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes || {})) element.setAttribute(key, value);
    return element;
  };
  const show = (element, shown) => { if (shown) element.removeAttribute('hidden'); else element.setAttribute('hidden', ''); };

  // The plane in the picture's units and back, in the frame `view` (PageData's view).
  const pictureX = (view, x) => view.width / 2 + (x - view.centreX) * view.scale;
  const pictureY = (view, y) => view.middle - (y - view.centreY) * view.scale;
  const planeX = (view, px) => view.centreX + (px - view.width / 2) / view.scale;
  const planeY = (view, py) => view.centreY + (view.middle - py) / view.scale;

  // What draw() made of a part of the data that the next data has alike (a
  // point moved leaves the procedure and the ranges as they were): `make`
  // runs only when `value` differs from the last one given for `name`.
  const keptParts = new Map();
  function kept(name, value, make) {
    const key = JSON.stringify(value);
    const last = keptParts.get(name);
    if (last && last.key === key) return last.made;
    const made = make();
    keptParts.set(name, { key, made });
    return made;
  }

  // How the picture is framed, for whatever data is shown: 'auto', each
  // frame in the whole plane but a deep join's in its range's own view
  // (when that is ten times as close); 'join', every frame in its range's
  // view; 'whole', the whole plane; 'user', the view the reader zoomed or
  // panned to, `view`.
  let framing = { mode: 'auto', view: null };
  // The scale of a range's view that 'auto' frames a join in, as against the plane's.
  const DEEP_JOIN = 10;
  // How far in and out the reader zooms, as against the whole plane's scale.
  const ZOOM_OUT = 1 / 8, ZOOM_IN = 1e6;
  const sameView = (a, b) => a.centreX === b.centreX && a.centreY === b.centreY && a.scale === b.scale;
  // The record numbers asked of the module, the newest: an answer to an
  // older question is not drawn.
  let labelsAsked = 0;

  // Everything drawn from one set of frame data, the object that
  // writePageData writes, in place of what the last one drew; the frame is
  // chosen by go(). Returns what the controls step through. `frame`, when
  // given, is a view to draw in instead of the data's own (the editor keeps
  // one while a drag lasts). `generation`: the builder's number of the
  // build the data is of, which the module places its record numbers for.
  function draw(data, format, frame = null, generation = null) {
    // the places of a frame's fields, the kinds' numbers, the places of a range's and a cycle's fields
    const { frame: F, kind: KIND, range: R, cycle: C } = format;
    // A frame's numbers from its string (frameString): the fields in the
    // places of F, the records cut off, in one array, as the last.
    function frameNumbers(text) {
      const numbers = text.split(',').map(Number);
      numbers.push(numbers.splice(F.cutOff));
      return numbers;
    }
    const frames = data.frames;
    const last = frames.length - 1;
    let view = null;  // the view drawn in, set by place()
    const drawn = (i) => data.x[i] !== null && data.y[i] !== null;
    const X = new Float64Array(data.count);
    const Y = new Float64Array(data.count);
    const at = (i) => `${X[i].toFixed(2)},${Y[i].toFixed(2)}`;

    const picture = $('picture');
    const moving = picture.querySelector('svg.moving');
    const still = picture.querySelector('svg.still');
    const part = (selector) => moving.querySelector(selector);

    $('notice').textContent = data.notice;
    show($('notice'), data.notice !== '');
    $('console').replaceChildren();
    part('.cycles').replaceChildren();
    picture.querySelector('svg.names .labels').replaceChildren();

    // ---- the view: the records where it puts them, drawn again in each new one ----
    const cycleLayer = part('.cycles');
    const cyclePaths = new Map();
    function place(next) {
      view = next;
      for (let i = 0; i < data.count; ++i) {
        X[i] = drawn(i) ? pictureX(view, data.x[i]) : NaN;
        Y[i] = drawn(i) ? pictureY(view, data.y[i]) : NaN;
      }
      // to a tenth of a unit, printed as a number: a third of the time of
      // toFixed, and one string grown rather than a million joined, which
      // tells at 10^6 records
      const tenths = (v) => Math.round(v * 10) / 10;
      // each record a small square, filled: a fill of many squares is far
      // cheaper to raster than as many round stroke caps; only those in
      // the picture, so that a close view of many records is cheap
      const half = data.count > 20000 ? 0.5 : data.count > 2000 ? 1 : 2;
      const inside = (i) => X[i] > -half && X[i] < view.width + half && Y[i] > -half && Y[i] < view.height + half;
      const square = `h${2 * half}v${2 * half}h${-2 * half}z`;
      let path = '';
      for (let i = 0; i < data.count; ++i)
        if (inside(i)) path += `M${tenths(X[i] - half)},${tenths(Y[i] - half)}${square}`;
      const records = still.querySelector('.records');
      records.setAttribute('d', path);
      records.classList.toggle('many', data.count > 20000);
      // the links drawn anew from the frame shown
      cycleLayer.replaceChildren();
      cyclePaths.clear();
      document.dispatchEvent(new CustomEvent('view-changed', { detail: { view } }));
    }
    place(frame ?? data.view);
    // a range's own view: its records' box framed as the module frames the plane
    // (never closer than the reader may zoom: a range of one place has a view of no size)
    const rangeView = (r) => {
      const own = data.rangeViews?.[r];
      return own ? { ...data.view, centreX: own[0], centreY: own[1], scale: Math.min(own[2], ZOOM_IN * data.view.scale) } : data.view;
    };
    // the view frame `k` (its numbers `numbers`) is drawn in
    function viewOf(numbers) {
      if (frame) return frame;
      const range = numbers[F.range];
      if (framing.mode === 'user') return framing.view;
      if (framing.mode === 'whole' || range < 0) return data.view;
      const own = rangeView(range);
      return framing.mode === 'join' || own.scale >= DEEP_JOIN * data.view.scale ? own : data.view;
    }

    // ---- the record numbers of the frame in the view, placed by the module ----
    const labelLayer = picture.querySelector('svg.names .labels');
    function showLabels(k) {
      const asked = ++labelsAsked;
      labelLayer.replaceChildren();
      delete labelLayer.dataset.frame;
      if (generation === null) return;
      HullviewBuilder.labels(generation, k, view).then((answer) => {
        if (asked !== labelsAsked || !answer?.labels) return;
        for (const [name, x, y] of answer.labels) {
          const text = make('text', { x, y, 'font-size': data.labelSize });
          text.textContent = name;
          labelLayer.append(text);
        }
        labelLayer.dataset.frame = String(k + 1);
      });
    }
    const procedure = kept('procedure', data.procedure, () => {
      $('procedure').replaceChildren();
      return data.procedure.map((line) => {
        const item = document.createElement('li');
        item.textContent = line;
        $('procedure').append(item);
        return item;
      });
    });
    const map = kept('ranges', [data.count, R, data.ranges, HullviewLanguage.language], () => recursionMap(data, R));
    map.useFrames(frames, F, frameNumbers);
    mapShown = map;

    // ---- the console: the one string, shown up to each frame's end, in blocks of whole lines ----
    const consoleBlocks = [0];
    for (let k = 0; k < data.console.length;) {
      const end = data.console.indexOf('\n', k + CONSOLE_BLOCK);
      k = end < 0 ? data.console.length : end + 1;
      consoleBlocks.push(k);
    }
    const consoleLines = consoleBlocks.slice(1).map((end, k) => {
      let lines = 0;
      for (let at = consoleBlocks[k]; (at = data.console.indexOf('\n', at) + 1) > 0 && at <= end;) ++lines;
      return Math.max(1, lines);
    });
    const consoleBox = $('console');
    const blockElements = [];
    const wholeBlock = (k) => data.console.slice(consoleBlocks[k], consoleBlocks[k + 1]);
    let partBlock = -1;  // the block shown in part, the last one
    function showConsole(end, newFrom) {
      // the block holding byte end - 1, and all before it whole
      let block = 0;
      while (block + 2 < consoleBlocks.length && consoleBlocks[block + 1] < end) ++block;
      while (blockElements.length > block + 1) blockElements.pop().remove();
      if (partBlock >= 0 && partBlock < blockElements.length && partBlock !== block) blockElements[partBlock].textContent = wholeBlock(partBlock);
      while (blockElements.length < block + 1) {
        const element = document.createElement('div');
        element.textContent = wholeBlock(blockElements.length);
        // laid out only when scrolled into view, and as tall as its lines until then
        element.style.containIntrinsicSize = `auto ${consoleLines[blockElements.length] * 1.35}em`;
        blockElements.push(element);
        consoleBox.append(element);
      }
      const begin = consoleBlocks[block];
      const fresh = Math.max(begin, Math.min(newFrom, end));
      const element = blockElements[block];
      element.textContent = data.console.slice(begin, fresh);
      if (fresh < end) {
        const mark = document.createElement('mark');
        mark.textContent = data.console.slice(fresh, end);
        element.append(mark);
      }
      partBlock = block;
    }

    // ---- the links as they stand: the cycles drawn from their frame until the one that replaces them ----
    function cyclePath(id) {
      const cycle = data.cycles[id];
      const points = [];
      for (let k = C.records; k < cycle.length; ++k) if (drawn(cycle[k])) points.push(at(cycle[k]));
      return make('path', { d: points.length ? `M${points.join('L')}Z` : '', class: 'cycle' });
    }
    function showCycles(k, frame) {
      for (let id = 0; id < data.cycles.length; ++id) {
        const { [C.from]: from, [C.until]: until } = data.cycles[id];
        const live = from <= k && k < until;
        const path = cyclePaths.get(id);
        if (live && !path) {
          const made = cyclePath(id);
          cyclePaths.set(id, made);
          cycleLayer.append(made);
        } else if (!live && path) {
          path.remove();
          cyclePaths.delete(id);
        }
      }
      for (const [id, path] of cyclePaths) {
        let name = 'cycle';
        if (id === frame[F.leftCycle]) name += ' left';
        else if (id === frame[F.rightCycle]) name += ' right';
        else if (data.cycles[id][C.from] === k) name += frame[F.kind] === KIND.exactHull ? ' exact' : ' new';
        else if (finished(frame)) name += ' hull';
        if (path.getAttribute('class') !== name) path.setAttribute('class', name);
      }
    }

    // ---- the finished hull, its corners circled; the corners the walk's outline missed, ringed ----
    // the frames that show the outline the build ends with: the final check that kept it, and the outline
    const finished = (frame) => frame[F.kind] === KIND.outline || (frame[F.kind] === KIND.finalCheck && !frame[F.missed]);
    const sizes = getComputedStyle(document.documentElement);
    const size = (name) => Number(sizes.getPropertyValue(name));
    const circleAt = (x, y, r) => `M${(x + r).toFixed(2)},${y.toFixed(2)}a${r},${r} 0 1,0 ${-2 * r},0a${r},${r} 0 1,0 ${2 * r},0z`;
    function showHull(frame) {
      const corners = [];
      if (finished(frame)) {
        for (const id of cyclePaths.keys()) {
          const cycle = data.cycles[id];
          if (cycle.length - C.records > size('--marked-corners')) continue;
          for (let k = C.records; k < cycle.length; ++k) if (drawn(cycle[k])) corners.push(circleAt(X[cycle[k]], Y[cycle[k]], size('--hull-corner-radius')));
        }
      }
      part('.corners').setAttribute('d', corners.join(''));
      const missed = frame[F.missed] ? data.missed.filter(drawn) : [];
      part('.missed').setAttribute('d', missed.map((i) => circleAt(X[i], Y[i], size('--missed-ring-radius'))).join(''));
    }

    // ---- the marks of the step ----
    const line = (element, a, b, name) => {
      const shown = a >= 0 && b >= 0 && drawn(a) && drawn(b);
      show(element, shown);
      if (!shown) return;
      element.setAttribute('x1', X[a].toFixed(2));
      element.setAttribute('y1', Y[a].toFixed(2));
      element.setAttribute('x2', X[b].toFixed(2));
      element.setAttribute('y2', Y[b].toFixed(2));
      element.setAttribute('class', name);
    };
    const shape = (element, i, d) => {
      const shown = i >= 0 && drawn(i);
      show(element, shown);
      if (shown) element.setAttribute('d', d(X[i], Y[i]));
    };
    const squareAt = (x, y, h) => `M${(x - h).toFixed(2)},${(y - h).toFixed(2)}h${2 * h}v${2 * h}h${-2 * h}z`;
    function showMarks(frame) {
      const kind = frame[F.kind];
      const inJoin = frame[F.upperLeft] >= 0;
      const stepping = kind === KIND.step;
      const upperStep = stepping && frame[F.end] <= 1;
      line(part('.tangent.upper'), inJoin && !(stepping && upperStep) ? frame[F.upperLeft] : -1, frame[F.upperRight], 'tangent upper');
      line(part('.tangent.lower'), inJoin && !(stepping && !upperStep) ? frame[F.lowerLeft] : -1, frame[F.lowerRight], 'tangent lower');
      const side = upperStep ? 'upper' : 'lower';
      line(part('.tested'), stepping ? frame[F.from] : -1, frame[F.fixed], `tested ${side}`);
      line(part('.move'), stepping && frame[F.to] !== frame[F.from] ? frame[F.from] : -1, frame[F.to], `move ${side}`);
      const movingEnd = part('.moving-end');
      const from = stepping ? frame[F.from] : -1;
      show(movingEnd, from >= 0 && drawn(from));
      if (from >= 0 && drawn(from)) { movingEnd.setAttribute('cx', X[from].toFixed(2)); movingEnd.setAttribute('cy', Y[from].toFixed(2)); }
      shape(part('.fixed-end'), stepping ? frame[F.fixed] : -1, (x, y) => `M${x},${y - 7}L${x + 7},${y}L${x},${y + 7}L${x - 7},${y}z`);
      shape(part('.prev-mark'), stepping ? frame[F.prev] : -1, (x, y) => `M${x},${y - 9}L${x + 8},${y + 5}L${x - 8},${y + 5}z`);
      shape(part('.next-mark'), stepping ? frame[F.next] : -1, (x, y) => squareAt(x, y, 6));
      const settled = kind === KIND.tangents || kind === KIND.relinked || kind === KIND.joinFails;
      const ends = settled ? [frame[F.upperLeft], frame[F.upperRight], frame[F.lowerLeft], frame[F.lowerRight]] : [];
      part('.ends').setAttribute('d', ends.filter((i) => i >= 0 && drawn(i)).map((i) => squareAt(X[i], Y[i], 5)).join(''));
      const cut = frame[F.cutOff].filter(drawn).map((i) => {
        const x = X[i], y = Y[i];
        return `M${x - 6},${y - 6}L${x + 6},${y + 6}M${x - 6},${y + 6}L${x + 6},${y - 6}`;
      });
      part('.cut').setAttribute('d', cut.join(''));
    }

    // the picture of frame k, its numbers `numbers`, in the view it is drawn in
    function showPicture(k, numbers) {
      const wanted = viewOf(numbers);
      if (!sameView(wanted, view)) place(wanted);
      showCycles(k, numbers);
      showHull(numbers);
      showMarks(numbers);
      showLabels(k);
    }

    // The lit line brought into the procedure's own view by scrolling the
  // procedure alone: stepping never moves the window, nor the button under
  // the pointer.
  function showInProcedure(item) {
    const list = $('procedure');
    const box = list.getBoundingClientRect();
    const line = item.getBoundingClientRect();
    const above = line.top - (box.top + list.clientTop);
    const below = line.bottom - (box.top + list.clientTop + list.clientHeight);
    if (above < 0) list.scrollTop += above;
    else if (below > 0) list.scrollTop += Math.min(below, above);
  }

  // ---- one frame ----
    let current = -1;
    let markedLine = procedure.find((item) => item.hasAttribute('aria-current')) || null;
    const scrubber = $('scrubber');
    scrubber.max = String(frames.length);
    // `seen`: the marked line is where the reader left it, not to be scrolled to
    function render(k, seen) {
      const frame = frameNumbers(frames[k]);
      const previousEnd = k > 0 ? frameNumbers(frames[k - 1])[F.consoleEnd] : frame[F.consoleEnd];
      showPicture(k, frame);
      map.show(frame[F.range]);
      $('account').textContent = data.texts[k];
      showConsole(frame[F.consoleEnd], previousEnd);
      if (markedLine) markedLine.removeAttribute('aria-current');
      markedLine = procedure[frame[F.line]] || null;
      if (markedLine) markedLine.setAttribute('aria-current', 'step');
      const range = data.ranges[frame[F.range]];
      let kind = data.kinds[frame[F.kind]];
      if (range) kind = tr('{0}: records {1}..{2}', kind, range[R.lo], range[R.hi]);
      const steps = frame[F.steps];
      if (steps > 0) kind = trn('{0}, its search cut off after {1} step', '{0}, its search cut off after {1} steps', steps, kind, steps);
      $('kind').textContent = kind;
      $('frame').textContent = tr('{0} of {1}', k + 1, frames.length);
      // heard once a step, the count and the account together
      const [count, account] = $('step-said').children;
      count.textContent = $('frame').textContent;
      account.textContent = data.texts[k];
      scrubber.value = String(k + 1);
      // scrolled last, once everything is written: one layout, not one per box
      consoleBox.scrollTop = consoleBox.scrollHeight;
      if (markedLine && !seen) showInProcedure(markedLine);
    }
    function go(k, { seen = false } = {}) {
      const target = Math.max(0, Math.min(last, held ?? last, k));
      if (target === current) return;
      current = target;
      render(current, seen);
      writeAddress(current);
    }

    const joinStarts = [];
    // the kind of every frame: the first number, where it is first, read without splitting tens of thousands of strings
    const kindOf = F.kind === 0 ? (text) => parseInt(text, 10) : (text) => frameNumbers(text)[F.kind];
    frames.forEach((frame, k) => {
      const kind = kindOf(frame);
      if (kind === KIND.joinStarts || kind === KIND.leftOut || kind === KIND.finalCheck) joinStarts.push(k);
    });
    // the record within 8 units of (x, y) in the picture's units, the nearest; -1 if none
    function recordAt(x, y) {
      let best = -1, bestDistance = 64;
      for (let i = 0; i < data.count; ++i) {
        const d = (X[i] - x) ** 2 + (Y[i] - y) ** 2;
        if (d < bestDistance) { best = i; bestDistance = d; }
      }
      return best;
    }
    return {
      go,
      // the view drawn in, the whole plane's, and the frame shown drawn again in the view framing asks for now
      view: () => view,
      plane: data.view,
      reframe: () => { if (current >= 0) showPicture(current, frameNumbers(frames[current])); },
      frame: () => current,
      frames: frames.length,
      last,
      nextJoin: () => joinStarts.find((k) => k > current) ?? last,
      previousJoin: () => [...joinStarts].reverse().find((k) => k < current) ?? 0,
      recordAt,
      describe: (i) => describe(data, i),
    };
  }

  // ---- the recursion map (#recursion): each range a bar, a row for each
  // depth, in CSS pixels; labelled where its numbers fit, the current one
  // never narrower than MAP_LEAST; a click, or Enter on the range chosen by
  // the arrows, goes to the range's first frame ----
  const MAP_ROW = 14, MAP_LEAST = 5, MAP_DIGIT = 5.6;
  const recursion = $('recursion');
  let mapShown = null;  // what the map shows: see recursionMap
  // The map of `data`'s ranges (their fields' places R). Their frames are
  // given by useFrames (the frames, their fields' places, the reader of
  // their numbers): the same ranges after a point moved may have others.
  function recursionMap(data, R) {
    const ranges = data.ranges;
    const count = Math.max(1, data.count);
    const depths = Math.max(1, ...ranges.map((r) => r[R.depth] + 1));
    const state = { ranges, R, count, rects: [], current: -1, chosen: -1, first: null, width: 0 };
    let frames = [], F = null, numbers = null;
    state.useFrames = (...given) => { [frames, F, numbers] = given; state.first = null; };
    const bar = (r, least = 0) => {
      const { [R.lo]: lo, [R.hi]: hi, [R.depth]: depth } = ranges[r];
      const x = (lo / count) * state.width, width = ((hi - lo + 1) / count) * state.width;
      const wide = Math.max(width, least);
      return { x: Math.max(0, Math.min(state.width - wide, x + (width - wide) / 2)), y: depth * MAP_ROW, width: wide, height: MAP_ROW - 1 };
    };
    function layout() {
      state.width = Math.max(100, Math.round(recursion.clientWidth || 300));
      const height = depths * MAP_ROW;
      recursion.setAttribute('viewBox', `0 0 ${state.width} ${height}`);
      recursion.style.height = `${height + 2}px`;
      recursion.replaceChildren();
      const texts = [];
      state.rects = ranges.map(({ [R.lo]: lo, [R.hi]: hi, [R.depth]: depth }, r) => {
        const box = bar(r);
        const rect = make('rect', box);
        const title = make('title');
        title.textContent = tr('records {0}..{1}, depth {2}', lo, hi, depth);
        rect.append(title);
        recursion.append(rect);
        const name = `${lo}..${hi}`;
        if (box.width >= name.length * MAP_DIGIT + 4) {
          const text = make('text', { x: box.x + box.width / 2, y: box.y + MAP_ROW - 4 });
          text.textContent = name;
          texts.push(text);
        }
        return rect;
      });
      recursion.append(...texts);
      const current = state.current;
      state.current = -1;
      state.show(current);
    }
    // the range r marked as `name`, or unmarked; the current one widened
    function mark(r, name) {
      const rect = state.rects[r];
      if (!rect) return;
      rect.classList.remove('current', 'open');
      if (name) rect.classList.add(name);
      if (rect.classList.length === 0) rect.removeAttribute('class');
      for (const [key, value] of Object.entries(bar(r, name === 'current' ? MAP_LEAST : 0))) rect.setAttribute(key, value);
      if (name === 'current') rect.setAttribute('aria-current', 'true'); else rect.removeAttribute('aria-current');
    }
    state.show = (range) => {
      for (let r = state.current; r >= 0; r = ranges[r][R.parent]) mark(r, null);
      state.current = range;
      for (let r = range, first = true; r >= 0; r = ranges[r][R.parent], first = false) mark(r, first ? 'current' : 'open');
      if (document.activeElement !== recursion) state.choose(range);
    };
    state.choose = (r) => {
      const before = state.rects[state.chosen];
      if (before) {
        before.classList.remove('chosen');
        if (before.classList.length === 0) before.removeAttribute('class');
        before.removeAttribute('id');
      }
      state.chosen = r;
      const rect = state.rects[r];
      if (!rect) { recursion.removeAttribute('aria-activedescendant'); return; }
      rect.classList.add('chosen');
      rect.id = 'chosen-range';
      recursion.setAttribute('aria-activedescendant', rect.id);
    };
    // the first frame of each range, found once it is first asked for
    state.firstFrame = (r) => {
      if (!state.first) {
        state.first = new Int32Array(ranges.length).fill(-1);
        frames.forEach((text, k) => {
          const range = numbers(text)[F.range];
          if (range >= 0 && state.first[range] < 0) state.first[range] = k;
        });
      }
      return state.first[r] ?? -1;
    };
    state.layout = layout;
    layout();
    return state;
  }
  // the range under (x, y) of the map's own units: the deepest at that row or above
  function rangeAt(x, y) {
    const { ranges, R, width } = mapShown;
    const current = mapShown.rects[mapShown.current];
    if (current) {
      const box = current.getBBox();
      if (x >= box.x && x <= box.x + box.width && y >= box.y && y <= box.y + box.height) return mapShown.current;
    }
    const depth = Math.floor(y / MAP_ROW);
    const at = (x / width) * mapShown.count;
    let best = -1;
    ranges.forEach((r, k) => {
      if (r[R.depth] <= depth && r[R.lo] <= at && at < r[R.hi] + 1 && (best < 0 || r[R.depth] > ranges[best][R.depth])) best = k;
    });
    return best;
  }
  function goToRange(r) {
    if (!shown || r < 0) return;
    const k = mapShown.firstFrame(r);
    if (k < 0) return;
    pause();
    shown.go(k);
  }
  recursion.addEventListener('click', (event) => {
    if (!mapShown) return;
    const box = recursion.getBoundingClientRect();
    const viewBox = recursion.viewBox.baseVal;
    const r = rangeAt(((event.clientX - box.left) / box.width) * viewBox.width, ((event.clientY - box.top) / box.height) * viewBox.height);
    mapShown.choose(r);
    goToRange(r);
  });
  // the arrows choose a range: Up its parent, Down its first half, Left and Right its neighbours at its depth
  recursion.addEventListener('keydown', (event) => {
    if (!mapShown || event.altKey || event.ctrlKey || event.metaKey) return;
    const { ranges, R, chosen } = mapShown;
    const here = ranges[chosen];
    let next = null;
    if (event.key === 'Enter' || event.key === ' ') next = chosen;
    else if (!here) next = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'].includes(event.key) ? 0 : null;
    else if (event.key === 'ArrowUp') next = here[R.parent] >= 0 ? here[R.parent] : chosen;
    else if (event.key === 'ArrowDown' || event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
      let best = chosen;
      ranges.forEach((r, k) => {
        const fits = event.key === 'ArrowDown' ? r[R.parent] === chosen && r[R.lo] === here[R.lo]
          : r[R.depth] === here[R.depth] && (event.key === 'ArrowLeft' ? r[R.hi] < here[R.lo] && (best === chosen || r[R.lo] > ranges[best][R.lo])
            : r[R.lo] > here[R.hi] && (best === chosen || r[R.lo] < ranges[best][R.lo]));
        if (fits) best = k;
      });
      next = best;
    }
    if (next === null) return;
    event.preventDefault();
    event.stopPropagation();
    if (event.key === 'Enter' || event.key === ' ') goToRange(next);
    else mapShown.choose(next);
  });
  recursion.addEventListener('focus', () => { if (mapShown && mapShown.chosen < 0) mapShown.choose(mapShown.current); });
  let mapWidth = 0;
  new ResizeObserver(() => {
    const width = Math.round(recursion.clientWidth);
    if (mapShown && width > 0 && width !== mapWidth) { mapWidth = width; mapShown.layout(); }
  }).observe(recursion);

  // The record under the pointer in words: its number, which follows the
  // sorted order, and the pair of the text it was read as, which follows
  // the file's, with the line that pair starts on (data.textPair, from the
  // module's own sort, and the pairs' spans, as the text was read).
  let reading = null;  // { text, spans } the data shown was built from
  const lines = { record: -1, line: 0 };  // the last one asked, as the pointer stays near it
  function describe(data, i) {
    const pair = data.textPair?.[i];
    if (pair === undefined || reading === null || pair >= reading.spans.start.length) return tr('record {0} ({1}, {2})', i, data.x[i], data.y[i]);
    if (lines.record !== i) {
      const start = reading.spans.start[pair];
      let line = 1;
      for (let at = reading.text.indexOf('\n'); at >= 0 && at < start; at = reading.text.indexOf('\n', at + 1)) ++line;
      Object.assign(lines, { record: i, line });
    }
    return tr('record {0} ({1}, {2}), numbered in sorted order: pair {3} of the text, on line {4}', i, data.x[i], data.y[i],
      (pair + 1).toLocaleString('en-US'), lines.line.toLocaleString('en-US'));
  }

  // The address follows the frame shown, says present mode while it is on
  // (present.js) and the language once it was chosen on the page or by the
  // address, and holds a link's points while they are shown (share.js).
  function writeAddress(frame) {
    const hash = `#frame=${frame + 1}${HullviewPresent.addressPart}${HullviewLanguage.addressPart}${HullviewShare.addressPart}${HullviewModes.addressPart}`;
    if (location.hash !== hash) history.replaceState(null, '', hash);
  }

  // ---- stepping: keys, buttons, the scrubber, play, the address; wired once, for whatever is shown ----
  let shown = null;
  // the last frame stepping may show, or null for all: a question of the
  // modes (modes.js) holds the page before the frame of its answer; at
  // first, in a mode that asks, at the first frame until it has asked
  let held = HullviewModes.asks ? 0 : null;
  function hold(k) {
    held = k;
    if (shown && k !== null && shown.frame() > k) shown.go(k);
  }
  let timer = null;
  const speed = $('speed');
  const play = $('play');
  // Play is the page's motion: the frames replaced one by one. Where
  // the reader asks for less motion it goes on at most a frame every two
  // seconds, whatever the speed: each frame then stays long enough to be
  // read as a still, and stepping by the keys stays as quick as ever.
  const lessMotion = matchMedia('(prefers-reduced-motion: reduce)');
  const CALM_INTERVAL = 2000;
  const playInterval = () => Math.max(1000 / Number(speed.value), lessMotion.matches ? CALM_INTERVAL : 0);
  lessMotion.addEventListener('change', () => { if (timer !== null) playOn(); });
  function pause() {
    if (timer === null) return;
    clearInterval(timer);
    timer = null;
    play.setAttribute('aria-pressed', 'false');
  }
  function playOn() {
    if (shown.frame() >= shown.last) shown.go(0);
    play.setAttribute('aria-pressed', 'true');
    if (timer !== null) clearInterval(timer);
    timer = setInterval(() => {
      if (shown.frame() >= Math.min(shown.last, held ?? shown.last)) { pause(); return; }
      shown.go(shown.frame() + 1);
    }, playInterval());
  }
  const toggle = () => (timer === null ? playOn() : pause());
  speed.addEventListener('input', () => {
    $('speed-value').textContent = speed.value;
    if (timer !== null) playOn();
  });
  const actions = {
    ArrowRight: () => shown.go(shown.frame() + 1),
    ArrowLeft: () => shown.go(shown.frame() - 1),
    PageDown: () => shown.go(shown.nextJoin()),
    PageUp: () => shown.go(shown.previousJoin()),
    Home: () => shown.go(0),
    End: () => shown.go(shown.last),
    ' ': toggle,
  };
  for (const [id, key] of [['first', 'Home'], ['previous-join', 'PageUp'], ['back', 'ArrowLeft'], ['forward', 'ArrowRight'], ['next-join', 'PageDown'], ['last', 'End']]) {
    $(id).addEventListener('click', () => { if (!shown) return; pause(); actions[key](); });
  }
  play.addEventListener('click', () => { if (shown) toggle(); });
  // Whether the element with the focus has a use of its own for `key`: a
  // text box, a text field and a menu for all keys, a slider for all but
  // Space, a button, a checkbox and a file chooser for Space, which presses
  // or toggles them.
  const PRESSED_INPUTS = ['checkbox', 'file', 'button', 'submit', 'reset', 'color', 'image'];
  function ownsKey(target, key) {
    if (!(target instanceof HTMLElement)) return false;
    if (target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement || target.isContentEditable) return true;
    if (target instanceof HTMLInputElement) {
      if (target.type === 'range') return key !== ' ';
      return !PRESSED_INPUTS.includes(target.type) || key === ' ';
    }
    return key === ' ' && (target instanceof HTMLButtonElement || target.matches('a[href], summary, [role="button"]'));
  }
  document.addEventListener('keydown', (event) => {
    const action = actions[event.key];
    if (!shown || !action || event.altKey || event.ctrlKey || event.metaKey) return;
    if (ownsKey(event.target, event.key)) return;
    event.preventDefault();
    if (event.key !== ' ') pause();
    action();
  });
  const scrubber = $('scrubber');
  scrubber.addEventListener('input', () => { if (!shown) return; pause(); shown.go(Number(scrubber.value) - 1); });
  // the frame the address names, #frame=N (lang= beside it is language.js's); null if none
  const fromHash = () => {
    const frame = new URLSearchParams(location.hash.slice(1)).get('frame');
    return frame !== null && /^\d+$/.test(frame) ? Number(frame) - 1 : null;
  };
  window.addEventListener('hashchange', () => {
    const frame = fromHash();
    if (shown && frame !== null) shown.go(frame);
  });
  // present mode turned on or off on the page: the address says so at once
  // (turned by the address, the frame it names comes with its hashchange)
  document.addEventListener('present-changed', ({ detail }) => { if (shown && !detail.fromAddress) writeAddress(shown.frame()); });

  // ---- the view: the wheel and a pinch zoom about the pointer, a drag of
  // the picture's empty space pans (the editor's, which tells pan()), keys
  // and buttons frame the join or the whole plane ----
  const picture = $('picture');
  // the point of the picture, in its own units, under the client point (x, y)
  function pictureAt(x, y) {
    const box = picture.querySelector('svg.moving').getBoundingClientRect();
    const { width, height } = picture.querySelector('svg.moving').viewBox.baseVal;
    return [((x - box.left) / box.width) * width, ((y - box.top) / box.height) * height];
  }
  // One change of the view at a time, the newest, drawn at the next frame
  // of the screen: the wheel and the pointer fire far more often than the
  // records of a large input are drawn.
  let pending = null;
  function viewTo(change) {
    if (!shown) return;
    const first = pending === null;
    pending = change(pending ?? shown.view());
    if (!first) return;
    requestAnimationFrame(() => {
      const next = pending;
      pending = null;
      if (!shown || !next) return;
      framing = { mode: 'user', view: next };
      showFraming();
      shown.reframe();
    });
  }
  // `factor` times as close, about (x, y) of the picture's units
  function zoom(factor, x, y) {
    viewTo((view) => {
      const plane = shown.plane.scale;
      const scale = Math.min(plane * ZOOM_IN, Math.max(plane * ZOOM_OUT, view.scale * factor));
      const at = [planeX(view, x), planeY(view, y)];
      return { ...view, scale, centreX: at[0] - (x - view.width / 2) / scale, centreY: at[1] - (view.middle - y) / scale };
    });
  }
  // the plane moved by (dx, dy) of the picture's units
  function pan(dx, dy) {
    viewTo((view) => ({ ...view, centreX: view.centreX - dx / view.scale, centreY: view.centreY + dy / view.scale }));
  }
  function frameAs(mode) {
    if (!shown) return;
    pending = null;
    framing = { mode, view: null };
    showFraming();
    shown.reframe();
  }
  const showFraming = () => {
    $('frame-join').setAttribute('aria-pressed', String(framing.mode === 'join'));
    $('frame-whole').setAttribute('aria-pressed', String(framing.mode === 'whole'));
  };
  const ZOOM_STEP = 1.5;
  const viewKeys = {
    j: () => frameAs('join'),
    w: () => frameAs('whole'),
    '+': () => zoom(ZOOM_STEP, 320, 240),
    '=': () => zoom(ZOOM_STEP, 320, 240),
    '-': () => zoom(1 / ZOOM_STEP, 320, 240),
  };
  $('frame-join').addEventListener('click', viewKeys.j);
  $('frame-whole').addEventListener('click', viewKeys.w);
  $('zoom-in').addEventListener('click', viewKeys['+']);
  $('zoom-out').addEventListener('click', viewKeys['-']);
  document.addEventListener('keydown', (event) => {
    const action = viewKeys[event.key.toLowerCase()];
    if (!shown || !action || event.altKey || event.ctrlKey || event.metaKey || ownsKey(event.target, event.key)) return;
    event.preventDefault();
    action();
  });
  picture.addEventListener('wheel', (event) => {
    if (!shown) return;
    event.preventDefault();
    // lines and pages of scrolling as pixels, about
    const pixels = event.deltaY * (event.deltaMode === 1 ? 16 : event.deltaMode === 2 ? 400 : 1);
    zoom(Math.exp(-pixels / 300), ...pictureAt(event.clientX, event.clientY));
  }, { passive: false });
  // a pinch: two pointers on the picture, the view following their middle and their distance
  const touching = new Map();
  const pinchOf = () => {
    const [a, b] = [...touching.values()];
    return { x: (a[0] + b[0]) / 2, y: (a[1] + b[1]) / 2, apart: Math.hypot(a[0] - b[0], a[1] - b[1]) };
  };
  picture.addEventListener('pointerdown', (event) => { touching.set(event.pointerId, pictureAt(event.clientX, event.clientY)); });
  picture.addEventListener('pointermove', (event) => {
    if (!touching.has(event.pointerId)) return;
    const before = touching.size === 2 ? pinchOf() : null;
    touching.set(event.pointerId, pictureAt(event.clientX, event.clientY));
    if (!before) return;
    const after = pinchOf();
    pan(after.x - before.x, after.y - before.y);
    if (before.apart > 0 && after.apart > 0) zoom(after.apart / before.apart, after.x, after.y);
  });
  for (const name of ['pointerup', 'pointercancel']) picture.addEventListener(name, (event) => touching.delete(event.pointerId));

  // ---- the record under the pointer ----
  const tooltip = $('tooltip');
  picture.addEventListener('pointermove', (event) => {
    if (!shown) return;
    const box = picture.querySelector('svg.moving').getBoundingClientRect();
    const viewBox = picture.querySelector('svg.moving').viewBox.baseVal;
    const best = shown.recordAt(((event.clientX - box.left) / box.width) * viewBox.width, ((event.clientY - box.top) / box.height) * viewBox.height);
    show(tooltip, best >= 0);
    if (best < 0) return;
    tooltip.textContent = shown.describe(best);
    // beside the pointer, but inside the picture, which clips it: measured
    // at the left edge, where it may take the picture's whole width
    const area = picture.getBoundingClientRect();
    const x = event.clientX - area.left + 12;
    const y = event.clientY - area.top + 12;
    tooltip.style.left = tooltip.style.top = '0px';
    const { width, height } = tooltip.getBoundingClientRect();
    tooltip.style.left = `${Math.max(0, Math.min(x, area.width - width - 2))}px`;
    tooltip.style.top = `${y + height <= area.height - 2 ? y : Math.max(0, y - 24 - height)}px`;
  });
  picture.addEventListener('pointerleave', () => show(tooltip, false));

  // Shows `data`, a PageData object, in place of what was shown: the frame
  // the address names for the first data the page shows, and for every
  // later one (an edit, the same build in other words with `same`) the
  // frame of the same number as the one shown, or the last where the new
  // build has fewer: the reader keeps their place. `read`: the text it was
  // built from and its pairs' spans, for the line of each record's pair.
  // `generation`: the builder's number of the build, for its record numbers
  // (see draw). Data whose format the page cannot read throws Refused, and
  // what was shown stays.
  function showData(data, frame = null, { same = false, read = null, generation = null } = {}) {
    const format = readFormat(data.format);
    pause();
    reading = read;
    lines.record = -1;
    const at = shown === null ? fromHash() ?? 0 : shown.frame();
    shown = draw(data, format, frame, generation);
    // the same frame in other words leaves the procedure scrolled where it was
    shown.go(at, { seen: same });
    document.documentElement.dataset.shown = String(Number(document.documentElement.dataset.shown || 0) + 1);
    return shown;
  }

  return { show: showData, Refused, pictureX, pictureY, planeX, planeY, pan, view: () => shown?.view() ?? null,
    hold, go: (k) => shown?.go(k), frame: () => shown?.frame() ?? null, recordAt: (x, y) => shown?.recordAt(x, y) ?? -1,
    address: () => { if (shown) writeAddress(shown.frame()); } };
})();

// The text of the points. Chromium lays out every line of a text box at
// each change of it (a second for 10^5 lines, ten for 10^6, and a tenth of
// that again for each key typed), so #points holds a window of a large text,
// about WINDOW characters of whole lines, with the rest kept as it was on
// either side; the window moves by its buttons and to a line asked for.
// A text that fits in one window is in the box whole, and the bar is hidden.
const HullviewText = (() => {
  const WINDOW = 1 << 16;
  const box = document.getElementById('points');
  const bar = document.getElementById('points-window');
  const lineBox = document.getElementById('points-line');
  let whole = box.value;
  let head = '';
  let tail = '';
  let headLines = 0;  // the newlines before the window: the line it starts in, from 0
  let tailLines = 0;  // the newlines after it
  const newlines = (text) => {
    let count = 0;
    for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) ++count;
    return count;
  };
  // where line `line` (from 0) of `text` starts; its end if it has fewer lines
  function lineStart(text, line) {
    let at = 0;
    for (let k = 0; k < line && at < text.length; ++k) {
      const end = text.indexOf('\n', at);
      if (end < 0) return text.length;
      at = end + 1;
    }
    return at;
  }
  // C's isspace, where the reader parts numbers
  const blank = (code) => code === 32 || (code >= 9 && code <= 13);
  // Where a window from `start` ends: after the newline that ends the line
  // of its WINDOW-th character; on a line longer than a window, after a blank.
  function windowEnd(start) {
    const reach = start + WINDOW;
    if (reach >= whole.length) return whole.length;
    const newline = whole.indexOf('\n', reach - 1);
    const lineEnd = newline < 0 ? whole.length : newline + 1;
    if (lineEnd - reach < WINDOW) return lineEnd;
    let at = reach - 1;
    while (at < whole.length && !blank(whole.charCodeAt(at))) ++at;
    return Math.min(whole.length, at + 1);
  }
  // Where the window that ends at `end` starts, alike.
  function windowStart(end) {
    const reach = end - WINDOW;
    if (reach <= 0) return 0;
    const lineStart = whole.lastIndexOf('\n', reach - 1) + 1;
    if (reach - lineStart < WINDOW) return lineStart;
    let at = reach;
    while (at > 0 && !blank(whole.charCodeAt(at - 1))) --at;
    return at;
  }
  function sayLines() {
    // a line is counted where it starts; the text's last, unless it is empty
    const lines = newlines(box.value);
    const ended = (text) => text === '' || text.endsWith('\n');
    const first = headLines + 1;
    const last = headLines + lines + (ended(box.value) ? 0 : 1);
    const total = headLines + lines + tailLines + (ended(tail === '' ? box.value : tail) ? 0 : 1);
    document.getElementById('points-window-lines').textContent =
      tr('The box holds lines {0} to {1} of {2}; the others are kept as they are.',
        first.toLocaleString('en-US'), Math.max(first, last).toLocaleString('en-US'), total.toLocaleString('en-US'));
    lineBox.max = String(total);
    document.getElementById('points-earlier').disabled = head === '';
    document.getElementById('points-later').disabled = tail === '';
  }
  // The text from `start` to `end` in the box, the rest beside it.
  function showRange(start, end) {
    head = whole.slice(0, start);
    tail = whole.slice(end);
    headLines = newlines(head);
    tailLines = newlines(tail);
    box.value = whole.slice(start, end);
    show(bar, head !== '' || tail !== '');
    if (!bar.hidden) sayLines();
  }
  // The window from line `line` (from 0), or the last one.
  function showFrom(line) {
    const start = Math.min(lineStart(whole, Math.max(0, line)), windowStart(whole.length));
    showRange(start, windowEnd(start));
  }
  const show = (element, shown) => { if (shown) element.removeAttribute('hidden'); else element.setAttribute('hidden', ''); };
  // before the other listeners of the box, which read the text through this
  box.addEventListener('input', () => {
    whole = head + box.value + tail;
    if (box.value.length > 2 * WINDOW) showFrom(headLines);  // a large text dropped in: windowed again
    else if (!bar.hidden) sayLines();
  });
  // a large paste goes into the text, not through the box, which would lay
  // it all out first; then it is an input like any other
  box.addEventListener('paste', (event) => {
    const pasted = event.clipboardData?.getData('text/plain') ?? '';
    if (pasted.length <= WINDOW) return;
    event.preventDefault();
    whole = whole.slice(0, head.length + box.selectionStart) + pasted + whole.slice(head.length + box.selectionEnd);
    showFrom(headLines);
    box.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
  });
  // the box at its start; the keys' focus, when its button has run out, in the box
  const moved = (button) => {
    box.setSelectionRange(0, 0);
    box.scrollTop = 0;
    if (button?.disabled) box.focus();
  };
  document.getElementById('points-earlier').addEventListener('click', (event) => {
    showRange(windowStart(head.length), head.length);
    moved(event.currentTarget);
  });
  document.getElementById('points-later').addEventListener('click', (event) => {
    const start = whole.length - tail.length;
    showRange(start, windowEnd(start));
    moved(event.currentTarget);
  });
  lineBox.addEventListener('change', () => {
    const line = Number(lineBox.value);
    if (Number.isInteger(line) && line >= 1) { showFrom(line - 1); moved(); }
  });
  document.addEventListener('language-changed', () => { if (!bar.hidden) sayLines(); });
  return {
    // the whole text, typed in the box or not
    get value() { return whole; },
    // a new text, whose window starts at the line the last one's did; its
    // line breaks as a text box has them, one \n each, in the box or not
    set value(text) {
      whole = String(text);
      if (whole.includes('\r')) whole = whole.replace(/\r\n?/g, '\n');
      showFrom(headLines);
    },
  };
})();

// The points: #points holds the koord.txt text, which the tool wrote into
// the page; it is built at load, and again after every change to it. A text
// that cannot be shown leaves the picture of the last one that could, and
// the text itself is never touched.
const HullviewPoints = (() => {
  const points = document.getElementById('points');
  const status = document.getElementById('read-status');
  function readText({ pairs, stoppedAt }) {
    const read = trn('{0} point read', '{0} points read', pairs, pairs.toLocaleString('en-US'));
    if (!stoppedAt) return read;
    const { shown, named } = visibleToken(stoppedAt.token);
    if (named.length === 0) return tr('{0}; reading stopped at line {1}, column {2}: `{3}`', read, stoppedAt.line, stoppedAt.column, shown);
    return tr('{0}; reading stopped at line {1}, column {2}: `{3}`, which holds {4}', read, stoppedAt.line, stoppedAt.column, shown,
      named.join(', '));
  }
  // The token where reading stopped as a student can see it: each character
  // that shows as nothing, as a space or as a box (controls, formats,
  // separators, a byte-order mark, code points unassigned or private, half
  // a surrogate pair) written as its U+ code in brackets; and each of them
  // once, named, so that it is plain why the token is no number.
  const unseen = /[\p{Cc}\p{Cf}\p{Z}\p{Co}\p{Cn}\p{Cs}]/u;
  function visibleToken(token) {
    const codes = [];
    let shown = '';
    for (const character of token) {
      if (!unseen.test(character)) {
        shown += character;
        continue;
      }
      const code = `U+${character.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}`;
      shown += `\u27e8${code}\u27e9`;
      if (!codes.includes(code)) codes.push(code);
    }
    const named = codes.map((code) => tr('{0} ({1})', code, unseenName(code)));
    return { shown, named };
  }
  function unseenName(code) {
    switch (code) {
      case 'U+FEFF': return tr('a byte-order mark');
      case 'U+0000': return tr('a null character');
      case 'U+00A0': return tr('a no-break space');
      case 'U+00AD': return tr('a soft hyphen');
      case 'U+200B': return tr('a zero-width space');
      case 'U+2028': return tr('a line separator');
      case 'U+2029': return tr('a paragraph separator');
    }
    const character = String.fromCodePoint(Number.parseInt(code.slice(2), 16));
    if (/\p{Cc}/u.test(character)) return tr('a control character');
    if (/\p{Cf}/u.test(character)) return tr('an invisible formatting character');
    if (/\p{Z}/u.test(character)) return tr('a space character');
    if (/\p{Cs}/u.test(character)) return tr('half of a surrogate pair');
    return tr('a character with no glyph');
  }
  let builds = 0;
  const building = () => `${tr('building')}\u2026`;
  let said = building;  // what the status says, in the language of the moment
  function settle(state, say) {
    said = say;
    status.textContent = say();
    status.dataset.state = state;
    status.dataset.builds = String(++builds);
  }
  let shownText = null;  // the text whose frames are shown
  // Builds `text` (by default what #points holds) and shows it, in `frame`
  // if given (see draw), at the frame of the same number (`same`: the same
  // build in other words, see show); the builder's answer, or
  // { superseded: true } when a newer build came.
  let asked = 0;  // rebuilds asked for, the newest last
  async function rebuild(text = HullviewText.value, frame = null, { same = false } = {}) {
    const ask = ++asked;
    said = building;
    status.textContent = said();
    status.dataset.state = 'building';
    const result = await HullviewBuilder.build(text);
    if (result.superseded) return result;
    // for the editor: what the module read, before it is drawn; an edit made
    // on it then (a press that waited for it) takes this build's place
    if (result.read) document.dispatchEvent(new CustomEvent('points-read', { detail: { text, read: result.read } }));
    if (ask !== asked) return { superseded: true };
    if (result.tooLarge) {
      settle('too-large', () => tr('Too large for the page: {0}. The picture is of the last points it could show.', result.tooLarge));
      return result;
    }
    try {
      HullviewPage.show(result.data, frame, { same, read: { text, spans: result.read.spans }, generation: result.generation });
    } catch (error) {
      if (!(error instanceof HullviewPage.Refused)) throw error;
      settle('refused', () => tr('Not shown: {0}. The picture is of the last points it could show.', error.message));
      return { ...result, refused: error.message };
    }
    shownText = text;
    settle('done', () => readText(result.read));
    title(text, result.read.pairs);
    // for the editor: what was read from which text, and the frame it is drawn in
    document.dispatchEvent(new CustomEvent('points-shown', { detail: { text, result, view: HullviewPage.view() } }));
    return result;
  }
  // every change: while one build runs, only the newest text waits for it
  points.addEventListener('input', () => rebuild());
  // koord.txt's text, as share.js reads it from #koord (keeping its bytes for links and saved pages)
  HullviewText.value = HullviewShare.fileText;

  // The title, as the tool writes it, in the page's language: the points of
  // the file the page was made of, counted when that text is first built.
  // Only where the tool named the file; otherwise the tool's title stays.
  const heading = document.getElementById('heading');
  const file = { name: heading.dataset.file, text: HullviewText.value, points: null };
  function title(text, pairs) {
    if (!file.name) return;
    if (file.points === null && text === file.text) file.points = pairs;
    if (file.points === null) return;
    heading.textContent = document.title =
      tr('hullview-explain: {0} of {1}', trn('{0} point', '{0} points', file.points, file.points), file.name);
  }

  // In another language the same points are built again, for the module
  // writes the frames' words, and shown at the frame of the same number;
  // a text that could not be shown is tried again after them, to say why
  // in the new words, and the picture stays of the one that could.
  document.addEventListener('language-changed', async () => {
    status.textContent = said();
    title(null, 0);
    if (shownText === null) {
      rebuild();
      return;
    }
    const wanted = HullviewText.value;
    const result = await rebuild(shownText, null, { same: true });
    if (!result.superseded && wanted !== shownText && HullviewText.value === wanted) rebuild(wanted);
  });
  // the points of a link, when the address holds some, in place of the file's (share.js)
  if (HullviewShare.linked) {
    HullviewShare.linked.then((text) => {
      if (text !== null) HullviewText.value = text;
      rebuild();
    });
  } else {
    rebuild();
  }
  return { rebuild };
})();
