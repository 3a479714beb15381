// The page's main script: it keeps the state (bands, velocity factor, unit, range, band plan,
// half-waves, minimum gap width, My wire and the wire as it hangs), also in the URL fragment
// (fragment.js), applies it to the settings' controls and hands it to the panels that show it: the
// chart (chartpanel.js) and the model (modelpanel.js, with the strip and Suggest). Every length,
// column, tick, text of numbers, CSV and SVG, every deck, verdict and sentence comes from the
// project's C++ (createLongwire); nothing here computes a length.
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

  const app = LongwireApp.create();
  const $ = app.$;
  const bandsBox = $("bands"),
    regionField = $("region"),
    vfField = $("vf");
  const minField = $("minWidth"),
    unitField = $("unit"),
    multiplesField = $("multiples");
  const fromField = $("from"),
    toField = $("to"),
    cpField = $("counterpoise");
  const trField = $("transformer"),
    heightField = $("height"),
    feedField = $("feed"),
    groundField = $("ground"),
    lineField = $("feedline");
  const planWhy = $("planWhy");
  let panels = null; // {chart, model}, once the chart's module stands
  // The plan and unit the browser's languages suggest, for a link that names no region (lw_plan_guess).
  let guess = null;

  // For tests and the benchmark: one deck through the page's engine, nec2c's output back.
  window.longwireEngine = {
    run: function (deck) {
      return app.engine.run(deck, new AbortController().signal, 0);
    },
    workers: app.engine.readyWorkers,
    log: app.engine.log,
    // what the model's module holds: decks handed out and answers kept, and its heap's bytes
    tables: function () {
      if (!app.lm) return null;
      const t = JSON.parse(app.lm.ccall("lw_engine_tables", "string", [], []));
      t.heapBytes = app.lm.HEAPU8.length;
      return t;
    },
  };

  // ---- state and the URL fragment (fragment.js) -------------------------------------------------
  function planTicks(region) {
    return app
      .plan(region)
      .filter(function (b) {
        return b.ticked;
      })
      .map(function (b) {
        return b.name;
      });
  }
  function fragmentOf(s) {
    return LongwireFragment.write(s, planTicks(s.region), app.defaults);
  }

  // Applies a state to the controls and draws it.
  // The page's own words in the language of s, once it changes (the first time: from English).
  let shownLanguage = "en";
  function showLanguage(s) {
    const lang = app.languageOf(s);
    if (lang === shownLanguage && document.documentElement.dataset.words) return;
    shownLanguage = lang;
    const tr = function (text) {
      return app.call("lw_tr", "string", ["string", "string"], [lang, text]);
    };
    LongwireWords.translate(document.documentElement, tr);
    document.documentElement.lang = lang.replace("_", "-");
    document.documentElement.dataset.words = lang;
  }

  function apply(s, typing) {
    app.state = s;
    showLanguage(s);
    const rows = app.plan(s.region);
    const ticked = s.bands === null ? planTicks(s.region) : s.bands;
    rows.forEach(function (row, i) {
      app.boxes[i].checked = ticked.indexOf(row.name) >= 0;
      app.boxes[i].parentNode.lastChild.textContent = row.caption;
    });
    regionField.value = String(s.region);
    vfField.value = s.vf;
    minField.value = s.min;
    // The garden as typed; an end left empty is Suggest's default end, greyed (the chart still shows
    // its whole axis there).
    fromField.value = s.from === null ? "" : s.from;
    toField.value = s.to === null ? "" : s.to;
    fromField.placeholder = app.inUnit(app.frame.defaults.gardenFrom, s.unit);
    toField.placeholder = app.inUnit(app.frame.defaults.gardenTo, s.unit);
    cpField.value = s.cp;
    cpField.placeholder = app.cpOf(Object.assign({}, s, { cp: "" })); // the default, in the unit shown
    trField.value = s.tr;
    heightField.value = app.heightOf(s);
    feedField.value = s.feed;
    groundField.value = s.g;
    lineField.value = s.feedline;
    unitField.value = s.unit;
    multiplesField.value = s.hw;
    document.querySelectorAll(".unit").forEach(function (e) {
      e.textContent = s.unit;
    });
    if (!typing) panels.chart.takeWire(s);
    render();
    // for bench/web_bench.js: from a tick to its chart drawn, and the first chart after opening
    if (performance.getEntriesByName("longwire-tick").length) {
      performance.measure("longwire-tick-redraw", "longwire-tick");
      performance.clearMarks("longwire-tick");
    }
    if (!performance.getEntriesByName("longwire-first-chart").length) performance.mark("longwire-first-chart");
  }

  function render() {
    panels.chart.show();
    panels.model.show();
  }

  // From the controls: drawn at once, then written to the fragment as a new history entry (whose
  // hashchange then has nothing left to do).
  // typing: the field being typed in keeps its text, and the link's entry is replaced, not added.
  let written = null;
  app.commit = function (changes, typing) {
    const next = Object.assign({}, app.state, changes);
    apply(next, typing);
    remember(next);
    const hash = fragmentOf(next);
    if (hash === location.hash) return;
    if (typing) history.replaceState(history.state, "", hash);
    else {
      written = hash;
      location.hash = hash;
    }
  };
  const commit = app.commit;

  function onHashChange() {
    if (location.hash === written) {
      // our own entry, already drawn
      written = null;
      return;
    }
    written = null;
    const parsed = LongwireFragment.parse(location.hash, app.defaults, app.fragmentChecks, guess);
    app.say(parsed.ignored.length ? app.words("Ignored in the link: {1}", parsed.ignored.join("; ")) : "");
    planWhy.textContent = parsed.guessed ? guess.words : "";
    apply(parsed.state);
    remember(parsed.state);
    // the link carries the plan and the unit from now on, whatever browser opens it
    const hash = fragmentOf(parsed.state);
    if (hash !== location.hash && (parsed.guessed || !/(^#|&)unit=/.test(location.hash)))
      history.replaceState(history.state, "", hash);
  }

  // ---- the station kept: in the browser, and in a page saved with it -------------------------------
  // The last station, where the browser keeps storage for the page (a link's fragment wins).
  const STORE = "longwire.station";
  function remembered() {
    try {
      return window.localStorage.getItem(STORE) || "";
    } catch {
      return ""; // storage refused: nothing remembered
    }
  }
  function remember(s) {
    try {
      window.localStorage.setItem(STORE, fragmentOf(s));
    } catch {
      // a browser that keeps nothing for this page
    }
  }
  // The station a saved page carries, opened with no fragment of its own.
  function carried() {
    const meta = document.querySelector('meta[name="longwire-station"]');
    return meta && /^#/.test(meta.content) ? meta.content : "";
  }
  // This page's file as it was before its scripts ran, carrying the station hash: the one-file page
  // to send to a friend or a phone.
  function pageWithStation(hash) {
    const kept = window.longwirePage;
    const attribute = hash.replace(/&/g, "&amp;").replace(/"/g, "&quot;");
    const meta = '<meta name="longwire-station" content="' + attribute + '">';
    let html = kept.html.replace(/<meta name="longwire-station" content="[^"]*">\n?/, "");
    html = html.replace(/(<meta charset="utf-8">)/i, "$1\n" + meta);
    // the scripts after the capture, as they were read (their text does not change as they run)
    const scripts = [];
    for (let n = kept.end.nextSibling; n; n = n.nextSibling)
      if (n.nodeType === 1 && (n.tagName === "SCRIPT" || n.id === "scripts-run")) scripts.push(n.outerHTML);
    html = html.replace(/<\/body>\s*<\/html>\s*$/, "\n" + scripts.join("\n") + "\n</body></html>\n");
    // the file stays ASCII, as it was built: a character the parser decoded is written back as a reference
    html = html.replace(/[^\t\n\r -~]/gu, function (c) {
      return "&#" + c.codePointAt(0) + ";";
    });
    return "<!DOCTYPE html>\n" + html;
  }
  window.longwireStationPage = function () {
    return pageWithStation(fragmentOf(app.state));
  };
  function savePage() {
    app.download("longwire-station.html", "text/html", window.longwireStationPage());
    app.say(app.words("Saved: longwire-station.html opens on this station and bands, on any computer or phone."));
  }

  // ---- the settings -----------------------------------------------------------------------------
  function copyLink() {
    const done = function () {
      app.say(
        location.protocol === "file:"
          ? app.words(
              "Link copied. It opens only on this computer, where this file is; to send the station to a friend or a phone, use Save page with this station.",
            )
          : app.words("Link copied"),
      );
    };
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(location.href).then(done, function () {
        app.say(app.words("Copy the link from the address bar."));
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
    else app.say(app.words("Copy the link from the address bar."));
  }

  function buildBoxes() {
    const rows = app.plan(0);
    app.names = rows.map(function (r) {
      return r.name;
    });
    app.boxes = rows.map(function (row, i) {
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
        commit({ bands: app.tickedNames() });
      });
      return box;
    });
    // The window's keyboard order is the order in the document.
    TAB_ORDER.forEach(function (name) {
      bandsBox.appendChild(app.boxes[app.names.indexOf(name)].parentNode);
    });
  }

  // Without Tahoma the browser's substitute is usually wider: the largest size at which every
  // caption fits its box, as the window does.
  function fitCaptions() {
    const win = $("window");
    for (let size = 11; size >= 7; --size) {
      win.style.fontSize = size + "px";
      if (
        app.boxes.every(function (b) {
          return b.parentNode.scrollWidth <= 137;
        })
      )
        return;
    }
  }

  // A typed length in the unit of the fields, converted when the unit changes.
  function onUnit() {
    const s = app.state;
    const feet = unitField.value === "ft";
    if (feet === (s.unit === "ft")) return;
    const conv = function (text) {
      return text === "" ? "" : app.convert(text, feet);
    };
    commit({
      unit: unitField.value,
      min: s.min === "0" ? "0" : conv(s.min),
      from: s.from === null ? null : conv(s.from),
      to: s.to === null ? null : conv(s.to),
      len: conv(s.len),
      cp: conv(s.cp),
      h: s.h === null ? null : conv(s.h),
      feedline: app.feedLine(s.feedline, !feet, feet).text,
    });
  }

  function onRange() {
    const s = app.state;
    const feet = s.unit === "ft";
    const readFrom = app.typed("from", fromField.value, feet),
      readTo = app.typed("to", toField.value, feet);
    // an end left empty is the chart's; a garden typed stays as typed, even where it is the chart's
    const typed = { from: readFrom.text === "" ? null : readFrom.text, to: readTo.text === "" ? null : readTo.text };
    const asked = Object.assign({}, s, typed);
    const showing = function (problem) {
      return app.words("Lengths: {1}; still showing {2} to {3}.", problem, app.fromOf(s), app.toOf(s));
    };
    if (readFrom.problem || readTo.problem) app.say(showing(readFrom.problem || readTo.problem));
    else if (app.rangeOk(app.fromOf(asked), app.toOf(asked), s.unit)) {
      app.say("");
      commit(typed);
    } else app.say(showing(app.call("lw_range_rule", "string", ["number"], [feet ? 1 : 0])));
  }

  // A field read as typed (lw_typed) and committed under key, or its problem said with what stays.
  function onTypedField(field, key, what, accept, fallback, kept) {
    field.addEventListener("change", function () {
      const s = app.state;
      const read = app.typed(key, field.value, s.unit === "ft");
      if (accept(read, s)) {
        app.say("");
        commit({ [key]: read.text });
      } else app.say(app.words("{1}: {2}; still using {3}.", app.words(what), read.problem || fallback(s), kept(s)));
    });
  }

  function start(module) {
    app.lw = module;
    const frame = (app.frame = JSON.parse(app.call("lw_frame", "string", [], [])));
    [
      ["--easy", frame.palette.easy],
      ["--tuner", frame.palette.tuner],
      ["--hard", frame.palette.hard],
      ["--unmodelled", frame.palette.unmodelled],
      ["--notyet", frame.palette.notYet],
    ].forEach(function ([name, colour]) {
      document.documentElement.style.setProperty(name, colour);
    });
    app.defaults = LongwireFragment.defaultsOf(frame.station);
    // The lists' choices, in the words a ham reads, from the station's table.
    [
      [trField, "tr"],
      [feedField, "feed"],
      [groundField, "g"],
    ].forEach(function ([field, key]) {
      const row = frame.station.find(function (r) {
        return r.key === key;
      });
      field.replaceChildren();
      row.choices.forEach(function (choice, i) {
        field.add(new Option(row.words[i], choice));
      });
    });
    const languages = (
      navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language]
    ).filter(Boolean);
    app.browserLanguage = app.call("lw_language", "string", ["string"], [languages.join(",")]);
    guess = JSON.parse(app.call("lw_plan_guess", "string", ["string"], [languages.join(",")]));
    buildBoxes();
    panels = { chart: LongwireChartPanel.create(app), model: LongwireModelPanel.create(app) };
    regionField.addEventListener("change", function () {
      planWhy.textContent = "";
      commit({ region: Number(regionField.value), bands: app.tickedNames() });
    });
    unitField.addEventListener("change", onUnit);
    multiplesField.addEventListener("change", function () {
      commit({ hw: multiplesField.value });
    });
    vfField.addEventListener("change", function () {
      if (app.fragmentChecks.velocityFactorOk(vfField.value.trim())) {
        app.say("");
        commit({ vf: vfField.value.trim() });
      } else {
        app.say(
          app.words("Velocity factor: give a number from 0.1 to 1, such as 0.95; still using {1}.", app.state.vf),
        );
      }
    });
    onTypedField(
      minField,
      "min",
      app.N_("Gap width"),
      (read) => read.text !== "",
      () => app.words("type a number from 0 up, such as 2"),
      (s) => s.min,
    );
    onTypedField(
      heightField,
      "h",
      app.N_("Height"),
      (read, s) => read.text !== "" && app.wireOk(Object.assign({}, s, { h: read.text })),
      (s) => app.words("type a height, such as {1}", app.heightOf({ h: null, unit: s.unit })),
      (s) => app.heightOf(s),
    );
    onTypedField(
      cpField,
      "cp",
      app.N_("Counterpoise"),
      (read) => !read.problem,
      () => "",
      (s) => app.cpOf(s),
    );
    onTypedField(
      lineField,
      "feedline",
      app.N_("Feed line"),
      (read) => !read.problem,
      () => "",
      (s) => (s.feedline === "" ? app.words("none") : s.feedline),
    );
    fromField.addEventListener("change", onRange);
    toField.addEventListener("change", onRange);
    trField.addEventListener("change", function () {
      commit({ tr: trField.value });
    });
    feedField.addEventListener("change", function () {
      commit({ feed: feedField.value });
    });
    groundField.addEventListener("change", function () {
      commit({ g: groundField.value });
    });
    $("copyLink").addEventListener("click", copyLink);
    $("savePage").addEventListener("click", savePage);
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
    // No fragment: the station this saved page carries, else the one the browser remembers.
    if (!location.hash) {
      const kept = carried() || remembered();
      if (kept) history.replaceState(history.state, "", kept);
    }
    onHashChange();
    if (window.matchMedia("(min-width: 921px)").matches) fitCaptions();
    // The words of the page's language once its catalogues are unpacked (English stands until then):
    // the captions, the plan's reason and every answer asked again.
    app.catalogues().then(
      function (list) {
        app.giveCatalogues(app.lw, list);
        if (app.languageOf(app.state) !== "en") {
          const said = planWhy.textContent;
          guess = JSON.parse(app.call("lw_plan_guess", "string", ["string"], [languages.join(",")]));
          if (said) planWhy.textContent = guess.words;
          shownLanguage = null;
          apply(app.state);
        }
        document.documentElement.dataset.ready = "1";
      },
      function (error) {
        app.say("This page's words could not be unpacked: " + error);
        document.documentElement.dataset.ready = "1";
      },
    );
  }

  // The chart's module is compiled as it is made (no promise), so that start runs at the end of
  // this script, before the parser reads on.
  new Promise(function (resolve) {
    resolve(createLongwire());
  })
    .then(start)
    .catch(function (error) {
      app.say("This browser could not start the page's computing: " + error);
    });
})();
