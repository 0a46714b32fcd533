// The page's modes: Watch (every frame of the build, as page.js shows it),
// Predict (each question of the build asked before its answer is shown)
// and Walk (the student carries out the joins). Every question, answer,
// grade and advice is the module's, HullviewBuilder.exercise, which runs
// the program's own build and step rule: this script asks, shows what it
// was told and keeps the attempt. Without that call the modes are not
// offered at all.
'use strict';

const HullviewModes = (() => {
  const $ = (id) => document.getElementById(id);
  const SVG = 'http://www.w3.org/2000/svg';
  const MODES = ['watch', 'predict', 'walk'];
  const KEYS = { 1: 'watch', 2: 'predict', 3: 'walk' };
  // a tailored set: the shape and the counts it takes, a seed making both
  const TAILORED = { shape: 'uniform', least: 8, most: 40 };
  const available = typeof HullviewBuilder?.exercise === 'function';
  const show = (element, shown) => { if (shown) element.removeAttribute('hidden'); else element.setAttribute('hidden', ''); };

  // ---- the address: #mode=..., and seed=... for a tailored set walked ----
  const asked = new URLSearchParams(location.hash.slice(1));
  let mode = available && MODES.includes(asked.get('mode')) ? asked.get('mode') : 'watch';
  let seed = /^\d{1,9}$/.test(asked.get('seed') ?? '') ? asked.get('seed') : null;
  const addressPart = () => {
    if (mode === 'watch') return '';
    return `&mode=${mode}${mode === 'walk' && walk.shape ? `&seed=${walk.shape.seed}` : ''}`;
  };

  // ---- the points shown, as page.js drew them last ----
  let shown = null;  // { text, data, view }

  // ---- the attempts: one each for predict and the two ways of walking, kept by their text ----
  // { mode, text, shape, moves: [{ answer, time } | { hint: true, time }], began, response, said }
  let predict = null;
  const walk = { way: 'walk-help', shape: null, attempt: null, graded: false };
  const watch = { frame: null };  // the Watch frame, kept while another mode is on
  const storeKey = (attempt) => `hullview-attempt:${attempt.mode}:${textKey(attempt.text)}`;
  // a short key of a long text: its length and a 53-bit hash of it
  function textKey(text) {
    let h1 = 0xdeadbeef, h2 = 0x41c6ce57;
    for (let k = 0; k < text.length; ++k) {
      const c = text.charCodeAt(k);
      h1 = Math.imul(h1 ^ c, 2654435761);
      h2 = Math.imul(h2 ^ c, 1597334677);
    }
    h1 = Math.imul(h1 ^ (h1 >>> 16), 2246822507) ^ Math.imul(h2 ^ (h2 >>> 13), 3266489909);
    h2 = Math.imul(h2 ^ (h2 >>> 16), 2246822507) ^ Math.imul(h1 ^ (h1 >>> 13), 3266489909);
    return `${text.length}-${(4294967296 * (2097151 & h2) + (h1 >>> 0)).toString(36)}`;
  }
  function keep(attempt) {
    try {
      localStorage.setItem(storeKey(attempt), JSON.stringify({ moves: attempt.moves, began: attempt.began, shape: attempt.shape }));
    } catch { /* no storage here (a file page in a strict browser): the attempt lasts as long as the page */ }
  }
  function attemptOf(exerciseMode, text, shape = null) {
    const attempt = { mode: exerciseMode, text, shape, moves: [], began: Date.now(), response: null, said: null };
    try {
      const kept = JSON.parse(localStorage.getItem(storeKey(attempt)) ?? 'null');
      if (kept && Array.isArray(kept.moves)) Object.assign(attempt, { moves: kept.moves, began: Number(kept.began) || attempt.began, shape: kept.shape ?? shape });
    } catch { /* nothing kept, or not readable: a fresh attempt */ }
    return attempt;
  }
  const current = () => (mode === 'predict' ? predict : mode === 'walk' ? walk.attempt : null);

  // ---- the module's answer for an attempt: the newest asked wins ----
  let asking = 0;
  async function ask(attempt) {
    const ticket = ++asking;
    const response = await HullviewBuilder.exercise(attempt.text, attempt.mode, attempt.moves);
    if (ticket !== asking || attempt !== current()) return null;
    if (response.error !== undefined && response.at === undefined) {
      // points the page cannot have: said, and nothing asked
      attempt.said = { error: response.error };
      attempt.response = null;
      return null;
    }
    if (response.error !== undefined) {
      // a move the module could not take: said, and taken back with those after it
      attempt.moves.splice(Math.max(0, Number(response.at) || 0));
      attempt.said = { error: response.error };
      keep(attempt);
      return ask(attempt);
    }
    attempt.response = response;
    return response;
  }

  // ---- the words of a question (the module gives its parts; the sentence is the page's) ----
  const END_NAMES = {
    upperLeft: () => tr('upper left'), upperRight: () => tr('upper right'), lowerLeft: () => tr('lower left'), lowerRight: () => tr('lower right'),
  };
  function questionWords(q) {
    const range = q.range ? tr('records {0}..{1}, depth {2}', q.range[0], q.range[1], q.depth) : '';
    switch (q.kind) {
      case 'baseCase': return tr('Base case of {0}: which turn do its three records take?', range);
      case 'step': return tr('Join of {0}: the {1} end steps from record {2}, its fixed end at {3}, its prev {4}, its next {5}. Where is it after the step?',
        range, END_NAMES[q.end]?.() ?? q.end, q.from, q.fixed, q.prev, q.next);
      case 'console': return tr('What does the console get with this step?');
      case 'tangents': return tr("Join of {0}: which records are the tangents' ends? Choose four: upper left, upper right, lower left, lower right.", range);
      case 'cutOff': return tr('Join of {0}: which records does the relinking cut off? Choose them all, or none.', range);
      case 'finalCheck': return tr("Which corners did the walk's outline miss? Choose them all, or none.");
      default: return q.kind;
    }
  }
  const KIND_NAMES = {
    baseCase: () => tr('a base case'), step: () => tr('a step'), console: () => tr('the console'), tangents: () => tr('the tangents found'),
    cutOff: () => tr('cut off'), finalCheck: () => tr('the final check'),
  };
  const choosesRecords = (q) => q && ['tangents', 'cutOff', 'finalCheck'].includes(q.kind);
  // an answer in words: its choice's label where the question offers it
  const answerText = (answer, question = null) => {
    const choice = question?.choices?.find((c) => JSON.stringify(c.answer) === JSON.stringify(answer));
    if (choice) return choice.label;
    if (Array.isArray(answer)) return answer.length ? answer.join(' ') : tr('none');
    if (answer === '') return tr('nothing');
    if (typeof answer === 'string') return JSON.stringify(answer);
    return String(answer);
  };

  // ---- drawing: the records chosen, and in Walk the state as it stands ----
  const picture = $('picture');
  const layer = document.createElementNS(SVG, 'svg');
  layer.setAttribute('class', 'mode-marks');
  layer.setAttribute('aria-hidden', 'true');
  picture.insertBefore(layer, picture.querySelector('svg.names'));
  const mark = (name, attributes) => {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    layer.append(element);
    return element;
  };
  const px = (i) => HullviewPage.pictureX(shown.view, shown.data.x[i]);
  const py = (i) => HullviewPage.pictureY(shown.view, shown.data.y[i]);
  const drawn = (i) => shown && i >= 0 && i < shown.data.count && shown.data.x[i] !== null && shown.data.y[i] !== null;
  function drawMarks() {
    layer.replaceChildren();
    if (!shown || mode === 'watch') return;
    layer.setAttribute('viewBox', `0 0 ${shown.view.width} ${shown.view.height}`);
    const attempt = current();
    const state = mode === 'walk' ? attempt?.response?.state : null;
    const q = attempt?.response?.open;
    if (state) {
      // in a join, the half through its lo is the left one, through its hi the right
      const [lo, hi] = q?.range ?? [-1, -1];
      for (const cycle of state.cycles) {
        const corners = cycle.filter(drawn).map((i) => `${px(i).toFixed(2)},${py(i).toFixed(2)}`);
        const half = cycle.includes(lo) ? ' left' : cycle.includes(hi) ? ' right' : '';
        if (corners.length) mark('path', { d: `M${corners.join('L')}Z`, class: `cycle${half}` });
      }
      const [ul, ur, ll, lr] = state.ends ?? [-1, -1, -1, -1];
      for (const [a, b, name] of [[ul, ur, 'tangent upper'], [ll, lr, 'tangent lower']])
        if (drawn(a) && drawn(b)) mark('line', { x1: px(a), y1: py(a), x2: px(b), y2: py(b), class: name });
    }
    if (state && q?.kind === 'step') {
      const at = (i, name, d) => { if (drawn(i)) mark('path', { d: d(px(i), py(i)), class: name }); };
      if (drawn(q.from)) mark('circle', { cx: px(q.from), cy: py(q.from), r: 8, class: 'moving-end' });
      at(q.fixed, 'fixed-end', (x, y) => `M${x},${y - 7}L${x + 7},${y}L${x},${y + 7}L${x - 7},${y}z`);
      at(q.prev, 'prev-mark', (x, y) => `M${x},${y - 9}L${x + 8},${y + 5}L${x - 8},${y + 5}z`);
      at(q.next, 'next-mark', (x, y) => `M${x - 6},${y - 6}h12v12h-12z`);
    }
    for (const i of choosesRecords(q) ? chosenRecords() : []) {
      if (drawn(i)) mark('circle', { cx: px(i), cy: py(i), r: 7, class: 'mode-chosen' });
    }
  }

  // ---- the records chosen for an answer: typed, or clicked in the picture ----
  const recordsInput = $('question-records-input');
  const chosenRecords = () => recordsInput.value.split(/[\s,;]+/).filter((word) => /^\d+$/.test(word)).map(Number);
  function choose(record) {
    const q = current()?.response?.open;
    if (!q) return;
    if (q.kind === 'step' && mode === 'walk') {
      // the end's own record, its prev or its next: the choice that names it
      const choice = (q.choices ?? []).find((c) => c.answer === record);
      if (choice) answer(choice.answer);
      return;
    }
    if (!choosesRecords(q)) return;
    const records = chosenRecords();
    // tangents' ends in order, and one record may be two ends; a set toggles
    const next = q.kind === 'tangents' ? [...records, record].slice(-4) : records.includes(record) ? records.filter((r) => r !== record) : [...records, record];
    recordsInput.value = next.join(' ');
    drawMarks();
  }
  recordsInput.addEventListener('input', drawMarks);
  recordsInput.addEventListener('keydown', (event) => { if (event.key === 'Enter') { event.preventDefault(); confirmRecords(); } });
  function confirmRecords() {
    const q = current()?.response?.open;
    if (!choosesRecords(q)) return;
    const records = chosenRecords();
    answer(q.kind === 'tangents' ? records : [...new Set(records)].sort((a, b) => a - b));
  }
  $('question-confirm').addEventListener('click', confirmRecords);
  // a press on the picture chooses a record while one is asked for, and in
  // Walk it is always an answer: the editor's click to add a point is not
  const picksRecords = () => mode === 'walk' || (mode === 'predict' && choosesRecords(predict?.response?.open));
  window.addEventListener('pointerdown', (event) => {
    if (!picksRecords() || !shown || !picture.contains(event.target)) return;
    event.stopPropagation();
    event.preventDefault();
    const moving = picture.querySelector('svg.moving');
    const box = moving.getBoundingClientRect();
    const { width, height } = moving.viewBox.baseVal;
    const record = HullviewPage.recordAt(((event.clientX - box.left) / box.width) * width, ((event.clientY - box.top) / box.height) * height);
    if (record >= 0) choose(record);
  }, true);
  window.addEventListener('contextmenu', (event) => { if (picksRecords() && picture.contains(event.target)) event.stopPropagation(); }, true);

  // ---- a move given ----
  let answering = false;
  async function answer(given, { hint = false } = {}) {
    const attempt = current();
    const q = attempt?.response?.open;
    if (!q || answering) return;
    answering = true;
    attempt.moves.push(hint ? { hint: true, time: Date.now() - attempt.began } : { answer: given, time: Date.now() - attempt.began });
    attempt.said = { move: attempt.moves.length - 1 };
    keep(attempt);
    recordsInput.value = '';
    try {
      const response = await ask(attempt);
      if (!response) return;
      // the frame of the answer, as far as the next question lets it be shown
      if (mode === 'predict') HullviewPage.hold(heldFrame(response));
      if (mode === 'predict') HullviewPage.go(q.frame);
      render({ focus: true });
    } finally {
      answering = false;
    }
  }
  // the last frame a question lets the page show: the one before its answer's
  const heldFrame = (response) => (response.open ? Math.max(0, response.open.frame - 1) : null);

  // ---- what the regions say ----
  function render({ focus = false } = {}) {
    document.documentElement.dataset.mode = mode;
    for (const button of document.querySelectorAll('.mode-buttons button')) button.setAttribute('aria-pressed', String(button.dataset.mode === mode));
    const attempt = current();
    const response = attempt?.response;
    show($('walk-setup'), mode === 'walk');
    show($('mode-actions'), mode !== 'watch' && !!response);
    show($('question'), mode !== 'watch');
    show($('walk-console-box'), mode === 'walk' && !!response?.state);
    $('walk-mine').setAttribute('aria-pressed', String(!walk.shape));
    $('walk-seed').textContent = walk.shape ? tr('seed {0}, {1} points', walk.shape.seed, walk.shape.count) : '';
    for (const way of document.getElementsByName('walk-way')) way.checked = way.value === walk.way;
    show($('grade-walk'), mode === 'walk' && walk.way === 'walk-grade');
    show($('hint'), mode === 'walk');
    show($('skip'), mode === 'predict');
    $('score').textContent = '';
    show($('grade'), false);
    if (mode === 'watch' || !response) {
      Object.assign($('question').dataset, { index: '', kind: '', frame: '' });
      $('question-text').textContent = mode === 'watch' ? '' : `${tr('building')}\u2026`;
      $('question-choices').replaceChildren();
      show($('question-records'), false);
      $('verdict').textContent = '';
      drawMarks();
      return;
    }
    $('verdict').textContent = verdict(attempt);
    const q = response.open;
    // what is asked, for a reader of the page's parts (its tests): never its answer
    Object.assign($('question').dataset, { index: q?.index ?? '', kind: q?.kind ?? '', frame: q?.frame ?? '' });
    $('question-text').textContent = q ? questionWords(q) : tr('Every question of the build is answered.');
    const choices = $('question-choices');
    choices.replaceChildren();
    for (const choice of q?.choices ?? []) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = choice.label;
      button.dataset.answer = JSON.stringify(choice.answer);
      button.addEventListener('click', () => answer(choice.answer));
      choices.append(button);
    }
    show($('question-records'), choosesRecords(q));
    $('question-records-label').textContent = q?.kind === 'tangents' ? tr('the four ends, by number') : tr('the records, by number');
    $('walk-console').textContent = response.state?.console ?? '';
    $('walk-console').scrollTop = $('walk-console').scrollHeight;
    $('skip').disabled = $('hint').disabled = !q;
    $('score').textContent = score(attempt);
    if (mode === 'walk' && (walk.way === 'walk-help' ? !q : walk.graded)) showGrade(response);
    drawMarks();
    if (focus) (choices.querySelector('button') ?? (choosesRecords(q) ? recordsInput : $('score'))).focus?.();
  }
  // the last move's verdict, where there is one to say: in Predict and
  // while helped at once, never while the walk is graded at the end
  function verdict(attempt) {
    const said = attempt.said;
    if (said?.error) return said.error;
    if (said?.move === undefined || (attempt.mode === 'walk-grade' && !walk.graded)) return '';
    const move = attempt.response.moves[said.move];
    if (!move || attempt.moves[said.move]?.hint) return move ? tr("The program's move: {0}.", answerText(move.right, move.question)) : '';
    if (move.matched) return tr('Right: {0}.', answerText(move.right, move.question));
    return tr("Not right: {0}, the program's is {1}. {2}", answerText(move.given, move.question), answerText(move.right, move.question), move.advice ?? '');
  }
  // first-try right of asked; hints and skips are not asked
  function score(attempt) {
    const { moves } = attempt.response;
    let asked = 0, right = 0;
    moves.forEach((move, k) => { if (!attempt.moves[k]?.hint) { ++asked; if (move.matched) ++right; } });
    if (attempt.mode === 'walk-grade' && !walk.graded) return trn('{0} move made', '{0} moves made', attempt.moves.length, attempt.moves.length);
    return trn('{0} of {1} right', '{0} of {1} right', asked, right, asked);
  }
  function showGrade(response) {
    const { grade } = response;
    const box = $('grade');
    box.replaceChildren();
    const line = (text) => { const p = document.createElement('p'); p.textContent = text; box.append(p); return p; };
    line(tr("{0} of {1} moves matched the program's; {2}.", grade.matched, grade.total, trn('{0} hint', '{0} hints', grade.hints, grade.hints)));
    if (grade.firstWrong) {
      const w = grade.firstWrong;
      line(tr("The first move that differs is move {0} ({1}): yours {2}, the program's {3}.", w.index + 1, KIND_NAMES[w.question.kind]?.() ?? w.question.kind,
        answerText(w.given, w.question), answerText(w.right, w.question)));
      const model = document.createElement('button');
      model.type = 'button';
      model.id = 'model-answer';
      model.textContent = tr('the model answer, in Watch mode at that move');
      model.addEventListener('click', () => { watch.frame = w.question.frame; switchTo('watch'); });
      box.append(model);
    } else {
      line(tr("No move differs from the program's."));
    }
    const fresh = document.createElement('button');
    fresh.type = 'button';
    fresh.textContent = tr('New points');
    fresh.addEventListener('click', newPoints);
    box.append(fresh);
    show(box, true);
  }

  // ---- switching ----
  async function begin() {
    const attempt = current();
    if (!attempt) { render(); return; }
    if (!attempt.response) render();
    const response = await ask(attempt);
    if (!response) return;
    if (mode === 'predict') HullviewPage.hold(heldFrame(response));
    render();
  }
  function switchTo(next) {
    if (!available || next === mode) return;
    if (mode === 'watch') watch.frame = HullviewPage.frame();
    if (mode === 'predict' && predict) predict.frame = HullviewPage.frame();
    mode = next;
    HullviewPage.hold(null);
    if (next === 'watch') {
      if (watch.frame !== null) HullviewPage.go(watch.frame);
    } else if (next === 'predict') {
      if (shown && predict?.text !== shown.text) predict = attemptOf('predict', shown.text);
      if (predict?.response) HullviewPage.hold(heldFrame(predict.response));
      if (predict) HullviewPage.go(predict.frame ?? 0);
    } else {
      if (shown && !walk.attempt) walk.attempt = attemptOf(walk.way, shown.text);
      HullviewPage.hold(0);
    }
    writeAddress();
    begin();
  }
  const writeAddress = () => HullviewPage.address();
  for (const button of document.querySelectorAll('.mode-buttons button')) button.addEventListener('click', () => switchTo(button.dataset.mode));
  document.addEventListener('keydown', (event) => {
    const next = KEYS[event.key];
    if (!next || event.altKey || event.ctrlKey || event.metaKey || !available) return;
    const target = event.target;
    if (target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement || target.isContentEditable) return;
    if (target instanceof HTMLInputElement && !['checkbox', 'radio', 'button', 'range'].includes(target.type)) return;
    event.preventDefault();
    switchTo(next);
  });

  // ---- Walk: on the student's points or a tailored set; the two ways ----
  async function walkOn(text, shape) {
    walk.shape = shape;
    walk.graded = false;
    walk.attempt = attemptOf(walk.way, text, shape);
    writeAddress();
    await begin();
  }
  async function tailored(seedText) {
    const table = HullviewBuilder.shapes;
    const count = TAILORED.least + (Number(seedText) % (TAILORED.most - TAILORED.least + 1));
    const name = table.shapes.some((s) => s.name === TAILORED.shape) ? TAILORED.shape : table.shapes[0].name;
    const text = await HullviewBuilder.shape(name, count, seedText);
    pending = text;
    putPoints(text);
    return { text, shape: { name, count, seed: String(seedText) } };
  }
  let pending = null;  // the text of a tailored set on its way to being shown
  // `text` in #points as if typed there: an edit the editor can undo, built
  function putPoints(text) {
    HullviewText.value = text;
    $('points').dispatchEvent(new Event('input', { bubbles: true }));
  }
  async function newPoints() {
    if (mode !== 'walk') { switchTo('walk'); }
    const fresh = String(Math.floor(Math.random() * 1e9));
    const { text, shape } = await tailored(fresh);
    await walkOn(text, shape);
  }
  $('walk-new').addEventListener('click', newPoints);
  $('walk-mine').addEventListener('click', () => { if (shown) walkOn(shown.text, null); });
  for (const way of document.getElementsByName('walk-way')) {
    way.addEventListener('change', () => {
      if (!way.checked) return;
      walk.way = way.value;
      if (walk.attempt) walkOn(walk.attempt.text, walk.shape);
    });
  }
  $('grade-walk').addEventListener('click', () => { walk.graded = true; render({ focus: false }); $('grade').focus?.(); });
  // the attempt of this mode on these points forgotten, and begun anew
  $('attempt-restart').addEventListener('click', () => {
    const attempt = current();
    if (!attempt) return;
    try { localStorage.removeItem(storeKey(attempt)); } catch { /* nothing was kept */ }
    if (mode === 'predict') {
      predict = attemptOf('predict', attempt.text);
      HullviewPage.hold(0);
      HullviewPage.go(0);
      begin();
    } else {
      walkOn(attempt.text, walk.shape);
    }
  });
  $('hint').addEventListener('click', () => answer(null, { hint: true }));
  $('skip').addEventListener('click', () => answer(null, { hint: true }));
  // an edit of the points while a walk goes on: asked before it starts again
  $('walk-restart').addEventListener('click', () => { show($('question-changed'), false); if (shown) walkOn(shown.text, null); });
  $('walk-keep').addEventListener('click', () => {
    show($('question-changed'), false);
    putPoints(walk.attempt.text);
  });

  // ---- Save my attempt: the attempt file ----
  $('save-attempt').addEventListener('click', () => {
    const attempt = current();
    if (!attempt?.response) return;
    const file = { format: 'hullview-attempt 1' };
    if (attempt.shape) file.shape = attempt.shape;
    else file.points = attempt.text;
    const { grade } = attempt.response;
    Object.assign(file, { mode: attempt.mode, moves: attempt.moves, score: { matched: grade.matched, total: grade.total, hints: grade.hints } });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([`${JSON.stringify(file, null, 1)}\n`], { type: 'application/json' }));
    link.download = 'attempt.json';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  });

  // ---- the points shown: each build the page draws ----
  document.addEventListener('points-shown', ({ detail: { text, result, view } }) => {
    shown = { text, data: result.data, view };
    if (!available) return;
    if (mode === 'predict' && predict?.text !== text) predict = attemptOf('predict', text);
    if (mode === 'walk') {
      if (pending === text) {
        pending = null;  // a tailored set, which walkOn has begun on
      } else if (!walk.attempt || (walk.attempt.text !== text && walk.attempt.moves.length === 0)) {
        walk.shape = seed !== null && !walk.attempt ? walk.shape : null;
        walk.attempt = attemptOf(walk.way, text, walk.shape);
      } else if (walk.attempt.text !== text) {
        show($('question-changed'), true);
        $('walk-restart').focus();
        return;
      }
      HullviewPage.hold(0);
    }
    begin();
  });
  document.addEventListener('language-changed', () => render());
  // zoomed or panned: the marks drawn again in the view the records are
  document.addEventListener('view-changed', ({ detail: { view } }) => { if (shown) { shown.view = view; drawMarks(); } });

  // on: the mode group, and the first mode the address named
  show($('modes'), available);
  if (available) {
    render();
    if (mode === 'walk' && seed !== null) {
      tailored(seed).then(({ text, shape }) => walkOn(text, shape));
    }
  }

  return { get addressPart() { return addressPart(); }, get mode() { return mode; }, asks: mode !== 'watch' };
})();
