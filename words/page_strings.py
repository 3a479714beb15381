#!/usr/bin/env python3
"""The page's own words (web/page.html: its texts, title, aria-label and placeholder), as the page
translates them (web/words.js: each text node trimmed), written as lookups xgettext reads:
page_strings.py page.html > out.cpp"""
import html.parser
import sys


class Words(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.skip = 0
        self.found = []

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style"):
            self.skip += 1
        for name, value in attrs:
            if name in ("title", "aria-label", "placeholder") and value and value.strip():
                self.found.append(value)

    def handle_endtag(self, tag):
        if tag in ("script", "style"):
            self.skip -= 1

    def handle_data(self, data):
        if not self.skip and data.strip():
            self.found.append(data.strip())


w = Words()
w.feed(open(sys.argv[1], encoding="utf-8").read())
for text in dict.fromkeys(w.found):
    if sum(c.isalpha() for c in text) < 2:  # a number or a unit stays as it is
        continue
    print('tr("' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '");')
