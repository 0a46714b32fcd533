// The page shared and kept: a link to the frame shown that holds the
// points, the page saved with its points as a page of its own, the frame
// shown as one picture (SVG or PNG); printing is page.css's. This script
// runs before the others: the page it saves is the page as the tool wrote
// it, taken here before any script changes it (a page opened from a file
// cannot fetch itself), and a link's points come in before the first build
// (page.js waits for `linked`).
'use strict';

const HullviewShare = (() => {
  const SVG = 'http://www.w3.org/2000/svg';
  // The longest address firefox opens (chromium's is twice as long).
  const LINK_LIMIT = 1024 * 1024;
  // the page as parsed so far, all but the scripts after this one, which no script changes
  const pristine = document.documentElement.cloneNode(true);
  const self = document.currentScript;
  const $ = (id) => document.getElementById(id);

  // ---- bytes: base64, base64url, deflate-raw ----
  function base64(bytes) {
    let binary = '';
    for (let k = 0; k < bytes.length; k += 0x8000) binary += String.fromCharCode(...bytes.subarray(k, k + 0x8000));
    return btoa(binary);
  }
  const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const toUrl = (text) => text.replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  class Unreadable extends Error {}
  function fromUrl(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) throw new Unreadable();
    return fromBase64(text.replace(/-/g, '+').replace(/_/g, '/') + '='.repeat((4 - (text.length % 4)) % 4));
  }
  async function through(bytes, stream) {
    return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
  }

  // ---- the points the page opened with: the file's, or a link's ----
  // koord.txt's bytes as the program reads them: UTF-8, a byte-order mark
  // kept (a number's first character), what is not UTF-8 as U+FFFD
  const textOf = (bytes) => new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
  const fileBytes = fromBase64($('koord').textContent.replace(/\s+/g, ''));
  // kept as bytes, so that a link or a page of the points unedited holds
  // them as they were, a byte-order mark and bytes not UTF-8 included;
  // `shown`, the text as #points holds it, every line break one \n
  const openedAs = (bytes) => {
    const text = textOf(bytes);
    return { bytes, text, shown: text.replace(/\r\n?/g, '\n') };
  };
  let opened = openedAs(fileBytes);
  let linkPart = null;  // the address's points= part, once its points are opened
  // the whole text, of which #points may hold a window (page.js)
  const unedited = () => HullviewText.value === opened.shown;
  // the bytes of the points now: as opened, or the text's UTF-8 after an edit
  const bytesNow = () => (unedited() ? opened.bytes : new TextEncoder().encode(HullviewText.value));

  const loaded = new Promise((resolve) => document.addEventListener('DOMContentLoaded', resolve, { once: true }));
  let saidOnOpening = () => '';
  const sayOnOpening = (message) => {
    saidOnOpening = message;
    $('link-status').textContent = message();
    $('link-status').hidden = false;
  };
  // The text of the address's points= part, or null when it has none or
  // they cannot be read (said in #link-status; the page's own are shown).
  async function openLink(part) {
    let bytes = null, why = null;
    try {
      bytes = await through(fromUrl(part), new DecompressionStream('deflate-raw'));
    } catch (error) {
      why = error instanceof Unreadable ? () => tr('they are not in base64url') : () => tr('they are not deflate-raw data');
    }
    await loaded;  // the words are language.js's, which runs after this script
    if (why) {
      sayOnOpening(() => tr("The link's points could not be read: {0}. The page shows its own points.", why()));
      return null;
    }
    opened = openedAs(bytes);
    linkPart = part;
    sayOnOpening(() => tr("Opened with the link's points, in place of the page's own."));
    return opened.text;
  }
  const askedFor = () => new URLSearchParams(location.hash.slice(1)).get('points');
  const asked = askedFor();
  const linked = asked === null ? null : openLink(asked);
  // a link to other points put in the address of the page open: opened as in a page of its own
  window.addEventListener('hashchange', () => {
    const part = askedFor();
    if (part !== null && part !== linkPart) location.reload();
  });

  // ---- what the buttons make ----
  let said = () => '';
  const say = (message) => { said = message; $('share-status').textContent = message(); };
  // the file's name, `ending` in place of its extension
  function named(ending) {
    const file = ($('heading').dataset.file || 'koord.txt').split(/[\\/]/).pop();
    return (file.replace(/\.[^.]*$/, '') || 'koord') + ending;
  }
  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }
  const frameNumber = () => new URLSearchParams(location.hash.slice(1)).get('frame') ?? '1';

  // The address of this page at the frame shown, with its points.
  async function link() {
    const compressed = await through(bytesNow(), new CompressionStream('deflate-raw'));
    const hash = new URLSearchParams(location.hash.slice(1));
    hash.set('points', toUrl(base64(compressed)));
    return `${location.href.split('#')[0]}#${hash}`;
  }
  async function copyLink() {
    const address = await link();
    const field = $('share-link');
    const frame = frameNumber();
    if (address.length > LINK_LIMIT) {
      field.hidden = true;
      say(() => tr('The link would be {0} MiB long, more than browsers take: save the page instead.', (address.length / 1048576).toFixed(1)));
      return;
    }
    try {
      await navigator.clipboard.writeText(address);
      field.hidden = true;
      say(() => tr('A link to frame {0}, with the points, is copied.', frame));
    } catch {
      // refused, as some browsers do on pages opened from a file: the link shown, selected, to copy by hand
      field.value = address;
      field.hidden = false;
      field.focus();
      field.select();
      say(() => tr('The browser would not copy: the link to frame {0} is in the field, selected, to copy.', frame));
    }
  }

  // The page as the tool wrote it, with the points now as its own.
  function page() {
    const copy = pristine.cloneNode(true);
    copy.querySelector('#koord').textContent = base64(bytesNow()).replace(/.{76}/g, '$&\n');
    copy.dataset.language = HullviewLanguage.language;
    const body = copy.querySelector('body');
    let after = false;
    for (const script of document.scripts) {
      if (after) body.append('\n', script.cloneNode(true));
      after ||= script === self;
    }
    return `<!DOCTYPE html>\n${copy.outerHTML}\n`;
  }

  // ---- the frame shown as one picture ----
  // what the marks are drawn with, from the page's style, written on each
  // element: the picture holds no style sheet, and no variables, which not
  // every renderer knows
  const PAINT = ['fill', 'fill-opacity', 'fill-rule', 'stroke', 'stroke-width', 'stroke-dasharray', 'stroke-dashoffset',
    'stroke-linecap', 'stroke-linejoin', 'stroke-opacity', 'opacity', 'marker-start', 'marker-mid', 'marker-end',
    'font-family', 'font-size', 'font-weight', 'font-style', 'text-anchor', 'shape-rendering'];
  // `copy`, a copy of `live`, with the style of live written on it and its
  // parts that are not drawn left out; in `defs`, everything is kept
  function painted(live, copy, defs = false) {
    const style = getComputedStyle(live);
    for (const name of PAINT) {
      const value = style.getPropertyValue(name);
      if (value) copy.setAttribute(name, value.replace(/url\("([^"]*)"\)/, 'url($1)').replace(/(\d)px/g, '$1'));
    }
    copy.removeAttribute('hidden');
    copy.removeAttribute('style');
    const lives = [...live.children];
    const copies = [...copy.children];
    lives.forEach((child, k) => {
      const inDefs = defs || child.localName === 'defs';
      if (!inDefs && getComputedStyle(child).display === 'none') copies[k].remove();
      else painted(child, copies[k], inDefs);
    });
    return copy;
  }
  function text(x, y, words, size) {
    const element = document.createElementNS(SVG, 'text');
    for (const [name, value] of Object.entries({ x, y, 'font-family': 'sans-serif', 'font-size': size, fill: getComputedStyle($('picture')).color }))
      element.setAttribute(name, value);
    element.textContent = words;
    return element;
  }
  // The three layers of #picture, the frame's number and kind, and the legend, in one SVG.
  function frameSvg() {
    const picture = $('picture');
    const layers = ['still', 'moving', 'names'].map((name) => picture.querySelector(`:scope > svg.${name}`));
    const { width, height } = layers[1].viewBox.baseVal;
    const items = [...document.querySelectorAll('.legend li')];
    const ROW = 20, COLUMNS = 2;
    const legendTop = height + 34;
    const total = legendTop + Math.ceil(items.length / COLUMNS) * ROW + 6;
    const out = document.createElementNS(SVG, 'svg');
    for (const [name, value] of Object.entries({ xmlns: SVG, width, height: total, viewBox: `0 0 ${width} ${total}` })) out.setAttribute(name, value);
    const paper = document.createElementNS(SVG, 'rect');
    for (const [name, value] of Object.entries({ width, height, fill: getComputedStyle(picture).backgroundColor })) paper.setAttribute(name, value);
    const below = document.createElementNS(SVG, 'rect');
    for (const [name, value] of Object.entries({ y: height, width, height: total - height, fill: '#ffffff' })) below.setAttribute(name, value);
    out.append(paper, below);
    for (const layer of layers) {
      const copy = painted(layer, layer.cloneNode(true));
      for (const [name, value] of Object.entries({ x: 0, y: 0, width, height })) copy.setAttribute(name, value);
      copy.removeAttribute('class');
      copy.removeAttribute('aria-hidden');
      out.append(copy);
    }
    out.append(text(8, height + 20, `${$('frame').textContent} \u00b7 ${$('kind').textContent}`, 13));
    items.forEach((item, k) => {
      const x = (k % COLUMNS) * (width / COLUMNS) + 8;
      const y = legendTop + Math.floor(k / COLUMNS) * ROW;
      const swatch = item.querySelector('svg');
      const copy = painted(swatch, swatch.cloneNode(true));
      for (const [name, value] of Object.entries({ x, y, width: 30, height: 14 })) copy.setAttribute(name, value);
      copy.removeAttribute('aria-hidden');
      out.append(copy, text(x + 36, y + 11, item.textContent.trim(), 12));
    });
    return new XMLSerializer().serializeToString(out);
  }
  // The picture at `scale` times its size, drawn from the SVG on a canvas.
  async function framePng(svg, scale = 2) {
    const image = new Image();
    const address = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    try {
      image.src = address;
      await image.decode();
    } finally {
      URL.revokeObjectURL(address);
    }
    const canvas = document.createElement('canvas');
    canvas.width = Math.round(image.naturalWidth * scale);
    canvas.height = Math.round(image.naturalHeight * scale);
    canvas.getContext('2d').drawImage(image, 0, 0, canvas.width, canvas.height);
    return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  }

  // ---- the buttons ----
  function attach() {
    const exported = (kind) => () => tr('Frame {0} exported as {1}.', frameNumber(), kind);
    const actions = {
      'copy-link': copyLink,
      'save-page': () => {
        download(new Blob([page()], { type: 'text/html' }), named('.html'));
        say(() => tr('The page is saved with the points shown as its own.'));
      },
      'export-svg': () => {
        download(new Blob([frameSvg()], { type: 'image/svg+xml' }), named(`-frame-${frameNumber()}.svg`));
        say(exported('SVG'));
      },
      'export-png': async () => {
        const name = named(`-frame-${frameNumber()}.png`);
        download(await framePng(frameSvg()), name);
        say(exported('PNG'));
      },
      print: () => window.print(),
    };
    for (const [id, action] of Object.entries(actions)) $(id).addEventListener('click', action);
    document.addEventListener('language-changed', () => {
      $('share-status').textContent = said();
      if (!$('link-status').hidden) $('link-status').textContent = saidOnOpening();
    });
  }
  document.addEventListener('DOMContentLoaded', attach, { once: true });

  return {
    // the file's text, which the page opens with unless a link's points come
    fileText: opened.text,
    // null, or the promise of the text of the address's points= (null if they cannot be read)
    linked,
    // what the address holds after the frame while the link's points are shown: "&points=...", or nothing
    get addressPart() { return linkPart !== null && unedited() ? `&points=${linkPart}` : ''; },
    frameSvg,
    framePng,
  };
})();
