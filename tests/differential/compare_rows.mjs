// Compares the rows Chromium draws with the rows the report's reader finds,
// fragment by fragment, and prints what differs. A difference listed in the
// departures file is accepted; a listed departure that no longer shows is an
// error too, so the list stays true.
//
//   node compare_rows.mjs CHROMIUM.txt READER.txt DEPARTURES.txt
//
// Departures, one a line: `FRAGMENT -ROW -- why` for a row Chromium gives and
// the reader does not, `FRAGMENT +ROW -- why` for a row only the reader gives;
// ROW with spaces for tabs. `#` starts a comment line.
import { readFileSync } from 'node:fs';

const [chromiumPath, readerPath, departuresPath] = process.argv.slice(2);
if (!departuresPath) {
  process.stderr.write('usage: node compare_rows.mjs CHROMIUM.txt READER.txt DEPARTURES.txt\n');
  process.exit(2);
}

// NAME -> its lines, tabs made single spaces.
function sections(path) {
  const result = new Map();
  let current = null;
  for (const line of readFileSync(path, 'utf8').split('\n')) {
    if (line.startsWith('== ')) {
      current = [];
      result.set(line.slice(3).trim(), current);
    } else if (line.trim() !== '' && current) {
      current.push(line.trim().split(/\s+/).join(' '));
    }
  }
  return result;
}

function departures(path) {
  const result = [];
  readFileSync(path, 'utf8').split('\n').forEach((text, index) => {
    const line = text.trim();
    if (line === '' || line.startsWith('#')) return;
    const match = line.match(/^(\S+)\s+([+-])(\S.*?)\s+--\s+\S/);
    if (!match) throw new Error(`${path}:${index + 1}: not "FRAGMENT +ROW -- why": ${line}`);
    result.push({ fragment: match[1], side: match[2], row: match[3].split(/\s+/).join(' '), line: index + 1 });
  });
  return result;
}

// The longest common subsequence's edit script: lines kept, removed, added.
function diff(a, b) {
  const n = a.length;
  const m = b.length;
  const table = Array.from({ length: n + 1 }, () => new Array(m + 1).fill(0));
  for (let i = n - 1; i >= 0; --i) {
    for (let j = m - 1; j >= 0; --j) {
      table[i][j] = a[i] === b[j] ? table[i + 1][j + 1] + 1 : Math.max(table[i + 1][j], table[i][j + 1]);
    }
  }
  const out = [];
  let i = 0;
  let j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[i] === b[j]) {
      out.push(`    ${a[i++]}`);
      ++j;
    } else if (j >= m || (i < n && table[i + 1][j] >= table[i][j + 1])) {
      out.push(`  - ${a[i++]}   (Chromium only)`);
    } else {
      out.push(`  + ${b[j++]}   (reader only)`);
    }
  }
  return out;
}

const chromium = sections(chromiumPath);
const reader = sections(readerPath);
const accepted = departures(departuresPath);
const problems = [];
let matched = 0;

for (const departure of accepted) {
  if (!chromium.has(departure.fragment)) {
    problems.push(`departures line ${departure.line}: no fragment ${departure.fragment}`);
  }
}
for (const [name, expected] of chromium) {
  const found = reader.get(name);
  if (!found) {
    problems.push(`${name}: the reader printed nothing for it`);
    continue;
  }
  const own = accepted.filter((d) => d.fragment === name);
  const drop = (rows, side, other) => {
    const kept = [...rows];
    for (const d of own.filter((d) => d.side === side)) {
      const at = kept.indexOf(d.row);
      if (at < 0 || other.includes(d.row)) {
        problems.push(`${name}: departures line ${d.line} (${d.side}${d.row}) no longer shows; remove it`);
      } else {
        kept.splice(at, 1);
      }
    }
    return kept;
  };
  const left = drop(expected, '-', found);
  const right = drop(found, '+', expected);
  if (left.join('\n') === right.join('\n')) {
    ++matched;
  } else {
    problems.push(`${name}: the reader's rows differ from Chromium's\n${diff(left, right).join('\n')}`);
  }
}
for (const name of reader.keys()) {
  if (!chromium.has(name)) problems.push(`${name}: Chromium printed nothing for it`);
}

for (const problem of problems) process.stdout.write(`${problem}\n`);
process.stdout.write(`differential: ${matched} of ${chromium.size} pages agree with Chromium` +
  ` (${accepted.length} departures listed)\n`);
process.exit(problems.length === 0 ? 0 : 1);
