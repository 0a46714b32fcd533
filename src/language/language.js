// The page's words in English or Serbian (Latin script), from the
// catalogue the tool writes into the page (#catalogue: po/en.po and
// po/sr.po as the build makes them into JSON). The scripts say their words
// through tr and trn; the layout marks its own with data-tr (an element's
// text) and data-tr-attrs (the attributes it names), and they are put in
// from the catalogue here, again at every switch. The language: the
// address's lang=, else the one the tool was told (--lang), else the
// browser's.
'use strict';

const HullviewLanguage = (() => {
  const LANGUAGES = ['en', 'sr'];
  const catalogue = JSON.parse(document.getElementById('catalogue').textContent);
  const messages = catalogue.messages;
  // each language's plural rule, written once, in its .po header: a C
  // expression over n that reads the same in JavaScript
  const forms = Object.fromEntries(LANGUAGES.map((code) => [code, new Function('n', `return +(${catalogue.plural[code]});`)]));

  // `text` with its values put in, as language::format does: {0}, {1}, ...
  // stand for the values, "{{" is a "{" and "}}" a "}"; numbers as String
  // writes them, a '.' before the decimals whatever the language.
  const put = (text, values) =>
    text.replace(/\{\{|\}\}|\{(\d+)\}/g, (whole, k) => (k === undefined ? whole[0] : k < values.length ? String(values[k]) : ''));

  let current = 'en';
  // The message `id` (its English text) in the page's language, with its
  // values put in; `id` itself where the catalogue has no entry for it.
  function tr(id, ...values) {
    return put(messages[id]?.[current]?.[0] ?? id, values);
  }
  // The form of the message `id`, plural `pluralId`, for the count `n`, by
  // the language's plural rule, with its values put in.
  function trn(id, pluralId, n, ...values) {
    const found = messages[id]?.[current];
    if (!found) return put(forms.en(n) === 0 ? id : pluralId, values);
    return put(found[Math.min(forms[current](n), found.length - 1)], values);
  }

  // ---- the language to open in ----
  // The language a tag names (en-US, sr-Latn-RS, sh, ...): Serbian for sr
  // and sh in every script, as the page's Serbian is Latin for all of them.
  function named(tag) {
    const primary = String(tag).toLowerCase().split(/[-_]/)[0];
    return primary === 'sr' || primary === 'sh' ? 'sr' : primary === 'en' ? 'en' : null;
  }
  const inAddress = () => {
    const value = new URLSearchParams(location.hash.slice(1)).get('lang');
    return value === null ? null : LANGUAGES.includes(value) ? value : null;
  };
  function browsers() {
    for (const tag of navigator.languages?.length ? navigator.languages : [navigator.language ?? '']) {
      const code = named(tag);
      if (code) return code;
    }
    return 'en';
  }
  const told = document.documentElement.dataset.language;
  // whether the address says the language: once it did, or once it was switched
  let addressed = inAddress() !== null;

  // ---- the marked texts of the layout ----
  // the English of each mark, read once from the layout as written
  const marked = [...document.querySelectorAll('[data-tr], [data-tr-attrs]')].map((element) => ({
    element,
    text: element.hasAttribute('data-tr') ? element.textContent : null,
    attributes: (element.getAttribute('data-tr-attrs') ?? '').split(/\s+/).filter(Boolean)
      .map((name) => [name, element.getAttribute(name)]),
  }));
  const select = document.getElementById('language');

  // Switches the page to `code`: the layout's words at once, and every
  // script's at the event `language-changed`, on the document, which each
  // one listens to (the frames are built again in it: their words are the
  // module's). Unless `toAddress` is false, the address says the language
  // from now on.
  function use(code, { toAddress = true } = {}) {
    if (!LANGUAGES.includes(code)) return;
    if (toAddress) addressed = true;
    if (code === current) return;
    current = code;
    document.documentElement.lang = code;
    for (const { element, text, attributes } of marked) {
      if (text !== null) element.textContent = tr(text);
      for (const [name, value] of attributes) element.setAttribute(name, tr(value));
    }
    select.value = code;
    document.dispatchEvent(new CustomEvent('language-changed', { detail: { language: code } }));
  }

  // opened in: English is the layout's own, so only Serbian puts words in
  {
    const opening = inAddress() ?? (LANGUAGES.includes(told) ? told : browsers());
    select.value = 'en';
    if (opening !== 'en') use(opening, { toAddress: false });
    document.documentElement.lang = current;
  }
  select.addEventListener('change', () => use(select.value));
  // the address changed by hand, or by a link to another language
  window.addEventListener('hashchange', () => {
    const code = inAddress();
    if (code !== null) use(code);
  });

  return {
    tr,
    trn,
    use,
    get language() { return current; },
    // the module's number for the language (hv_use_language)
    get number() { return LANGUAGES.indexOf(current); },
    // what the address holds after the frame: "&lang=sr", or nothing
    get addressPart() { return addressed ? `&lang=${current}` : ''; },
  };
})();
const { tr, trn } = HullviewLanguage;
