#!/usr/bin/env python3
"""Check the HTML tree tests against the tree headless Chromium builds.

The cases are the files tests/core/html_tree/*/*.dat, in the tree-construction
form of html5lib-tests (see tests/core/html_tree_cases.h):

    #data
    <p>One<p>Two
    #errors
    #document
    | <html>
    |   <head>
    |   <body>
    |     <p>
    |       "One"

"#errors" is left empty. "#data" is ASCII with \\xNN for the byte NN and \\\\ for
a backslash; the "#document" lines are the tests' dump (one line per node, two
spaces a level, attributes on the element's line, text in quotes with \\n \\r
\\t \\" \\\\ escaped, comments left out), with every byte of a double-byte
character and every other byte outside printable ASCII as \\xNN. A case may
instead end with "#compat-mode" and document.compatMode ("BackCompat" for
quirks mode, "CSS1Compat" otherwise). Under editor_text/ an input is written
into the program's page (as PageTextForEditor does); under whole_input/ it is
the page itself. Every page is served as Shift_JIS from a local HTTP server
that lives only as long as this script, loaded into an iframe of one driver
page, and its DOM dumped.

    tools/chromium_tree_dump.py tests/core/html_tree           # report differences
    tools/chromium_tree_dump.py tests/core/html_tree --update  # rewrite the expectations

To add a case, paste its "#data" and "#errors" with an empty "#document" and
run with --update, or paste a tree.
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


def lead(byte):
    """Whether the byte leads a double-byte character in code page 932."""
    return 0x81 <= byte <= 0x9F or 0xE0 <= byte <= 0xFC


def unescape_data(text):
    out = bytearray()
    i = 0
    while i < len(text):
        if text[i] == "\\":
            if text[i + 1] == "\\":
                out.append(0x5C)
                i += 2
            else:
                assert text[i + 1] == "x", "an escape other than \\xNN or \\\\"
                out.append(int(text[i + 2:i + 4], 16))
                i += 4
            continue
        out.append(ord(text[i]))
        i += 1
    return bytes(out)


def file_form(dump):
    """The dump's bytes as the files write them (TreeFileForm)."""
    out = []
    i = 0
    while i < len(dump):
        b = dump[i]
        if lead(b) and i + 1 < len(dump):
            out.append("\\x%02X\\x%02X" % (b, dump[i + 1]))
            i += 2
            continue
        out.append(chr(b) if 0x20 <= b < 0x7F or b == 0x0A else "\\x%02X" % b)
        i += 1
    return "".join(out)


def parse_file(path):
    """The file's lines, and its cases as (kind, line, input, expected, (start, end))
    with the expectation's lines, "#document" or "#compat-mode" on, at [start, end)."""
    lines = open(path, encoding="ascii").read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    kind_of_input = "editor text" if "editor_text" in path else "whole input"
    cases = []
    i = 0
    while i < len(lines):
        if not lines[i]:
            i += 1
            continue
        assert lines[i] == "#data", "%s:%d: a case begins with #data" % (path, i + 1)
        first = i + 1
        i += 1
        data = []
        while lines[i] != "#errors":
            data.append(lines[i])
            i += 1
        while not lines[i].startswith("#d") and not lines[i].startswith("#c"):
            i += 1
        start = i
        if lines[i] == "#compat-mode":
            expected = lines[i + 1]
            kind = "compat mode"
            i += 2
        else:
            i += 1
            dump = []
            while i < len(lines) and lines[i].startswith("| "):
                dump.append(lines[i][2:] + "\n")
                i += 1
            expected = "".join(dump)
            kind = kind_of_input
        cases.append((kind, first, unescape_data("\n".join(data)), expected, (start, i)))
    return lines, cases


def expectation_lines(kind, actual):
    if kind == "compat mode":
        return ["#compat-mode", actual]
    return ["#document"] + ["| " + line for line in actual.split("\n")[:-1]]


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


def main():
    root = sys.argv[1]
    update = "--update" in sys.argv
    paths = sorted(os.path.join(folder, name)
                   for folder, _, names in os.walk(root) for name in names
                   if name.endswith(".dat")) if os.path.isdir(root) else [root]
    files = [(path,) + parse_file(path) for path in paths]
    cases = [(path, case) for path, _, file_cases in files for case in file_cases]
    dumps = chromium_dumps([page_for(kind, source) for _, (kind, _, source, _, _) in cases])
    results = iter(dumps)
    differing = 0
    for path, lines, file_cases in files:
        changed = False
        checked = [(case, next(results)) for case in file_cases]
        for (kind, line, source, expected, span), (dump, compat) in reversed(checked):
            actual = compat if kind == "compat mode" else file_form(to_bytes(dump))
            if actual == expected:
                continue
            differing += 1
            changed = True
            print("--- %s:%d (%s)" % (path, line, kind))
            print(actual)
            if update:
                lines[span[0]:span[1]] = expectation_lines(kind, actual)
        if update and changed:
            with open(path, "w", encoding="ascii", newline="\n") as f:
                f.write("\n".join(lines) + "\n")
    print("%d cases, %d differ from Chromium" % (len(cases), differing))
    return 1 if differing and not update else 0


if __name__ == "__main__":
    sys.exit(main())
