#!/usr/bin/env python3
"""Check the HTML tree tests against the tree headless Chromium builds.

The test file holds tables of cases between the markers
"// Chromium cases: editor text" / "// Chromium cases: whole input" /
"// Chromium cases: compat mode" and "// End of Chromium cases". Each case is

    {"name", "input", "expected"},

where each part is one or more adjacent C++ string literals ("..."sv allowed).
Editor-text cases are written into the program's page (as PageTextForEditor
does) and expect the dump; whole-input cases are the page itself; compat-mode
cases are whole pages too and expect document.compatMode ("BackCompat" for
quirks mode, "CSS1Compat" otherwise). Every page is served as
Shift_JIS from a local HTTP server that lives only as long as this script,
loaded into an iframe of one driver page, and its DOM dumped in the tests'
format (one line per node, two spaces a level, comments left out).

    tools/chromium_tree_dump.py tests/core/html_tree_test.cpp           # report differences
    tools/chromium_tree_dump.py tests/core/html_tree_test.cpp --update  # rewrite the dumps
"""

import functools
import html
import http.server
import json
import os
import re
import subprocess
import sys
import tempfile
import threading

BACKGROUND = b"bg.png"
HEAD = b'<HTML>\r\n\r\n<BODY BACKGROUND="' + BACKGROUND + b'" >\r\n\r\n'
TAIL = b"</BODY>\r\n</HTML>\r\n"

ESCAPES = {"n": b"\n", "r": b"\r", "t": b"\t", "\\": b"\\", '"': b'"', "'": b"'", "0": b"\0"}


def parse_literal(text, pos):
    """Reads the C++ string literal at text[pos] ('"'); returns (bytes, end)."""
    assert text[pos] == '"'
    pos += 1
    out = bytearray()
    while text[pos] != '"':
        c = text[pos]
        if c == "\\":
            e = text[pos + 1]
            if e == "x":
                m = re.match(r"[0-9A-Fa-f]+", text[pos + 2:])
                out.append(int(m.group(0), 16))
                pos += 2 + len(m.group(0))
                continue
            out += ESCAPES[e]
            pos += 2
            continue
        out += c.encode("utf-8")
        pos += 1
    pos += 1
    if text.startswith("sv", pos):
        pos += 2
    return bytes(out), pos


def parse_cases(text):
    """Yields (kind, name, input, expected, (start, end) of the expected literals)."""
    kind = None
    pos = 0
    marker = re.compile(
        r"// (Chromium cases: (editor text|whole input|compat mode)|End of Chromium cases)")
    while True:
        m = marker.search(text, pos)
        if not m:
            return
        if m.group(2):
            kind = m.group(2)
            region_end = marker.search(text, m.end())
            block = (m.end(), region_end.start())
            yield from parse_block(text, block, kind)
            pos = region_end.end()
        else:
            pos = m.end()


def parse_group(text, pos):
    """Reads adjacent literals from pos; returns (bytes, start, end)."""
    while text[pos] in " \n\t":
        pos += 1
    start = pos
    out = b""
    while pos < len(text) and text[pos] == '"':
        part, pos = parse_literal(text, pos)
        out += part
        save = pos
        while pos < len(text) and text[pos] in " \n\t":
            pos += 1
        if pos >= len(text) or text[pos] != '"':
            pos = save
            break
    return out, start, pos


def parse_block(text, block, kind):
    pos, end = block
    while True:
        brace = text.find("{\"", pos, end)
        if brace < 0:
            return
        name, _, p = parse_group(text, brace + 1)
        p = text.index(",", p) + 1
        source, _, p = parse_group(text, p)
        p = text.index(",", p) + 1
        expected, start, p = parse_group(text, p)
        yield kind, name.decode(), source, expected, (start, p)
        pos = p


def page_for(kind, source):
    if kind != "editor text":
        return source
    closer = b"\r\n" if source and not source.endswith(b"\r\n") else b""
    return HEAD + source + closer + TAIL


DRIVER = """<!DOCTYPE html><meta charset=utf-8><body>%s<pre id=out></pre><script>
const SVG = 'http://www.w3.org/2000/svg', MATH = 'http://www.w3.org/1998/Math/MathML';
function esc(s) {
  return s.replace(/\\\\/g, '\\\\\\\\').replace(/"/g, '\\\\"').replace(/\\n/g, '\\\\n')
          .replace(/\\r/g, '\\\\r').replace(/\\t/g, '\\\\t');
}
function dump(parent, depth, out) {
  for (let c = parent.firstChild; c; c = c.nextSibling) {
    const pad = '  '.repeat(depth);
    if (c.nodeType === 1) {
      const prefix = c.namespaceURI === SVG ? 'svg ' : c.namespaceURI === MATH ? 'math ' : '';
      let line = pad + '<' + prefix + c.localName;
      for (const a of c.attributes) line += ' ' + a.name + '="' + esc(a.value) + '"';
      out.push(line + '>');
      if (c.localName === 'template' && !prefix) {
        out.push(pad + '  #template-content');
        dump(c.content, depth + 2, out);
      }
      dump(c, depth + 1, out);
    } else if (c.nodeType === 3) {
      out.push(pad + '"' + esc(c.data) + '"');
    }
  }
}
window.onload = () => {
  const results = [];
  for (const frame of document.querySelectorAll('iframe')) {
    const out = [];
    dump(frame.contentDocument, 0, out);
    results.push([out.join('\\n') + '\\n', frame.contentDocument.compatMode]);
  }
  document.getElementById('out').textContent = JSON.stringify(results);
};
</script>"""


class Handler(http.server.SimpleHTTPRequestHandler):
    def guess_type(self, path):
        return "text/html; charset=utf-8" if path.endswith("index.html") else \
            "text/html; charset=Shift_JIS"

    def log_message(self, *args):
        pass


def chromium_dumps(pages):
    with tempfile.TemporaryDirectory() as folder:
        for i, page in enumerate(pages):
            with open(os.path.join(folder, "case%d.html" % i), "wb") as f:
                f.write(page)
        frames = "".join('<iframe src="case%d.html"></iframe>' % i for i in range(len(pages)))
        with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
            f.write(DRIVER % frames)
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
            result = subprocess.run(
                ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                 "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + os.path.join(folder, "profile"),
                 "--virtual-time-budget=10000", "--dump-dom", url],
                capture_output=True, timeout=300, check=True)
        finally:
            server.shutdown()
            server.server_close()
    dom = result.stdout.decode("utf-8")
    m = re.search(r'<pre id="out">(.*?)</pre>', dom, re.S)
    return json.loads(html.unescape(m.group(1)))


def to_bytes(dump):
    """The dump as the tests hold it: bytes in code page 932."""
    out = bytearray()
    for ch in dump:
        try:
            out += ch.encode("cp932")
        except UnicodeEncodeError:
            out += ("&#%d;" % ord(ch)).encode()
    return bytes(out)


def literal_lines(data, indent):
    """The bytes as C++ literals, one dump line each."""
    lines = []
    for line in data.split(b"\n")[:-1]:
        text = ""
        hex_before = False
        for b in line + b"\n":
            c = chr(b)
            if b == 0x0A:
                piece = "\\n"
            elif c in '"\\':
                piece = "\\" + c
            elif 0x20 <= b < 0x7F:
                piece = c
            else:
                piece = "\\x%02X" % b
            if hex_before and re.match(r"[0-9A-Fa-f]", piece):
                text += '" "'
            text += piece
            hex_before = piece.startswith("\\x")
        lines.append('"%s"' % text)
    return ("\n" + " " * indent).join(lines)


def main():
    path = sys.argv[1]
    update = "--update" in sys.argv
    text = open(path, encoding="utf-8").read()
    cases = list(parse_cases(text))
    dumps = chromium_dumps([page_for(kind, source) for kind, _, source, _, _ in cases])
    differing = 0
    for (kind, name, source, expected, span), (dump, compat) in reversed(list(zip(cases, dumps))):
        actual = compat.encode() if kind == "compat mode" else to_bytes(dump)
        if actual == expected:
            continue
        differing += 1
        print("--- %s (%s)" % (name, kind))
        print(actual.decode("cp932", "replace"))
        if update:
            line_start = text.rfind("\n", 0, span[0]) + 1
            indent = span[0] - line_start
            replacement = ('"%s"' % compat) if kind == "compat mode" else literal_lines(actual, indent)
            text = text[:span[0]] + replacement + text[span[1]:]
    print("%d cases, %d differ from Chromium" % (len(cases), differing))
    if update and differing:
        open(path, "w", encoding="utf-8").write(text)
    return 1 if differing and not update else 0


if __name__ == "__main__":
    sys.exit(main())
