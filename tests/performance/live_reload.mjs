// The browser side of the live view's measurement, in one headless Chromium
// at 1280 x 720:
//   1. runs live_timer.exe under Wine (through WINE_RUN): opens the address it
//      prints after "open", reloads the page with a bare location.reload()
//      whenever it prints "reload", and passes its other lines on;
//   2. serves the page it leaves in a folder with live-server (from
//      tests/performance/live_server), opens it, and times in turns, by this
//      process's clock, from the page's file saved anew to the page's load
//      event, and from a bare location.reload() to that event; it prints
//      "sample liveserver ..." lines and a "liveserver ..." line of medians.
// Exits non-zero when a measurement cannot be made.
// usage: node live_reload.mjs WINE_RUN LIVE_TIMER RUNS
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

// playwright-core as the differential test installs it.
const require = createRequire(new URL('../differential/package.json', import.meta.url));
const { chromium } = require('playwright-core');
const liveServer = new URL('live_server/node_modules/live-server/live-server.js', import.meta.url)
  .pathname;
const liveServerVersion =
  JSON.parse(readFileSync(new URL('live_server/node_modules/live-server/package.json',
    import.meta.url))).version;

const [wineRun, liveTimer, runsText] = process.argv.slice(2);
const runs = Number(runsText);
if (!wineRun || !liveTimer || !(runs >= 1)) {
  process.stderr.write('usage: node live_reload.mjs WINE_RUN LIVE_TIMER RUNS\n');
  process.exit(2);
}

function fail(what) {
  process.stderr.write(`live_reload: ${what}\n`);
  process.exit(1);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The Windows name of a folder here, through Wine's drive Z:.
const windowsPath = (path) => 'Z:' + path.replaceAll('/', '\\');

// Reloads the page as its own script would; the evaluation ends with the
// document it ran in.
const bareReload = (page) => page.evaluate(() => location.reload()).catch(() => {});

async function measureProgram(page, folder) {
  const timer = spawn(wineRun, [liveTimer, String(runs), windowsPath(folder)],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const ended = new Promise((resolve) => timer.on('exit', (code) => resolve(code)));
  for await (const raw of createInterface({ input: timer.stdout })) {
    const line = raw.replace(/\r$/, '');
    if (line.startsWith('open ')) {
      page.goto(line.slice(5)).catch((error) => fail(`the page did not open: ${error.message}`));
    } else if (line === 'reload') {
      bareReload(page);
    } else {
      process.stdout.write(line + '\n');
    }
  }
  const code = await ended;
  if (code !== 0) fail(`live_timer ended with ${code}`);
}

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// Milliseconds from `start` (this process's clock) to the page's next load
// event as this process hears of it.
async function timeToLoad(page, action) {
  const loaded = page.waitForEvent('load', { timeout: 10000 });
  const start = performance.now();
  await action();
  await loaded;
  return performance.now() - start;
}

async function measureLiveServer(page, folder) {
  const port = await freePort();
  const server = spawn(process.execPath, [liveServer, `--port=${port}`, '--host=127.0.0.1',
    '--no-browser', '--quiet', folder], { stdio: ['ignore', 'ignore', 'inherit'] });
  try {
    const address = `http://127.0.0.1:${port}/test.htm`;
    const deadline = Date.now() + 15000;
    for (;;) {
      try {
        if ((await fetch(address)).ok) break;
      } catch {
        // not listening yet
      }
      if (Date.now() > deadline) fail('live-server did not answer within 15 s');
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    await page.goto(address, { waitUntil: 'load' });
    const file = join(folder, 'test.htm');
    const bytes = readFileSync(file);
    const saved = [];
    const bare = [];
    for (let round = 0; round <= runs; ++round) {
      // Saved anew: the same bytes, then one more line end, in turns, so
      // the page keeps its size.
      const text = round % 2 ? Buffer.concat([bytes, Buffer.from('\r\n')]) : bytes;
      const savedMs = await timeToLoad(page, async () => writeFileSync(file, text));
      // Once its script has reconnected, the page hears of the next save.
      await new Promise((resolve) => setTimeout(resolve, 200));
      const bareMs = await timeToLoad(page, () => bareReload(page));
      await new Promise((resolve) => setTimeout(resolve, 200));
      if (round === 0) continue;
      saved.push(savedMs);
      bare.push(bareMs);
      process.stdout.write(`sample liveserver round=${round} saved_to_load_ms=${savedMs.toFixed(2)} ` +
        `reload_to_load_ms=${bareMs.toFixed(2)}\n`);
    }
    process.stdout.write(`liveserver saved_to_load_ms=${median(saved).toFixed(2)} ` +
      `reload_to_load_ms=${median(bare).toFixed(2)} ` +
      `paired=${median(saved.map((s, i) => s / bare[i])).toFixed(3)} ` +
      `bytes=${bytes.length} version=${liveServerVersion} runs=${runs}\n`);
  } finally {
    server.kill();
  }
}

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
const folder = mkdtempSync(join(tmpdir(), 'tintframe-live-'));
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await measureProgram(await context.newPage(), folder);
  await measureLiveServer(await context.newPage(), folder);
} finally {
  await browser.close();
  rmSync(folder, { recursive: true, force: true });
}
