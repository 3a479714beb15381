// The model along the chart: a strip under the red, a column per CSS column of the plot, filled in
// coarse to fine as the C++ plans it (lw_strip_next) and coloured as it ranks (lw_strip_colours);
// the words under it, and those for the column under the pointer (lw_strip_line), are the C++'s.
"use strict";

const LongwireStripPanel = (function () {
  function create(app) {
    const $ = app.$,
      frame = app.frame;
    const modelChart = $("model-chart"),
      stripInfo = $("stripInfo"),
      stripState = $("stripState");
    // {left, right: the plot's columns; answers: lw_strip's per CSS column, null until modelled;
    //  codes, ranked: the colours as lw_strip_colours gives them; columns; running: until the strip
    //  is complete}
    let strip = null;

    // fn(pointer, bands) with the strip's values in the model's memory, as lw_strip_colours takes
    // them: each column's ticked bands' worst SWR, 0 for a band not modelled there, -1 for a column
    // not modelled yet, -2 for a length the model takes no wire of.
    function withKnown(s, fn) {
      const bands = app.tickedNames().length,
        width = s.answers.length;
      const pointer = app.lm._malloc(8 * Math.max(1, width * bands));
      try {
        const worst = app.lm.HEAPF64.subarray(pointer / 8, pointer / 8 + width * bands);
        s.answers.forEach(function (a, x) {
          for (let b = 0; b < bands; ++b) {
            const band = a && a.bands ? a.bands[b] : null;
            worst[x * bands + b] = a === null ? -1 : a.none ? -2 : band && band.value !== undefined ? band.value : 0;
          }
        });
        return fn(pointer, bands);
      } finally {
        app.lm._free(pointer);
      }
    }

    // Each column's code, ranked as suggest ranks the bands (lw_strip_colours): ' ' not yet, '-' not
    // a wire the model takes, 'e', 't', 'h' the verdict, 'n' a band that counts is not modelled there;
    // and the caption under the strip.
    function stripCodes() {
      const width = strip.answers.length;
      const none = { codes: " ".repeat(width), ranked: [], taken: 0, caption: "", items: [] };
      if (!app.tickedNames().length || !app.lm) return none;
      // null while the strip is not the chart's (the page just took another width): nothing to show yet
      const shown = withKnown(strip, function (pointer, bands) {
        return JSON.parse(
          app.ask("lw_strip_colours", "string", ["number", "number", "number"], [pointer, width, bands]),
        );
      });
      return shown || none;
    }

    function showState() {
      const caption = strip && app.lm ? stripCodes().caption : "";
      if (caption) stripState.textContent = caption;
    }

    function draw() {
      const { g, dpr } = app.freshCanvas(modelChart, frame.stripHeight);
      if (!strip) return;
      const colours = stripCodes();
      strip.codes = colours.codes;
      strip.ranked = colours.ranked;
      if (colours.caption && stripState.textContent !== colours.caption) stripState.textContent = colours.caption;
      LongwireChart.replay(g, colours.items, dpr, frame.fontPixels, "sans-serif");
      modelChart.dataset.filled = String(
        strip.answers.filter(function (v) {
          return v !== null;
        }).length,
      );
      modelChart.dataset.taken = String(colours.taken);
      modelChart.dataset.complete = strip.running ? "0" : "1";
    }

    let stripFrame = null;
    function scheduleDraw() {
      if (stripFrame === null)
        stripFrame = requestAnimationFrame(function () {
          stripFrame = null;
          draw();
        });
    }

    // The strip fills in coarse to fine: a uniform pass close enough to catch every change, then only
    // between neighbours that differ; the columns between two that agree take their colour. The plan
    // is asked again after each answer, so that the workers never wait for the slowest column of a
    // pass. owner: its AbortController; wireSet: whether the wire as it hangs is one the model takes.
    async function run(owner, wireSet) {
      const width = app.cssWidth();
      const left = frame.left,
        right = width - frame.marginRight;
      strip = {
        left: left,
        right: right,
        answers: new Array(width).fill(null),
        codes: "",
        ranked: [],
        columns: right - left + 1,
        running: true,
      };
      const mine = strip;
      draw();
      if (!wireSet || !app.tickedNames().length) {
        mine.running = false;
        stripState.textContent = app.tickedNames().length
          ? ""
          : app.words("Tick a band to see the model along the chart.");
        return;
      }
      const begun = performance.now();
      try {
        await app.modelModule();
      } catch (e) {
        mine.running = false;
        stripState.textContent = app.words("Model: the model could not start in this browser: {1}.", e.message);
        return;
      }
      const running = new Set(); // columns asked for, not answered yet
      let answered = null; // resolves when one is
      let uniform = true; // until the uniform pass is answered
      for (;;) {
        if (owner.signal.aborted) return;
        await app.searchesDone(); // Suggest first: it is what the ham waits for
        if (owner.signal.aborted) return;
        const next = withKnown(mine, function (pointer, bands) {
          return JSON.parse(
            app.ask("lw_strip_next", "string", ["number", "number", "number"], [pointer, width, bands]),
          );
        });
        if (uniform && !next.uniform) {
          uniform = false;
          performance.measure("longwire-strip-first", { start: begun });
        }
        // a few columns at a time: each asks the C++ for its decks on this thread
        const lanes = 2 * Math.max(2, app.engine.workers());
        next.columns
          .filter(function (x) {
            return !running.has(x);
          })
          .slice(0, Math.max(0, lanes - running.size))
          .forEach(function (x) {
            running.add(x);
            app
              .solve(
                function () {
                  return app.ask("lw_strip", "string", ["number"], [x]);
                },
                owner.signal,
                2,
              )
              .then(function (answer) {
                running.delete(x);
                if (answer && !owner.signal.aborted) {
                  mine.answers[x] = answer;
                  scheduleDraw();
                }
                if (answered) answered();
              });
          });
        if (!running.size) break; // nothing to run and nothing running: complete
        showState();
        await new Promise(function (resolve) {
          answered = resolve;
        });
      }
      performance.measure("longwire-strip-done", { start: begun });
      mine.running = false;
      draw(); // with its caption
    }

    function onPointer(event) {
      const rect = modelChart.getBoundingClientRect();
      const x = Math.floor(event.clientX - rect.left);
      if (!strip || !app.lm || x < strip.left || x > strip.right) {
        stripInfo.textContent = "";
        return;
      }
      let ranked = strip.ranked.length ? 0 : -1; // the bands that count; before any, all
      strip.ranked.forEach(function (r, b) {
        if (r) ranked |= 1 << b;
      });
      const code = strip.codes[x] || " ";
      stripInfo.textContent = withKnown(strip, function (pointer, bands) {
        return app.ask(
          "lw_strip_line",
          "string",
          ["number", "string", "number", "number", "number", "number"],
          [x, code, ranked, pointer, strip.answers.length, bands],
        );
      });
    }

    modelChart.addEventListener("pointermove", onPointer);
    modelChart.addEventListener("pointerdown", onPointer);

    return { run: run, draw: draw };
  }

  return { create: create };
})();
