// What the tests of the picture's view share: where a point of the plane
// is on the screen in the view drawn, and waiting for a new view.

// The view drawn now (PageData's view, or one zoomed or panned from it).
export const viewOf = (page) => page.evaluate(() => HullviewPage.view());

// The client position of the plane's (x, y) in the view drawn now.
export const clientOf = (page, x, y) => page.evaluate((x, y) => {
  const view = HullviewPage.view();
  const box = document.querySelector('#picture svg.moving').getBoundingClientRect();
  return [box.left + (HullviewPage.pictureX(view, x) / view.width) * box.width,
    box.top + (HullviewPage.pictureY(view, y) / view.height) * box.height];
}, x, y);

// The plane's point under the client position (x, y).
export const planeOf = (page, x, y) => page.evaluate((x, y) => {
  const view = HullviewPage.view();
  const box = document.querySelector('#picture svg.moving').getBoundingClientRect();
  return [HullviewPage.planeX(view, ((x - box.left) / box.width) * view.width),
    HullviewPage.planeY(view, ((y - box.top) / box.height) * view.height)];
}, x, y);

// Waits until the view differs from `before` (a view), and gives it.
export async function nextView(page, before) {
  await page.waitForFunction((before) => {
    const view = HullviewPage.view();
    return view.scale !== before.scale || view.centreX !== before.centreX || view.centreY !== before.centreY;
  }, { timeout: 10000 }, before);
  return viewOf(page);
}

// Waits until the page shows frame `n` (from 1) and its record numbers are drawn.
export async function labelled(page, n) {
  await page.waitForFunction((n) => document.getElementById('frame').textContent.startsWith(`${n} of`) &&
    document.querySelector('#picture svg.names .labels').dataset.frame === String(n), { timeout: 20000 }, n);
}

// Waits until the plane's (x, y) is drawn within half a pixel of the client
// position (cx, cy): where a drag let go, once all its moves are drawn
// (the first of them changes the view already); gives how far it is.
export async function drawnAt(page, [x, y], [cx, cy]) {
  try {
    await page.waitForFunction((x, y, cx, cy) => {
      const view = HullviewPage.view();
      const box = document.querySelector('#picture svg.moving').getBoundingClientRect();
      const px = box.left + (HullviewPage.pictureX(view, x) / view.width) * box.width;
      const py = box.top + (HullviewPage.pictureY(view, y) / view.height) * box.height;
      return Math.hypot(px - cx, py - cy) < 0.5;
    }, { timeout: 10000 }, x, y, cx, cy);
  } catch {
    // not there: the assertion that follows says where it is
  }
  const [qx, qy] = await clientOf(page, x, y);
  return [qx - cx, qy - cy];
}
