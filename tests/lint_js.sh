#!/usr/bin/env bash
# The page's scripts, the browser tests and the benchmark's script: ESLint's recommended rules and
# Prettier's layout, both pinned by tests/web's lockfile. Usage: lint_js.sh SOURCE_DIR
set -euo pipefail
cd "$1"
bin=tests/web/node_modules/.bin
[ -x "$bin/eslint" ] && [ -x "$bin/prettier" ] || { echo "FAIL: npm ci --prefix tests/web has not run (./dev test runs it)"; exit 1; }
files=(web/*.js tests/web/*.js bench/*.js eslint.config.cjs)
"$bin/eslint" --max-warnings 0 "${files[@]}"
"$bin/prettier" --check "${files[@]}"
echo "PASS: ${#files[@]} files lint clean and laid out as Prettier lays them"
