#!/usr/bin/env bash
# The catalogue's template: every sentence the editions look up, from the C++ (tr, trc, say, sayc,
# said, N_) and from the model window's layout (its <string>s, but the main window's, whose captions
# stay as they stand). Usage: words/extract.sh SOURCE_DIR OUT.pot
set -euo pipefail
src=$1 out=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$src"
# Qt Designer's strings as lookups xgettext reads (the entities of XML undone)
sed -n 's:.*<string>\([^<]*\)</string>.*:tr("\1");:p' app/u_frmModel.ui |
    sed 's/&amp;/\&/g; s/&lt;/</g; s/&gt;/>/g; s/&quot;/\\"/g' >"$tmp/ui.cpp"
files=$(ls words/*.cpp lengths/*.cpp antenna/*.cpp chart/*.cpp native/*.cpp cli/*.cpp web/*.cpp app/u_frmModel.cpp \
    app/modelstrip.cpp "$tmp/ui.cpp")
LC_ALL=C.UTF-8 xgettext --from-code=UTF-8 --language=C++ --no-location --sort-output \
    --keyword= --keyword=tr --keyword=trc:1c,2 --keyword=say:1 --keyword=sayc:1c,2 --keyword=said:1 --keyword=N_ \
    --flag=tr:1:no-c-format --flag=trc:2:no-c-format --flag=say:1:no-c-format --flag=sayc:2:no-c-format \
    --flag=said:1:no-c-format --flag=N_:1:no-c-format \
    -o "$out" $files
