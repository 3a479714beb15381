"""Puts the compiled module, the page's script and the NEC-2 engine into the page: one
self-contained HTML file.

usage: inline.py page.html longwire.js nec2c.js out.html
(fragment.js, engine.js, chart.js, modelview.js, page.js and nec_worker.js are read from beside page.html, nec2c.wasm from beside nec2c.js)
"""
import base64
import os
import sys

page_path, module_path, nec_path, out_path = sys.argv[1:5]
here = os.path.dirname(page_path)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


page = read(page_path)
module = read(module_path)
# the page's modules, joined in order: each later one uses those before it
script = "\n".join(read(os.path.join(here, name)) for name in ("fragment.js", "engine.js", "chart.js", "modelview.js", "page.js"))
# The workers' script: nec2c's loader, then what runs the decks. It is text in the page until a
# worker is made of it, after the first chart.
worker = read(nec_path) + "\n" + read(os.path.join(here, "nec_worker.js"))
with open(os.path.splitext(nec_path)[0] + ".wasm", "rb") as f:
    engine = base64.b64encode(f.read()).decode("ascii")
for text in (module, script, worker):
    if "</script" in text.lower():
        sys.exit("inline.py: a script contains </script and cannot be inlined")
marker = "<!-- scripts -->"
if page.count(marker) != 1:
    sys.exit("inline.py: page.html must hold the marker once: " + marker)
page = page.replace(marker,
                    '<script type="text/plain" id="necWorker">\n' + worker + "\n</script>\n"
                    + '<script type="text/plain" id="necEngine">' + engine + "</script>\n"
                    + "<script>\n" + module + "\n</script>\n<script>\n" + script + "\n</script>")
tmp = out_path + ".tmp"
with open(tmp, "w", encoding="utf-8") as f:
    f.write(page)
os.replace(tmp, out_path)
print("wrote %s (%d bytes)" % (out_path, os.path.getsize(out_path)))
