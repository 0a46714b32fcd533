import { launch, open } from './support.mjs';
const browser = await launch();
const [,, file, ...frames] = process.argv;
for (const f of frames) {
  const { page, problems } = await open(browser, file, `#frame=${f}`);
  await new Promise((r) => setTimeout(r, 300));
  await page.screenshot({ path: `/tmp/shots/${file.split('/').pop()}-${f}.png`, fullPage: true });
  console.log(f, await page.$eval('#kind', (e) => e.textContent), problems);
  await page.close();
}
await browser.close();
