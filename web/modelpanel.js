// NEC-2's model of My wire: its table (lw_model), the SWR and take-off picture (lw_swr), an
// analyser's sweep fitted (lw_fit); and what starts and stops the model's parts as the inputs
// change: the table, the strip (strippanel.js) and Suggest (suggestpanel.js). Each part holds an
// AbortController, aborted when its inputs change, so that its decks are dropped.
"use strict";

const LongwireModelPanel = (function () {
  function create(app) {
    const $ = app.$,
      frame = app.frame;
    const modelTable = $("model-table"),
      modelBody = document.querySelector("#model-table tbody"),
      modelHeadRow = document.querySelector("#model-table thead tr");
    const swrChart = $("swr-chart"),
      sweepField = $("sweep"),
      sweepStatus = $("sweepStatus");
    const modelStatus = $("modelStatus"),
      modelNotes = $("modelNotes"),
      modelCaption = document.querySelector("#model-table caption"),
      cpVerdict = $("cpVerdict");
    // An analyser's sweep of My wire, as the file was read here: {name, text}. Kept while the page is
    // open, never in the link (a file is no setting) and never sent anywhere.
    let sweep = null;
    let tableOwner = app.aborted(),
      stripOwner = app.aborted();
    let tableKey = null,
      stripKey = null;

    // What each part of the model was started for; a part whose inputs change is stopped at once.
    function keys() {
      const s = app.state;
      const wireSet = app.wireOk(s);
      const common = JSON.stringify([s.region, app.tickedNames(), s.unit, s.tr, s.h, s.feed, s.g, s.cp, wireSet]);
      return {
        wireSet: wireSet,
        // the line changes the table only; a phone's width, how its picture is laid out
        table: common + "|" + s.len + "|" + s.feedline + "|" + (app.cssWidth() < frame.swrNarrowBelow),
        strip: common + "|" + app.fromOf(s) + "|" + app.toOf(s) + "|" + app.cssWidth(),
        suggest: common + "|" + JSON.stringify(app.gardenOf(s)),
      };
    }
    const strip = LongwireStripPanel.create(app);
    const suggest = LongwireSuggestPanel.create(app, function () {
      return keys().suggest;
    });

    function stopChanged() {
      const k = keys();
      if (k.table !== tableKey) tableOwner.abort();
      if (k.strip !== stripKey) stripOwner.abort();
      suggest.inputsAre(k.suggest);
    }

    function model() {
      const k = keys();
      if (k.table !== tableKey) {
        tableKey = k.table;
        tableOwner.abort();
        tableOwner = new AbortController();
        tableFor(tableOwner);
      }
      if (k.strip !== stripKey) {
        stripKey = k.strip;
        stripOwner.abort();
        stripOwner = new AbortController();
        strip.run(stripOwner, k.wireSet);
      } else strip.draw();
      suggest.inputsAre(k.suggest, app.words("The inputs changed: press Suggest for lengths that fit them."));
    }

    // After every drawing, once the chart stands: starts what the inputs now ask for and stops what
    // they no longer do.
    let modelTimer = null;
    function show() {
      // (a counterpoise of 0 is none: the wire is fed against a ground rod, which the model says)
      const s = app.state;
      cpVerdict.textContent = s.cp === "" ? "" : app.ask("lw_counterpoise", "string", ["string"], [s.cp]);
      stopChanged();
      if (modelTimer === null)
        modelTimer = setTimeout(function () {
          modelTimer = null;
          model();
        }, 0);
    }

    async function tableFor(owner) {
      modelBody.replaceChildren();
      modelNotes.textContent = "";
      modelTable.hidden = true;
      swrChart.hidden = true;
      if (sweep) sweepStatus.textContent = app.words('Sweep "{1}": waiting for the model of My wire.', sweep.name);
      const s = app.state;
      if (s.len === "") {
        modelStatus.textContent = "";
        return;
      }
      if (!app.wireOk(s)) {
        modelStatus.textContent = app.words("The wire as it hangs: a value is not one the model takes.");
        return;
      }
      modelStatus.textContent = app.engine.failed() || app.words("NEC-2 is modelling the wire…");
      const length = s.len;
      const answer = await app.solve(
        function () {
          return app.ask("lw_model", "string", ["string"], [length]);
        },
        owner.signal,
        0,
      );
      if (!answer || owner.signal.aborted) return;
      if (answer.error) {
        modelStatus.textContent = app.words("Model: {1}.", answer.error);
        return;
      }
      if (answer.problem) {
        modelStatus.textContent = app.words("Model: {1}", answer.problem);
        return;
      }
      if (!answer.bands.length) {
        modelStatus.textContent = app.words("Tick a band to model the wire.");
        return;
      }
      modelStatus.textContent = app.words("NEC-2's model: {1}.", answer.describe);
      modelCaption.textContent = answer.legend;
      LongwireModelView.fillModelHead(modelHeadRow, answer.columns);
      LongwireModelView.fillModelTable(modelBody, answer.columns, answer.bands);
      modelNotes.textContent = answer.notes.join("\n"); // longwire-cli model's lines under its table
      modelTable.hidden = false;
      if (!performance.getEntriesByName("longwire-model-table").length) performance.mark("longwire-model-table");
      await pictureAndFitFor(owner, length);
    }

    // fn(pointer) with the sweep's text in the module's memory (a sweep can be larger than ccall's
    // stack takes), freed after.
    function withSweep(fn) {
      const pointer = app.cString(sweep ? sweep.text : "");
      try {
        return fn(pointer);
      } finally {
        app.lm._free(pointer);
      }
    }

    // Under My wire's table: the SWR across each band and the take-off patterns, the sweep over them;
    // then the model fitted to the sweep, in longwire-cli model --measured's words.
    async function pictureAndFitFor(owner, length) {
      const picture = await app.solve(
        function () {
          return withSweep(function (p) {
            return app.ask("lw_swr", "string", ["string", "number"], [length, p]);
          });
        },
        owner.signal,
        0,
      );
      if (!picture || owner.signal.aborted || !picture.items) return;
      drawSwr(picture);
      if (!sweep) return;
      const name = sweep.name;
      sweepStatus.textContent = app.words('NEC-2 is fitting the model to "{1}"…', name);
      const fit = await app.solve(
        function () {
          return withSweep(function (p) {
            return app.ask("lw_fit", "string", ["string", "number", "string"], [length, p, name]);
          });
        },
        owner.signal,
        1,
      );
      if (!fit || owner.signal.aborted) return;
      sweepStatus.textContent = fit.words || fit.error || app.words('Sweep "{1}": {2}', name, fit.problem);
    }

    function drawSwr(picture) {
      const dpr = window.devicePixelRatio || 1;
      swrChart.width = Math.round(picture.width * dpr);
      swrChart.height = Math.round(picture.height * dpr);
      swrChart.style.aspectRatio = picture.width + " / " + picture.height;
      const g = swrChart.getContext("2d");
      LongwireChart.replay(g, picture.items, dpr, picture.fontPixels, picture.family + ", sans-serif");
      // for the tests: the model's curves and patterns and the sweep's drawn, by their colours
      const drawn = function (colour) {
        return String(
          picture.items.filter(function (i) {
            return i.line === colour;
          }).length,
        );
      };
      swrChart.dataset.model = drawn(frame.palette.curve);
      swrChart.dataset.measured = drawn(frame.palette.measured);
      swrChart.dataset.atRadio = drawn(frame.palette.atRadio);
      swrChart.hidden = false;
    }

    // A sweep chosen or dropped: read here; a file that is no 1-port sweep is said and replaces nothing.
    async function takeSweep(file) {
      if (!file) return;
      if (file.size > 16 * 1024 * 1024) {
        sweepStatus.textContent = app.words('Sweep "{1}": larger than 16 MiB: no analyser\'s sweep.', file.name);
        return;
      }
      let text;
      try {
        text = await file.text();
        await app.modelModule();
      } catch (e) {
        sweepStatus.textContent = app.words('Sweep "{1}": cannot read it: {2}', file.name, e.message);
        return;
      }
      const pointer = app.cString(text);
      let problem;
      try {
        problem = app.ask("lw_sweep_problem", "string", ["number", "string"], [pointer, file.name]);
      } finally {
        app.lm._free(pointer);
      }
      if (problem) {
        sweepStatus.textContent = problem;
        return;
      }
      sweep = { name: file.name, text: text };
      sweepStatus.textContent = "";
      tableKey = null; // the table, its picture and the fit again, with the sweep
      tableOwner.abort();
      model();
    }

    sweepField.addEventListener("change", function () {
      takeSweep(sweepField.files[0]);
    });
    // a sweep dropped anywhere on My wire
    const wireBox = $("wireBox");
    wireBox.addEventListener("dragover", function (e) {
      e.preventDefault();
      e.dataTransfer.dropEffect = "copy";
    });
    wireBox.addEventListener("drop", function (e) {
      e.preventDefault();
      if (e.dataTransfer.files.length) takeSweep(e.dataTransfer.files[0]);
    });

    return { show: show };
  }

  return { create: create };
})();
