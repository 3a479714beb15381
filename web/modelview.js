// The model's answers shown: My wire's table and Suggest's table, each filled from what the C++
// answered (lw_model, lw_suggest). Nothing here words an
// answer or judges one: cells, notes and verdicts arrive as text.
"use strict";

const LongwireModelView = (function () {
  // My wire's table's heads, as longwire-cli model prints them.
  function fillModelHead(row, heads) {
    row.replaceChildren.apply(
      row,
      heads.map(function (h) {
        const th = document.createElement("th");
        th.scope = "col";
        th.textContent = h;
        return th;
      }),
    );
  }

  // My wire's table: a row per band, its cells as longwire-cli model prints them; heads name each
  // cell for a phone, which shows the cells one under another.
  function fillModelTable(body, heads, bands) {
    const rows = document.createDocumentFragment();
    bands.forEach(function (b) {
      const tr = document.createElement("tr");
      tr.dataset.band = b.band;
      if (b.outside === undefined) {
        tr.dataset.swr = String(b.swr);
        tr.className = b.verdict;
      }
      b.cells.forEach(function (c, i) {
        const td = document.createElement(i ? "td" : "th");
        if (!i) td.scope = "row";
        else td.dataset.label = heads[i];
        td.textContent = c;
        tr.appendChild(td);
      });
      rows.appendChild(tr);
    });
    body.replaceChildren(rows);
  }

  // Suggest's table: its columns and a row per length, the length a button that picks it.
  // words(english, ...args): the page's sentence in its language (app.words).
  function fillSuggestTable(table, answer, unit, pick, words) {
    const head = document.createElement("tr");
    answer.columns.forEach(function (c) {
      const th = document.createElement("th");
      th.scope = "col";
      th.textContent = c;
      head.appendChild(th);
    });
    table.tHead.replaceChildren(head);
    const body = document.createDocumentFragment();
    answer.rows.forEach(function (r) {
      const tr = document.createElement("tr");
      tr.dataset.length = r.length;
      r.text.forEach(function (c, i) {
        const td = document.createElement("td");
        if (i === 0) {
          const b = document.createElement("button");
          b.type = "button";
          b.textContent = c;
          b.setAttribute("aria-label", words("Check {1} {2} as My wire", c, unit));
          td.appendChild(b);
        } else {
          td.textContent = c;
          td.dataset.label = answer.columns[i];
        }
        tr.appendChild(td);
      });
      tr.addEventListener("click", function () {
        pick(r.length);
      });
      body.appendChild(tr);
    });
    table.tBodies[0].replaceChildren(body);
    table.hidden = !answer.rows.length;
  }

  return {
    fillModelHead: fillModelHead,
    fillModelTable: fillModelTable,
    fillSuggestTable: fillSuggestTable,
  };
})();
if (typeof module !== "undefined") module.exports = LongwireModelView;
