// What the browser tests and the benchmark share: the programs of a build,
// point sets, a browser of the machine's, and a page opened with every
// request and every script error watched.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

// The build folder, given as the first argument (ctest passes it).
export function programs(buildFolder) {
  const buildDir = resolve(buildFolder);
  return {
    hullview: join(buildDir, 'src/driver/hullview'),
    explain: join(buildDir, 'src/explain/hullview-explain'),
    points: join(buildDir, 'src/points/hullview-points'),
  };
}

export function scratch() {
  const dir = mkdtempSync(join(tmpdir(), 'hullview-page-'));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// The first of `names` found on PATH.
export function onPath(...names) {
  for (const name of names)
    for (const dir of (process.env.PATH || '').split(delimiter))
      if (dir && existsSync(join(dir, name))) return join(dir, name);
  throw new Error(`none of ${names.join(', ')} on PATH`);
}

// What hullview prints in a folder holding `koord`: without a display it does
// all its console work, and freeglut then gives up.
export function programConsole(hullview, dir, koord) {
  writeFileSync(join(dir, 'koord.txt'), koord);
  const env = { ...process.env };
  delete env.DISPLAY;
  const run = spawnSync(hullview, [], { cwd: dir, env, encoding: 'latin1' });
  if (!/failed to open display/.test(run.stderr)) throw new Error(`hullview did not stop at the window: ${run.stderr}`);
  return run.stdout;
}

// Makes the page of `koord` (written into `dir`), the account to nowhere,
// with the tool's options `args` besides; its path, and what the tool said
// on standard error.
export function makePage(explain, dir, koord, name = 'page.html', args = []) {
  writeFileSync(join(dir, 'koord.txt'), koord);
  const page = join(dir, name);
  const run = spawnSync(explain, ['koord.txt', '--html', name, ...args], { cwd: dir, encoding: 'latin1', stdio: ['ignore', 'ignore', 'pipe'] });
  if (run.status !== 0) throw new Error(`hullview-explain failed: ${run.error ?? run.stderr}`);
  return { page, stderr: run.stderr };
}

export function points(pointsTool, ...args) {
  return execFileSync(pointsTool, args.map(String), { encoding: 'latin1', maxBuffer: 1 << 30 });
}

// A seeded generator of floats, for point sets of its own.
export function seeded(seed) {
  let state = seed >>> 0 || 1;
  return () => {
    state ^= state << 13; state >>>= 0;
    state ^= state >> 17;
    state ^= state << 5; state >>>= 0;
    return state / 4294967296;
  };
}

export async function launch(kind = 'chromium', extraArgs = []) {
  if (kind === 'firefox') {
    return puppeteer.launch({ browser: 'firefox', executablePath: onPath('firefox-esr', 'firefox'), headless: true });
  }
  const args = ['--disable-dev-shm-usage', '--disable-gpu', ...extraArgs];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: onPath('chromium', 'chromium-browser'), headless: true, args });
}

// Opens `file` (a path) at `hash`; every request other than the page
// itself and every script error or console error is collected in `problems`.
// `beforeLoad`, a function, runs in the page before any of its scripts.
export async function open(browser, file, hash = '', { interceptRequests = true, beforeLoad = null } = {}) {
  const page = await browser.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  const problems = [];
  const url = pathToFileURL(file).href;
  if (interceptRequests) {
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (request.url().split('#')[0] === url) {
        request.continue();
      } else {
        problems.push(`request: ${request.url()}`);
        request.abort();
      }
    });
  }
  page.on('pageerror', (error) => problems.push(`script error: ${error.message}`));
  page.on('console', (message) => { if (message.type() === 'error') problems.push(`console error: ${message.text()}`); });
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(url + hash, { waitUntil: 'load', timeout: 120000 });
  // the page builds its points once it has loaded; a picture of --svg has none
  await page.waitForFunction(() => !document.getElementById('points') || Number(document.getElementById('read-status').dataset.builds) > 0,
    { timeout: 120000 });
  return { page, problems };
}

// Puts `text` in place of the page's points as pasting over all of them
// does (the whole text, of which the box holds a window when it is large)
// and waits for its build; what #read-status then says.
export function putPoints(page, text) {
  return page.evaluate((text) => new Promise((resolve) => {
    const status = document.getElementById('read-status');
    const builds = Number(status.dataset.builds);
    new MutationObserver((changes, observer) => {
      if (Number(status.dataset.builds) === builds) return;
      observer.disconnect();
      resolve(status.textContent);
    }).observe(status, { attributes: true, attributeFilter: ['data-builds'] });
    HullviewText.value = text;
    document.getElementById('points').dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
  }), text);
}
