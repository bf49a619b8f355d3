// Decodes each animated PNG of the cases (as apng_cases prints them) in
// headless Chromium with WebCodecs' ImageDecoder, which gives every frame
// composited on the canvas as the browser plays it, and fails when a case's
// frames are not those it expects: the frames Chromium plays (those before
// the first it cannot decode) and every pixel within a step of it, in alpha
// and in each colour times its alpha.
//
//   node chromium_apng_frames.mjs CASES.json
import { readFileSync } from 'node:fs';
import { chromium } from 'playwright-core';

const cases = JSON.parse(readFileSync(process.argv[2], 'utf8'));

// In the page: each case's frames as arrays of 0xAARRGGBB.
async function decodeAll(list) {
  const results = [];
  for (const c of list) {
    const bytes = Uint8Array.from(atob(c.png), (ch) => ch.charCodeAt(0));
    const frames = [];
    try {
      const decoder = new ImageDecoder({ data: bytes, type: 'image/png',
        premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
      await decoder.tracks.ready;
      await decoder.completed;
      const count = decoder.tracks.selectedTrack.frameCount;
      for (let i = 0; i < count; i++) {
        let image;
        try {
          ({ image } = await decoder.decode({ frameIndex: i }));
        } catch {
          break;  // not played, nor any after it
        }
        const rgba = new Uint8Array(image.displayWidth * image.displayHeight * 4);
        await image.copyTo(rgba, { format: 'RGBA' });
        image.close();
        const argb = [];
        for (let p = 0; p < rgba.length; p += 4) {
          argb.push(((rgba[p + 3] << 24) | (rgba[p] << 16) | (rgba[p + 1] << 8) | rgba[p + 2]) >>> 0);
        }
        frames.push(argb);
      }
      decoder.close();
    } catch (error) {
      results.push({ name: c.name, error: String(error), frames });
      continue;
    }
    results.push({ name: c.name, frames });
  }
  return results;
}

function near(a, b) {
  const alphaA = a >>> 24;
  const alphaB = b >>> 24;
  if (Math.abs(alphaA - alphaB) > 1) return false;
  return [0, 8, 16].every((shift) =>
    Math.abs(((a >>> shift) & 255) * alphaA / 255 - ((b >>> shift) & 255) * alphaB / 255) <= 1);
}
const hex = (v) => v.toString(16).padStart(8, '0');

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
let failures = 0;
try {
  const context = await browser.newContext();
  // ImageDecoder wants a secure context: localhost is one, served from here.
  await context.route('**/*', (route) => route.fulfill({ status: 200, contentType: 'text/html',
    body: '<!DOCTYPE html><title>frames</title>' }));
  const page = await context.newPage();
  await page.goto('http://localhost/');
  const results = await page.evaluate(decodeAll, cases);
  for (const [n, c] of cases.entries()) {
    const got = results[n].frames;
    const problems = [];
    if (results[n].error && c.shown.length > 0) problems.push(results[n].error);
    if (got.length !== c.shown.length) {
      problems.push(`Chromium plays ${got.length} frames, the case expects ${c.shown.length}`);
    }
    for (let f = 0; f < Math.min(got.length, c.shown.length); f++) {
      for (let i = 0; i < c.shown[f].length; i++) {
        if (got[f][i] === undefined || !near(got[f][i], c.shown[f][i])) {
          problems.push(`frame ${f}, pixel ${i}: Chromium ${got[f][i] === undefined ? '-' : hex(got[f][i])}, ` +
            `the case ${hex(c.shown[f][i])}`);
        }
      }
    }
    if (problems.length > 0) {
      failures++;
      console.log(`FAIL ${c.name}\n  ${problems.join('\n  ')}`);
    }
  }
  console.log(`chromium_apng_frames: ${cases.length - failures} of ${cases.length} cases as Chromium plays them`);
} finally {
  await browser.close();
}
process.exit(failures > 0 ? 1 : 0);
