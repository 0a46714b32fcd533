// The picture's view in firefox-esr, headless, over WebDriver BiDi: the
// wheel zooms about the pointer, a drag of empty space pans and adds no
// point, W frames the whole plane again; no script error.
//   node zoom_firefox_test.mjs BUILD_DIR SOURCE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { programs, scratch, makePage, launch, open } from './support.mjs';
import { viewOf, clientOf, planeOf, nextView, drawnAt } from './view.mjs';

const [buildDir, sourceDir] = process.argv.slice(2);
const tools = programs(buildDir);
let browser;
before(async () => { browser = await launch('firefox'); });
after(async () => { await browser?.close(); });

test('zoom and pan in firefox', async () => {
  const work = scratch();
  try {
    const koord = readFileSync(join(sourceDir, 'examples', 'eleven-points', 'koord.txt'), 'latin1');
    const { page: file } = makePage(tools.explain, work.dir, koord);
    const { page, problems } = await open(browser, file);
    await page.setViewport({ width: 1400, height: 900 });
    await page.waitForFunction(() => document.getElementById('read-status').dataset.state === 'done', { timeout: 60000 });
    const plane = await viewOf(page);
    const box = await page.$eval('#picture', (e) => { const b = e.getBoundingClientRect(); return { x: b.left, y: b.top, width: b.width, height: b.height }; });
    // the wheel, on a whole pixel of the picture
    const [cx, cy] = [Math.round(box.x + box.width / 3), Math.round(box.y + box.height / 3)];
    const [x0, y0] = await planeOf(page, cx, cy);
    await page.mouse.move(cx, cy);
    await page.mouse.wheel({ deltaY: -120 });
    const zoomed = await nextView(page, plane);
    assert.ok(zoomed.scale > plane.scale, `${zoomed.scale} against ${plane.scale}`);
    const [nx, ny] = await clientOf(page, x0, y0);
    assert.ok(Math.hypot(nx - cx, ny - cy) < 0.5, `the point under the pointer moved by ${nx - cx},${ny - cy}`);
    // a drag of the empty margin at the top
    const [ex, ey] = [Math.round(box.x + box.width / 2), Math.round(box.y + 6)];
    const [px, py] = await planeOf(page, ex, ey);
    await page.mouse.move(ex, ey);
    await page.mouse.down();
    await page.mouse.move(ex + 50, ey + 30, { steps: 5 });
    await page.mouse.up();
    const [dx, dy] = await drawnAt(page, [px, py], [ex + 50, ey + 30]);
    assert.ok(Math.hypot(dx, dy) < 0.5, `the plane under the press is ${dx},${dy} from where it let go`);
    const panned = await viewOf(page);
    assert.equal(await page.$eval('#points', (area) => area.value), koord, 'a pan adds no point');
    await page.keyboard.press('w');
    assert.equal((await nextView(page, panned)).scale, plane.scale);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    work.remove();
  }
});
