// ESLint for the page's scripts, the browser tests and the page's benchmark. The packages come from
// tests/web's lockfile (npm ci there); tests/lint_js.sh runs it with Prettier's check.
"use strict";

const path = require("node:path");
const from = (name) => require(path.join(__dirname, "tests", "web", "node_modules", name));
const js = from("@eslint/js");
const globals = from("globals");

// The page's scripts share one scope in the built page: each defines one name the others use.
const pageScripts = {
  LongwireWords: "readonly",
  LongwireFragment: "readonly",
  LongwireChart: "readonly",
  LongwireModelView: "readonly",
  LongwireEngine: "readonly",
  LongwireApp: "readonly",
  LongwireChartPanel: "readonly",
  LongwireStripPanel: "readonly",
  LongwireSuggestPanel: "readonly",
  LongwireModelPanel: "readonly",
  createLongwire: "readonly",
  createLongwireModel: "readonly",
  createNec2c: "readonly",
};

module.exports = [
  js.configs.recommended,
  {
    files: ["web/*.js"],
    languageOptions: {
      sourceType: "script",
      ecmaVersion: 2022,
      globals: { ...globals.browser, ...globals.worker, ...pageScripts, module: "readonly" },
    },
    rules: {
      "no-unused-vars": ["error", { vars: "local", args: "none" }],
      "no-redeclare": ["error", { builtinGlobals: false }],
    },
  },
  {
    files: ["tests/web/*.js", "bench/*.js", "eslint.config.cjs"],
    languageOptions: { sourceType: "commonjs", ecmaVersion: 2022, globals: { ...globals.node, ...globals.browser } },
    rules: { "no-unused-vars": ["error", { args: "none" }] },
  },
];
