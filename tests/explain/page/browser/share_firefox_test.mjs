// The page shared and kept in firefox-esr, headless, over WebDriver BiDi,
// where its streams, clipboard, canvas and printing are firefox's own: a
// link made after an edit opens the edited points at its frame, the link of
// a file with a byte-order mark and bytes not UTF-8 holds them exactly, the
// frame exported renders alone in rsvg-convert and as PNG at twice its size,
// and a print is one A4 page.
//   node share_firefox_test.mjs BUILD_DIR SOURCE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { inflateRawSync } from 'node:zlib';
import { programs, scratch, programConsole, makePage, launch, open, onPath } from './support.mjs';
import { pdfPageCount } from './pdf.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const tools = programs(buildDir);
let browser;
before(async () => { browser = await launch('firefox'); });
after(async () => { await browser?.close(); });

const elevenPoints = readFileSync(join(sourceDir, 'examples/eleven-points/koord.txt'));
const done = (page) => page.waitForFunction(() => document.getElementById('read-status').dataset.state === 'done', { timeout: 30000 });
const text = (page, id) => page.$eval(`#${id}`, (element) => element.textContent);
async function opened(file, hash = '') {
  const result = await open(browser, file, hash, { interceptRequests: false });
  await done(result.page);
  return result;
}
// The link the page makes: the clipboard refused, as firefox does on a
// page opened from a file, it is in the field shown; else what was written.
async function copyLink(page) {
  await page.evaluate(() => {
    window.copied = null;
    navigator.clipboard.writeText = async (text) => { window.copied = text; };
  }).catch(() => {});
  await page.click('#copy-link');
  await page.waitForFunction(() => window.copied !== null || !document.getElementById('share-link').hidden, { timeout: 10000 });
  return page.evaluate(() => window.copied ?? document.getElementById('share-link').value);
}
const pointsPart = (link) => inflateRawSync(Buffer.from(new URLSearchParams(new URL(link).hash.slice(1)).get('points'), 'base64url'));

test('in firefox, a link made after an edit opens the edited points at its frame', async () => {
  const work = scratch();
  try {
    const { page: file } = makePage(tools.explain, work.dir, elevenPoints);
    const { page, problems } = await opened(file, '#frame=2');
    const edited = `${elevenPoints.toString('latin1')}300 50\n`;
    await page.$eval('#points', (area, value) => { area.value = value; area.dispatchEvent(new Event('input')); }, edited);
    await page.waitForFunction(() => Number(document.getElementById('read-status').dataset.builds) > 1 &&
      document.getElementById('read-status').dataset.state === 'done', { timeout: 30000 });
    await page.evaluate(() => { location.hash = '#frame=9'; });
    await page.waitForFunction(() => document.getElementById('frame').textContent.startsWith('9 of'));
    const link = await copyLink(page);
    assert.equal(pointsPart(link).toString('utf8'), edited);
    const { page: other, problems: otherProblems } = await opened(file, new URL(link).hash);
    assert.equal(await other.$eval('#points', (area) => area.value), edited);
    assert.match(await text(other, 'frame'), /^9 of \d+$/);
    await other.click('#last');
    assert.equal(await text(other, 'console'), programConsole(tools.hullview, work.dir, edited));
    assert.deepEqual([...problems, ...otherProblems], []);
    await page.close();
    await other.close();
  } finally {
    work.remove();
  }
});

test("in firefox, a file's byte-order mark and bytes not UTF-8 come back exactly through a link", async () => {
  const work = scratch();
  try {
    const bytes = Buffer.concat([Buffer.from('\uFEFF0 0\r\n4 0\n4 3\n% ', 'utf8'), Buffer.from([0xe9, 0xff, 0x80])]);
    const { page: file } = makePage(tools.explain, work.dir, bytes);
    const { page, problems } = await opened(file);
    const link = await copyLink(page);
    assert.ok(pointsPart(link).equals(bytes));
    const { page: file2 } = makePage(tools.explain, work.dir, elevenPoints, 'other.html');
    const { page: other, problems: otherProblems } = await opened(file2, new URL(link).hash);
    assert.ok(pointsPart(await copyLink(other)).equals(bytes));
    assert.deepEqual([...problems, ...otherProblems], []);
    await page.close();
    await other.close();
  } finally {
    work.remove();
  }
});

test('in firefox, the frame exported renders alone in rsvg-convert, the PNG at twice its size; a print is one page', async () => {
  const work = scratch();
  try {
    const { page: file } = makePage(tools.explain, work.dir, elevenPoints);
    const { page, problems } = await opened(file, '#frame=20');
    const made = await page.evaluate(async () => {
      const svg = HullviewShare.frameSvg();
      const png = await HullviewShare.framePng(svg);
      const bitmap = await createImageBitmap(png);
      const bytes = new Uint8Array(await png.arrayBuffer());
      return { svg, png: [bitmap.width, bitmap.height], signature: [...bytes.subarray(1, 4)] };
    });
    assert.doesNotMatch(made.svg, /var\(|<style|hidden=/);
    const [width, height] = /width="(\d+)" height="(\d+)"/.exec(made.svg).slice(1).map(Number);
    assert.deepEqual(made.png, [2 * width, 2 * height]);
    assert.equal(String.fromCharCode(...made.signature), 'PNG');
    writeFileSync(join(work.dir, 'frame.svg'), made.svg);
    const rendered = execFileSync(onPath('rsvg-convert'), ['-f', 'png', join(work.dir, 'frame.svg')]);
    assert.equal(rendered.readUInt32BE(16), width);
    assert.equal(rendered.readUInt32BE(20), height);
    const pdf = Buffer.from(await page.pdf({ format: 'A4', printBackground: false }));
    assert.equal(pdfPageCount(pdf), 1);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});
