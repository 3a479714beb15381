// The chart and what goes with it: the red columns, the scale and My wire's mark drawn from the
// C++'s answers (lw_columns, lw_scale, lw_check), the gaps' table, the readout and the explanation
// under the pointer or the keyboard's cursor, My wire's field read as typed, and the downloads.
"use strict";

const LongwireChartPanel = (function () {
  const PROMPT = "Point at the chart, tap it, or focus it and use the arrow keys, to see why a length is red.";
  const FAMILY = "Tahoma, 'DejaVu Sans', Verdana, sans-serif";
  // My wire answers as it is typed, after a pause; a pause writes over the link's last entry, Enter
  // or leaving the field makes a new one.
  const TYPING_PAUSE_MS = 400;

  function create(app) {
    const $ = app.$,
      frame = app.frame;
    const chart = $("chart"),
      readout = $("readout"),
      explanation = $("explanation");
    const wireField = $("wire"),
      wireVerdict = $("wireVerdict"),
      wireEdges = $("wireEdges");
    const legend = $("legend"),
      gapsBody = document.querySelector("#gaps tbody"),
      gapsCaption = $("gapsCaption");
    const measure = document.createElement("canvas").getContext("2d"); // text widths, in CSS pixels
    let lastX = null; // CSS column of the pointer or the keyboard cursor over the plot
    let cursorShown = false;
    let pointerOver = false;
    let wireColumn = null;
    let wireProblem = ""; // what is wrong with the text in the field, said until it is mended

    function draw() {
      const { g, width, dpr, deviceWidth } = app.freshCanvas(chart, frame.height);
      // The plotting area in device pixels: what its CSS pixels, borders included, cover.
      const left = Math.floor(frame.left * dpr),
        right = Math.min(deviceWidth - 1, Math.ceil((width - frame.marginRight + 1) * dpr) - 1);
      const top = Math.floor(frame.top * dpr),
        bottom = Math.ceil((frame.bottom + 1) * dpr) - 1;
      g.fillStyle = frame.plot;
      g.fillRect(left, top, right - left + 1, bottom - top + 1);
      const pointer = app.ask("lw_columns", "number", ["number", "number"], [dpr, deviceWidth]);
      const red = app.lw.HEAPU8.subarray(pointer, pointer + deviceWidth);
      g.fillStyle = frame.red;
      for (let c = left; c <= right;) {
        // runs of red columns as one rectangle each
        if (!red[c]) {
          ++c;
          continue;
        }
        let end = c;
        while (end + 1 <= right && red[end + 1]) ++end;
        g.fillRect(c, top, end - c + 1, bottom - top + 1);
        c = end + 1;
      }
      // The outline, one CSS pixel wide, on the plot's border pixels.
      const line = Math.max(1, Math.round(dpr));
      g.fillStyle = frame.ink;
      g.fillRect(left, top, right - left + 1, line);
      g.fillRect(left, bottom - line + 1, right - left + 1, line);
      g.fillRect(left, top, line, bottom - top + 1);
      g.fillRect(right - line + 1, top, line, bottom - top + 1);
      // The scale, laid out by the C++ as in the window and the saved pictures, measured by this canvas.
      measure.font = frame.fontPixels + "px " + FAMILY;
      app.lw.lwTextWidth = function (text) {
        return measure.measureText(text).width;
      };
      const ascent = measure.measureText("0").fontBoundingBoxAscent || 0;
      const scale = JSON.parse(app.ask("lw_scale", "string", ["number"], [ascent]));
      LongwireChart.replay(g, scale.items, dpr, frame.fontPixels, FAMILY);
      chart.dataset.ticks = scale.labels; // the labels, as text
      chart.dataset.caption = scale.caption;
      // The wire being checked: a blue triangle under the axis and a line through the plot.
      const mark = function (x, colour, dashed) {
        const px = Math.round(x * dpr);
        g.fillStyle = colour;
        for (let y = top + line; y < bottom - line + 1; y += dashed ? 4 * line : 1)
          g.fillRect(px, y, line, dashed ? 2 * line : 1);
      };
      if (wireColumn !== null) {
        mark(wireColumn, "#0050d0", true);
        g.beginPath();
        g.moveTo(Math.round(wireColumn * dpr), bottom + line);
        g.lineTo(Math.round((wireColumn - 4) * dpr), bottom + 7 * dpr);
        g.lineTo(Math.round((wireColumn + 4) * dpr), bottom + 7 * dpr);
        g.closePath();
        g.fill();
      }
      if (cursorShown && lastX !== null) mark(lastX, "#000", false);
    }

    function listGaps() {
      const gaps = JSON.parse(app.ask("lw_gaps", "string", ["string"], [app.state.min]));
      gapsCaption.textContent = gaps.caption; // the line longwire-cli gaps prints over its table
      const body = document.createDocumentFragment();
      gaps.rows.forEach(function (r) {
        const tr = document.createElement("tr");
        r.forEach(function (cell) {
          const td = document.createElement("td");
          td.textContent = cell;
          tr.appendChild(td);
        });
        body.appendChild(tr);
      });
      gapsBody.replaceChildren(body);
      chart.setAttribute(
        "aria-label",
        app.words(
          "Chart of the {1}: {2}. Use the arrow keys to move along it.",
          gaps.caption.toLowerCase(),
          gaps.summary,
        ),
      );
    }

    function checkWire() {
      wireColumn = null;
      if (app.state.len === "") {
        wireVerdict.textContent = wireProblem;
        wireEdges.textContent = "";
        return;
      }
      const result = JSON.parse(app.ask("lw_check", "string", ["string"], [app.state.len]));
      if (!result.ok) {
        wireVerdict.textContent = app.words("My wire: {1}.", result.problem);
        wireEdges.textContent = "";
        return;
      }
      wireColumn = result.column;
      if (wireProblem) {
        // the chart still marks the last good length
        wireVerdict.textContent = wireProblem;
        wireEdges.textContent = "";
        return;
      }
      wireVerdict.textContent = result.text;
      wireEdges.textContent = result.edges;
    }

    // The readout and the explanation for CSS column x of the chart.
    function follow(x) {
      const text = app.ask("lw_readout", "string", ["number", "number"], [x, frame.top]);
      if (readout.textContent !== text) readout.textContent = text;
      const why = app.ask("lw_explain", "string", ["number"], [x]);
      if (why) explanation.textContent = why;
    }

    // My wire's field shows the state's length, and no problem of what was typed before.
    function takeWire(s) {
      wireField.value = s.len;
      wireProblem = "";
    }

    // The state drawn: the chart, My wire's verdict, the gaps, the legend and the rule's line.
    function show() {
      checkWire();
      draw();
      listGaps();
      legend.textContent = app.ask("lw_legend", "string", [], []);
      $("assumption").textContent = app.ask("lw_rule", "string", [], []);
      if (lastX !== null && (cursorShown || pointerOver)) follow(lastX);
    }

    function onPointer(event) {
      pointerOver = true;
      const rect = chart.getBoundingClientRect();
      const x = Math.floor(event.clientX - rect.left),
        y = Math.floor(event.clientY - rect.top);
      if (x < 0 || y < 0 || x >= rect.width || y >= rect.height) return;
      const text = app.ask("lw_readout", "string", ["number", "number"], [x, y]);
      if (readout.textContent !== text) readout.textContent = text;
      if (y >= frame.top && y <= frame.bottom && x >= frame.left && x <= app.cssWidth() - frame.marginRight) {
        lastX = x;
        explanation.textContent = app.ask("lw_explain", "string", ["number"], [x]);
      } else {
        explanation.textContent = PROMPT;
      }
    }

    function onLeave() {
      pointerOver = false;
      if (document.activeElement === chart) return; // the keyboard cursor still stands there
      explanation.textContent = PROMPT;
    }

    // The keyboard moves a cursor along the plot: a column at a time, a tenth with Shift, or to an end.
    function onKey(event) {
      const left = frame.left,
        right = app.cssWidth() - frame.marginRight;
      const tenth = Math.max(1, Math.round((right - left) / 10));
      let x = lastX === null ? left : lastX;
      if (event.key === "ArrowLeft") x -= event.shiftKey ? tenth : 1;
      else if (event.key === "ArrowRight") x += event.shiftKey ? tenth : 1;
      else if (event.key === "Home") x = left;
      else if (event.key === "End") x = right;
      else return;
      event.preventDefault();
      lastX = Math.min(right, Math.max(left, x));
      cursorShown = true;
      follow(lastX);
      draw();
    }

    const download = app.download;

    // The chart as drawn, with the legend under it.
    function downloadPng() {
      const dpr = window.devicePixelRatio || 1;
      const out = document.createElement("canvas");
      const extra = Math.round(16 * dpr);
      out.width = chart.width;
      out.height = chart.height + extra;
      const g = out.getContext("2d");
      g.fillStyle = frame.face;
      g.fillRect(0, 0, out.width, out.height);
      g.drawImage(chart, 0, 0);
      g.fillStyle = frame.ink;
      g.font = Math.round(frame.fontPixels * dpr) + "px " + FAMILY;
      g.textBaseline = "top";
      g.fillText(legend.textContent, Math.round(frame.left * dpr), chart.height + Math.round(2 * dpr));
      out.toBlob(function (blob) {
        download("longwire.png", "image/png", blob);
      }, "image/png");
    }

    function onWire(typing) {
      const s = app.state;
      const read = app.typed("len", wireField.value, s.unit === "ft");
      if (read.problem) {
        wireProblem = s.len
          ? app.words("My wire: {1}; still showing {2} {3}.", read.problem, s.len, s.unit)
          : app.words("My wire: {1}.", read.problem);
        wireVerdict.textContent = wireProblem;
        wireEdges.textContent = "";
        return;
      }
      wireProblem = "";
      if (read.text === s.len) {
        checkWire();
        return;
      }
      app.commit({ len: read.text }, typing);
    }

    let wireTyping = null;
    wireField.addEventListener("input", function () {
      clearTimeout(wireTyping);
      wireTyping = setTimeout(function () {
        onWire(true);
      }, TYPING_PAUSE_MS);
    });
    wireField.addEventListener("change", function () {
      clearTimeout(wireTyping);
      onWire(false);
    });
    chart.addEventListener("pointermove", onPointer);
    chart.addEventListener("pointerdown", onPointer);
    chart.addEventListener("pointerleave", onLeave);
    chart.addEventListener("keydown", onKey);
    chart.addEventListener("focus", function () {
      cursorShown = true;
      if (lastX === null) lastX = frame.left;
      follow(lastX);
      draw();
    });
    chart.addEventListener("blur", function () {
      cursorShown = false;
      draw();
    });
    $("downloadCsv").addEventListener("click", function () {
      download("longwire-gaps.csv", "text/csv", app.ask("lw_csv", "string", ["string"], [app.state.min]));
    });
    $("downloadSvg").addEventListener("click", function () {
      download("longwire.svg", "image/svg+xml", app.ask("lw_svg", "string", [], []));
    });
    $("downloadPng").addEventListener("click", downloadPng);
    explanation.textContent = PROMPT;

    return { show: show, takeWire: takeWire };
  }

  return { create: create };
})();
