#!/usr/bin/env bash
# The catalogue's template: every sentence the editions look up, from the C++ (tr, trc, say, sayc,
# said, N_), from the model window's layout (its <string>s, but the main window's, whose captions
# stay as they stand) and from the page (its HTML's words and its script's app.words). Usage: words/extract.sh SOURCE_DIR OUT.pot
set -euo pipefail
src=$1 out=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$src"
# Qt Designer's strings as lookups xgettext reads (the entities of XML undone)
sed -n 's:.*<string>\([^<]*\)</string>.*:tr("\1");:p' app/u_frmModel.ui |
    sed 's/&amp;/\&/g; s/&lt;/</g; s/&gt;/>/g; s/&quot;/\\"/g' >"$tmp/ui.cpp"
# and of the main window only its chart's menu, the strings marked comment="menu"
sed -n 's:.*<string comment="menu">\([^<]*\)</string>.*:trc("menu", "\1");:p' app/u_frmMain.ui >>"$tmp/ui.cpp"
# the page's own words
python3 words/page_strings.py web/page.html >"$tmp/page.cpp"
files=$(ls words/*.cpp lengths/*.cpp lengths/*.h antenna/*.cpp antenna/*.h native/*.h chart/*.cpp native/*.cpp cli/*.cpp web/*.cpp app/u_frmModel.cpp app/u_frmMain.cpp \
    app/modelstrip.cpp "$tmp/ui.cpp" "$tmp/page.cpp")
LC_ALL=C.UTF-8 xgettext --from-code=UTF-8 --language=C++ --no-location \
    --keyword= --keyword=tr --keyword=trc:1c,2 --keyword=say:1 --keyword=sayc:1c,2 --keyword=said:1 --keyword=N_ \
    --flag=tr:1:no-c-format --flag=trc:2:no-c-format --flag=say:1:no-c-format --flag=sayc:2:no-c-format \
    --flag=said:1:no-c-format --flag=N_:1:no-c-format -o "$tmp/cpp.pot" $files
# and what the page's script says through app.words
LC_ALL=C.UTF-8 xgettext --from-code=UTF-8 --language=JavaScript --no-location \
    --keyword= --keyword=words:1 --keyword=N_ --flag=words:1:no-c-format --flag=N_:1:no-c-format \
    -o "$tmp/js.pot" web/*.js
LC_ALL=C.UTF-8 msgcat --sort-output --use-first -o "$out" "$tmp/cpp.pot" "$tmp/js.pot"
