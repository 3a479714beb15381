// The model's answers shown: My wire's table, the strip along the chart and Suggest's table, each
// filled from what the C++ answered (lw_model, lw_strip_colours, lw_suggest). Nothing here words an
// answer or judges one: cells, notes and verdicts arrive as text.
"use strict";

const LongwireModelView = (function () {
  // Tell apart with any colour vision.
  const VERDICT_COLOURS = { easy: "#0072b2", tuner: "#f0e442", hard: "#d55e00" };
  const UNMODELLED = "#b8b8b8",
    NOT_YET = "#9a9a9a";
  const CODE_COLOURS = { e: VERDICT_COLOURS.easy, t: VERDICT_COLOURS.tuner, h: VERDICT_COLOURS.hard, n: UNMODELLED };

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

  // The strip: a column per CSS column from left to right, coloured by its code (' ' not modelled
  // yet: an empty track; '-' the model takes no such wire: nothing).
  function paintStrip(g, dpr, deviceHeight, codes, left, right) {
    const track = Math.max(1, Math.round(dpr));
    for (let x = left; x <= right; ++x) {
      const code = codes[x];
      const a = Math.floor(x * dpr),
        b = Math.floor((x + 1) * dpr);
      if (code === " ") {
        g.fillStyle = NOT_YET;
        g.fillRect(a, Math.floor(deviceHeight / 2) - track, b - a, track * 2);
        continue;
      }
      if (!CODE_COLOURS[code]) continue;
      g.fillStyle = CODE_COLOURS[code];
      g.fillRect(a, 0, b - a, deviceHeight);
    }
  }

  // Suggest's table: its columns and a row per length, the length a button that picks it.
  function fillSuggestTable(table, answer, unit, pick) {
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
          b.setAttribute("aria-label", "Check " + c + " " + unit + " as My wire");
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
    paintStrip: paintStrip,
    fillSuggestTable: fillSuggestTable,
  };
})();
if (typeof module !== "undefined") module.exports = LongwireModelView;
