// Present mode, for a lecture on a projector: the picture fills the screen,
// the frame's account is a large caption under it and the console's last
// lines stand beside it (the style sheet's html.present). The stepping keys
// work as ever; the controls are hidden until the pointer moves, and show
// while it moves or one of them has the keyboard's focus. On by "present" in the
// address (#frame=12&present, which page.js keeps as the frame changes), by
// the button #present and by P; P or Escape leaves it, and the page is as
// it was, scrolled where it was. F and #full-screen: present mode on the
// whole screen, by the Fullscreen API, which Escape leaves as the browser
// does. The page is not edited in present mode (editor.js asks `on`).
'use strict';

const HullviewPresent = (() => {
  const RESTS_AFTER = 3000;  // ms of a still pointer before the controls hide
  const root = document.documentElement;
  const $ = (id) => document.getElementById(id);
  const button = $('present');
  const fullButton = $('full-screen');
  const controls = button.closest('.controls');
  const picture = $('picture');
  let on = false;

  // The picture's scale, in CSS px per unit of its viewBox, as the SVG
  // fits the box to it (the lesser of the two): the style sheet sizes the
  // numbers beside the records and the least width of a mark by it, which
  // are in the picture's units.
  {
    const drawing = picture.querySelector('svg.moving');
    new ResizeObserver(() => {
      const { width, height } = drawing.getBoundingClientRect();
      const view = drawing.viewBox.baseVal;
      if (width > 0 && height > 0) picture.style.setProperty('--picture-scale', String(Math.min(width / view.width, height / view.height)));
    }).observe(picture);
  }

  // ---- the controls: hidden until the pointer moves, shown at every move of it and while one has the keyboard's focus or the pointer ----
  let restTimer = 0;
  const held = () => controls.matches(':hover') || controls.querySelector(':focus-visible') !== null;
  function rest() {
    if (on && !held()) root.dataset.resting = '';
  }
  function wake() {
    delete root.dataset.resting;
    clearTimeout(restTimer);
    if (on) restTimer = setTimeout(rest, RESTS_AFTER);
  }
  document.addEventListener('pointermove', wake);
  controls.addEventListener('focusin', wake);
  controls.addEventListener('focusout', wake);

  // The console's box, changed in size by present mode or by the screen:
  // its last lines in view again, where each frame puts them.
  {
    const consoleBox = $('console');
    new ResizeObserver(() => { consoleBox.scrollTop = consoleBox.scrollHeight; }).observe(consoleBox);
  }

  // ---- on and off ----
  let scrolled = [0, 0];  // where the page was scrolled when present mode began
  let fullScreenOurs = false;  // full screen asked for here, left with present mode
  // `fromAddress`: turned on or off by the address, which says so already
  function set(wanted, { fromAddress = false } = {}) {
    if (wanted === on) return;
    on = wanted;
    if (on) scrolled = [window.scrollX, window.scrollY];
    root.classList.toggle('present', on);
    button.setAttribute('aria-pressed', String(on));
    if (on) {
      // the controls hidden from the start, unless the pointer or the
      // keyboard's focus is on them (the button clicked, or pressed)
      rest();
    } else {
      wake();
      if (fullScreenOurs && document.fullscreenElement) document.exitFullscreen();
      window.scrollTo(...scrolled);
    }
    document.dispatchEvent(new CustomEvent('present-changed', { detail: { present: on, fromAddress } }));
  }

  // ---- full screen ----
  function fullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    set(true);
    fullScreenOurs = true;
    root.requestFullscreen().catch(() => { fullScreenOurs = false; });
  }
  if (!document.fullscreenEnabled) fullButton.hidden = true;
  document.addEventListener('fullscreenchange', () => {
    const full = document.fullscreenElement !== null;
    fullButton.setAttribute('aria-pressed', String(full));
    if (!full) fullScreenOurs = false;
  });

  // ---- the button, the keys, the address ----
  button.addEventListener('click', () => set(!on));
  fullButton.addEventListener('click', fullScreen);
  // where a key is the field's own: text, numbers, menus
  const typing = (target) =>
    target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement || target.isContentEditable ||
    (target instanceof HTMLInputElement && !['button', 'checkbox', 'radio', 'range', 'file'].includes(target.type));
  document.addEventListener('keydown', (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey || typing(event.target)) return;
    const key = event.key.toLowerCase();
    if (key === 'p') set(!on);
    else if (key === 'f') fullScreen();
    // in full screen Escape is the browser's, and leaves full screen only
    else if (key === 'escape' && on && !document.fullscreenElement) set(false);
    else return;
    event.preventDefault();
  });
  const inAddress = () => new URLSearchParams(location.hash.slice(1)).has('present');
  window.addEventListener('hashchange', () => set(inAddress(), { fromAddress: true }));
  set(inAddress(), { fromAddress: true });

  return {
    get on() { return on; },
    // what the address holds after the frame: "&present", or nothing
    get addressPart() { return on ? '&present' : ''; },
  };
})();
