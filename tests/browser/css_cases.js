// Runs the style sheet tables in headless Chromium: each case is a page of
// its own in an iframe, and what Chromium answers is set against what the
// table expects. check_css_cases.sh puts the tables in <script> elements of
// type text/plain before this.
'use strict';

// The same reading as ReadTable in tests/core/css_test_page.cpp.
function readTable(text) {
  const cases = [];
  for (const line of text.split('\n')) {
    if (line.startsWith('### ')) {
      let what = line.slice(4);
      const quirks = what.endsWith(' (quirks)');
      if (quirks) what = what.slice(0, -9);
      cases.push({what, quirks, lines: []});
    } else if (cases.length > 0) {
      cases[cases.length - 1].lines.push(line);
    }
  }
  return cases;
}

function page(fragment, css, quirks) {
  return (quirks ? '' : '<!DOCTYPE html>') + '<html><head><style>' + css +
      '</style></head><body>' + fragment + '</body></html>';
}

// A page written into an empty frame: it is the parent's origin, and a
// page without DOCTYPE is in quirks mode (a srcdoc page never would be).
function load(html, width, height) {
  const frame = document.createElement('iframe');
  frame.style.cssText = 'border:0;width:' + width + 'px;height:' + height + 'px';
  document.body.appendChild(frame);
  const doc = frame.contentDocument;
  doc.open();
  doc.write(html);
  doc.close();
  return Promise.resolve(frame);
}

const failures = [];
let checked = 0;
function expect(where, actual, expected) {
  ++checked;
  if (actual !== expected) failures.push(where + ': Chromium says "' + actual + '", the table "' + expected + '"');
}

function nameOf(element) {
  return element.id || element.localName;
}

async function selectors() {
  for (const c of readTable(document.getElementById('selector').textContent)) {
    const fragment = c.lines.filter(l => !l.startsWith('? ')).join('\n');
    for (const line of c.lines.filter(l => l.startsWith('? '))) {
      const [selector, expected] = line.slice(2).split(' => ');
      const frame = await load(page(fragment, selector + ' { column-rule-style: dotted }', c.quirks), 1280, 720);
      const win = frame.contentWindow;
      const matched = [...win.document.querySelectorAll('*')]
          .filter(e => win.getComputedStyle(e).columnRuleStyle === 'dotted').map(nameOf);
      expect(c.what + ' | ' + selector, matched.join(' '), (expected || '').trim());
      frame.remove();
    }
  }
}

async function cascades() {
  for (const c of readTable(document.getElementById('cascade').textContent)) {
    const split = c.lines.indexOf('---');
    const expectLine = c.lines.find(l => l.startsWith('=== '));
    const fragment = c.lines.slice(0, split).join('\n');
    const css = c.lines.slice(split + 1).filter(l => !l.startsWith('=== ')).join('\n');
    const frame = await load(page(fragment, css, c.quirks), 1280, 720);
    const win = frame.contentWindow;
    for (const pair of expectLine.slice(4).trim().split(/\s+/)) {
      const [target, red] = pair.split('=');
      // "b::before": the pseudo-element of the element b.
      const [id, pseudo] = target.split('::');
      const element = win.document.getElementById(id);
      const colour = element ? win.getComputedStyle(element, pseudo ? '::' + pseudo : null).color : 'no element';
      const actual = /^rgba?\((\d+)/.exec(colour);
      expect(c.what + ' | ' + target, actual ? actual[1] : colour, red);
    }
    frame.remove();
  }
}

async function media() {
  for (const c of readTable(document.getElementById('media').textContent)) {
    let width = 1280, height = 720;
    const size = /(\d+)x(\d+)/.exec(c.what);
    if (size) { width = +size[1]; height = +size[2]; }
    const frame = await load(page('', '', false), width, height);
    for (const line of c.lines.filter(l => /^[TF] /.test(l))) {
      const query = line.slice(2);
      expect(c.what + ' | ' + query, frame.contentWindow.matchMedia(query).matches ? 'T' : 'F', line[0]);
    }
    frame.remove();
  }
}

function styleAttributes() {
  for (const c of readTable(document.getElementById('style_attribute').textContent)) {
    const expectLine = c.lines.find(l => l.startsWith('=== '));
    const style = c.lines.filter(l => !l.startsWith('=== ')).join('\n').replace(/\n$/, '');
    const element = document.createElement('div');
    element.setAttribute('style', style);
    const kept = [];
    for (let i = 0; i < element.style.length; ++i) {
      const name = element.style[i];
      kept.push(name + (element.style.getPropertyPriority(name) ? '!' : ''));
    }
    expect(c.what, kept.join(' '), expectLine.slice(4).trim());
  }
}

(async () => {
  const result = document.getElementById('result');
  try {
    await selectors();
    await cascades();
    await media();
    styleAttributes();
    result.textContent = 'checked ' + checked + '\n' + failures.join('\n');
  } catch (e) {
    result.textContent = 'error ' + e;
  }
  result.setAttribute('data-done', '1');
})();
