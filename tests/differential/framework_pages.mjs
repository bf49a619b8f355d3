// Writes the pages made with a framework's shipped CSS: each template in
// frameworks/ names the framework's dist file in a comment,
//
//   <!-- framework-css: bootstrap/dist/css/bootstrap.min.css -->
//
// which becomes a <style> holding that file as npm installed it, every
// character past ASCII written as a CSS escape (the page is Shift-JIS, and
// "→" or "•" in a separator's content keeps its meaning so).
//
//   node framework_pages.mjs OUT_FOLDER
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const out = process.argv[2];
if (!out) {
  process.stderr.write('usage: node framework_pages.mjs OUT_FOLDER\n');
  process.exit(2);
}
const escaped = (css) => css.replace(/[^\x00-\x7f]/gu, (c) => `\\${c.codePointAt(0).toString(16)} `);
for (const name of readdirSync(join(here, 'frameworks')).filter((n) => n.endsWith('.htm'))) {
  const template = readFileSync(join(here, 'frameworks', name));
  const text = template.toString('latin1');
  const page = text.replace(/<!-- framework-css: (\S+) -->/g, (_, file) => {
    const css = readFileSync(join(here, 'node_modules', file), 'utf8');
    return `<style>${escaped(css)}</style>`;
  });
  if (page === text) throw new Error(`${name} names no framework CSS`);
  writeFileSync(join(out, name), Buffer.from(page, 'latin1'));
}
