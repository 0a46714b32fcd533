// node scripts/page-modes-screenshot.mjs PAGE MODE PNG: a screenshot of the
// page of hullview-explain --html in one of its modes, in headless
// chromium, 1280x900: Predict after a few questions, the last one
// answered wrong, so that its advice shows; Walk a few moves into its
// first join, helped as it goes, with a move made wrong.
import { launch, open } from '../tests/explain/page/browser/support.mjs';

const [file, mode, png] = process.argv.slice(2);
const browser = await launch();
try {
  const { page, problems } = await open(browser, file, `#mode=${mode}`);
  await page.setViewport({ width: 1280, height: 900 });
  const index = () => page.$eval('#question', (box) => Number(box.dataset.index || -1));
  const asked = (after) => page.waitForFunction((after) => Number(document.getElementById('question').dataset.index) > after, {}, after);
  await asked(-1);
  // the program's move by hints, then the first choice the question offers, which is not always the program's
  const moves = mode === 'predict' ? 5 : 8;
  for (let k = 0; k < moves; ++k) {
    const at = await index();
    await page.click(k < moves - 1 ? (mode === 'predict' ? '#skip' : '#hint') : '#question-choices button');
    await asked(at);
  }
  if (problems.length) throw new Error(problems.join('; '));
  await page.screenshot({ path: png });
} finally {
  await browser.close();
}
