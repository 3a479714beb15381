"""Puts the compiled modules, the page's script and the NEC-2 engine into the page: one
self-contained HTML file; and, for the benchmark, the same page without the model and the engine.

usage: inline.py page.html longwire_chart.js longwire_model.js nec2c.js out.html [CODE=catalogue.mo ...]

The chart's module comes first, with its WebAssembly inlined by emscripten, and then the page's
script: the first chart needs nothing after them. The model's loader, its WebAssembly and the
engine's follow; the WebAssembly and the workers' script are gzip-compressed and base64-encoded,
and the page decompresses them (DecompressionStream) at the first model request. (fragment.js,
engine.js, chart.js, modelview.js, app.js, the panels and page.js, and nec_worker.js are read from
beside page.html, each
.wasm from beside its .js.) The variant without the engine is written beside out.html as
longwire-no-engine.html.
"""
import base64
import gzip
import os
import struct
import sys

page_path, chart_path, model_path, nec_path, out_path = sys.argv[1:6]
catalogue_args = sys.argv[6:]
here = os.path.dirname(page_path)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def ascii_only(text):
    """A script with every character beyond ASCII written as a JavaScript escape, which means the
    same in strings, templates, regular expressions and names. An all-ASCII page is decoded by the
    browser into one-byte text; five ellipses made Chromium decode the whole file as two-byte
    text, in 20 ms against 7-10 ms for the same page in ASCII, before its first chart."""
    def escape(c):
        units = c.encode("utf-16-be")
        return "".join("\\u%02x%02x" % (units[i], units[i + 1]) for i in range(0, len(units), 2))
    return "".join(c if ord(c) < 128 else escape(c) for c in text)


def packed(data):
    """Bytes gzip-compressed (no time stamp: the same bytes every build), as base64."""
    return base64.b64encode(gzip.compress(data, 9, mtime=0)).decode("ascii")


def catalogues():
    """The compiled catalogues (msgfmt's .mo files) one after another, each as its language's code,
    a zero byte, its length (4 bytes, little-endian) and its bytes: what app.js hands the modules."""
    out = b""
    for arg in catalogue_args:
        code, path = arg.split("=", 1)
        with open(path, "rb") as f:
            mo = f.read()
        out += code.encode("ascii") + b"\0" + struct.pack("<I", len(mo)) + mo
    return out


def wasm(js_path):
    with open(os.path.splitext(js_path)[0] + ".wasm", "rb") as f:
        return f.read()


page = read(page_path)
chart = ascii_only(read(chart_path))
model = ascii_only(read(model_path))
# the page's modules, joined in order: each later one uses those before it
SCRIPTS = ("words.js", "fragment.js", "engine.js", "chart.js", "modelview.js", "app.js", "chartpanel.js", "strippanel.js",
           "suggestpanel.js", "modelpanel.js", "page.js")
script = ascii_only("\n".join(read(os.path.join(here, name)) for name in SCRIPTS))
# The workers' script: nec2c's loader, then what runs the decks. It is packed in the page until a
# worker is made of it, at the first model request.
worker = read(nec_path) + "\n" + read(os.path.join(here, "nec_worker.js"))
for text in (chart, model, script, worker):
    if "</script" in text.lower():
        sys.exit("inline.py: a script contains </script and cannot be inlined")
if not page.isascii():
    sys.exit("inline.py: page.html holds a character beyond ASCII; write it as an HTML entity (&hellip;)")
marker = "<!-- scripts -->"
if 'href="#scripts-run"' not in page:
    sys.exit("inline.py: page.html must wait for the scripts with rel=expect href=\"#scripts-run\"")
if page.count(marker) != 1:
    sys.exit("inline.py: page.html must hold the marker once: " + marker)
# the element page.html's rel=expect waits for: rendering starts once the chart is drawn
# The page as it stands before any script has touched it, kept for "Save page with this station"
# (a page opened from a file cannot read its own file): what the parser has read so far, and where
# the scripts begin.
capture = "<script>window.longwirePage = {html: document.documentElement.outerHTML, end: document.currentScript};</script>\n"
first = (capture + "<script>\n" + chart + "\n</script>\n<script>\n" + script + "\n</script>\n"
         + '<span id="scripts-run" hidden></span>\n')
rest = ("<script>\n" + model + "\n</script>\n"
        + '<script type="text/plain" id="modelWasm">' + packed(wasm(model_path)) + "</script>\n"
        + '<script type="text/plain" id="necWorker">' + packed(worker.encode("utf-8")) + "</script>\n"
        + '<script type="text/plain" id="necEngine">' + packed(wasm(nec_path)) + "</script>\n"
        + '<script type="text/plain" id="catalogues">' + packed(catalogues()) + "</script>")


def write(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)
    print("wrote %s (%d bytes)" % (path, os.path.getsize(path)))


write(out_path, page.replace(marker, first + rest))
write(os.path.join(os.path.dirname(out_path), "longwire-no-engine.html"), page.replace(marker, first))
