// Draws each JPEG in headless Chromium on a canvas and compares its pixels
// with those the report's decoder wrote beside it (FILE.jpg.rgba): says how
// many pixels differ and by how much, and fails if any does.
//
//   node chromium_jpeg_rows.mjs FILE.jpg...
import { readFileSync, existsSync } from 'node:fs';
import { basename, dirname } from 'node:path';
import { chromium } from 'playwright-core';

const files = process.argv.slice(2);

// In the page: the picture drawn on a canvas, as base64 RGBA.
async function draw(jpegBase64) {
  const bytes = Uint8Array.from(atob(jpegBase64), (ch) => ch.charCodeAt(0));
  const image = new Image();
  image.src = URL.createObjectURL(new Blob([bytes], { type: 'image/jpeg' }));
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = image.naturalWidth;
  canvas.height = image.naturalHeight;
  const context = canvas.getContext('2d');
  context.drawImage(image, 0, 0);
  const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
  let text = '';
  for (let i = 0; i < data.length; i += 0x8000) {
    text += String.fromCharCode(...data.subarray(i, i + 0x8000));
  }
  return { width: canvas.width, height: canvas.height, rgba: btoa(text) };
}

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
let failures = 0;
try {
  const page = await browser.newPage();
  await page.setContent('<!DOCTYPE html><title>jpeg</title>');
  for (const file of files) {
    const name = `${basename(dirname(file))}/${basename(file)}`;
    if (!existsSync(`${file}.rgba`)) {
      failures++;
      console.log(`FAIL ${name}: the decoder gave no pixels`);
      continue;
    }
    const ours = readFileSync(`${file}.rgba`);
    const newline = ours.indexOf(10);
    const [width, height] = ours.subarray(0, newline).toString().split(' ').map(Number);
    const mine = ours.subarray(newline + 1);
    const drawn = await page.evaluate(draw, readFileSync(file).toString('base64'));
    if (drawn.width !== width || drawn.height !== height) {
      failures++;
      console.log(`FAIL ${name}: Chromium ${drawn.width} x ${drawn.height}, ours ${width} x ${height}`);
      continue;
    }
    const theirs = Buffer.from(drawn.rgba, 'base64');
    let differ = 0;
    let most = 0;
    for (let p = 0; p < width * height * 4; p += 4) {
      let by = 0;
      for (let c = 0; c < 4; c++) by = Math.max(by, Math.abs(theirs[p + c] - mine[p + c]));
      if (by > 0) differ++;
      most = Math.max(most, by);
    }
    console.log(`${differ === 0 ? 'same' : 'FAIL'} ${name}: ${differ} of ${width * height} pixels differ` +
      (differ > 0 ? `, by at most ${most}` : ''));
    if (differ > 0) failures++;
  }
  console.log(`chromium_jpeg_rows: ${files.length - failures} of ${files.length} pictures as Chromium draws them`);
} finally {
  await browser.close();
}
process.exit(failures > 0 ? 1 : 0);
