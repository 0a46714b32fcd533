// node scripts/page-screenshot.mjs PAGE FRAME PNG [WIDTHxHEIGHT present]: a
// screenshot of the page of hullview-explain --html at one frame, in
// headless chromium: the whole page, 1280 wide; or, given a size and
// "present", the screen of that size in present mode, once its controls
// have gone out of the way.
import { launch, open } from '../tests/explain/page/browser/support.mjs';

const [file, frame, png, size, mode] = process.argv.slice(2);
const present = mode === 'present';
const browser = await launch();
try {
  const { page, problems } = await open(browser, file, `#frame=${frame}${present ? '&present' : ''}`);
  if (problems.length) throw new Error(problems.join('; '));
  if (present) {
    const [width, height] = size.split('x').map(Number);
    await page.setViewport({ width, height });
    await page.waitForFunction(() => 'resting' in document.documentElement.dataset, { timeout: 20000 });
    await page.waitForFunction(() => getComputedStyle(document.querySelector('.controls')).opacity === '0');
  }
  await page.screenshot({ path: png, fullPage: !present });
} finally {
  await browser.close();
}
