// The page's main script: it keeps the state (bands, velocity factor, unit, range, band plan,
// half-waves, minimum gap width, My wire and the wire as it hangs, also in the URL fragment:
// fragment.js), asks the C++ for each answer and hands it to what shows it (chart.js replays the
// chart's drawing, modelview.js fills the model's tables and strip), and handles events; NEC-2's
// decks run in engine.js's workers. Every length, column, tick, text of numbers, CSV and SVG, every deck, verdict and
// sentence comes from the project's C++ (createLongwire); nothing here computes a length.
"use strict";

(function () {
  // The window's band check boxes: position in the group box and keyboard order.
  const BOX_PLACES = [
    [11, 15],
    [11, 38],
    [11, 61],
    [11, 84],
    [11, 107],
    [11, 130],
    [160, 15],
    [160, 38],
    [160, 61],
    [160, 84],
    [160, 107],
  ];
  const TAB_ORDER = ["160", "80", "60", "40", "30", "20", "12", "15", "17", "6", "10"];
  // The chart's geometry and colours, as the C++ describes them for every picture (lw_frame).
  let FRAME = null,
    CHART_HEIGHT = 0,
    PLOT_TOP = 0,
    PLOT_BOTTOM = 0,
    MARGIN = 0;
  const DEFAULTS = LongwireFragment.DEFAULTS;
  const PROMPT = "Point at the chart, tap it, or focus it and use the arrow keys, to see why a length is red.";

  const $ = function (id) {
    return document.getElementById(id);
  };
  const chart = $("chart"),
    readout = $("readout"),
    explanation = $("explanation");
  const notice = $("notice"),
    bandsBox = $("bands"),
    regionField = $("region"),
    vfField = $("vf");
  const minField = $("minWidth"),
    unitField = $("unit"),
    multiplesField = $("multiples");
  const fromField = $("from"),
    toField = $("to"),
    wireField = $("wire"),
    wireVerdict = $("wireVerdict");
  const cpField = $("counterpoise"),
    cpVerdict = $("cpVerdict");
  const wireEdges = $("wireEdges"),
    legend = $("legend"),
    gapsBody = document.querySelector("#gaps tbody");
  const gapsCaption = $("gapsCaption");
  const trField = $("transformer"),
    heightField = $("height"),
    feedField = $("feed"),
    groundField = $("ground");

  let lw = null; // the chart's module (createLongwire)
  let lm = null; // the model's (createLongwireModel), once the first chart stands
  let state = null;
  let boxes = []; // the check boxes, in table order
  let names = []; // their band names, in table order
  let lastX = null; // CSS column of the pointer or the keyboard cursor over the plot
  let cursorShown = false;
  let wireColumn = null;
  let pointerOver = false;
  const measure = document.createElement("canvas").getContext("2d"); // text widths, in CSS pixels

  // A call goes to the module that exports it: each exports what its C++ marks EMSCRIPTEN_KEEPALIVE.
  function call(name, type, argTypes, args) {
    return (typeof lw["_" + name] === "function" ? lw : lm).ccall(name, type, argTypes, args);
  }
  const plans = {};
  function plan(region) {
    if (!plans[region]) plans[region] = JSON.parse(call("lw_plan", "string", ["number"], [region]));
    return plans[region];
  }
  // A length as typed (a decimal comma, a unit after the number), read by the C++ for a field or
  // a link key: {text, problem}.
  function typed(field, text, feet) {
    return JSON.parse(call("lw_typed", "string", ["string", "string", "number"], [field, text, feet ? 1 : 0]));
  }
  function convert(text, toFeet) {
    return call("lw_convert", "string", ["string", "number"], [text, toFeet ? 1 : 0]);
  }
  function rangeOk(from, to, unit) {
    return call("lw_range_ok", "number", ["string", "string", "number"], [from, to, unit === "ft" ? 1 : 0]) === 1;
  }
  // The range in the state's unit: the chart's 0 to 100 m unless one was given.
  function fromOf(s) {
    return LongwireFragment.fromOf(s);
  }
  function toOf(s) {
    return LongwireFragment.toOf(s, fragmentChecks);
  }
  // The wire's height in the state's unit: the model's 10 m unless one was given.
  function cpOf(s) {
    return s.cp === "" ? (s.unit === "ft" ? convert("4", true) : "4") : s.cp;
  }
  function heightOf(s) {
    return s.h === null ? (s.unit === "ft" ? convert("10", true) : "10") : s.h;
  }

  function maskOf(bandNames) {
    let mask = 0;
    names.forEach(function (name, i) {
      if (bandNames.indexOf(name) >= 0) mask |= 1 << i;
    });
    return mask >>> 0;
  }
  function tickedNames() {
    return names.filter(function (_, i) {
      return boxes[i].checked;
    });
  }

  // ---- state and the URL fragment (fragment.js) -------------------------------------------------
  const fragmentChecks = {
    get names() {
      return names;
    },
    typed: typed,
    velocityFactorOk: function (v) {
      return call("lw_velocity_factor_ok", "number", ["string"], [v]) === 1;
    },
    wireOk: function (s) {
      return wireOk(s);
    },
    rangeOk: rangeOk,
    defaultTo: function (unit) {
      return unit === "ft" ? convert("100", true) : "100";
    },
  };
  function parseFragment(hash, fallback) {
    return LongwireFragment.parse(hash, fallback, fragmentChecks);
  }
  function fragmentOf(s) {
    return LongwireFragment.write(s, planTicks(s.region));
  }

  function planTicks(region) {
    return plan(region)
      .filter(function (b) {
        return b.ticked;
      })
      .map(function (b) {
        return b.name;
      });
  }

  function say(text) {
    notice.textContent = text;
  }

  // Applies a state to the controls and draws it.
  function apply(s, typing) {
    state = s;
    const rows = plan(s.region);
    const ticked = s.bands === null ? planTicks(s.region) : s.bands;
    rows.forEach(function (row, i) {
      boxes[i].checked = ticked.indexOf(row.name) >= 0;
      boxes[i].parentNode.lastChild.textContent = row.caption;
    });
    regionField.value = String(s.region);
    vfField.value = s.vf;
    minField.value = s.min;
    fromField.value = fromOf(s);
    toField.value = toOf(s);
    if (!typing) {
      wireField.value = s.len;
      wireProblem = "";
    }
    cpField.value = s.cp;
    cpField.placeholder = cpOf(Object.assign({}, s, { cp: "" })); // the default, in the unit shown
    trField.value = s.tr;
    heightField.value = heightOf(s);
    feedField.value = s.feed;
    groundField.value = s.g;
    unitField.value = s.unit;
    multiplesField.value = s.hw;
    document.querySelectorAll(".unit").forEach(function (e) {
      e.textContent = s.unit;
    });
    render();
    // for bench/web_bench.js: from a tick to its chart drawn, and the first chart after opening
    if (performance.getEntriesByName("longwire-tick").length) {
      performance.measure("longwire-tick-redraw", "longwire-tick");
      performance.clearMarks("longwire-tick");
    }
    if (!performance.getEntriesByName("longwire-first-chart").length) performance.mark("longwire-first-chart");
  }

  // From the controls: drawn at once, then written to the fragment as a new history entry (whose
  // hashchange then has nothing left to do).
  // typing: the field being typed in keeps its text, and the link's entry is replaced, not added.
  let written = null;
  function commit(changes, typing) {
    const next = Object.assign({}, state, changes);
    apply(next, typing);
    const hash = fragmentOf(next);
    if (hash === location.hash) return;
    if (typing) history.replaceState(history.state, "", hash);
    else {
      written = hash;
      location.hash = hash;
    }
  }

  function onHashChange() {
    if (location.hash === written) {
      // our own entry, already drawn
      written = null;
      return;
    }
    written = null;
    const parsed = parseFragment(location.hash, DEFAULTS);
    say(parsed.ignored.length ? "Ignored in the link: " + parsed.ignored.join("; ") : "");
    apply(parsed.state);
  }

  // ---- drawing ----------------------------------------------------------------------------------
  function cssWidth() {
    return Math.max(100, Math.round(chart.getBoundingClientRect().width));
  }

  // Every call that answers for the state takes it whole (lw_inputs_ok says which parts read):
  // the C++ keeps nothing between calls.
  function inputsOf(s) {
    const pairs = {
      region: s.region,
      mask: maskOf(tickedNames()),
      vf: s.vf,
      all: s.hw === "all" ? 1 : 0,
      unit: s.unit,
      from: fromOf(s),
      to: toOf(s),
      width: cssWidth(),
      tr: s.tr.split(":")[0],
      h: s.h === null ? "" : s.h,
      feed: s.feed,
      g: s.g,
      cp: s.cp,
    };
    return Object.keys(pairs)
      .map(function (k) {
        return k + "=" + encodeURIComponent(pairs[k]);
      })
      .join("&");
  }
  function ask(name, type, argTypes, args) {
    return call(name, type, ["string"].concat(argTypes), [inputsOf(state || DEFAULTS)].concat(args));
  }
  function inputsOk(s) {
    return call("lw_inputs_ok", "number", ["string"], [inputsOf(s)]);
  }

  function render() {
    checkWire();
    drawChart();
    listGaps();
    legend.textContent = ask("lw_legend", "string", [], []);
    $("assumption").textContent = ask("lw_rule", "string", [], []);
    // (a counterpoise of 0 is none: the wire is fed against a ground rod, which the model says)
    cpVerdict.textContent = state.cp === "" ? "" : ask("lw_counterpoise", "string", ["string"], [state.cp]);
    if (lastX !== null && (cursorShown || pointerOver)) follow(lastX);
    stopChanged();
    scheduleModel();
  }

  // A canvas of the chart's CSS width and the given height, sized in device pixels and filled with
  // the window's face: its context, ratio and device size.
  function freshCanvas(canvas, cssHeight) {
    const width = cssWidth();
    const dpr = window.devicePixelRatio || 1;
    const deviceWidth = Math.round(width * dpr),
      deviceHeight = Math.round(cssHeight * dpr);
    if (canvas.width !== deviceWidth) canvas.width = deviceWidth;
    if (canvas.height !== deviceHeight) canvas.height = deviceHeight;
    canvas.style.height = cssHeight + "px";
    const g = canvas.getContext("2d");
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.imageSmoothingEnabled = false;
    g.fillStyle = FRAME.face;
    g.fillRect(0, 0, deviceWidth, deviceHeight);
    return { g: g, width: width, dpr: dpr, deviceWidth: deviceWidth, deviceHeight: deviceHeight };
  }

  function drawChart() {
    const { g, width, dpr, deviceWidth } = freshCanvas(chart, CHART_HEIGHT);
    // The plotting area in device pixels: what its CSS pixels, borders included, cover.
    const left = Math.floor(MARGIN * dpr),
      right = Math.min(deviceWidth - 1, Math.ceil((width - FRAME.marginRight + 1) * dpr) - 1);
    const top = Math.floor(PLOT_TOP * dpr),
      bottom = Math.ceil((PLOT_BOTTOM + 1) * dpr) - 1;
    g.fillStyle = FRAME.plot;
    g.fillRect(left, top, right - left + 1, bottom - top + 1);
    const pointer = ask("lw_columns", "number", ["number", "number"], [dpr, deviceWidth]);
    const red = lw.HEAPU8.subarray(pointer, pointer + deviceWidth);
    g.fillStyle = FRAME.red;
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
    g.fillStyle = FRAME.ink;
    g.fillRect(left, top, right - left + 1, line);
    g.fillRect(left, bottom - line + 1, right - left + 1, line);
    g.fillRect(left, top, line, bottom - top + 1);
    g.fillRect(right - line + 1, top, line, bottom - top + 1);
    // The scale, laid out by the C++ as in the window and the saved pictures, measured by this canvas.
    const family = "Tahoma, 'DejaVu Sans', Verdana, sans-serif";
    measure.font = FRAME.fontPixels + "px " + family;
    lw.lwTextWidth = function (text) {
      return measure.measureText(text).width;
    };
    const ascent = measure.measureText("0").fontBoundingBoxAscent || 0;
    const scale = JSON.parse(ask("lw_scale", "string", ["number"], [ascent]));
    LongwireChart.replay(g, scale.items, dpr, FRAME.fontPixels, family);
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
    const gaps = JSON.parse(ask("lw_gaps", "string", ["string"], [state.min]));
    const rows = gaps.rows;
    gapsCaption.textContent = gaps.caption; // the line longwire-cli gaps prints over its table
    const body = document.createDocumentFragment();
    rows.forEach(function (r) {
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
      "Chart of the " + gaps.caption.toLowerCase() + ": " + gaps.summary + ". Use the arrow keys to move along it.",
    );
  }

  let wireProblem = ""; // what is wrong with the text in the field, said until it is mended
  function checkWire() {
    wireColumn = null;
    if (state.len === "") {
      wireVerdict.textContent = wireProblem;
      wireEdges.textContent = "";
      return;
    }
    const result = JSON.parse(ask("lw_check", "string", ["string"], [state.len]));
    if (!result.ok) {
      wireVerdict.textContent = "My wire: " + result.problem + ".";
      wireEdges.textContent = "";
      return;
    }
    if (wireProblem) {
      // the chart still marks the last good length
      wireVerdict.textContent = wireProblem;
      wireEdges.textContent = "";
      wireColumn = result.column;
      return;
    }
    wireVerdict.textContent = result.text;
    wireEdges.textContent = result.edges;
    wireColumn = result.column;
  }

  // The readout and the explanation for CSS column x of the chart.
  function follow(x) {
    const text = ask("lw_readout", "string", ["number", "number"], [x, PLOT_TOP]);
    if (readout.textContent !== text) readout.textContent = text;
    const why = ask("lw_explain", "string", ["number"], [x]);
    if (why) explanation.textContent = why;
  }

  // ---- NEC-2 in workers (engine.js) --------------------------------------------------------------
  // lw_model, lw_strip and lw_suggest say which decks they lack; the engine runs them and each
  // output goes back to the C++ (lw_answer), which is then asked again.
  const engine = LongwireEngine.create({
    workerSource: function () {
      return unpacked("necWorker");
    },
    engineText: function () {
      return $("necEngine").textContent;
    },
    answer: function (deck, output, problem) {
      const d = cString(deck),
        out = cString(output),
        why = cString(problem);
      lm._lw_answer(d, out, why);
      [d, out, why].forEach(function (p) {
        lm._free(p);
      });
    },
  });

  // What the page holds gzip-compressed as base64 in the element of that id (inline.py): a promise
  // of its bytes.
  async function unpacked(id) {
    const packed = $(id);
    if (!packed) throw new Error("this page holds no " + id);
    const text = atob(packed.textContent);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Response(stream).arrayBuffer();
  }

  // The model's module: its WebAssembly is in the page compressed (inline.py), decompressed and
  // compiled at the first model request, after the first chart. Resolves to the module; rejects
  // with what failed.
  let modelLoading = null;
  function modelModule() {
    if (!modelLoading)
      modelLoading = (async function () {
        if (document.readyState === "loading")
          await new Promise(function (resolve) {
            document.addEventListener("DOMContentLoaded", resolve, { once: true });
          });
        if (typeof createLongwireModel !== "function") throw new Error("this page holds no model");
        lm = await createLongwireModel({ wasmBinary: await unpacked("modelWasm") });
        performance.mark("longwire-model-module");
        return lm;
      })();
    return modelLoading;
  }

  // engine.solve once the model's module stands: {error} when it cannot.
  async function solve(ask, signal, priority, watch) {
    try {
      await modelModule();
    } catch (e) {
      return { error: "the model could not start in this browser: " + e.message };
    }
    return engine.solve(ask, signal, priority, watch);
  }

  // A string in the module's memory (the caller frees it): nec2c's output can be megabytes, more
  // than ccall's stack takes.
  function cString(text) {
    const size = lm.lengthBytesUTF8(text) + 1;
    const pointer = lm._malloc(size);
    lm.stringToUTF8(text, pointer, size);
    return pointer;
  }

  // For tests and the benchmark: one deck through the page's engine, nec2c's output back.
  window.longwireEngine = {
    run: function (deck) {
      return engine.run(deck, new AbortController().signal, 0);
    },
    workers: engine.readyWorkers,
    log: engine.log,
  };

  // ---- the model: My wire's table, the strip along the chart, Suggest ----------------------------
  const modelTable = $("model-table"),
    modelBody = document.querySelector("#model-table tbody");
  const modelHeadRow = document.querySelector("#model-table thead tr");
  const swrChart = $("swr-chart"),
    sweepField = $("sweep"),
    sweepStatus = $("sweepStatus");
  // An analyser's sweep of My wire, as the file was read here: {name, text}. Kept while the page is
  // open, never in the link (a file is no setting) and never sent anywhere.
  let sweep = null;
  const modelStatus = $("modelStatus"),
    modelNotes = $("modelNotes"),
    modelChart = $("model-chart");
  const stripInfo = $("stripInfo"),
    stripState = $("stripState");
  const suggestTable = $("suggest-table"),
    suggestStatus = $("suggestStatus");
  const suggestButton = $("suggest"),
    suggestProgress = $("suggestProgress");
  const STRIP_HEIGHT = 18;
  // Each request's AbortController: aborted when its inputs change, so that its decks are dropped.
  const aborted = function () {
    const c = new AbortController();
    c.abort();
    return c;
  };
  let tableOwner = aborted(),
    stripOwner = aborted(),
    suggestOwner = aborted();
  let tableKey = null,
    stripKey = null,
    suggestKey = null;
  // {left, right: the plot's columns; answers: lw_strip's per CSS column, null until modelled;
  //  codes, ranked, leftOut, taken: the colours as lw_strip_colours gives them; columns; running: until
  //  the strip is complete}
  let strip = null;

  function setWire(s) {
    return (inputsOk(s) & 2) === 2;
  }
  function wireOk(s) {
    return setWire(s);
  }

  // After every drawing, once the chart stands: starts what the inputs now ask for and stops what
  // they no longer do.
  let modelTimer = null;
  function scheduleModel() {
    if (modelTimer === null)
      modelTimer = setTimeout(function () {
        modelTimer = null;
        model();
      }, 0);
  }

  // What each part of the model was started for; a part whose inputs change is stopped at once.
  function modelKeys() {
    const wireSet = setWire(state);
    const common = JSON.stringify([
      state.region,
      tickedNames(),
      state.unit,
      state.tr,
      state.h,
      state.feed,
      state.g,
      state.cp,
      wireSet,
    ]);
    return {
      wireSet: wireSet,
      table: common + "|" + state.len,
      strip: common + "|" + fromOf(state) + "|" + toOf(state) + "|" + cssWidth(),
      suggest: common + "|" + fromOf(state) + "|" + toOf(state),
    };
  }
  function stopChanged() {
    const k = modelKeys();
    if (k.table !== tableKey) tableOwner.abort();
    if (k.strip !== stripKey) stripOwner.abort();
    if (suggestKey !== null && k.suggest !== suggestKey) suggestOwner.abort();
  }

  function model() {
    const keys = modelKeys(),
      wireSet = keys.wireSet;
    const nextTable = keys.table;
    if (nextTable !== tableKey) {
      tableKey = nextTable;
      tableOwner.abort();
      tableOwner = new AbortController();
      modelTableFor(tableOwner);
    }
    const nextStrip = keys.strip;
    if (nextStrip !== stripKey) {
      stripKey = nextStrip;
      stripOwner.abort();
      stripOwner = new AbortController();
      stripFor(stripOwner, wireSet);
    } else drawStrip();
    const nextSuggest = keys.suggest;
    if (suggestKey !== null && nextSuggest !== suggestKey)
      stopSuggest("The inputs changed: press Suggest for lengths that fit them.");
  }

  async function modelTableFor(owner) {
    modelBody.replaceChildren();
    modelNotes.textContent = "";
    modelTable.hidden = true;
    swrChart.hidden = true;
    if (sweep) sweepStatus.textContent = 'Sweep "' + sweep.name + '": waiting for the model of My wire.';
    if (state.len === "") {
      modelStatus.textContent = "";
      return;
    }
    if (!setWire(state)) {
      modelStatus.textContent = "The wire as it hangs: a value is not one the model takes.";
      return;
    }
    modelStatus.textContent = engine.failed() || "NEC-2 is modelling the wire…";
    const length = state.len;
    const answer = await solve(
      function () {
        return ask("lw_model", "string", ["string"], [length]);
      },
      owner.signal,
      0,
    );
    if (!answer || owner.signal.aborted) return;
    if (answer.error) {
      modelStatus.textContent = "Model: " + answer.error + ".";
      return;
    }
    if (answer.problem) {
      modelStatus.textContent = "Model: " + answer.problem;
      return;
    }
    if (!answer.bands.length) {
      modelStatus.textContent = "Tick a band to model the wire.";
      return;
    }
    modelStatus.textContent = "NEC-2's model: " + answer.describe + ".";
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
    const pointer = cString(sweep ? sweep.text : "");
    try {
      return fn(pointer);
    } finally {
      lm._free(pointer);
    }
  }

  // Under My wire's table: the SWR across each band and the take-off patterns, the sweep over them;
  // then the model fitted to the sweep, in longwire-cli model --measured's words.
  async function pictureAndFitFor(owner, length) {
    const picture = await solve(
      function () {
        return withSweep(function (p) {
          return ask("lw_swr", "string", ["string", "number"], [length, p]);
        });
      },
      owner.signal,
      0,
    );
    if (!picture || owner.signal.aborted || !picture.items) return;
    drawSwr(picture);
    if (!sweep) return;
    const name = sweep.name;
    sweepStatus.textContent = 'NEC-2 is fitting the model to "' + name + '"…';
    const fit = await solve(
      function () {
        return withSweep(function (p) {
          return ask("lw_fit", "string", ["string", "number", "string"], [length, p, name]);
        });
      },
      owner.signal,
      1,
    );
    if (!fit || owner.signal.aborted) return;
    sweepStatus.textContent = fit.words || fit.error || 'Sweep "' + name + '": ' + fit.problem;
  }

  function drawSwr(picture) {
    const dpr = window.devicePixelRatio || 1;
    swrChart.width = Math.round(picture.width * dpr);
    swrChart.height = Math.round(picture.height * dpr);
    swrChart.style.aspectRatio = picture.width + " / " + picture.height;
    const g = swrChart.getContext("2d");
    LongwireChart.replay(g, picture.items, dpr, picture.fontPixels, picture.family + ", sans-serif");
    // for the tests: the model's curves and patterns (blue) and the sweep's (orange) drawn
    swrChart.dataset.model = String(
      picture.items.filter(function (i) {
        return i.line === "#0046c8";
      }).length,
    );
    swrChart.dataset.measured = String(
      picture.items.filter(function (i) {
        return i.line === "#e07000";
      }).length,
    );
    swrChart.hidden = false;
  }

  // A sweep chosen or dropped: read here; a file that is no 1-port sweep is said and replaces nothing.
  async function takeSweep(file) {
    if (!file) return;
    if (file.size > 16 * 1024 * 1024) {
      sweepStatus.textContent = 'Sweep "' + file.name + "\": larger than 16 MiB: no analyser's sweep.";
      return;
    }
    let text;
    try {
      text = await file.text();
      await modelModule();
    } catch (e) {
      sweepStatus.textContent = 'Sweep "' + file.name + '": cannot read it: ' + e.message;
      return;
    }
    const pointer = cString(text);
    let problem;
    try {
      problem = ask("lw_sweep_problem", "string", ["number", "string"], [pointer, file.name]);
    } finally {
      lm._free(pointer);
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

  // The strip fills in coarse to fine as the C++ plans it (lw_strip_next): a uniform pass close
  // enough to catch every change, then only between neighbours that differ; the columns between
  // two that agree take their colour. The plan is asked again after each answer, so that the
  // workers never wait for the slowest column of a pass.
  async function stripFor(owner, wireSet) {
    const width = cssWidth();
    const left = MARGIN,
      right = width - FRAME.marginRight;
    strip = {
      left: left,
      right: right,
      answers: new Array(width).fill(null),
      codes: "",
      leftOut: "",
      ranked: [],
      columns: right - left + 1,
      taken: 0,
      running: true,
    };
    const mine = strip;
    drawStrip();
    if (!wireSet || !tickedNames().length) {
      mine.running = false;
      stripState.textContent = tickedNames().length ? "" : "Tick a band to see the model along the chart.";
      return;
    }
    const begun = performance.now();
    try {
      await modelModule();
    } catch (e) {
      mine.running = false;
      stripState.textContent = "Model: the model could not start in this browser: " + e.message + ".";
      return;
    }
    const running = new Set(); // columns asked for, not answered yet
    let answered = null; // resolves when one is
    let uniform = true; // until the uniform pass is answered
    for (;;) {
      if (owner.signal.aborted) return;
      const next = withKnown(mine, function (pointer, bands) {
        return JSON.parse(ask("lw_strip_next", "string", ["number", "number", "number"], [pointer, width, bands]));
      });
      if (uniform && !next.uniform) {
        uniform = false;
        performance.measure("longwire-strip-first", { start: begun });
      }
      // a few columns at a time: each asks the C++ for its decks on this thread
      const lanes = 2 * Math.max(2, engine.workers());
      next.columns
        .filter(function (x) {
          return !running.has(x);
        })
        .slice(0, Math.max(0, lanes - running.size))
        .forEach(function (x) {
          running.add(x);
          solve(
            function () {
              return ask("lw_strip", "string", ["number"], [x]);
            },
            owner.signal,
            2,
          ).then(function (answer) {
            running.delete(x);
            if (answer && !owner.signal.aborted) {
              mine.answers[x] = answer;
              scheduleStrip();
            }
            if (answered) answered();
          });
        });
      if (!running.size) break; // nothing to run and nothing running: complete
      showStripState();
      await new Promise(function (resolve) {
        answered = resolve;
      });
    }
    performance.measure("longwire-strip-done", { start: begun });
    mine.running = false;
    drawStrip();
    showStripState();
  }

  function showStripState() {
    const caption = strip && lm ? stripCodes().caption : "";
    if (caption) stripState.textContent = caption;
  }

  let stripFrame = null;
  function scheduleStrip() {
    if (stripFrame === null)
      stripFrame = requestAnimationFrame(function () {
        stripFrame = null;
        drawStrip();
      });
  }

  // fn(pointer, bands) with the strip's values in the model's memory, as lw_strip_colours takes
  // them: each column's ticked bands' worst SWR, 0 for a band not modelled there, -1 for a column
  // not modelled yet, -2 for a length the model takes no wire of.
  function withKnown(s, fn) {
    const bands = tickedNames().length,
      width = s.answers.length;
    const pointer = lm._malloc(8 * Math.max(1, width * bands));
    try {
      const worst = lm.HEAPF64.subarray(pointer / 8, pointer / 8 + width * bands);
      s.answers.forEach(function (a, x) {
        for (let b = 0; b < bands; ++b) {
          const band = a && a.bands ? a.bands[b] : null;
          worst[x * bands + b] = a === null ? -1 : a.none ? -2 : band && band.value !== undefined ? band.value : 0;
        }
      });
      return fn(pointer, bands);
    } finally {
      lm._free(pointer);
    }
  }

  // Each column's code, ranked as suggest ranks the bands (lw_strip_colours): ' ' not yet, '-' not
  // a wire the model takes, 'e', 't', 'h' the verdict, 'n' a band that counts is not modelled there.
  function stripCodes() {
    const width = strip.answers.length;
    if (!tickedNames().length || !lm) return { codes: " ".repeat(width), ranked: [], left: "", taken: 0, caption: "" };
    return withKnown(strip, function (pointer, bands) {
      return JSON.parse(ask("lw_strip_colours", "string", ["number", "number", "number"], [pointer, width, bands]));
    });
  }

  function drawStrip() {
    const { g, dpr, deviceHeight } = freshCanvas(modelChart, STRIP_HEIGHT);
    if (!strip) return;
    const colours = stripCodes();
    strip.codes = colours.codes;
    strip.ranked = colours.ranked;
    strip.taken = colours.taken;
    strip.leftOut = colours.left;
    if (colours.caption && stripState.textContent !== colours.caption) stripState.textContent = colours.caption;
    LongwireModelView.paintStrip(g, dpr, deviceHeight, strip.codes, strip.left, strip.right);
    modelChart.dataset.filled = String(
      strip.answers.filter(function (v) {
        return v !== null;
      }).length,
    );
    modelChart.dataset.taken = String(strip.taken);
    modelChart.dataset.complete = strip.running ? "0" : "1";
  }

  function onStripPointer(event) {
    const rect = modelChart.getBoundingClientRect();
    const x = Math.floor(event.clientX - rect.left);
    if (!strip || !lm || x < strip.left || x > strip.right) {
      stripInfo.textContent = "";
      return;
    }
    let ranked = strip.ranked.length ? 0 : -1; // the bands that count; before any, all
    strip.ranked.forEach(function (r, b) {
      if (r) ranked |= 1 << b;
    });
    const code = strip.codes[x] || " ";
    stripInfo.textContent = withKnown(strip, function (pointer, bands) {
      return ask(
        "lw_strip_line",
        "string",
        ["number", "string", "number", "number", "number", "number"],
        [x, code, ranked, pointer, strip.answers.length, bands],
      );
    });
  }

  // The button is Cancel while a search runs.
  function suggestRunning(running) {
    suggestButton.textContent = running ? "Cancel" : "Suggest";
    suggestButton.setAttribute("aria-label", running ? "Cancel the search" : "Suggest lengths to cut");
    suggestProgress.hidden = !running;
  }
  function stopSuggest(why) {
    suggestOwner.abort();
    suggestKey = null;
    suggestRunning(false);
    suggestTable.hidden = true;
    suggestStatus.textContent = why;
  }

  async function onSuggest() {
    if (suggestButton.textContent === "Cancel") {
      stopSuggest("Suggest cancelled.");
      return;
    }
    suggestOwner.abort();
    const owner = (suggestOwner = new AbortController());
    suggestKey = modelKeys().suggest;
    suggestTable.hidden = true;
    if (!setWire(state)) {
      suggestStatus.textContent = "The wire as it hangs: a value is not one the model takes.";
      return;
    }
    if (engine.failed()) {
      suggestStatus.textContent = engine.failed();
      return;
    }
    const from = fromOf(state),
      to = toOf(state);
    const progressText = function (stage, modelled, lengths) {
      return ask(
        "lw_suggest_progress",
        "string",
        ["string", "string", "string", "number", "number"],
        [from, to, stage, modelled, lengths],
      );
    };
    suggestStatus.textContent = progressText("", 0, 0);
    suggestRunning(true);
    suggestProgress.removeAttribute("value"); // until the first stage says how many lengths it has
    // How far it is: the lengths of the stage whose every deck is answered.
    const progress = { stage: "", lengths: 0, modelled: 0, outstanding: new Map() };
    const show = function () {
      suggestProgress.max = Math.max(1, progress.lengths);
      suggestProgress.value = progress.modelled;
      suggestStatus.textContent = progressText(progress.stage, progress.modelled, progress.lengths);
    };
    const watch = {
      round: function (answer) {
        progress.outstanding = new Map();
        answer.lengthOf.forEach(function (l) {
          progress.outstanding.set(l, (progress.outstanding.get(l) || 0) + 1);
        });
        progress.stage = answer.stage || progress.stage;
        progress.lengths = answer.lengths || progress.lengths;
        progress.modelled = Math.max(0, progress.lengths - progress.outstanding.size);
        show();
      },
      deck: function (answer, i) {
        const l = answer.lengthOf[i],
          left = progress.outstanding.get(l) - 1;
        progress.outstanding.set(l, left);
        if (left === 0) {
          ++progress.modelled;
          show();
        }
      },
    };
    const begun = performance.now();
    const answer = await solve(
      function () {
        return ask("lw_suggest", "string", ["string", "string"], [from, to]);
      },
      owner.signal,
      1,
      watch,
    );
    if (!answer || owner.signal.aborted) return;
    suggestRunning(false);
    if (answer.problem || answer.error) {
      suggestStatus.textContent = "Suggest: " + (answer.problem || answer.error + ".");
      return;
    }
    performance.measure("longwire-suggest", { start: begun });
    suggestStatus.textContent = answer.lines.join("\n");
    LongwireModelView.fillSuggestTable(suggestTable, answer, state.unit, function (length) {
      commit({ len: length });
      // the answer is up at My wire: bring it into view (on a phone it is screens away)
      $("wireBox").scrollIntoView({ block: "start", behavior: "instant" });
    });
  }

  // ---- events -----------------------------------------------------------------------------------
  function onPointer(event) {
    pointerOver = true;
    const rect = chart.getBoundingClientRect();
    const x = Math.floor(event.clientX - rect.left),
      y = Math.floor(event.clientY - rect.top);
    if (x < 0 || y < 0 || x >= rect.width || y >= rect.height) return;
    const text = ask("lw_readout", "string", ["number", "number"], [x, y]);
    if (readout.textContent !== text) readout.textContent = text;
    if (y >= PLOT_TOP && y <= PLOT_BOTTOM && x >= MARGIN && x <= cssWidth() - FRAME.marginRight) {
      lastX = x;
      explanation.textContent = ask("lw_explain", "string", ["number"], [x]);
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
    const left = MARGIN,
      right = cssWidth() - FRAME.marginRight;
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
    drawChart();
  }

  function download(name, type, data) {
    const url = URL.createObjectURL(data instanceof Blob ? data : new Blob([data], { type: type }));
    const a = document.createElement("a");
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () {
      URL.revokeObjectURL(url);
    }, 1000);
  }

  // The chart as drawn, with the legend under it.
  function downloadPng() {
    const dpr = window.devicePixelRatio || 1;
    const out = document.createElement("canvas");
    const extra = Math.round(16 * dpr);
    out.width = chart.width;
    out.height = chart.height + extra;
    const g = out.getContext("2d");
    g.fillStyle = FRAME.face;
    g.fillRect(0, 0, out.width, out.height);
    g.drawImage(chart, 0, 0);
    g.fillStyle = FRAME.ink;
    g.font = Math.round(FRAME.fontPixels * dpr) + "px Tahoma, 'DejaVu Sans', Verdana, sans-serif";
    g.textBaseline = "top";
    g.fillText(legend.textContent, Math.round(FRAME.left * dpr), chart.height + Math.round(2 * dpr));
    out.toBlob(function (blob) {
      download("longwire.png", "image/png", blob);
    }, "image/png");
  }

  function copyLink() {
    const done = function () {
      say("The link is copied.");
    };
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(location.href).then(done, function () {
        say("Copy the link from the address bar.");
      });
      return;
    }
    const field = document.createElement("textarea");
    field.value = location.href;
    document.body.appendChild(field);
    field.select();
    const ok = document.execCommand && document.execCommand("copy");
    field.remove();
    if (ok) done();
    else say("Copy the link from the address bar.");
  }

  function buildBoxes() {
    const rows = plan(0);
    names = rows.map(function (r) {
      return r.name;
    });
    boxes = rows.map(function (row, i) {
      const label = document.createElement("label");
      label.style.left = BOX_PLACES[i][0] + "px";
      label.style.top = BOX_PLACES[i][1] + "px";
      label.style.order = String(i); // a phone's grid shows them by frequency
      const box = document.createElement("input");
      box.type = "checkbox";
      box.id = "cb" + row.name;
      label.appendChild(box);
      label.appendChild(document.createTextNode(row.caption));
      box.addEventListener("change", function () {
        performance.mark("longwire-tick");
        commit({ bands: tickedNames() });
      });
      return box;
    });
    // The window's keyboard order is the order in the document.
    TAB_ORDER.forEach(function (name) {
      bandsBox.appendChild(boxes[names.indexOf(name)].parentNode);
    });
  }

  // Without Tahoma the browser's substitute is usually wider: the largest size at which every
  // caption fits its box, as the window does.
  function fitCaptions() {
    const win = $("window");
    for (let size = 11; size >= 7; --size) {
      win.style.fontSize = size + "px";
      if (
        boxes.every(function (b) {
          return b.parentNode.scrollWidth <= 137;
        })
      )
        return;
    }
  }

  // My wire answers as it is typed, after a pause; a pause writes over the link's last entry, Enter
  // or leaving the field makes a new one.
  const TYPING_PAUSE_MS = 400;
  let wireTyping = null;
  function onWire(typing) {
    const read = typed("len", wireField.value, state.unit === "ft");
    if (read.problem) {
      wireProblem =
        "My wire: " + read.problem + (state.len ? "; still showing " + state.len + " " + state.unit : "") + ".";
      wireVerdict.textContent = wireProblem;
      wireEdges.textContent = "";
      return;
    }
    wireProblem = "";
    if (read.text === state.len) {
      checkWire();
      return;
    }
    commit({ len: read.text }, typing);
  }

  // A typed length in the unit of the fields, converted when the unit changes.
  function onUnit() {
    const feet = unitField.value === "ft";
    if (feet === (state.unit === "ft")) return;
    const conv = function (text) {
      return text === "" ? "" : convert(text, feet);
    };
    commit({
      unit: unitField.value,
      min: state.min === "0" ? "0" : conv(state.min),
      from: state.from === null ? null : conv(state.from),
      to: state.to === null ? null : conv(state.to),
      len: conv(state.len),
      cp: conv(state.cp),
      h: state.h === null ? null : conv(state.h),
    });
  }

  function onRange() {
    const feet = state.unit === "ft";
    const readFrom = typed("from", fromField.value, feet),
      readTo = typed("to", toField.value, feet);
    const from = readFrom.text,
      to = readTo.text;
    if (readFrom.problem || readTo.problem) {
      say(
        "Lengths: " +
          (readFrom.problem || readTo.problem) +
          "; still showing " +
          fromOf(state) +
          " to " +
          toOf(state) +
          ".",
      );
      return;
    }
    if (rangeOk(from, to, state.unit)) {
      say("");
      commit({ from: from === "0" ? null : from, to: to === toOf(Object.assign({}, state, { to: null })) ? null : to });
    } else {
      say(
        "Lengths: " +
          call("lw_range_rule", "string", ["number"], [feet ? 1 : 0]) +
          "; still showing " +
          fromOf(state) +
          " to " +
          toOf(state) +
          ".",
      );
    }
  }

  function start(module) {
    lw = module;
    FRAME = JSON.parse(ask("lw_frame", "string", [], []));
    CHART_HEIGHT = FRAME.height;
    PLOT_TOP = FRAME.top;
    PLOT_BOTTOM = FRAME.bottom;
    MARGIN = FRAME.left;
    buildBoxes();
    regionField.addEventListener("change", function () {
      commit({ region: Number(regionField.value), bands: tickedNames() });
    });
    unitField.addEventListener("change", onUnit);
    multiplesField.addEventListener("change", function () {
      commit({ hw: multiplesField.value });
    });
    vfField.addEventListener("change", function () {
      if (call("lw_velocity_factor_ok", "number", ["string"], [vfField.value.trim()])) {
        say("");
        commit({ vf: vfField.value.trim() });
      } else {
        say("Velocity factor: give a number from 0.1 to 1, such as 0.95; still using " + state.vf + ".");
      }
    });
    minField.addEventListener("change", function () {
      const read = typed("min", minField.value, state.unit === "ft");
      if (read.text !== "") {
        say("");
        commit({ min: read.text });
      } else
        say(
          "Gap width: " + (read.problem || "type a number from 0 up, such as 2") + "; still using " + state.min + ".",
        );
    });
    fromField.addEventListener("change", onRange);
    toField.addEventListener("change", onRange);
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
    trField.addEventListener("change", function () {
      commit({ tr: trField.value });
    });
    feedField.addEventListener("change", function () {
      commit({ feed: feedField.value });
    });
    groundField.addEventListener("change", function () {
      commit({ g: groundField.value });
    });
    heightField.addEventListener("change", function () {
      const read = typed("h", heightField.value, state.unit === "ft");
      if (read.text !== "" && wireOk(Object.assign({}, state, { h: read.text }))) {
        say("");
        commit({ h: read.text });
      } else {
        say(
          "Height: " +
            (read.problem || "type a height, such as " + heightOf({ h: null, unit: state.unit })) +
            "; still using " +
            heightOf(state) +
            ".",
        );
      }
    });
    $("suggest").addEventListener("click", onSuggest);
    modelChart.addEventListener("pointermove", onStripPointer);
    modelChart.addEventListener("pointerdown", onStripPointer);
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
    cpField.addEventListener("change", function () {
      const read = typed("cp", cpField.value, state.unit === "ft");
      if (!read.problem) {
        say("");
        commit({ cp: read.text });
      } else say("Counterpoise: " + read.problem + "; still using " + cpOf(state) + ".");
    });
    chart.addEventListener("pointermove", onPointer);
    chart.addEventListener("pointerdown", onPointer);
    chart.addEventListener("pointerleave", onLeave);
    chart.addEventListener("keydown", onKey);
    chart.addEventListener("focus", function () {
      cursorShown = true;
      if (lastX === null) lastX = MARGIN;
      follow(lastX);
      drawChart();
    });
    chart.addEventListener("blur", function () {
      cursorShown = false;
      drawChart();
    });
    $("copyLink").addEventListener("click", copyLink);
    $("downloadCsv").addEventListener("click", function () {
      download("longwire-gaps.csv", "text/csv", ask("lw_csv", "string", ["string"], [state.min]));
    });
    $("downloadSvg").addEventListener("click", function () {
      download("longwire.svg", "image/svg+xml", ask("lw_svg", "string", [], []));
    });
    $("downloadPng").addEventListener("click", downloadPng);
    $("print").addEventListener("click", function () {
      window.print();
    });
    window.addEventListener("hashchange", onHashChange);
    let resizing = null;
    window.addEventListener("resize", function () {
      cancelAnimationFrame(resizing);
      resizing = requestAnimationFrame(function () {
        render();
      });
    });
    onHashChange();
    if (window.matchMedia("(min-width: 921px)").matches) fitCaptions();
    explanation.textContent = PROMPT;
    document.documentElement.dataset.ready = "1";
  }

  // The chart's module is compiled as it is made (no promise), so that start runs at the end of
  // this script, before the parser reads on.
  new Promise(function (resolve) {
    resolve(createLongwire());
  })
    .then(start)
    .catch(function (error) {
      say("This browser could not start the page's computing: " + error);
    });
})();
