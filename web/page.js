// The page's script: it keeps the state (bands, velocity factor, unit, band plan, minimum gap width,
// also in the URL fragment), draws the chart and handles events. Every length, column, tick and
// text of numbers comes from the project's C++ (createLongwire); nothing here computes a length.
"use strict";

(function () {
  // The window's band check boxes: position in the group box and keyboard order.
  const BOX_PLACES = [[11, 15], [11, 38], [11, 61], [11, 84], [11, 107], [11, 130],
                      [160, 15], [160, 38], [160, 61], [160, 84], [160, 107]];
  const TAB_ORDER = ["160", "80", "60", "40", "30", "20", "12", "15", "17", "6", "10"];
  const CHART_HEIGHT = 81;
  const PLOT_TOP = 5, PLOT_BOTTOM = 46;
  const DEFAULTS = { region: 0, vf: "1", unit: "m", min: "0", hw: "15", bands: null };  // bands null: the plan's own ticks

  const chart = document.getElementById("chart");
  const readout = document.getElementById("readout");
  const explanation = document.getElementById("explanation");
  const notice = document.getElementById("notice");
  const bandsBox = document.getElementById("bands");
  const regionField = document.getElementById("region");
  const vfField = document.getElementById("vf");
  const minField = document.getElementById("minWidth");
  const unitField = document.getElementById("unit");
  const multiplesField = document.getElementById("multiples");
  const gapsBody = document.querySelector("#gaps tbody");
  const gapsCaption = document.getElementById("gapsCaption");

  let lw = null;
  let state = null;
  let boxes = [];       // the check boxes, in table order
  let names = [];       // their band names, in table order
  let lastX = null;     // CSS column of the last pointer over the plot

  function call(name, type, argTypes, args) { return lw.ccall(name, type, argTypes, args); }
  const plans = {};
  function plan(region) {
    if (!plans[region]) plans[region] = JSON.parse(call("lw_plan", "string", ["number"], [region]));
    return plans[region];
  }

  function maskOf(bandNames) {
    let mask = 0;
    names.forEach(function (name, i) { if (bandNames.indexOf(name) >= 0) mask |= 1 << i; });
    return mask >>> 0;
  }
  function tickedNames() { return names.filter(function (_, i) { return boxes[i].checked; }); }

  // ---- state and the URL fragment ---------------------------------------------------------------
  function parseFragment(hash, fallback) {
    const s = Object.assign({}, fallback);
    const ignored = [];
    const text = hash.replace(/^#/, "");
    if (!text) return { state: s, ignored: ignored };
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
      else if (key === "hw" && (value === "15" || value === "all")) s.hw = value;
      else if (key === "min" && call("lw_min_width_ok", "number", ["string"], [value])) s.min = value;
      else if (key === "bands") {
        const wanted = value === "" ? [] : value.split(",");
        const known = wanted.filter(function (n) { return names.indexOf(n) >= 0; });
        if (known.length < wanted.length) ignored.push("bands " + wanted.filter(function (n) { return names.indexOf(n) < 0; }).join(","));
        if (known.length || !wanted.length) s.bands = known;
      } else ignored.push(key + (at < 0 ? "" : "=" + value));
    });
    return { state: s, ignored: ignored };
  }

  function fragmentOf(s) {
    const parts = ["bands=" + (s.bands === null ? planTicks(s.region) : s.bands).join(",")];
    if (s.vf !== DEFAULTS.vf) parts.push("vf=" + encodeURIComponent(s.vf));
    if (s.unit !== DEFAULTS.unit) parts.push("unit=" + s.unit);
    if (s.region !== DEFAULTS.region) parts.push("region=" + s.region);
    if (s.min !== DEFAULTS.min) parts.push("min=" + encodeURIComponent(s.min));
    if (s.hw !== DEFAULTS.hw) parts.push("hw=" + s.hw);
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
    if (document.activeElement !== vfField) vfField.value = s.vf;
    if (document.activeElement !== minField) minField.value = s.min;
    unitField.value = s.unit;
    multiplesField.value = s.hw;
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

  function render() {
    drawChart();
    listGaps();
    explain(lastX);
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
    g.fillStyle = getComputedStyle(document.body).backgroundColor;
    g.fillRect(0, 0, deviceWidth, deviceHeight);
    // The plotting area in device pixels: what its CSS pixels, borders included, cover.
    const left = Math.floor(5 * dpr), right = Math.min(deviceWidth - 1, Math.ceil((width - 5 + 1) * dpr) - 1);
    const top = Math.floor(PLOT_TOP * dpr), bottom = Math.ceil((PLOT_BOTTOM + 1) * dpr) - 1;
    g.fillStyle = "#fff";
    g.fillRect(left, top, right - left + 1, bottom - top + 1);
    const pointer = call("lw_columns", "number", ["number", "number", "string", "number", "number", "number", "number"],
                         [state.region, maskOf(tickedNames()), state.vf, width, dpr, deviceWidth, allMultiples()]);
    const red = lw.HEAPU8.subarray(pointer, pointer + deviceWidth);
    g.fillStyle = "#f00";
    for (let c = left; c <= right; ) {  // runs of red columns as one rectangle each
      if (!red[c]) { ++c; continue; }
      let end = c;
      while (end + 1 <= right && red[end + 1]) ++end;
      g.fillRect(c, top, end - c + 1, bottom - top + 1);
      c = end + 1;
    }
    // The outline, one CSS pixel wide, on the plot's border pixels.
    const line = Math.max(1, Math.round(dpr));
    g.fillStyle = "#000";
    g.fillRect(left, top, right - left + 1, line);
    g.fillRect(left, bottom - line + 1, right - left + 1, line);
    g.fillRect(left, top, line, bottom - top + 1);
    g.fillRect(right - line + 1, top, line, bottom - top + 1);
    // The scale: ticks below the plot, labels, caption.
    const ticks = JSON.parse(call("lw_ticks", "string", ["number"], [width]));
    const tick = function (x, length) {
      g.fillRect(Math.floor(x * dpr), bottom + 1, line, Math.round(length * dpr));
    };
    ticks.major.forEach(function (t) { tick(t[0], 5); });
    ticks.minor.forEach(function (x) { tick(x, 3); });
    g.fillStyle = getComputedStyle(document.body).color;
    g.font = Math.round(11 * dpr) + "px Tahoma, 'DejaVu Sans', Verdana, sans-serif";
    g.textAlign = "center";
    g.textBaseline = "top";
    ticks.major.forEach(function (t) {
      // a label stays inside the chart: the last one may not be centred on its tick
      const half = g.measureText(t[1]).width / 2;
      const x = Math.min(Math.max(Math.round(t[0] * dpr), half), deviceWidth - half);
      g.fillText(t[1], x, Math.round((PLOT_BOTTOM + 7) * dpr));
    });
    g.fillText("Lengths to avoid (in meters)", Math.round((width / 2) * dpr), Math.round((PLOT_BOTTOM + 20) * dpr));
  }

  function listGaps() {
    const gaps = JSON.parse(call("lw_gaps", "string", ["number", "number", "string", "number", "string", "number"],
                                 [state.region, maskOf(tickedNames()), state.vf, state.unit === "ft" ? 1 : 0, state.min,
                                  allMultiples()]));
    const rows = gaps.rows;
    const unit = state.unit === "ft" ? "ft" : "m";
    gapsCaption.textContent = rows.length
      ? "Free gaps up to 100 m" + (state.min !== "0" ? ", at least " + state.min + " " + unit + " wide" : "") + " (" + unit + "), " + gaps.counted
      : "No free gap" + (state.min !== "0" ? " of " + state.min + " " + unit + " or more" : "") + " up to 100 m (" + gaps.counted + ")";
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
  }

  function explain(x) {
    if (x === null) return;
    const text = call("lw_explain", "string", ["number", "number", "number", "number", "string", "number"],
                      [x, cssWidth(), state.region, maskOf(tickedNames()), state.vf, allMultiples()]);
    if (text) explanation.textContent = text;
  }

  // ---- events -----------------------------------------------------------------------------------
  function onPointer(event) {
    const rect = chart.getBoundingClientRect();
    const x = Math.floor(event.clientX - rect.left), y = Math.floor(event.clientY - rect.top);
    if (x < 0 || y < 0 || x >= rect.width || y >= rect.height) return;
    const text = call("lw_readout", "string", ["number", "number", "number", "number"], [x, y, cssWidth(), CHART_HEIGHT]);
    if (readout.textContent !== text) readout.textContent = text;
    if (y >= PLOT_TOP && y <= PLOT_BOTTOM && x >= 5 && x <= cssWidth() - 5) {
      lastX = x;
      explain(x);
    }
  }

  function buildBoxes() {
    const rows = plan(0);
    names = rows.map(function (r) { return r.name; });
    boxes = rows.map(function (row, i) {
      const label = document.createElement("label");
      label.style.left = BOX_PLACES[i][0] + "px";
      label.style.top = BOX_PLACES[i][1] + "px";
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
    const win = document.getElementById("window");
    for (let size = 11; size >= 7; --size) {
      win.style.fontSize = size + "px";
      if (boxes.every(function (b) { return b.parentNode.scrollWidth <= 137; })) return;
    }
  }

  function start(module) {
    lw = module;
    buildBoxes();
    regionField.addEventListener("change", function () { commit({ region: Number(regionField.value), bands: tickedNames() }); });
    unitField.addEventListener("change", function () { commit({ unit: unitField.value }); });
    multiplesField.addEventListener("change", function () { commit({ hw: multiplesField.value }); });
    vfField.addEventListener("change", function () {
      if (call("lw_velocity_factor_ok", "number", ["string"], [vfField.value.trim()])) { say(""); commit({ vf: vfField.value.trim() }); }
      else { say("Velocity factor: give a number from 0.1 to 1, such as 0.95; still using " + state.vf + "."); }
    });
    minField.addEventListener("change", function () {
      if (call("lw_min_width_ok", "number", ["string"], [minField.value.trim()])) { say(""); commit({ min: minField.value.trim() }); }
      else { say("Gap width: give a number from 0 up, such as 2; still using " + state.min + "."); }
    });
    chart.addEventListener("pointermove", onPointer);
    chart.addEventListener("pointerdown", onPointer);
    window.addEventListener("hashchange", onHashChange);
    let resizing = null;
    window.addEventListener("resize", function () {
      cancelAnimationFrame(resizing);
      resizing = requestAnimationFrame(function () { drawChart(); });
    });
    onHashChange();
    if (window.matchMedia("(min-width: 921px)").matches) fitCaptions();
    document.documentElement.dataset.ready = "1";
  }

  createLongwire().then(start).catch(function (error) {
    say("This browser could not start the page's computing: " + error);
  });
})();
