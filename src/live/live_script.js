// The script the served page ends with, called with the server's base
// address ("/<prefix>/") and the page's version. It is served inside the
// page in the page's own charset: ASCII only, and never a closing script tag.
//
// It keeps an event stream open to the server: "reload" loads the page
// again, "marks" outlines the texts the report names. After each load, each
// resize and each change of zoom it posts the layout: where each text is
// drawn, and the canvas background as the browser resolved it. It adds no
// attribute and changes no node of the page, so every selector matches as
// in the file.
(base, version) => {
  const script = document.currentScript;
  const events = new EventSource(base + "*events");
  events.addEventListener("reload", () => location.reload());

  // The page's own nodes in tree order: every element and text node from
  // the root, numbered from 0, until this script (which, with anything it
  // adds after it, is none of the page's).
  const eachNode = (visit) => {
    const walker = document.createTreeWalker(document.documentElement,
                                             NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
    let index = 0;
    for (let node = walker.currentNode; node; node = walker.nextNode(), ++index) {
      if (node === script || node === marksHost) break;
      visit(node, index);
    }
  };

  // Colours as 8-bit RGBA, read the way the report reads them: any CSS
  // colour the canvas knows, drawn once into a canvas that is in no document.
  const canvas = document.createElement("canvas");
  canvas.width = canvas.height = 1;
  const context = canvas.getContext("2d", {willReadFrequently: true});
  const rgbaCache = new Map();
  const rgba = (text) => {
    let colour = rgbaCache.get(text);
    if (colour) return colour;
    if (text === "transparent" || text === "rgba(0, 0, 0, 0)") {
      colour = [0, 0, 0, 0];
    } else {
      const slash = text.match(/^(.*\S)\s*\/\s*([0-9.e+-]+%?)\s*\)$/);
      const legacy = text.match(/^rgba\((.*),\s*([0-9.e+-]+)\)$/);
      let alpha = 1;
      let opaque = text;
      if (slash) {
        alpha = slash[2].endsWith("%") ? parseFloat(slash[2]) / 100 : parseFloat(slash[2]);
        opaque = slash[1] + ")";
      } else if (legacy) {
        alpha = parseFloat(legacy[2]);
        opaque = "rgb(" + legacy[1] + ")";
      }
      context.clearRect(0, 0, 1, 1);
      context.fillStyle = "#000";
      context.fillStyle = opaque;
      context.fillRect(0, 0, 1, 1);
      const [r, g, b] = context.getImageData(0, 0, 1, 1).data;
      colour = [r, g, b, Math.round(Math.min(1, Math.max(0, alpha || 0)) * 255)];
    }
    rgbaCache.set(text, colour);
    return colour;
  };
  const faded = (colour, opacity) =>
    opacity === 1 ? colour : [colour[0], colour[1], colour[2], Math.round(colour[3] * opacity)];

  // The first layer of a computed list ("a, b"), outside any parentheses.
  const firstLayer = (list) => {
    let depth = 0;
    for (let i = 0; i < list.length; ++i) {
      const c = list[i];
      if (c === "(") ++depth;
      else if (c === ")") --depth;
      else if (c === "," && depth === 0) return list.slice(0, i).trim();
    }
    return list.trim();
  };
  // A computed length-percentage as [percent, px]: "12px", "50%",
  // "calc(100% - 10px)" (a computed position holds no keyword).
  const lengthPercentage = (text) => {
    let percent = 0;
    let px = 0;
    let sign = 1;
    for (const word of text.replace(/calc\(|\)/g, " ").trim().split(/\s+/)) {
      if (word === "+" || word === "-") {
        sign = word === "-" ? -1 : 1;
      } else if (word.endsWith("%")) {
        percent += sign * parseFloat(word);
      } else {
        px += sign * parseFloat(word);
      }
    }
    return [percent, px];
  };
  const sizeAxis = (word) => (word === "auto" ? "auto" : lengthPercentage(word));
  const sizeOf = (text) => {
    if (text === "cover" || text === "contain" || text === "auto" || text === "auto auto")
      return text === "auto auto" ? "auto" : text;
    const parts = text.match(/calc\([^)]*\)|\S+/g);
    return [sizeAxis(parts[0]), parts.length > 1 ? sizeAxis(parts[1]) : "auto"];
  };
  const repeatOf = (text) => {
    if (text === "repeat-x") return ["repeat", "no-repeat"];
    if (text === "repeat-y") return ["no-repeat", "repeat"];
    const parts = text.split(/\s+/);
    return [parts[0], parts.length > 1 ? parts[1] : parts[0]];
  };
  const addressOf = (image) => {
    const url = image.match(/^url\("((?:[^"\\]|\\.)*)"\)$/);
    if (!url) return null;
    const address = new URL(url[1].replace(/\\(.)/g, "$1"), document.baseURI);
    return address.origin === location.origin ? address.pathname + address.search : address.href;
  };

  // The element whose background the canvas takes (CSS Backgrounds 3): the
  // root's unless it has none at all, then the body's.
  const canvasElement = () => {
    const root = document.documentElement;
    const style = getComputedStyle(root);
    if (style.backgroundImage !== "none" || rgba(style.backgroundColor)[3] !== 0) return root;
    const body = document.body;
    return body && body.localName === "body" && body.parentNode === root ? body : root;
  };

  const imageSizes = new Map();
  const backgroundOf = async (element) => {
    const style = getComputedStyle(element);
    const image = firstLayer(style.backgroundImage);
    const address = addressOf(image);
    if (!address) return null;
    // Its natural size, density-corrected, as the browser sizes the tile:
    // from the browser's cache, once for each address, and not decoded.
    let size = imageSizes.get(address);
    if (!size) {
      const picture = new Image();
      size = new Promise((resolve) => {
        picture.onload = () => resolve([picture.naturalWidth, picture.naturalHeight]);
        picture.onerror = () => resolve(null);
      });
      picture.src = new URL(address, location.href).href;
      imageSizes.set(address, size);
    }
    const natural = await size;
    if (!natural || !natural[0] || !natural[1]) return null;
    const root = document.documentElement;
    const rootStyle = getComputedStyle(root);
    const rect = root.getBoundingClientRect();
    const left = parseFloat(rootStyle.borderLeftWidth);
    const top = parseFloat(rootStyle.borderTopWidth);
    return {
      image: address,
      imageSize: natural,
      repeat: repeatOf(firstLayer(style.backgroundRepeat)),
      position: [lengthPercentage(firstLayer(style.backgroundPositionX)),
                 lengthPercentage(firstLayer(style.backgroundPositionY))],
      size: sizeOf(firstLayer(style.backgroundSize)),
      attachment: firstLayer(style.backgroundAttachment),
      area: [rect.left + scrollX + left, rect.top + scrollY + top,
             Math.max(0, rect.width - left - parseFloat(rootStyle.borderRightWidth)),
             Math.max(0, rect.height - top - parseFloat(rootStyle.borderBottomWidth))],
    };
  };

  // Whether any style sheet may give ::before or ::after content: where
  // none does, no element's pseudo-elements need asking (q's quotes come
  // from the browser's own sheet).
  const mayGenerate = () => {
    const mentions = (rules) => {
      for (const rule of rules) {
        if (rule.selectorText && /:(before|after)/i.test(rule.selectorText)) return true;
        if (rule.styleSheet && mentions(rule.styleSheet.cssRules)) return true;  // @import
        if (rule.cssRules && mentions(rule.cssRules)) return true;  // @media, nesting
      }
      return false;
    };
    for (const sheet of document.styleSheets) {
      try {
        if (mentions(sheet.cssRules)) return true;
      } catch {
        return true;  // another origin's sheet: it may
      }
    }
    return document.adoptedStyleSheets.length > 0;
  };
  const hasContent = (element, which) => {
    const content = getComputedStyle(element, which).content;
    return content !== "none" && content !== "normal";
  };
  const isLarge = (style) => {
    const size = parseFloat(style.fontSize);
    return size >= 24 || (size >= 18.66 && parseInt(style.fontWeight, 10) >= 700);
  };
  // SVG text is drawn in its fill, made fainter by fill-opacity.
  const drawnInk = (element, style, opacity) => {
    if (element.namespaceURI !== "http://www.w3.org/2000/svg")
      return faded(rgba(style.webkitTextFillColor || style.color), opacity);
    return faded(rgba(style.fill), opacity * parseFloat(style.fillOpacity));
  };

  const collect = async () => {
    const canvasOwner = canvasElement();
    const root = document.documentElement;
    const generatedAsked = mayGenerate();
    // Per element, once: its style, its opacity with its ancestors', and
    // its background layers outward as a shared list.
    const known = new Map();
    const infoOf = (element) => {
      let info = known.get(element);
      if (info) return info;
      const style = getComputedStyle(element);
      const parent = element.parentElement ? infoOf(element.parentElement) : null;
      const opacity = (parent ? parent.opacity : 1) * parseFloat(style.opacity);
      let layers = parent ? parent.layers : null;
      if (element !== root && element !== canvasOwner) {
        const colour = faded(rgba(style.backgroundColor), opacity);
        const image = style.backgroundImage !== "none";
        if (colour[3] !== 0 || image) layers = {layer: {colour, image}, outer: layers};
      }
      info = {style, opacity, layers};
      known.set(element, info);
      return info;
    };
    const layerList = (layers) => {
      const list = [];
      for (let l = layers; l; l = l.outer) list.push(l.layer);
      return list;
    };
    const range = document.createRange();
    const x0 = scrollX;
    const y0 = scrollY;
    const texts = [];
    eachNode((node, index) => {
      if (node.nodeType === Node.TEXT_NODE) {
        const data = node.data;
        const parent = node.parentElement;
        if (!parent || !/[^ \t\n\f\r]/.test(data)) return;
        const info = infoOf(parent);
        if (info.style.visibility !== "visible") return;
        range.selectNodeContents(node);
        const boxes = [];
        for (const r of range.getClientRects()) {
          if (r.width > 0 && r.height > 0) boxes.push([r.left + x0, r.top + y0, r.width, r.height]);
        }
        if (boxes.length === 0) return;
        // Its first 64 code units, a pair never cut in two.
        let text = data.slice(0, 64);
        if (/[\ud800-\udbff]$/.test(text)) text = text.slice(0, -1);
        texts.push({index, text: text.toWellFormed ? text.toWellFormed() : text,
                    colour: drawnInk(parent, info.style, info.opacity), large: isLarge(info.style),
                    generated: false, layers: layerList(info.layers), boxes});
        return;
      }
      const element = node;
      const name = element.localName;
      const html = element.namespaceURI === "http://www.w3.org/1999/xhtml";
      const info = infoOf(element);
      const control = html && ((name === "input" && element.type !== "hidden") ||
                               name === "select" || name === "textarea");
      if (!control && !info.style.display.includes("list-item") &&
          !((generatedAsked || name === "q") &&
            (hasContent(element, "::before") || hasContent(element, "::after")))) {
        return;
      }
      if (info.style.visibility !== "visible") return;
      const r = element.getBoundingClientRect();
      if (!(r.width > 0 && r.height > 0)) return;
      texts.push({index, text: "", colour: drawnInk(element, info.style, info.opacity),
                  large: isLarge(info.style), generated: true,
                  layers: layerList(info.layers), boxes: [[r.left + x0, r.top + y0, r.width, r.height]]});
    });
    const viewport = document.scrollingElement || root;
    return {
      format: 1, version,
      viewport: [viewport.clientWidth || innerWidth, viewport.clientHeight || innerHeight],
      pixelRatio: devicePixelRatio,
      document: [Math.max(viewport.scrollWidth, root.scrollWidth),
                 Math.max(viewport.scrollHeight, root.scrollHeight)],
      background: await backgroundOf(canvasOwner),
      texts,
    };
  };

  // Past fetch's 64 KiB for keepalive, so a plain request.
  const sendLayout = async () => {
    try {
      const body = JSON.stringify(await collect());
      await fetch(base + "*report/layout",
                  {method: "POST", headers: {"Content-Type": "application/json"}, body});
    } catch {
      // The program learns nothing new; the page is as it was.
    }
  };

  // The marks: an outline around each box of each named node, in one
  // element after all of the page's, its shadow root closed to the page's
  // style and scripts. It is as large as the document and clips, so it
  // changes neither the document's size nor its layout.
  let marks = [];
  let marksHost = null;
  let marksRoot = null;
  const drawMarks = () => {
    if (marks.length === 0 || !document.body) {
      if (marksHost) marksHost.remove();
      marksHost = marksRoot = null;
      return;
    }
    const wanted = new Map(marks.map((m) => [m.index, m.title]));
    const found = [];
    eachNode((node, index) => {
      if (wanted.has(index)) found.push([node, wanted.get(index)]);
    });
    // Measured without the marks of before, which may hold a larger size.
    if (marksHost) marksHost.style.cssText = "display: none !important";
    const scroller = document.scrollingElement || document.documentElement;
    const width = scroller.scrollWidth;
    const height = scroller.scrollHeight;
    if (!marksHost) {
      marksHost = document.createElement("tintframe-marks");
      marksRoot = marksHost.attachShadow({mode: "closed"});
    }
    if (marksHost.parentNode !== document.body || marksHost.nextSibling) {
      document.body.append(marksHost);
    }
    marksHost.style.cssText =
        "all: initial !important; display: block !important; position: absolute !important;" +
        "left: 0 !important; top: 0 !important; margin: 0 !important; border: 0 !important;" +
        "padding: 0 !important; width: " + width + "px !important; height: " + height +
        "px !important; overflow: hidden !important; contain: strict !important;" +
        "z-index: 2147483647 !important; pointer-events: none !important";
    marksRoot.replaceChildren();
    // Its own origin in the document, should an ancestor be positioned.
    const origin = marksHost.getBoundingClientRect();
    const range = document.createRange();
    for (const [node, title] of found) {
      let rects;
      if (node.nodeType === Node.TEXT_NODE) {
        range.selectNodeContents(node);
        rects = range.getClientRects();
      } else {
        rects = [node.getBoundingClientRect()];
      }
      for (const r of rects) {
        if (!(r.width > 0 && r.height > 0)) continue;
        const box = document.createElement("div");
        box.title = title;
        box.style.cssText =
            "position: absolute; box-sizing: content-box; pointer-events: auto;" +
            "left: " + (r.left - origin.left - 2) + "px; top: " + (r.top - origin.top - 2) +
            "px; width: " + r.width + "px; height: " + r.height + "px;" +
            "border: 2px solid #ff00ff; outline: 1px solid #ffffff;" +
            "box-shadow: 0 0 0 2px #000000";
        marksRoot.append(box);
      }
    }
  };
  events.addEventListener("marks", (event) => {
    try {
      const list = JSON.parse(event.data);
      if (!Array.isArray(list)) return;
      marks = list.filter((m) => m && Number.isInteger(m.index) && m.index >= 0)
                  .map((m) => ({index: m.index, title: String(m.title ?? "")}));
    } catch {
      return;
    }
    if (document.readyState === "complete") drawMarks();
  });

  // After a resize or a change of zoom, once it has settled.
  let settle = 0;
  const relaid = () => {
    clearTimeout(settle);
    settle = setTimeout(() => {
      drawMarks();
      sendLayout();
    }, 100);
  };
  addEventListener("resize", relaid);
  // Held, so that the query and its listener outlive a garbage collection.
  let ratioQuery = null;
  const watchRatio = () => {
    ratioQuery = matchMedia("(resolution: " + devicePixelRatio + "dppx)");
    ratioQuery.addEventListener("change", () => {
      watchRatio();
      relaid();
    }, {once: true});
  };
  watchRatio();

  // The load report goes once the load event's handlers, the page's own
  // among them, are done, so as not to hold them; it gives the event's
  // start. The layout follows it.
  addEventListener("load", () => setTimeout(() => {
    const entry = performance.getEntriesByType("navigation")[0];
    const load = entry ? entry.loadEventStart : performance.now();
    fetch(base + "*report/load", {
      method: "POST", keepalive: true,
      headers: {"Content-Type": "application/json"},
      body: JSON.stringify({version, load, age: performance.now() - load,
                            at: performance.timeOrigin + load}),
    }).catch(() => {});
    drawMarks();
    sendLayout();
  }));
}
