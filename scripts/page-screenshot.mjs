// node scripts/page-screenshot.mjs PAGE FRAME PNG: a screenshot of the page of
// hullview-explain --html at one frame, in headless chromium, 1280 wide.
import { launch, open } from '../tests/explain/page/browser/support.mjs';

const [file, frame, png] = process.argv.slice(2);
const browser = await launch();
try {
  const { page, problems } = await open(browser, file, `#frame=${frame}`);
  if (problems.length) throw new Error(problems.join('; '));
  await page.screenshot({ path: png, fullPage: true });
} finally {
  await browser.close();
}
