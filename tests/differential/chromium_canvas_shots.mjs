// Screenshots of the canvas background pages (as canvas_background_check
// writes them) in one headless Chromium: each page at each pixel ratio its
// line of cases.txt names, saved as <page>-<ratio>.png beside it.
//
//   node chromium_canvas_shots.mjs FOLDER
import { readFileSync } from 'node:fs';
import { chromium } from 'playwright-core';

const folder = process.argv[2];
const cases = readFileSync(`${folder}/cases.txt`, 'utf8').trim().split('\n')
  .map((line) => line.split(' ')).map(([name, ...ratios]) => ({ name, ratios }));

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--hide-scrollbars'],
});
try {
  for (const ratio of ['1', '2', '1.5']) {
    const context = await browser.newContext({ viewport: { width: 200, height: 150 },
      deviceScaleFactor: Number(ratio) });
    const page = await context.newPage();
    for (const c of cases.filter((c) => c.ratios.includes(ratio))) {
      await page.goto(`file://${folder}/${c.name}.html`, { waitUntil: 'load' });
      await page.screenshot({ path: `${folder}/${c.name}-${ratio}.png` });
    }
    await context.close();
  }
} finally {
  await browser.close();
}
