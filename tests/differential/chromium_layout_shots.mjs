// Opens each served page (as layout_coverage_check writes them) in one
// headless Chromium, at the window size and pixel ratio its line of
// cases.txt gives, as the program's server would serve it: the layout the
// page's own script posts is kept as layout-<page>.json; then, every text
// made transparent, the whole page is shot as shot-<page>.png.
//
//   node chromium_layout_shots.mjs FOLDER
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { chromium } from 'playwright-core';

const folder = process.argv[2];
const lines = readFileSync(`${folder}/cases.txt`, 'utf8').trim().split('\n').map((l) => l.split(' '));
const prefix = lines.find(([name]) => name === 'prefix')[1];
const cases = lines.filter(([name]) => name !== 'prefix')
  .map(([name, width, height, ratio, only]) => ({ name, width: Number(width), height: Number(height),
    ratio: Number(ratio), layoutOnly: only === 'layout-only' }));
const origin = 'http://127.0.0.1:8931';
// The marks the program sends each page that has them.
const marks = new Map(cases.filter((c) => existsSync(`${folder}/marks-${c.name}.json`))
  .map((c) => [`${origin}/${prefix}/${c.name}.htm`, readFileSync(`${folder}/marks-${c.name}.json`, 'utf8')]));

const transparent = '*, *::before, *::after, *::marker, *::placeholder { color: transparent !important;'
  + ' -webkit-text-fill-color: transparent !important; text-shadow: none !important;'
  + ' text-decoration-color: transparent !important; caret-color: transparent !important; }';

// A ratio other than 1 is the display's own (--force-device-scale-factor),
// as a screen at 150 % gives it: Playwright's emulated ratio lays out and
// snaps in CSS pixels and scales afterwards, which no user's browser does.
// The window is then sized by its bounds, so that its viewport is the case's
// (its height to a pixel).
async function open(ratio) {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--hide-scrollbars', ...(ratio === 1 ? [] : [`--force-device-scale-factor=${ratio}`])],
  });
  const context = await browser.newContext(ratio === 1 ? {} : { viewport: null });
  const page = await context.newPage();
  let resize = (width, height) => page.setViewportSize({ width, height });
  if (ratio !== 1) {
    const cdp = await context.newCDPSession(page);
    const { windowId } = await cdp.send('Browser.getWindowForTarget');
    resize = async (width, height) => {
      for (let extra = 0, tries = 0; tries < 3; ++tries) {
        await cdp.send('Browser.setWindowBounds', { windowId, bounds: { width, height: height + extra } });
        // The page sees the new size by its next frame.
        const [w, h] = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(
          () => requestAnimationFrame(() => resolve([innerWidth, innerHeight])))));
        // Its height in whole device pixels of the window's may miss by one.
        if (w === width && Math.abs(h - height) <= 1) return;
        extra += height - h;
      }
      throw new Error(`no window of ${width} x ${height} at ${ratio}x`);
    };
  }
  return { browser, context, page, resize };
}

// Each ratio in a browser of its own.
async function shoot(ratio) {
  const { browser, context, page, resize } = await open(ratio);
  try {
    let posted = () => {};
    // The server's routes: the page and its image from the folder, the
    // reports taken, the event stream told there is none (204: no retry).
    await context.route(`${origin}/**`, async (route) => {
      const request = route.request();
      const path = decodeURIComponent(new URL(request.url()).pathname);
      if (path === `/${prefix}/*report/layout`) {
        posted(request.frame().url(), request.postDataBuffer());
        return route.fulfill({ status: 204 });
      }
      if (path === `/${prefix}/*events` && marks.has(request.frame().url())) {
        // The program's stream, as it sends the report's marks.
        const body = `retry: 3600000\nevent: marks\ndata: ${marks.get(request.frame().url())}\n\n`;
        return route.fulfill({ status: 200, contentType: 'text/event-stream', body });
      }
      if (path.startsWith(`/${prefix}/*`)) return route.fulfill({ status: 204 });
      const file = path.slice(prefix.length + 2);
      const type = file.endsWith('.png') ? 'image/png' : 'text/html; charset=Shift_JIS';
      return route.fulfill({ status: 200, contentType: type, body: readFileSync(`${folder}/${file}`) });
    });
    for (const c of cases.filter((c) => c.ratio === ratio)) {
      await resize(c.width, c.height);
      const address = `${origin}/${prefix}/${c.name}.htm`;
      // The next layout this page posts that `wanted` takes (a layout the
      // page before posts as the window is resized is not this page's).
      const next = (what, wanted = () => true) => new Promise((resolve, reject) => {
        const late = setTimeout(() => reject(new Error(`${c.name}: no layout posted ${what}`)), 10000);
        posted = (from, body) => {
          if (from !== address || !wanted(JSON.parse(body.toString()))) return;
          clearTimeout(late);
          resolve(body);
        };
      });
      const arrived = next('after its load');
      await page.goto(address);
      writeFileSync(`${folder}/layout-${c.name}.json`, await arrived);
      if (c.name === 'wrapping' && ratio === 1) {
        // Narrower, then zoomed: the page posts its layout again each time.
        const resized = next('after a resize', (l) => l.viewport[0] === 250 && l.pixelRatio === 1);
        await page.setViewportSize({ width: 250, height: c.height });
        writeFileSync(`${folder}/layout-${c.name}-resized.json`, await resized);
        const zoomed = next('after a zoom', (l) => l.pixelRatio === 2);
        const cdp = await context.newCDPSession(page);
        // The emulated ratio changed alone tells the page nothing (neither
        // resize nor its resolution query), unlike a real zoom, which
        // changes the viewport's CSS size too: a pixel less high as well.
        await cdp.send('Emulation.setDeviceMetricsOverride',
          { width: 250, height: c.height - 1, deviceScaleFactor: 2, mobile: false });
        writeFileSync(`${folder}/layout-${c.name}-zoomed.json`, await zoomed);
        await cdp.send('Emulation.setDeviceMetricsOverride',
          { width: c.width, height: c.height, deviceScaleFactor: 1, mobile: false });
        await cdp.detach();
        await page.setViewportSize({ width: c.width, height: c.height });
      }
      if (marks.has(address)) {
        await page.waitForFunction(() => document.body.lastElementChild.localName === 'tintframe-marks');
      }
      if (c.layoutOnly) continue;
      await page.addStyleTag({ content: transparent });
      await page.screenshot({ path: `${folder}/shot-${c.name}.png`, fullPage: true });
    }
  } finally {
    await browser.close();
  }
}
for (const ratio of new Set(cases.map((c) => c.ratio))) await shoot(ratio);
