// The page shared and kept, in headless chromium, against the real
// programs: a link to a frame holds the points (after an edit, and a file's
// bytes exactly), a bad one says so and shows the page's own; the page saved
// with its points opens and builds; the frame exported renders alone in
// rsvg-convert, and as PNG; a print is one A4 page per frame, its procedure
// line marked without backgrounds.
//   node share_test.mjs BUILD_DIR SOURCE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { inflateRawSync, deflateRawSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';
import { programs, scratch, programConsole, makePage, points, launch, open, onPath } from './support.mjs';
import { pdfPageCount } from './pdf.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const tools = programs(buildDir);
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const example = (name) => readFileSync(join(sourceDir, 'examples', name, 'koord.txt'));
const elevenPoints = example('eleven-points');

// the clipboard as a page sees it: what was written, or refused
const clipboard = () => () => {
  Object.defineProperty(navigator, 'clipboard', {
    value: { writeText: async (text) => { if (window.refuseClipboard) throw new DOMException('refused', 'NotAllowedError'); window.copied = text; } },
  });
};
const done = (page) => page.waitForFunction(() => document.getElementById('read-status').dataset.state === 'done', { timeout: 30000 });
const text = (page, id) => page.$eval(`#${id}`, (element) => element.textContent);
const framesOf = async (page) => Number(/(\d+)$/.exec(await text(page, 'frame'))[1]);
// the page's points, as the page takes them
async function setPoints(page, value) {
  const builds = await page.$eval('#read-status', (status) => Number(status.dataset.builds));
  await page.$eval('#points', (area, value) => { area.value = value; area.dispatchEvent(new Event('input')); }, value);
  await page.waitForFunction((builds) => Number(document.getElementById('read-status').dataset.builds) > builds, {}, builds);
  await done(page);
}
async function goTo(page, frame) {
  await page.evaluate((frame) => { location.hash = `#frame=${frame}`; }, frame);
  await page.waitForFunction((frame) => document.getElementById('frame').textContent.startsWith(`${frame} `), {}, frame);
}
async function copyLink(page) {
  await page.evaluate(() => { window.copied = null; });
  await page.click('#copy-link');
  await page.waitForFunction(() => window.copied !== null, { timeout: 10000 });
  return page.evaluate(() => window.copied);
}
const pointsPart = (link) => Buffer.from(new URLSearchParams(new URL(link).hash.slice(1)).get('points'), 'base64url');
// a download of the page's, by the button `id`: its name and bytes
async function downloaded(page, id, dir) {
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: dir, eventsEnabled: true });
  const named = new Promise((resolve) => cdp.once('Browser.downloadWillBegin', resolve));
  const finished = new Promise((resolve) => cdp.on('Browser.downloadProgress', (event) => { if (event.state !== 'inProgress') resolve(event); }));
  await page.click(`#${id}`);
  const [{ suggestedFilename, guid }, { state }] = await Promise.all([named, finished]);
  await cdp.detach();
  assert.equal(state, 'completed');
  return { name: suggestedFilename, bytes: readFileSync(join(dir, guid)) };
}
async function opened(file, hash = '') {
  const result = await open(browser, file, hash, { beforeLoad: clipboard() });
  await done(result.page);
  return result;
}

test('a link made after an edit opens the edited points at its frame, and keeps them on reload', async () => {
  const work = scratch();
  try {
    const { page: file } = makePage(tools.explain, work.dir, elevenPoints);
    const { page, problems } = await opened(file);
    const edited = `${elevenPoints.toString('latin1')}300 50\n`;
    await setPoints(page, edited);
    const total = await framesOf(page);
    const printed = programConsole(tools.hullview, work.dir, edited);
    for (const frame of [1, 17, total]) {
      await goTo(page, frame);
      const link = await copyLink(page);
      assert.equal(inflateRawSync(pointsPart(link)).toString('utf8'), edited);
      const { page: other, problems: otherProblems } = await open(browser, file, new URL(link).hash, { beforeLoad: clipboard() });
      await done(other);
      assert.equal(await other.$eval('#points', (area) => area.value), edited, `frame ${frame}`);
      assert.equal(await text(other, 'frame'), `${frame} of ${total}`);
      assert.match(await text(other, 'link-status'), /link's points/);
      await other.click('#last');
      assert.equal(await text(other, 'console'), printed);
      // the address keeps the points while they are the link's: a reload shows them again
      await other.reload({ waitUntil: 'load' });
      await done(other);
      assert.equal(await other.$eval('#points', (area) => area.value), edited, `frame ${frame}, reloaded`);
      assert.equal(await text(other, 'frame'), `${total} of ${total}`);
      // typing starts from the link's points: undone, they come back
      await other.focus('#points');
      await other.keyboard.press('End');
      await other.keyboard.type('1');
      await done(other);
      assert.ok(!(await other.evaluate(() => location.hash)).includes('points='), 'edited: the address no longer holds the points');
      await other.keyboard.press('Escape');
      await other.evaluate(() => document.activeElement.blur());
      await other.click('#undo');
      await done(other);
      assert.equal(await other.$eval('#points', (area) => area.value), edited, 'undone');
      assert.deepEqual(otherProblems, []);
      await other.close();
    }
    // put in the address of a page open with other points, the link opens as in a page of its own
    await goTo(page, 17);
    const link = await copyLink(page);
    const { page: fresh, problems: freshProblems } = await opened(file, '#frame=3');
    await Promise.all([fresh.waitForNavigation({ waitUntil: 'load' }), fresh.evaluate((hash) => { location.hash = hash; }, new URL(link).hash)]);
    await done(fresh);
    assert.equal(await fresh.$eval('#points', (area) => area.value), edited, 'the link put in the address');
    assert.equal(await text(fresh, 'frame'), `17 of ${total}`);
    assert.deepEqual(freshProblems, []);
    await fresh.close();
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});

test("a file's bytes come back exactly through a link, and through a page saved from it", async () => {
  const cases = [
    ['a byte-order mark first', Buffer.from('\uFEFF1 2\n3 4\n5 6\n', 'utf8')],
    ['bytes that are not UTF-8', Buffer.concat([Buffer.from('0 0\n4 0\n4 3\n% '), Buffer.from([0xe9, 0xff, 0xc3, 0x28, 0x80]), Buffer.from('\n')])],
    ['a byte-order mark, CR LF, a tail not UTF-8', Buffer.concat([Buffer.from('\uFEFF0 0\r\n1 0\r\n0 1\r\n', 'utf8'), Buffer.from([0xfe, 0xfe])])],
    ['no bytes at all', Buffer.alloc(0)],
  ];
  for (const [name, bytes] of cases) {
    const work = scratch();
    try {
      const { page: file } = makePage(tools.explain, work.dir, bytes);
      const { page, problems } = await opened(file);
      const link = await copyLink(page);
      assert.ok(pointsPart(link).length > 0, name);
      assert.ok(inflateRawSync(pointsPart(link)).equals(bytes), `${name}: the link holds the file's bytes`);
      // opened on the page of other points, the link's bytes are its own from then on
      const { page: otherFile } = makePage(tools.explain, work.dir, elevenPoints, 'other.html');
      const { page: other, problems: otherProblems } = await opened(otherFile, new URL(link).hash);
      assert.ok(inflateRawSync(pointsPart(await copyLink(other))).equals(bytes), `${name}: a link of the link's points`);
      const saved = await downloaded(other, 'save-page', work.dir);
      const koord = /<script type="text\/plain" id="koord">([^<]*)<\/script>/.exec(saved.bytes.toString('utf8'))[1];
      assert.ok(Buffer.from(koord.replace(/\s+/g, ''), 'base64').equals(bytes), `${name}: the saved page holds them`);
      assert.deepEqual([...problems, ...otherProblems], [], name);
      await page.close();
      await other.close();
    } finally {
      work.remove();
    }
  }
});

test("a bad points= part is said, and the page's own points are shown", async () => {
  const work = scratch();
  try {
    const { page: file } = makePage(tools.explain, work.dir, elevenPoints);
    const printed = programConsole(tools.hullview, work.dir, elevenPoints);
    const bad = [
      ['empty', '', /not deflate-raw/],
      ['a character base64url has not', 'AB+/', /not in base64url/],
      ['one character too many for base64', 'AAAAA', /not in base64url/],
      ['base64url of no deflate-raw data', 'AAAA', /not deflate-raw/],
      ['deflate-raw cut short', deflateRawSync(Buffer.from('1 2\n3 4\n5 6\n7 8\n')).subarray(0, 6).toString('base64url'), /not deflate-raw/],
    ];
    for (const [name, part, why] of bad) {
      const { page, problems } = await opened(file, `#frame=3&points=${part}`);
      const said = await text(page, 'link-status');
      assert.match(said, /could not be read/, name);
      assert.match(said, why, name);
      assert.equal(await page.$eval('#points', (area) => area.value), elevenPoints.toString('latin1'), name);
      assert.equal(await text(page, 'frame'), '3 of 40', name);
      await page.click('#last');
      assert.equal(await text(page, 'console'), printed, name);
      assert.deepEqual(problems, [], name);
      await page.close();
    }
  } finally {
    work.remove();
  }
});

test('the clipboard refused, the link is shown selected in a field; the buttons are reached by keyboard', async () => {
  const work = scratch();
  try {
    const { page: file } = makePage(tools.explain, work.dir, elevenPoints);
    const { page, problems } = await opened(file, '#frame=5');
    await page.evaluate(() => { window.refuseClipboard = true; });
    await page.focus('#save-file');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'copy-link');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('share-link').hidden);
    const shown = await page.evaluate(() => {
      const field = document.getElementById('share-link');
      return { focused: document.activeElement === field, selected: field.value.slice(field.selectionStart, field.selectionEnd), value: field.value };
    });
    assert.ok(shown.focused);
    assert.equal(shown.selected, shown.value);
    assert.equal(new URLSearchParams(new URL(shown.value).hash.slice(1)).get('frame'), '5');
    assert.ok(inflateRawSync(pointsPart(shown.value)).equals(elevenPoints));
    assert.match(await text(page, 'share-status'), /frame 5/);
    // every button of the group in turn, by Tab
    const order = [];
    await page.focus('#copy-link');
    for (let k = 0; k < 5; ++k) { order.push(await page.evaluate(() => document.activeElement.id)); await page.keyboard.press('Tab'); }
    assert.deepEqual(order, ['copy-link', 'save-page', 'export-svg', 'export-png', 'print']);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});

test('a link longer than firefox opens is not made, and the page says to save it instead', async () => {
  const work = scratch();
  try {
    // 100000 points: 1.9 MB of text, 1.2 MB of link
    const { page: file } = makePage(tools.explain, work.dir, points(tools.points, 'uniform', 100000, 3));
    const { page, problems } = await opened(file);
    await page.evaluate(() => { window.copied = null; });
    await page.click('#copy-link');
    await page.waitForFunction(() => document.getElementById('share-status').textContent !== '', { timeout: 30000 });
    assert.match(await text(page, 'share-status'), /MiB long, more than browsers take: save the page instead/);
    assert.equal(await page.evaluate(() => window.copied), null);
    assert.ok(await page.$eval('#share-link', (field) => field.hidden));
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});

test('the page saved after an edit opens with the edited points and builds them, and saves itself again unchanged', async () => {
  const work = scratch();
  try {
    const { page: file } = makePage(tools.explain, work.dir, elevenPoints);
    const { page, problems } = await opened(file, '#lang=sr');
    const edited = '100 100\n500 100\n500 500\n100 500\n300 300\n';
    await setPoints(page, edited);
    const saved = await downloaded(page, 'save-page', work.dir);
    assert.equal(saved.name, 'koord.html');
    const copy = join(work.dir, 'saved.html');
    writeFileSync(copy, saved.bytes);
    const { page: reopened, problems: reopenedProblems } = await opened(copy);
    assert.equal(await reopened.$eval('#points', (area) => area.value), edited);
    // in the language it was saved in, titled with its own points
    assert.equal(await reopened.evaluate(() => document.documentElement.lang), 'sr');
    assert.match(await text(reopened, 'heading'), /5 tačaka/);
    await reopened.click('#last');
    assert.equal(await text(reopened, 'console'), programConsole(tools.hullview, work.dir, edited));
    // nothing of what its scripts did is in it: saved again, it is the same file
    const again = await downloaded(reopened, 'save-page', work.dir);
    assert.ok(again.bytes.equals(saved.bytes));
    assert.deepEqual([...problems, ...reopenedProblems], []);
    await page.close();
    await reopened.close();
  } finally {
    work.remove();
  }
});

// The colours of the marks checked, as the page's style has them, over the
// picture's paper: the halves are drawn translucent.
const MARKS = [['--left-half', 0.6], ['--right-half', 0.75], ['--upper-walk', 1], ['--tangent-end', 1]];
const markColours = (page) => page.evaluate((marks) => {
  const rgb = (name) => {
    const probe = document.createElement('span');
    probe.style.color = `var(${name})`;
    document.body.append(probe);
    const colour = getComputedStyle(probe).color.match(/\d+/g).slice(0, 3).map(Number);
    probe.remove();
    return colour;
  };
  const paper = rgb('--paper');
  return marks.map(([name, opacity]) => rgb(name).map((c, k) => Math.round(c * opacity + paper[k] * (1 - opacity))));
}, MARKS);
// A PNG decoded by the browser: its size, and how many of its pixels have each of `colours`.
async function pixels(png, colours) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (data, colours) => {
      const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const { data: rgba } = context.getImageData(0, 0, bitmap.width, bitmap.height);
      const counts = colours.map(([r, g, b]) => {
        let n = 0;
        for (let k = 0; k < rgba.length; k += 4) if (Math.abs(rgba[k] - r) + Math.abs(rgba[k + 1] - g) + Math.abs(rgba[k + 2] - b) < 24 && rgba[k + 3] > 200) ++n;
        return n;
      });
      return { width: bitmap.width, height: bitmap.height, counts };
    }, png.toString('base64'), colours);
  } finally {
    await page.close();
  }
}

test('the frame exported as SVG renders alone in rsvg-convert with its marks and legend; as PNG, at twice its size', async () => {
  const work = scratch();
  try {
    const { page: file } = makePage(tools.explain, work.dir, elevenPoints);
    // frame 20: a step of the join of 6..10, both halves, the upper tangent, the end that steps
    const { page, problems } = await opened(file, '#frame=20');
    const colours = await markColours(page);
    const svg = await downloaded(page, 'export-svg', work.dir);
    assert.equal(svg.name, 'koord-frame-20.svg');
    const source = svg.bytes.toString('utf8');
    assert.doesNotMatch(source, /var\(|<style|hidden=/);
    for (const words of ['20 of 40', 'left half', 'upper tangent', 'exact hull, dash-dot']) assert.ok(source.includes(words), words);
    writeFileSync(join(work.dir, 'frame.svg'), svg.bytes);
    const rendered = execFileSync(onPath('rsvg-convert'), ['-f', 'png', join(work.dir, 'frame.svg')]);
    const [width, height] = /width="(\d+)" height="(\d+)"/.exec(source).slice(1).map(Number);
    const alone = await pixels(rendered, colours);
    assert.deepEqual([alone.width, alone.height], [width, height]);
    alone.counts.forEach((count, k) => assert.ok(count > 30, `${MARKS[k][0]}: ${count} pixels in rsvg-convert's picture`));
    const png = await downloaded(page, 'export-png', work.dir);
    assert.equal(png.name, 'koord-frame-20.png');
    assert.ok(png.bytes.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])));
    const drawn = await pixels(png.bytes, colours);
    assert.deepEqual([drawn.width, drawn.height], [2 * width, 2 * height]);
    drawn.counts.forEach((count, k) => assert.ok(count > 4 * 30, `${MARKS[k][0]}: ${count} pixels in the PNG`));
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});

test('printed, a frame is one A4 page: the picture, the account, the procedure line marked without backgrounds, the console tail', async () => {
  const work = scratch();
  try {
    const sets = [['eleven points', elevenPoints], ['2000 points', points(tools.points, 'uniform', 2000, 7)]];
    for (const [name, koord] of sets) {
      const { page: file } = makePage(tools.explain, work.dir, koord);
      for (const language of ['en', 'sr']) {
        const { page, problems } = await opened(file, `#lang=${language}`);
        await page.emulateMediaType('print');
        await page.setViewport({ width: 794, height: 1123 });
        const total = await framesOf(page);
        let litFrames = 0;
        for (const frame of [1, Math.ceil(total / 2), total]) {
          await goTo(page, frame);
          const pdf = Buffer.from(await page.pdf({ format: 'A4', printBackground: false }));
          assert.equal(pdfPageCount(pdf), 1, `${name}, ${language}, frame ${frame}`);
          const seen = await page.evaluate(() => {
            const shown = (selector) => { const e = document.querySelector(selector); return e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden'; };
            const lit = document.querySelector('#procedure li[aria-current="step"]');
            const style = lit && getComputedStyle(lit);
            const consoleBox = document.getElementById('console');
            const range = document.createRange();
            range.selectNodeContents(consoleBox);
            const rects = [...range.getClientRects()].filter((r) => r.height > 0);
            const lastLine = rects[rects.length - 1];
            return {
              hidden: ['.controls', '.points', '.editor', '.share', '.language'].filter(shown),
              shown: ['#picture', '.legend', '#frame', '#account', '#procedure', '#console'].filter((s) => !shown(s)),
              lit: style && {
                border: ['Top', 'Bottom', 'Left', 'Right'].map((side) => style[`border${side}Style`] !== 'none' && parseFloat(style[`border${side}Width`]) >= 1 && style[`border${side}Color`] !== 'rgba(0, 0, 0, 0)'),
                bold: Number(style.fontWeight) >= 700,
                marker: getComputedStyle(lit, '::marker').content,
              },
              tail: !lastLine || (lastLine.bottom <= consoleBox.getBoundingClientRect().bottom + 1 && lastLine.top >= consoleBox.getBoundingClientRect().top - 1),
            };
          });
          const where = `${name}, ${language}, frame ${frame}`;
          assert.deepEqual(seen.hidden, [], where);
          assert.deepEqual(seen.shown, [], where);
          if (seen.lit) {
            ++litFrames;
            assert.deepEqual(seen.lit.border, [true, true, true, true], where);
            assert.ok(seen.lit.bold, where);
            assert.match(seen.lit.marker, /\u25B6/, where);
          }
          assert.ok(seen.tail, `${where}: the console's last line is in its box`);
        }
        assert.ok(litFrames > 0, `${name}, ${language}: a procedure line lit`);
        assert.deepEqual(problems, []);
        await page.close();
      }
    }
  } finally {
    work.remove();
  }
});
