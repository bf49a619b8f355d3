// Stands in for the browser that ライブ表示 opens, for the end-to-end run:
// whenever the program's opener (record_command_line.exe, registered for
// http: addresses, recording into OPENER_DIR) has been handed an address,
// that address is opened in a new tab of headless Chromium. Commands come one
// a line on stdin, each answered with one line on stdout:
//   state                      "opened=N loads=N ready=0|1 layouts=N reports=N
//                              refused=N": the opener's calls, the load events
//                              of the last tab, whether its event stream is
//                              open since its last load began, the layouts the
//                              program took from it (204), its load reports
//                              the program took and those it refused
//   wait OPENED LOADS SECONDS  until at least so many calls and loads, the
//                              stream open: "ok STATE" or "timeout STATE"
//   text SECONDS TEXT          until the tab shows TEXT: "ok EPOCH_MS", the
//                              moment it was seen, or "timeout"
//   shot PATH                  the tab's picture, "ok"
//   resize WIDTH HEIGHT        the tab's viewport made so, as a person drags
//                              the window's edge; "ok" once the program has
//                              taken the layout the page then posts, else
//                              "timeout" after 10 s
//   close                      closes the tab, "ok"
//   quit                       "ok", and ends
// usage: node live_browser.mjs OPENER_DIR WIDTHxHEIGHT
import { existsSync, readFileSync, renameSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

// playwright-core as the differential test installs it.
const require = createRequire(new URL('../differential/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const [openerDir, size] = process.argv.slice(2);
const [width, height] = (size || '').split('x').map(Number);
if (!openerDir || !width || !height) {
  process.stderr.write('usage: node live_browser.mjs OPENER_DIR WIDTHxHEIGHT\n');
  process.exit(2);
}

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--force-color-profile=srgb', '--hide-scrollbars'],
});
const context = await browser.newContext({ viewport: { width, height } });

let opened = 0;
let tab = null;
let loads = 0;
let ready = false;
let reports = 0;
let refused = 0;
let layouts = 0;
// Of the last tab: layout posts sent, and the last of them the program took.
let layoutsSent = 0;
let lastLayoutTaken = 0;
const layoutPost = new WeakMap();

function openTab(address) {
  const page = context.newPage();
  page.then((p) => {
    tab = p;
    loads = 0;
    ready = false;
    layouts = 0;
    layoutsSent = lastLayoutTaken = 0;
    p.on('request', (request) => {
      if (tab === p && new URL(request.url()).pathname.endsWith('/*report/layout')) {
        layoutPost.set(request, ++layoutsSent);
      }
    });
    p.on('load', () => { if (tab === p) ++loads; });
    p.on('framenavigated', (frame) => { if (tab === p && frame === p.mainFrame()) ready = false; });
    p.on('response', (response) => {
      if (tab !== p) return;
      const path = new URL(response.url()).pathname;
      if (path.endsWith('/*events') && response.status() === 200) ready = true;
      if (path.endsWith('/*report/layout') && response.status() === 204) {
        ++layouts;
        lastLayoutTaken = Math.max(lastLayoutTaken, layoutPost.get(response.request()) ?? 0);
      }
      if (path.endsWith('/*report/load')) {
        if (response.status() === 204) ++reports; else ++refused;
      }
    });
    p.goto(address).catch((error) => process.stderr.write(`live_browser: ${error.message}\n`));
  });
}

// The recorder writes received-utf8.txt, then received.txt: once the second
// is there, the first is whole. Both are moved aside, so the next call shows.
const ansiRecord = join(openerDir, 'received.txt');
const utf8Record = join(openerDir, 'received-utf8.txt');
setInterval(() => {
  if (!existsSync(ansiRecord)) return;
  const lines = readFileSync(utf8Record, 'utf8').split(/\r?\n/);
  ++opened;
  renameSync(utf8Record, join(openerDir, `opened-${opened}-utf8.txt`));
  renameSync(ansiRecord, join(openerDir, `opened-${opened}.txt`));
  process.stderr.write(`live_browser: opener call ${opened}: ${lines[2]}\n`);
  if (/^http:\/\//.test(lines[2] || '')) openTab(lines[2]);
}, 20);

const state = () =>
  `opened=${opened} loads=${loads} ready=${ready ? 1 : 0} layouts=${layouts} reports=${reports} ` +
  `refused=${refused}`;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(seconds, condition) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await condition()) return true;
    await sleep(10);
  }
  return false;
}

async function shows(text) {
  try {
    return await tab.evaluate((t) => !!document.body && document.body.innerText.includes(t), text);
  } catch {
    return false; // between two documents
  }
}

async function run(line) {
  const [command, ...rest] = line.split(' ');
  switch (command) {
    case 'state': return state();
    case 'wait': {
      const [wantOpened, wantLoads, seconds] = rest.map(Number);
      const met = await until(seconds, () => opened >= wantOpened && tab && loads >= wantLoads && ready);
      return `${met ? 'ok' : 'timeout'} ${state()}`;
    }
    case 'text': {
      const text = rest.slice(1).join(' ');
      if (!tab) return 'timeout';
      const seen = await until(Number(rest[0]), () => shows(text));
      return seen ? `ok ${Date.now()}` : 'timeout';
    }
    case 'shot':
      await tab.screenshot({ path: rest.join(' ') });
      return 'ok';
    case 'resize': {
      const [w, h] = rest.map(Number);
      if (!tab || !(w > 0 && h > 0)) return 'timeout';
      // Only a layout posted after the change tells of the new size.
      const sentBefore = layoutsSent;
      await tab.setViewportSize({ width: w, height: h });
      return (await until(10, () => lastLayoutTaken > sentBefore)) ? 'ok' : 'timeout';
    }
    case 'close':
      await tab.close();
      tab = null;
      loads = 0;
      layouts = 0;
      ready = false;
      return 'ok';
    case 'quit':
      await browser.close();
      process.stdout.write('ok\n');
      process.exit(0);
      break;
    default: return `unknown command ${command}`;
  }
}

const input = createInterface({ input: process.stdin });
for await (const line of input) {
  let answer;
  try {
    answer = await run(line.trim());
  } catch (error) {
    answer = `error ${error.message.split('\n')[0]}`;
  }
  process.stdout.write(answer + '\n');
}
await browser.close();
process.exit(0);
