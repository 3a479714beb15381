"""Puts the compiled module and the page's script into the page: one self-contained HTML file.

usage: inline.py page.html longwire.js out.html   (page.js is read from beside page.html)
"""
import os
import sys

page_path, module_path, out_path = sys.argv[1:4]
with open(page_path, encoding="utf-8") as f:
    page = f.read()
with open(module_path, encoding="utf-8") as f:
    module = f.read()
with open(os.path.join(os.path.dirname(page_path), "page.js"), encoding="utf-8") as f:
    script = f.read()
for text in (module, script):
    if "</script" in text.lower():
        sys.exit("inline.py: a script contains </script and cannot be inlined")
marker = "<!-- scripts -->"
if page.count(marker) != 1:
    sys.exit("inline.py: page.html must hold the marker once: " + marker)
page = page.replace(marker, "<script>\n" + module + "\n</script>\n<script>\n" + script + "\n</script>")
tmp = out_path + ".tmp"
with open(tmp, "w", encoding="utf-8") as f:
    f.write(page)
os.replace(tmp, out_path)
print("wrote %s (%d bytes)" % (out_path, os.path.getsize(out_path)))
