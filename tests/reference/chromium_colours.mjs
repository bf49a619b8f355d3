#!/usr/bin/env node
// Asks headless Chromium what it makes of colour values, to fill the colour
// tests' tables with a real browser's answers. One value a line on stdin;
// one tab-separated line a value on stdout.
//
//   chromium_colours.mjs paint [--quirks] [--text] [--backdrop=#rrggbb ...]
//                              [--current=<color>]
//       value, whether `color` takes it, its computed colour, and the pixel
//       painted for it (a box's background, or with --text the inside of a
//       large bold full-block glyph in that colour) over each backdrop
//       (default black and white), as RRGGBB. --current sets the colour
//       the boxes inherit, which currentColor names (default black).
//   chromium_colours.mjs computed [--quirks] [--property=color]
//       value and the computed value of the property set to it.
//   chromium_colours.mjs legacy
//       value (bytes, read as Shift-JIS) and the computed colour of
//       <font color="value">, or "none" when the attribute gives no colour.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [mode, ...options] = process.argv.slice(2);
const flag = (name) => options.includes(name);
const backdrops = options.filter((o) => o.startsWith("--backdrop=")).map((o) => o.slice(11));
if (backdrops.length === 0) backdrops.push("#000000", "#ffffff");
const property = (options.find((o) => o.startsWith("--property=")) ?? "--property=color").slice(11);
const current = (options.find((o) => o.startsWith("--current=")) ?? "--current=black").slice(10);

const input = readFileSync(0);
const work = mkdtempSync(join(tmpdir(), "chromium-colours-"));

// Headless Chromium now and then exits without its output on a loaded
// machine; a fresh profile and another try then do.
function chromium(args) {
  for (let attempt = 1; ; ++attempt) {
    const profile = join(work, `profile-${attempt}`);
    try {
      return execFileSync(
        "chromium",
        [
          "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
          "--disable-background-networking", "--disable-component-update", "--disable-sync",
          "--force-color-profile=srgb", "--hide-scrollbars", `--user-data-dir=${profile}`,
          ...args,
        ],
        { stdio: ["ignore", "pipe", "ignore"], maxBuffer: 1 << 28, timeout: 120000 },
      );
    } catch (error) {
      if (attempt === 3) throw error;
    }
  }
}

function escapeHtml(text) {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/"/g, "&quot;");
}

// The values, put back out through a <pre> after the script has run.
function dumpLines(page) {
  const file = join(work, "page.html");
  writeFileSync(file, page);
  const dom = chromium(["--dump-dom", `file://${file}`]).toString("utf8");
  const match = /<pre id="out">([\s\S]*?)<\/pre>/.exec(dom);
  if (!match) throw new Error("Chromium wrote no results");
  const text = match[1].replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, '"')
    .replace(/&amp;/g, "&");
  return text.split("\n").slice(0, -1);
}

// Each value goes into a style attribute, as a page writes it (the CSSOM's
// setProperty() reads some quirks-mode values differently).
function computed(values, quirks) {
  const cells = values.map((value) =>
    `<div style="${escapeHtml(property)}: ${escapeHtml(value)}"></div>`);
  const page = `${quirks ? "" : "<!DOCTYPE html>"}<html><body style="color: ${current}"><pre id="out"></pre>
<div id="cells">${cells.join("")}</div><script>
let out = "";
for (const d of document.getElementById("cells").children) {
  const taken = d.style.getPropertyValue(${JSON.stringify(property)}) !== "";
  out += (taken ? "valid" : "invalid") + "\\t" +
         getComputedStyle(d).getPropertyValue(${JSON.stringify(property)}) + "\\n";
}
document.getElementById("out").textContent = out;
</script></body></html>`;
  return dumpLines(page);
}

const hex = (r, g, b) => [r, g, b].map((v) => v.toString(16).padStart(2, "0")).join("").toUpperCase();

function paint(values, quirks, text) {
  const cell = text ? 48 : 8;
  const columns = text ? 20 : 100;
  const rows = Math.ceil(values.length / columns);
  const width = cell * columns;
  const height = cell * rows;
  const results = values.map(() => []);
  for (const backdrop of backdrops) {
    const cells = values.map((value, i) => {
      const place = `left:${(i % columns) * cell}px;top:${Math.floor(i / columns) * cell}px`;
      return text
        ? `<div style="${place};color:${escapeHtml(value)}">\u2588</div>`
        : `<div style="${place};background-color:${escapeHtml(value)}"></div>`;
    });
    const page = `${quirks ? "" : "<!DOCTYPE html>"}<html><head><style>
html, body { margin: 0; background: ${backdrop}; color: ${current}; }
div { position: absolute; width: ${cell}px; height: ${cell}px; overflow: hidden;
      font: bold 40px/48px "DejaVu Sans"; text-align: center; }
</style></head><body>${cells.join("")}</body></html>`;
    const file = join(work, "paint.html");
    const shot = join(work, "paint.png");
    writeFileSync(file, page);
    chromium([`--screenshot=${shot}`, `--window-size=${width},${height}`, `file://${file}`]);
    const raw = execFileSync("convert", [shot, "-depth", "8", "rgb:-"], { maxBuffer: 1 << 28 });
    values.forEach((_, i) => {
      const x = (i % columns) * cell + cell / 2;
      const y = Math.floor(i / columns) * cell + cell / 2;
      const at = (y * width + x) * 3;
      results[i].push(hex(raw[at], raw[at + 1], raw[at + 2]));
    });
  }
  return results;
}

function legacy(lines) {
  // Shift-JIS bytes go into the page as they are; the page says its charset.
  // The body's colour is one no test value gives, so "no colour" shows.
  const cells = lines.map((bytes) => Buffer.concat([
    Buffer.from('<font color="'), bytes, Buffer.from('">x</font>\n')]));
  const head = Buffer.from(`<!DOCTYPE html><html><head><meta charset="shift_jis"></head>
<body style="color: rgba(1, 2, 3, 0.5)"><pre id="out"></pre><div id="cells">`);
  const tail = Buffer.from(`</div><script>
let out = "";
const plain = getComputedStyle(document.body).color;
for (const font of document.querySelectorAll("#cells font")) {
  const colour = getComputedStyle(font).color;
  out += (colour !== plain ? colour : "none") + "\\n";
}
document.getElementById("out").textContent = out;
</script></body></html>`);
  const file = join(work, "legacy.html");
  writeFileSync(file, Buffer.concat([head, ...cells, tail]));
  const dom = chromium(["--dump-dom", `file://${file}`]).toString("utf8");
  const match = /<pre id="out">([\s\S]*?)<\/pre>/.exec(dom);
  if (!match) throw new Error("Chromium wrote no results");
  return match[1].split("\n").slice(0, -1);
}

try {
  const lines = [];
  let start = 0;
  for (let i = 0; i <= input.length; ++i) {
    if (i === input.length || input[i] === 0x0a) {
      if (i > start || i < input.length) lines.push(input.subarray(start, i));
      start = i + 1;
    }
  }
  const values = lines.map((b) => b.toString("utf8"));
  if (mode === "computed") {
    computed(values, flag("--quirks")).forEach((r, i) => console.log(`${values[i]}\t${r}`));
  } else if (mode === "paint") {
    const styles = computed(values, flag("--quirks"));
    const pixels = paint(values, flag("--quirks"), flag("--text"));
    values.forEach((v, i) => console.log([v, styles[i], ...pixels[i]].join("\t")));
  } else if (mode === "legacy") {
    legacy(lines).forEach((r, i) => console.log(`${lines[i].toString("latin1")}\t${r}`));
  } else {
    console.error("usage: chromium_colours.mjs paint|computed|legacy [options] < values");
    process.exitCode = 2;
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
