// Prints, for each page given, the text colours headless Chromium draws and
// what lies behind them, in the format reader_rows prints from the report's
// own reader, so the two can be compared line by line:
//
//   == NAME
//   canvas #RRGGBB                        what the image is drawn over
//   #RRGGBBAA<TAB>BACKING<TAB>large|body  one per distinct row, in the order
//                                         of the first text drawn so
//   unread import|link|script ...         what the page asks for beyond its HTML
//
// BACKING is `image`, `image+#RRGGBBAA` (a translucent colour over the image),
// `#RRGGBB` (an opaque colour) or `unmeasured` (a background image or
// gradient). Colours are made fainter by the opacity of their element and its
// ancestors; text left with no ink gives no row. A link's text gives its
// unvisited rows, and once the link's text is done, its visited rows:
// Chromium hides :visited from the page's own scripts, so the visited state is
// forced through the DevTools protocol and read from there.
//
//   node chromium_rows.mjs PAGE.htm... >rows.txt
//
// Every page is opened in one browser at a 1280 x 720 viewport, served with
// the bytes as given and the Shift-JIS charset a Japanese system reads them
// in; the page's image is a small tile, every other request (an imported or
// linked style sheet) finds nothing.
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { chromium } from 'playwright-core';

const kOrigin = 'http://tintframe.test/';
// A 1 x 1 grey PNG, the page's background image.
const kTile = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVR4nGNoAAAAggCBd81ytgAAAABJRU5ErkJggg==',
  'base64');

// --- one page -----------------------------------------------------------------

async function pageRows(page, cdp) {
  const found = await page.evaluate(readPage);
  // Generated text that draws no ink (an empty string, an image, blanks)
  // leaves the screenshot as it is when its colour is made transparent.
  // A row an earlier text already gives needs no look; and the look is at
  // the element's box and around it (an outside marker stands to its left).
  const checked = [];
  const rows = new Set();
  for (const text of found.texts) {
    const row = rowText(text.colour, text.opacity, text.layers, text.large);
    if (!text.check) {
      checked.push(text);
      rows.add(row);
      continue;
    }
    if (row === null || rows.has(row)) continue;
    const clip = await page.evaluate(({ element }) => {
      const r = window.__tintframeGenerated[element].getBoundingClientRect();
      if (r.width === 0 && r.height === 0) return undefined;  // no box of its own: the whole page
      const x = Math.max(0, r.x + window.scrollX - 80);
      const y = Math.max(0, r.y + window.scrollY - 20);
      return { x, y, width: Math.max(1, r.width + 160), height: Math.max(1, r.height + 40) };
    }, text.check);
    const shot = () => page.screenshot({ fullPage: true, clip });
    const withIt = await shot();
    await page.evaluate(({ element, which }) => {
      const e = window.__tintframeGenerated[element];
      e.setAttribute('data-tintframe-off', which);
      if (!document.getElementById('tintframe-off')) {
        const style = document.createElement('style');
        style.id = 'tintframe-off';
        style.textContent = ['before', 'after', 'marker', 'first-letter', 'first-line'].map((p) =>
          // An id's weight, over any important rule of the page's own.
          `:is([data-tintframe-off="::${p}"], #tintframe-no-such-id)::${p}`).join(', ') +
          ' { color: transparent !important; -webkit-text-fill-color: transparent !important; }';
        document.head.append(style);
      }
    }, text.check);
    const without = await shot();
    await page.evaluate(({ element }) => window.__tintframeGenerated[element].removeAttribute('data-tintframe-off'), text.check);
    if (!withIt.equals(without)) {
      checked.push(text);
      rows.add(row);
    }
  }
  found.texts = checked;
  // A drop-down's face, where it is opaque: a pixel just inside its top left
  // corner, clear of its text and its arrow.
  for (const text of found.texts) {
    const own = text.layers[0];
    if (text.face === undefined || own.colour[3] !== 255 || own.opacity !== 1 || own.image) continue;
    const box = await page.evaluate((i) => {
      const r = window.__tintframeFaces[i].getBoundingClientRect();
      return { x: r.x + window.scrollX, y: r.y + window.scrollY, width: r.width, height: r.height };
    }, text.face);
    if (box.width < 8 || box.height < 6) continue;
    const shot = await page.screenshot({ fullPage: true, clip: { x: box.x + 4, y: box.y + 3, width: 1, height: 1 } });
    const pixel = await page.evaluate(async (png) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + png;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = canvas.height = 1;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return [...context.getImageData(0, 0, 1, 1).data];
    }, shot.toString('base64'));
    text.layers[0] = { ...text.layers[0], colour: pixel, opacity: 1 };
  }
  // The elements of a link (the link and what it holds) as they stand when
  // every link is visited.
  const visited = found.linkElements.length > 0 ? await visitedStyles(cdp, found.linkElements.length) : [];
  const lines = [`canvas ${found.canvas}`];
  const seen = new Set();
  const add = (row) => {
    if (!seen.has(row)) {
      seen.add(row);
      lines.push(row);
    }
  };
  // A link's visited rows come once the link's own text is done, as the
  // reader walks a link again in its visited state.
  let visitedRows = [];
  let link = null;
  for (const text of found.texts) {
    if (text.link !== link) {
      visitedRows.forEach(add);
      visitedRows = [];
      link = text.link;
    }
    const row = rowText(text.colour, text.opacity, text.layers, text.large);
    if (row) add(row);
    if (text.link !== null) {
      const colour = visited[text.visitedColourOf].colour;
      const layers = text.layers.map((layer) =>
        layer.linkElement !== null ? { ...layer, ...visited[layer.linkElement].layer } : layer);
      const visitedRow = rowText(colour, text.opacity, layers, text.large);
      if (visitedRow) visitedRows.push(visitedRow);
    }
  }
  visitedRows.forEach(add);
  if (found.unread.length > 0) lines.push(`unread ${found.unread.join(' ')}`);
  return lines;
}

// A text's row, or null for text drawn with no ink. Its layers run from the
// text's own element outward, each an 8-bit RGBA background colour with the
// opacity it is drawn at, and whether it has a background image.
function rowText(colour, opacity, layers, large) {
  const drawn = withOpacity(colour, opacity);
  if (drawn[3] === 0) return null;
  const backing = backingText(layers.map((layer) => ({ ...layer, colour: withOpacity(layer.colour, layer.opacity) })));
  return `${hexRgba(drawn)}\t${backing}\t${large ? 'large' : 'body'}`;
}

// An element's opacity, and its ancestors', makes its colours fainter.
function withOpacity(colour, opacity) {
  return [colour[0], colour[1], colour[2], Math.round(colour[3] * opacity)];
}

function backingText(layers) {
  // Translucent colours nearest the text come first; they are laid, from the
  // outermost in, over whatever stops the walk.
  const translucent = [];
  for (const layer of layers) {
    if (layer.image) return 'unmeasured';
    if (layer.colour[3] === 255) {
      let under = layer.colour.slice(0, 3);
      for (let i = translucent.length - 1; i >= 0; --i) under = over(translucent[i], under);
      return hexRgb(under);
    }
    if (layer.colour[3] > 0) translucent.push(layer.colour);
  }
  if (translucent.length === 0) return 'image';
  let top = translucent[translucent.length - 1];
  for (let i = translucent.length - 2; i >= 0; --i) top = overTranslucent(translucent[i], top);
  return `image+${hexRgba(top)}`;
}

// Source over as Chromium's software rasteriser blends: the top colour
// premultiplied and rounded, the bottom scaled by 256 - alpha and cut.
function over(top, bottom) {
  const a = top[3];
  return [0, 1, 2].map((i) => Math.floor((top[i] * a + 127) / 255) + ((bottom[i] * (256 - a)) >> 8));
}

function overTranslucent(top, bottom) {
  const a = top[3] / 255;
  const b = bottom[3] / 255;
  const alpha = a + b * (1 - a);
  const channel = (i) => Math.round((top[i] * a + bottom[i] * b * (1 - a)) / alpha);
  return [channel(0), channel(1), channel(2), Math.round(alpha * 255)];
}

const hex2 = (n) => n.toString(16).padStart(2, '0').toUpperCase();
const hexRgb = (c) => '#' + c.slice(0, 3).map(hex2).join('');
const hexRgba = (c) => '#' + c.map(hex2).join('');

// The visited state of every link element the page kept in
// window.__tintframeLinks: its drawn colour and its own background layer.
async function visitedStyles(cdp, count) {
  await cdp.send('DOM.enable');
  await cdp.send('CSS.enable');
  await cdp.send('DOM.getDocument', { depth: 0 });
  const styles = [];
  const nodeIds = [];
  for (let i = 0; i < count; ++i) {
    const { result } = await cdp.send('Runtime.evaluate', { expression: `window.__tintframeLinks[${i}]` });
    const { nodeId } = await cdp.send('DOM.requestNode', { objectId: result.objectId });
    nodeIds.push(nodeId);
  }
  const kinds = await cdp.send('Runtime.evaluate', {
    expression: `window.__tintframeLinks.map((e) => ({
      link: e.matches(':any-link'), svg: e.namespaceURI === 'http://www.w3.org/2000/svg',
      ownFill: getComputedStyle(e).webkitTextFillColor !== getComputedStyle(e).color }))`,
    returnByValue: true,
  });
  const links = kinds.result.value.map((k) => k.link);
  for (let i = 0; i < count; ++i) {
    if (links[i]) await cdp.send('CSS.forcePseudoState', { nodeId: nodeIds[i], forcedPseudoClasses: ['visited'] });
  }
  const raw = [];
  for (let i = 0; i < count; ++i) {
    const { computedStyle } = await cdp.send('CSS.getComputedStyleForNode', { nodeId: nodeIds[i] });
    const value = (name) => computedStyle.find((p) => p.name === name)?.value ?? '';
    raw.push({
      color: value('color'),
      fill: value('fill'),
      textFill: value('-webkit-text-fill-color'),
      background: value('background-color'),
      image: value('background-image'),
      svg: kinds.result.value[i].svg,
      // An unset text fill is the colour, which the protocol gives unvisited.
      ownFill: kinds.result.value[i].ownFill,
    });
  }
  for (let i = 0; i < count; ++i) {
    if (links[i]) await cdp.send('CSS.forcePseudoState', { nodeId: nodeIds[i], forcedPseudoClasses: [] });
  }
  const converted = await cdp.send('Runtime.evaluate', {
    expression: `(${convertStyles.toString()})(${JSON.stringify(raw)})`,
    returnByValue: true,
  });
  for (const style of converted.result.value) styles.push(style);
  return styles;
}

// In the page: the visited styles as rows' colours, read as readPage reads.
function convertStyles(raw) {
  const rgba = window.__tintframeRgba;
  return raw.map((s) => ({
    colour: rgba(s.svg ? s.fill : s.ownFill ? s.textFill : s.color),
    layer: { colour: rgba(s.background), image: s.image !== 'none' && s.image !== '' },
  }));
}

// In the page, which it does not change: every text it draws, with its
// colour, its size class and the layers behind it, outward to the body.
function readPage() {
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = 1;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  const rgba = (text) => {
    context.clearRect(0, 0, 1, 1);
    const slash = text.match(/^(.*\S)\s*\/\s*([0-9.e+-]+%?)\s*\)$/);
    const legacy = text.match(/^rgba\((.*),\s*([0-9.e+-]+)\)$/);
    let alpha = 1;
    let opaque = text;
    if (slash) {
      alpha = slash[2].endsWith('%') ? parseFloat(slash[2]) / 100 : parseFloat(slash[2]);
      opaque = slash[1] + ')';
    } else if (legacy) {
      alpha = parseFloat(legacy[2]);
      opaque = `rgb(${legacy[1]})`;
    }
    context.fillStyle = '#000';
    context.fillStyle = opaque;
    context.fillRect(0, 0, 1, 1);
    const [r, g, b] = context.getImageData(0, 0, 1, 1).data;
    return [r, g, b, Math.round(Math.min(1, Math.max(0, alpha)) * 255)];
  };
  window.__tintframeRgba = rgba;
  const body = document.body;
  const linkElements = [];
  const linkIndex = new Map();
  const indexOf = (element) => {
    if (!linkIndex.has(element)) {
      linkIndex.set(element, linkElements.length);
      linkElements.push(element);
    }
    return linkIndex.get(element);
  };
  const inLink = (element) => element.closest(':any-link') !== null;
  const isSvg = (element) => element.namespaceURI === 'http://www.w3.org/2000/svg';
  const drawnColour = (element, style) => {
    if (!isSvg(element)) return rgba(style.webkitTextFillColor || style.color);
    // SVG text is drawn in its fill, made fainter by fill-opacity.
    const colour = rgba(style.fill);
    colour[3] = Math.round(colour[3] * parseFloat(style.fillOpacity));
    return colour;
  };
  const opacityOf = (element) => {
    let opacity = 1;
    for (let e = element; e; e = e.parentElement) opacity *= parseFloat(getComputedStyle(e).opacity);
    return opacity;
  };
  const layersFrom = (element) => {
    const layers = [];
    for (let e = element; e && e !== body && e !== document.documentElement; e = e.parentElement) {
      const style = getComputedStyle(e);
      layers.push({
        colour: rgba(style.backgroundColor),
        opacity: opacityOf(e),
        image: style.backgroundImage !== 'none',
        linkElement: inLink(e) ? indexOf(e) : null,
      });
    }
    return layers;
  };
  const isLarge = (style) => {
    const size = parseFloat(style.fontSize);
    return size >= 24 || (size >= 18.66 && parseInt(style.fontWeight, 10) >= 700);
  };
  // A placeholder is drawn in its own style: its colour, visibility, size,
  // opacity and background (display cannot hide it).
  const addPlaceholder = (element) => {
    const placeholder = getComputedStyle(element, '::placeholder');
    if (placeholder.visibility !== 'visible') return;
    addText(element, placeholder, rgba(placeholder.webkitTextFillColor || placeholder.color), {
      colour: rgba(placeholder.backgroundColor),
      opacity: parseFloat(placeholder.opacity),
      image: placeholder.backgroundImage !== 'none',
    });
  };
  const rendered = (element) => element.checkVisibility({ visibilityProperty: true });
  // ::before and ::after with content: whether they draw ink is read from a
  // screenshot afterwards (generated text has no node to ask).
  const generated = [];
  const faces = [];
  const addGenerated = (element, which) => {
    const style = getComputedStyle(element, which);
    const marker = which === '::marker';
    const first = which.startsWith('::first-');
    if (!marker && !first && (style.content === 'none' || style.content === 'normal' || style.display === 'none')) return;
    if (style.visibility !== 'visible') return;
    generated.push(element);
    // An outside marker stands beside its item, over what is behind the item.
    const outside = marker && getComputedStyle(element).listStylePosition !== 'inside';
    const under = outside ? layersFrom(element.parentElement) : layersFrom(element);
    // A marker and a first line are drawn without their opacity (a
    // screenshot of each shows so); a first letter with it.
    const opacity = opacityOf(element) * (marker || which === '::first-line' ? 1 : parseFloat(style.opacity));
    texts.push({
      colour: drawnColour(element, style),
      opacity,
      large: isLarge(style),
      layers: [{ colour: rgba(style.backgroundColor), opacity,
        image: style.backgroundImage !== 'none', linkElement: null }, ...under],
      link: null,
      visitedColourOf: null,
      check: { element: generated.length - 1, which },
    });
  };
  const open = [];
  const leaveUntil = (node) => {
    while (open.length > 0 && !open[open.length - 1].contains(node)) {
      addGenerated(open.pop(), '::after');
    }
  };
  const texts = [];
  // `own`: the background layer of the pseudo-element that draws the text.
  const addText = (element, style, colour, own = null) => {
    const link = element.closest(':any-link');
    const opacity = opacityOf(element) * (own ? own.opacity : 1);
    const layers = layersFrom(element);
    if (own) layers.unshift({ colour: own.colour, opacity, image: own.image, linkElement: null });
    texts.push({
      colour,
      opacity,
      large: isLarge(style),
      layers,
      link: link ? indexOf(link) : null,
      visitedColourOf: link ? indexOf(element) : null,
    });
  };
  // Ink: anything but the HTML Standard's white space and no-break spaces.
  const shown = (text) => /[^ \t\n\f\r\u00a0]/.test(text);
  const textInputs = new Set(['text', 'search', 'url', 'tel', 'email', 'password', 'number']);
  const buttonInputs = new Set(['submit', 'reset', 'button']);
  const walker = document.createTreeWalker(body ?? document.documentElement,
    NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
  for (let node = walker.currentNode; node; node = walker.nextNode()) {
    leaveUntil(node);
    if (node.nodeType === Node.TEXT_NODE) {
      const element = node.parentElement;
      if (!element || !shown(node.data) || !rendered(element)) continue;
      // A drop-down list shows only its chosen option, drawn by the select.
      const select = element.closest('select');
      if (select && !select.multiple && select.size <= 1) continue;
      const style = getComputedStyle(element);
      addText(element, style, drawnColour(element, style));
      continue;
    }
    const element = node;
    if (!rendered(element)) continue;
    const style = getComputedStyle(element);
    if (element.namespaceURI === 'http://www.w3.org/1999/xhtml' &&
        !['input', 'select', 'textarea', 'img', 'iframe', 'video', 'audio', 'canvas', 'embed', 'object'].includes(element.localName)) {
      if (style.display.includes('list-item')) addGenerated(element, '::marker');
      addGenerated(element, '::before');
      for (const which of ['::first-letter', '::first-line']) {
        const own = getComputedStyle(element, which);
        // Only where a rule gives them a colour or a face of their own.
        if (own.color !== style.color || own.backgroundColor !== 'rgba(0, 0, 0, 0)' ||
            own.fontSize !== style.fontSize || own.fontWeight !== style.fontWeight) {
          addGenerated(element, which);
        }
      }
      open.push(element);
    }
    if (element.localName === 'input') {
      const type = element.type;
      if (textInputs.has(type) && shown(element.value)) {
        addText(element, style, drawnColour(element, style));
      } else if (textInputs.has(type) && element.value === '' && shown(element.placeholder)) {
        addPlaceholder(element);
      } else if (buttonInputs.has(type) && (element.hasAttribute('value') ? shown(element.value) : type !== 'button')) {
        addText(element, style, drawnColour(element, style));
      }
    } else if (element.localName === 'textarea' && element.value === '' && shown(element.placeholder)) {
      addPlaceholder(element);
    } else if (element.localName === 'select' && !element.multiple && element.size <= 1) {
      const option = element.selectedOptions[0];
      if (option && shown(option.text)) {
        addText(element, style, drawnColour(element, style));
        // Its face is read from the screenshot: the native one is not its
        // computed background.
        texts[texts.length - 1].face = faces.length;
        faces.push(element);
      }
    }
  }
  leaveUntil(document);
  window.__tintframeGenerated = generated;
  window.__tintframeFaces = faces;
  const unread = [];
  const imports = [...document.styleSheets].some((sheet) =>
    [...sheet.cssRules].some((rule) => rule instanceof CSSImportRule));
  if (imports) unread.push('import');
  if ([...document.querySelectorAll('link')].some((l) => /(^|\s)stylesheet(\s|$)/i.test(l.rel))) {
    unread.push('link');
  }
  if (document.querySelector('script')) unread.push('script');
  window.__tintframeLinks = linkElements;
  const canvasColour = rgba(getComputedStyle(body).backgroundColor);
  return {
    canvas: hexOf(canvasColour[3] === 255 ? canvasColour : [255, 255, 255, 255]),
    texts,
    linkElements: linkElements.map((e) => e.localName),
    unread,
  };
  function hexOf(c) {
    return '#' + c.slice(0, 3).map((n) => n.toString(16).padStart(2, '0').toUpperCase()).join('');
  }
}

// --- the run ---------------------------------------------------------------------

async function main() {
  const pagePaths = process.argv.slice(2);
  if (pagePaths.length === 0) {
    process.stderr.write('usage: node chromium_rows.mjs PAGE.htm...\n');
    process.exit(2);
  }
  const pages = new Map(pagePaths.map((path) => [basename(path), readFileSync(path)]));

  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    await context.route('**/*', (route) => {
      const url = new URL(route.request().url());
      const name = decodeURIComponent(url.pathname.slice(1));
      if (url.origin + '/' === kOrigin && pages.has(name)) {
        return route.fulfill({
          status: 200,
          headers: { 'content-type': 'text/html; charset=Shift_JIS' },
          body: pages.get(name),
        });
      }
      if (name === 'tile.png') {
        return route.fulfill({ status: 200, headers: { 'content-type': 'image/png' }, body: kTile });
      }
      return route.fulfill({ status: 404, headers: { 'content-type': 'text/plain' }, body: '' });
    });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    let out = '';
    for (const name of pages.keys()) {
      await page.goto(kOrigin + encodeURIComponent(name), { waitUntil: 'load' });
      out += `== ${name.replace(/\.html?$/i, '')}\n` + (await pageRows(page, cdp)).join('\n') + '\n';
    }
    process.stdout.write(out);
  } finally {
    await browser.close();
  }
}

await main();
