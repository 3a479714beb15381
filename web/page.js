// The page's script: it keeps the state (bands, velocity factor, unit, range, band plan, half-waves,
// minimum gap width and the wire to check, also in the URL fragment), draws the chart and handles
// events. Every length, column, tick, text of numbers, CSV and SVG comes from the project's C++
// (createLongwire); nothing here computes a length.
"use strict";

(function () {
  // The window's band check boxes: position in the group box and keyboard order.
  const BOX_PLACES = [[11, 15], [11, 38], [11, 61], [11, 84], [11, 107], [11, 130],
                      [160, 15], [160, 38], [160, 61], [160, 84], [160, 107]];
  const TAB_ORDER = ["160", "80", "60", "40", "30", "20", "12", "15", "17", "6", "10"];
  // The chart's geometry and colours, as the C++ describes them for every picture (lw_frame).
  let FRAME = null, CHART_HEIGHT = 0, PLOT_TOP = 0, PLOT_BOTTOM = 0, MARGIN = 0;
  // from and to null: the chart's 0 to 100 m, in the unit shown; bands null: the plan's own ticks.
  const DEFAULTS = { region: 0, vf: "1", unit: "m", min: "0", hw: "15", from: null, to: null, len: "", cp: "", bands: null };
  const PROMPT = "Point at the chart, tap it, or focus it and use the arrow keys, to see why a length is red.";

  const $ = function (id) { return document.getElementById(id); };
  const chart = $("chart"), readout = $("readout"), readoutUnit = $("readoutUnit"), explanation = $("explanation");
  const notice = $("notice"), bandsBox = $("bands"), regionField = $("region"), vfField = $("vf");
  const minField = $("minWidth"), unitField = $("unit"), multiplesField = $("multiples");
  const fromField = $("from"), toField = $("to"), wireField = $("wire"), wireVerdict = $("wireVerdict");
  const cpField = $("counterpoise"), cpVerdict = $("cpVerdict");
  const wireEdges = $("wireEdges"), legend = $("legend"), gapsBody = document.querySelector("#gaps tbody");
  const gapsCaption = $("gapsCaption");

  let lw = null;
  let state = null;
  let boxes = [];       // the check boxes, in table order
  let names = [];       // their band names, in table order
  let lastX = null;     // CSS column of the pointer or the keyboard cursor over the plot
  let cursorShown = false;
  let wireColumn = null;
  let pointerOver = false;

  function call(name, type, argTypes, args) { return lw.ccall(name, type, argTypes, args); }
  const plans = {};
  function plan(region) {
    if (!plans[region]) plans[region] = JSON.parse(call("lw_plan", "string", ["number"], [region]));
    return plans[region];
  }
  function convert(text, toFeet) { return call("lw_convert", "string", ["string", "number"], [text, toFeet ? 1 : 0]); }
  function rangeOk(from, to, unit) {
    return call("lw_range_ok", "number", ["string", "string", "number"], [from, to, unit === "ft" ? 1 : 0]) === 1;
  }
  // The range in the state's unit: the chart's 0 to 100 m unless one was given.
  function fromOf(s) { return s.from === null ? "0" : s.from; }
  function toOf(s) { return s.to === null ? (s.unit === "ft" ? convert("100", true) : "100") : s.to; }

  function maskOf(bandNames) {
    let mask = 0;
    names.forEach(function (name, i) { if (bandNames.indexOf(name) >= 0) mask |= 1 << i; });
    return mask >>> 0;
  }
  function tickedNames() { return names.filter(function (_, i) { return boxes[i].checked; }); }

  // ---- state and the URL fragment ---------------------------------------------------------------
  // What the command line accepts, with the same meaning: bands=all, and repeated bands add up.
  function parseFragment(hash, fallback) {
    const s = Object.assign({}, fallback);
    const ignored = [];
    const text = hash.replace(/^#/, "");
    if (!text) return { state: s, ignored: ignored };
    let bands = null;
    let range = null;
    text.split("&").forEach(function (pair) {
      if (!pair) return;
      const at = pair.indexOf("=");
      let key, value;
      try {
        key = decodeURIComponent(at < 0 ? pair : pair.slice(0, at));
        value = at < 0 ? "" : decodeURIComponent(pair.slice(at + 1));
      } catch (e) {
        ignored.push(pair);
        return;
      }
      if (key === "region" && /^[0-3]$/.test(value)) s.region = Number(value);
      else if (key === "vf" && call("lw_velocity_factor_ok", "number", ["string"], [value])) s.vf = value;
      else if (key === "unit" && (value === "m" || value === "ft")) s.unit = value;
      else if (key === "min" && call("lw_min_width_ok", "number", ["string"], [value])) s.min = value;
      else if (key === "hw" && (value === "15" || value === "all")) s.hw = value;
      else if ((key === "from" || key === "to") && /^[0-9]*\.?[0-9]+$/.test(value)) {
        range = range || {};
        range[key] = value;
      } else if (key === "len" && /^[0-9]*\.?[0-9]+$/.test(value)) s.len = value;
      else if (key === "cp" && /^[0-9]*\.?[0-9]+$/.test(value)) s.cp = value;
      else if (key === "bands") {
        const wanted = value === "" ? [] : value === "all" ? names.slice() : value.split(",");
        const known = wanted.filter(function (n) { return names.indexOf(n) >= 0; });
        if (known.length < wanted.length) ignored.push("bands " + wanted.filter(function (n) { return names.indexOf(n) < 0; }).join(","));
        if (known.length || !wanted.length) bands = (bands || []).concat(known);
      } else ignored.push(key + (at < 0 ? "" : "=" + value));
    });
    if (bands !== null) s.bands = names.filter(function (n) { return bands.indexOf(n) >= 0; });
    if (range) {
      const from = range.from !== undefined ? range.from : fromOf(s), to = range.to !== undefined ? range.to : toOf(s);
      if (rangeOk(from, to, s.unit)) {
        s.from = range.from !== undefined ? range.from : s.from;
        s.to = range.to !== undefined ? range.to : s.to;
      } else ignored.push("range " + from + " to " + to);
    }
    return { state: s, ignored: ignored };
  }

  function fragmentOf(s) {
    const parts = ["bands=" + (s.bands === null ? planTicks(s.region) : s.bands).join(",")];
    if (s.vf !== DEFAULTS.vf) parts.push("vf=" + encodeURIComponent(s.vf));
    if (s.unit !== DEFAULTS.unit) parts.push("unit=" + s.unit);
    if (s.region !== DEFAULTS.region) parts.push("region=" + s.region);
    if (s.min !== DEFAULTS.min) parts.push("min=" + encodeURIComponent(s.min));
    if (s.hw !== DEFAULTS.hw) parts.push("hw=" + s.hw);
    if (s.from !== null) parts.push("from=" + encodeURIComponent(s.from));
    if (s.to !== null) parts.push("to=" + encodeURIComponent(s.to));
    if (s.len !== "") parts.push("len=" + encodeURIComponent(s.len));
    if (s.cp !== "") parts.push("cp=" + encodeURIComponent(s.cp));
    return "#" + parts.join("&");
  }

  function planTicks(region) {
    return plan(region).filter(function (b) { return b.ticked; }).map(function (b) { return b.name; });
  }

  function say(text) { notice.textContent = text; }
  function allMultiples() { return state.hw === "all" ? 1 : 0; }

  // Applies a state to the controls and draws it.
  function apply(s) {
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
    wireField.value = s.len;
    cpField.value = s.cp;
    unitField.value = s.unit;
    multiplesField.value = s.hw;
    document.querySelectorAll(".unit").forEach(function (e) { e.textContent = s.unit; });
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
  let written = null;
  function commit(changes) {
    const next = Object.assign({}, state, changes);
    apply(next);
    const hash = fragmentOf(next);
    if (hash !== location.hash) {
      written = hash;
      location.hash = hash;
    }
  }

  function onHashChange() {
    if (location.hash === written) {  // our own entry, already drawn
      written = null;
      return;
    }
    written = null;
    const parsed = parseFragment(location.hash, DEFAULTS);
    say(parsed.ignored.length ? "Ignored in the link: " + parsed.ignored.join("; ") : "");
    apply(parsed.state);
  }

  // ---- drawing ----------------------------------------------------------------------------------
  function cssWidth() { return Math.max(100, Math.round(chart.getBoundingClientRect().width)); }

  function setView() {
    return call("lw_view", "number", ["number", "number", "string", "number", "number", "string", "string", "number"],
                [state.region, maskOf(tickedNames()), state.vf, allMultiples(), state.unit === "ft" ? 1 : 0,
                 fromOf(state), toOf(state), cssWidth()]) === 1;
  }

  function render() {
    setView();
    checkWire();
    drawChart();
    listGaps();
    legend.textContent = call("lw_legend", "string", [], []);
    cpVerdict.textContent = state.cp === "" ? "" : (call("lw_counterpoise", "string", ["string"], [state.cp]) ||
                                                     "Counterpoise: give a length above 0, such as 5.");
    if (lastX !== null && (cursorShown || pointerOver)) follow(lastX);
  }

  function drawChart() {
    const width = cssWidth();
    const dpr = window.devicePixelRatio || 1;
    const deviceWidth = Math.round(width * dpr), deviceHeight = Math.round(CHART_HEIGHT * dpr);
    if (chart.width !== deviceWidth) chart.width = deviceWidth;
    if (chart.height !== deviceHeight) chart.height = deviceHeight;
    chart.style.height = CHART_HEIGHT + "px";
    const g = chart.getContext("2d");
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.imageSmoothingEnabled = false;
    g.fillStyle = FRAME.face;
    g.fillRect(0, 0, deviceWidth, deviceHeight);
    // The plotting area in device pixels: what its CSS pixels, borders included, cover.
    const left = Math.floor(MARGIN * dpr), right = Math.min(deviceWidth - 1, Math.ceil((width - FRAME.marginRight + 1) * dpr) - 1);
    const top = Math.floor(PLOT_TOP * dpr), bottom = Math.ceil((PLOT_BOTTOM + 1) * dpr) - 1;
    g.fillStyle = FRAME.plot;
    g.fillRect(left, top, right - left + 1, bottom - top + 1);
    const pointer = call("lw_columns", "number", ["number", "number"], [dpr, deviceWidth]);
    const red = lw.HEAPU8.subarray(pointer, pointer + deviceWidth);
    g.fillStyle = FRAME.red;
    for (let c = left; c <= right; ) {  // runs of red columns as one rectangle each
      if (!red[c]) { ++c; continue; }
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
    // The scale: ticks below the plot, labels, caption.
    const ticks = JSON.parse(call("lw_ticks", "string", [], []));
    const tick = function (x, length) {
      g.fillRect(Math.floor(x * dpr), bottom + 1, line, Math.round(length * dpr));
    };
    ticks.major.forEach(function (t) { tick(t[0], FRAME.majorTick); });
    chart.dataset.ticks = ticks.major.map(function (t) { return t[1]; }).join(" ");  // the labels, as text
    ticks.minor.forEach(function (x) { tick(x, FRAME.minorTick); });
    g.fillStyle = FRAME.ink;
    g.font = Math.round(FRAME.fontPixels * dpr) + "px Tahoma, 'DejaVu Sans', Verdana, sans-serif";
    g.textAlign = "center";
    g.textBaseline = "top";
    ticks.major.forEach(function (t) {
      // a label stays inside the chart: the last one may not be centred on its tick
      const half = g.measureText(t[1]).width / 2;
      const x = Math.min(Math.max(Math.round(t[0] * dpr), half), deviceWidth - half);
      g.fillText(t[1], x, Math.round(FRAME.labelTop * dpr));
    });
    g.fillText(ticks.caption, Math.round((width / 2) * dpr), Math.round(FRAME.captionTop * dpr));
    // The wire being checked: a blue triangle under the axis and a line through the plot.
    const mark = function (x, colour, dashed) {
      const px = Math.round(x * dpr);
      g.fillStyle = colour;
      for (let y = top + line; y < bottom - line + 1; y += dashed ? 4 * line : 1) g.fillRect(px, y, line, dashed ? 2 * line : 1);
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
    const gaps = JSON.parse(call("lw_gaps", "string", ["string"], [state.min]));
    const rows = gaps.rows;
    const unit = state.unit;
    const range = (fromOf(state) === "0" ? "up to " : "from " + fromOf(state) + " to ") + toOf(state) + " " + unit;
    gapsCaption.textContent = rows.length
      ? "Free gaps " + range + (state.min !== "0" ? ", at least " + state.min + " " + unit + " wide" : "") + ", " + gaps.counted
      : "No free gap" + (state.min !== "0" ? " of " + state.min + " " + unit + " or more" : "") + " " + range + " (" + gaps.counted + ")";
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
    chart.setAttribute("aria-label", "Chart of the lengths to avoid, " + range + ": " + gaps.summary +
                       ". Use the arrow keys to move along it.");
  }

  function checkWire() {
    wireColumn = null;
    if (state.len === "") {
      wireVerdict.textContent = "";
      wireEdges.textContent = "";
      return;
    }
    const result = JSON.parse(call("lw_check", "string", ["string"], [state.len]));
    if (!result.ok) {
      wireVerdict.textContent = "Give a length from 0 up, such as 20.5.";
      wireEdges.textContent = "";
      return;
    }
    wireVerdict.textContent = result.text;
    wireEdges.textContent = result.edges;
    wireColumn = result.column;
  }

  // The readout and the explanation for CSS column x of the chart.
  function follow(x) {
    const text = call("lw_readout", "string", ["number", "number"], [x, PLOT_TOP]);
    if (readout.textContent !== text) readout.textContent = text;
    const why = call("lw_explain", "string", ["number"], [x]);
    if (why) explanation.textContent = why;
  }

  // ---- events -----------------------------------------------------------------------------------
  function onPointer(event) {
    pointerOver = true;
    const rect = chart.getBoundingClientRect();
    const x = Math.floor(event.clientX - rect.left), y = Math.floor(event.clientY - rect.top);
    if (x < 0 || y < 0 || x >= rect.width || y >= rect.height) return;
    const text = call("lw_readout", "string", ["number", "number"], [x, y]);
    if (readout.textContent !== text) readout.textContent = text;
    if (y >= PLOT_TOP && y <= PLOT_BOTTOM && x >= MARGIN && x <= cssWidth() - FRAME.marginRight) {
      lastX = x;
      explanation.textContent = call("lw_explain", "string", ["number"], [x]);
    } else {
      explanation.textContent = PROMPT;
    }
  }

  function onLeave() {
    pointerOver = false;
    if (document.activeElement === chart) return;  // the keyboard cursor still stands there
    explanation.textContent = PROMPT;
  }

  // The keyboard moves a cursor along the plot: a column at a time, a tenth with Shift, or to an end.
  function onKey(event) {
    const left = MARGIN, right = cssWidth() - FRAME.marginRight;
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
    setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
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
    out.toBlob(function (blob) { download("longwire.png", "image/png", blob); }, "image/png");
  }

  function copyLink() {
    const done = function () { say("The link is copied."); };
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(location.href).then(done, function () { say("Copy the link from the address bar."); });
      return;
    }
    const field = document.createElement("textarea");
    field.value = location.href;
    document.body.appendChild(field);
    field.select();
    const ok = document.execCommand && document.execCommand("copy");
    field.remove();
    if (ok) done(); else say("Copy the link from the address bar.");
  }

  function buildBoxes() {
    const rows = plan(0);
    names = rows.map(function (r) { return r.name; });
    boxes = rows.map(function (row, i) {
      const label = document.createElement("label");
      label.style.left = BOX_PLACES[i][0] + "px";
      label.style.top = BOX_PLACES[i][1] + "px";
      label.style.order = String(i);  // a phone's grid shows them by frequency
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
    TAB_ORDER.forEach(function (name) { bandsBox.appendChild(boxes[names.indexOf(name)].parentNode); });
  }

  // Without Tahoma the browser's substitute is usually wider: the largest size at which every
  // caption fits its box, as the window does.
  function fitCaptions() {
    const win = $("window");
    for (let size = 11; size >= 7; --size) {
      win.style.fontSize = size + "px";
      if (boxes.every(function (b) { return b.parentNode.scrollWidth <= 137; })) return;
    }
  }

  // A typed length in the unit of the fields, converted when the unit changes.
  function onUnit() {
    const feet = unitField.value === "ft";
    if (feet === (state.unit === "ft")) return;
    const conv = function (text) { return text === "" ? "" : convert(text, feet); };
    commit({ unit: unitField.value, min: state.min === "0" ? "0" : conv(state.min),
             from: state.from === null ? null : conv(state.from), to: state.to === null ? null : conv(state.to),
             len: conv(state.len), cp: conv(state.cp) });
  }

  function onRange() {
    const from = fromField.value.trim(), to = toField.value.trim();
    if (rangeOk(from, to, state.unit)) {
      say("");
      commit({ from: from === "0" ? null : from, to: to === toOf(Object.assign({}, state, { to: null })) ? null : to });
    } else {
      say("Lengths: give a range from 0 up, at least " + (state.unit === "ft" ? convert("0.5", true) + " ft" : "0.5 m") +
          " wide and up to " + (state.unit === "ft" ? convert("1000", true) + " ft" : "1000 m") + "; still showing " +
          fromOf(state) + " to " + toOf(state) + ".");
    }
  }

  function start(module) {
    lw = module;
    FRAME = JSON.parse(call("lw_frame", "string", [], []));
    $("assumption").textContent = call("lw_rule", "string", [], []);
    CHART_HEIGHT = FRAME.height; PLOT_TOP = FRAME.top; PLOT_BOTTOM = FRAME.bottom; MARGIN = FRAME.left;
    buildBoxes();
    regionField.addEventListener("change", function () { commit({ region: Number(regionField.value), bands: tickedNames() }); });
    unitField.addEventListener("change", onUnit);
    multiplesField.addEventListener("change", function () { commit({ hw: multiplesField.value }); });
    vfField.addEventListener("change", function () {
      if (call("lw_velocity_factor_ok", "number", ["string"], [vfField.value.trim()])) { say(""); commit({ vf: vfField.value.trim() }); }
      else { say("Velocity factor: give a number from 0.1 to 1, such as 0.95; still using " + state.vf + "."); }
    });
    minField.addEventListener("change", function () {
      if (call("lw_min_width_ok", "number", ["string"], [minField.value.trim()])) { say(""); commit({ min: minField.value.trim() }); }
      else { say("Gap width: give a number from 0 up, such as 2; still using " + state.min + "."); }
    });
    fromField.addEventListener("change", onRange);
    toField.addEventListener("change", onRange);
    wireField.addEventListener("change", function () { commit({ len: wireField.value.trim() }); });
    cpField.addEventListener("change", function () { commit({ cp: cpField.value.trim() }); });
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
    chart.addEventListener("blur", function () { cursorShown = false; drawChart(); });
    $("copyLink").addEventListener("click", copyLink);
    $("downloadCsv").addEventListener("click", function () {
      download("longwire-gaps.csv", "text/csv", call("lw_csv", "string", ["string"], [state.min]));
    });
    $("downloadSvg").addEventListener("click", function () {
      download("longwire.svg", "image/svg+xml", call("lw_svg", "string", [], []));
    });
    $("downloadPng").addEventListener("click", downloadPng);
    $("print").addEventListener("click", function () { window.print(); });
    window.addEventListener("hashchange", onHashChange);
    let resizing = null;
    window.addEventListener("resize", function () {
      cancelAnimationFrame(resizing);
      resizing = requestAnimationFrame(function () { render(); });
    });
    onHashChange();
    if (window.matchMedia("(min-width: 921px)").matches) fitCaptions();
    explanation.textContent = PROMPT;
    document.documentElement.dataset.ready = "1";
  }

  createLongwire().then(start).catch(function (error) {
    say("This browser could not start the page's computing: " + error);
  });
})();
