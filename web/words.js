// The page's own captions in the ham's language: every text and the title, aria-label and
// placeholder of every element, looked up in the C++'s catalogue (tr: English in, the language's
// words out) from the English the page was written in, so that a change of language starts again
// from it. What the first call finds is the page's own; what the page writes later comes in its
// language already and is left alone.
"use strict";

const LongwireWords = (function () {
  const ATTRIBUTES = ["title", "aria-label", "placeholder"];
  const english = new WeakMap(); // node -> its English text; element -> {attribute: English}
  let captured = false;

  function translate(root, tr) {
    const first = !captured;
    captured = true;
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, {
      acceptNode: function (node) {
        if (node.nodeType === Node.ELEMENT_NODE)
          return node.tagName === "SCRIPT" || node.tagName === "STYLE"
            ? NodeFilter.FILTER_REJECT
            : NodeFilter.FILTER_ACCEPT;
        return NodeFilter.FILTER_ACCEPT;
      },
    });
    for (let node = walker.currentNode; node; node = walker.nextNode()) {
      if (!english.has(node) && !first) continue;
      if (node.nodeType === Node.TEXT_NODE) {
        if (!english.has(node)) {
          if (!node.nodeValue.trim()) continue;
          english.set(node, node.nodeValue);
        }
        const text = english.get(node),
          core = text.trim();
        node.nodeValue = text.replace(core, tr(core));
        continue;
      }
      if (!english.has(node)) {
        const own = {};
        ATTRIBUTES.forEach(function (a) {
          if (node.hasAttribute(a) && node.getAttribute(a).trim()) own[a] = node.getAttribute(a);
        });
        english.set(node, own);
      }
      const own = english.get(node);
      Object.keys(own).forEach(function (a) {
        node.setAttribute(a, tr(own[a]));
      });
    }
  }

  return { translate: translate };
})();
if (typeof module !== "undefined") module.exports = LongwireWords;
