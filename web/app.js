// The page's shared parts, made once and handed to each panel (chart, My wire's model, the strip,
// Suggest) and to the main script: the state (app.state, replaced whole on every change), the two
// C++ modules and the calls into them, the chart's frame, the band check boxes, the engine and the
// helpers every panel uses. Nothing here draws or words anything.
"use strict";

const LongwireApp = (function () {
  function create() {
    const $ = function (id) {
      return document.getElementById(id);
    };
    const chart = $("chart");
    const app = {
      $: $,
      state: null, // the settings as the link carries them (fragment.js)
      lw: null, // the chart's module (createLongwire)
      lm: null, // the model's (createLongwireModel), once the first chart stands
      frame: null, // the chart's geometry and colours, as the C++ describes them (lw_frame)
      defaults: null, // the state's defaults, the station's from the C++'s table (LongwireFragment.defaultsOf)
      names: [], // the band check boxes' names, in table order
      boxes: [], // the check boxes, in table order
    };

    // A call goes to the module that exports it: each exports what its C++ marks EMSCRIPTEN_KEEPALIVE.
    app.call = function (name, type, argTypes, args) {
      return (typeof app.lw["_" + name] === "function" ? app.lw : app.lm).ccall(name, type, argTypes, args);
    };
    const plans = {};
    app.plan = function (region) {
      if (!plans[region]) plans[region] = JSON.parse(app.call("lw_plan", "string", ["number"], [region]));
      return plans[region];
    };
    // A length as typed (a decimal comma, a unit after the number), read by the C++ for a field or
    // a link key: {text, problem}.
    app.typed = function (field, text, feet) {
      if (field === "feedline") return app.feedLine(text, feet, feet);
      return JSON.parse(app.call("lw_typed", "string", ["string", "string", "number"], [field, text, feet ? 1 : 0]));
    };
    // A feed line as typed in one unit, as the field and the link keep it in another: {text, problem}.
    app.feedLine = function (text, feet, toFeet) {
      return JSON.parse(
        app.call("lw_feedline", "string", ["string", "number", "number"], [text, feet ? 1 : 0, toFeet ? 1 : 0]),
      );
    };
    app.convert = function (text, toFeet) {
      return app.call("lw_convert", "string", ["string", "number"], [text, toFeet ? 1 : 0]);
    };
    app.rangeOk = function (from, to, unit) {
      return app.call("lw_range_ok", "number", ["string", "string", "number"], [from, to, unit === "ft" ? 1 : 0]) === 1;
    };
    // What the C++ checks of a state, for the link's reader.
    app.fragmentChecks = {
      get names() {
        return app.names;
      },
      get station() {
        return app.frame.station;
      },
      get languages() {
        return app.frame.languages;
      },
      typed: app.typed,
      velocityFactorOk: function (v) {
        return app.call("lw_velocity_factor_ok", "number", ["string"], [v]) === 1;
      },
      wireOk: function (s) {
        return app.wireOk(s);
      },
      rangeOk: app.rangeOk,
      defaultTo: function (unit) {
        return app.inUnit(app.frame.defaults.to, unit);
      },
    };
    // The range in the state's unit: the chart's 0 to 100 m unless one was given.
    app.fromOf = function (s) {
      return LongwireFragment.fromOf(s);
    };
    app.toOf = function (s) {
      return LongwireFragment.toOf(s, app.fragmentChecks);
    };
    app.gardenOf = function (s) {
      return LongwireFragment.gardenOf(s);
    };
    // A default of the C++'s (lw_frame's defaults, in metres) in a unit.
    app.inUnit = function (metres, unit) {
      return unit === "ft" ? app.convert(metres, true) : metres;
    };
    // The counterpoise and the wire's height in the state's unit: the model's unless given.
    app.cpOf = function (s) {
      return s.cp === "" ? app.inUnit(app.frame.defaults.counterpoise, s.unit) : s.cp;
    };
    app.heightOf = function (s) {
      return s.h === null ? app.inUnit(app.frame.defaults.height, s.unit) : s.h;
    };
    app.tickedNames = function () {
      return app.names.filter(function (_, i) {
        return app.boxes[i].checked;
      });
    };
    function maskOf(bandNames) {
      let mask = 0;
      app.names.forEach(function (name, i) {
        if (bandNames.indexOf(name) >= 0) mask |= 1 << i;
      });
      return mask >>> 0;
    }
    app.cssWidth = function () {
      return Math.max(100, Math.round(chart.getBoundingClientRect().width));
    };

    // Every call that answers for the state takes it whole (lw_inputs_ok says which parts read):
    // the C++ keeps nothing between calls.
    app.inputsOf = function (s) {
      const pairs = {
        region: s.region,
        mask: maskOf(app.tickedNames()),
        vf: s.vf,
        all: s.hw === "all" ? 1 : 0,
        unit: s.unit,
        from: app.fromOf(s),
        to: app.toOf(s),
        width: app.cssWidth(),
        tr: s.tr.split(":")[0],
        h: s.h === null ? "" : s.h,
        feed: s.feed,
        g: s.g,
        cp: s.cp,
        feedline: s.feedline,
        lang: app.languageOf(s),
      };
      return Object.keys(pairs)
        .map(function (k) {
          return k + "=" + encodeURIComponent(pairs[k]);
        })
        .join("&");
    };
    // The language the page answers in: the link's, else the browser's (lw_language).
    app.languageOf = function (s) {
      return (s && s.lang) || app.browserLanguage || "en";
    };
    // A word marked for the catalogue where it is only named, said later (app.words).
    app.N_ = function (english) {
      return english;
    };
    // A sentence of the page's own, in its language, {1}, {2}, ... filled with args (lw_say).
    app.words = function (english, ...args) {
      const encoded = args.map(function (a) {
        return "&" + encodeURIComponent(String(a));
      });
      return app.ask("lw_say", "string", ["string", "string"], [english, encoded.join("")]);
    };
    app.ask = function (name, type, argTypes, args) {
      return app.call(name, type, ["string"].concat(argTypes), [app.inputsOf(app.state || app.defaults)].concat(args));
    };
    // Whether the wire as it hangs is one the model takes.
    app.wireOk = function (s) {
      return (app.call("lw_inputs_ok", "number", ["string"], [app.inputsOf(s)]) & 2) === 2;
    };

    const notice = $("notice");
    // A file the browser saves, made here: nothing is fetched.
    app.download = function (name, type, data) {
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
    };
    app.say = function (text) {
      notice.textContent = text;
    };

    // A canvas of the chart's CSS width and the given height, sized in device pixels and filled with
    // the window's face: its context, ratio and device size.
    app.freshCanvas = function (canvas, cssHeight) {
      const width = app.cssWidth();
      const dpr = window.devicePixelRatio || 1;
      const deviceWidth = Math.round(width * dpr),
        deviceHeight = Math.round(cssHeight * dpr);
      if (canvas.width !== deviceWidth) canvas.width = deviceWidth;
      if (canvas.height !== deviceHeight) canvas.height = deviceHeight;
      canvas.style.height = cssHeight + "px";
      const g = canvas.getContext("2d");
      g.setTransform(1, 0, 0, 1, 0, 0);
      g.imageSmoothingEnabled = false;
      g.fillStyle = app.frame.face;
      g.fillRect(0, 0, deviceWidth, deviceHeight);
      return { g: g, width: width, dpr: dpr, deviceWidth: deviceWidth, deviceHeight: deviceHeight };
    };

    // ---- NEC-2 in workers (engine.js) ------------------------------------------------------------
    // lw_model, lw_strip and lw_suggest say which decks they lack; the engine runs them and each
    // output goes back to the C++ (lw_answer), which is then asked again.
    app.engine = LongwireEngine.create({
      workerSource: function () {
        return unpacked("necWorker");
      },
      engineText: function () {
        return $("necEngine").textContent;
      },
      answer: function (deck, output, problem) {
        const d = app.cString(deck),
          out = app.cString(output),
          why = app.cString(problem);
        app.lm._lw_answer(d, out, why);
        [d, out, why].forEach(function (p) {
          app.lm._free(p);
        });
      },
      forget: function (deck) {
        const d = app.cString(deck);
        app.lm._lw_forget(d);
        app.lm._free(d);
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

    // The whole page parsed: what follows the first chart's scripts (the packed parts) is there.
    function parsed() {
      if (document.readyState !== "loading") return Promise.resolve();
      return new Promise(function (resolve) {
        document.addEventListener("DOMContentLoaded", resolve, { once: true });
      });
    }

    // The catalogues of the page's words (inline.py packs them), unpacked once the page is parsed
    // and handed to a module: resolves to [{code, bytes}], empty where the page holds none (the
    // variant without the model).
    let cataloguesLoading = null;
    app.catalogues = function () {
      if (!cataloguesLoading)
        cataloguesLoading = (async function () {
          await parsed();
          if (!$("catalogues")) return [];
          const all = new Uint8Array(await unpacked("catalogues"));
          const list = [];
          for (let at = 0; at < all.length;) {
            const zero = all.indexOf(0, at);
            const code = String.fromCharCode.apply(null, all.subarray(at, zero));
            const size = new DataView(all.buffer, zero + 1, 4).getUint32(0, true);
            list.push({ code: code, bytes: all.subarray(zero + 5, zero + 5 + size) });
            at = zero + 5 + size;
          }
          return list;
        })();
      return cataloguesLoading;
    };
    app.giveCatalogues = function (module, list) {
      list.forEach(function (c) {
        const code = app.cString(c.code, module),
          mo = module._malloc(c.bytes.length);
        module.HEAPU8.set(c.bytes, mo);
        module._lw_catalogue(code, mo, c.bytes.length);
        module._free(mo);
        module._free(code);
      });
    };

    // The model's module: its WebAssembly is in the page compressed (inline.py), decompressed and
    // compiled at the first model request, after the first chart. Resolves to the module; rejects
    // with what failed.
    let modelLoading = null;
    app.modelModule = function () {
      if (!modelLoading)
        modelLoading = (async function () {
          await parsed();
          if (typeof createLongwireModel !== "function") throw new Error("this page holds no model");
          const lm = await createLongwireModel({ wasmBinary: await unpacked("modelWasm") });
          app.giveCatalogues(lm, await app.catalogues().catch(() => []));
          app.lm = lm;
          performance.mark("longwire-model-module");
          return app.lm;
        })();
      return modelLoading;
    };

    // Suggest's searches running: the strip waits for none to be, so that the workers are Suggest's
    // while the ham waits for its table.
    let searches = 0,
      idle = [];
    app.searching = function (more) {
      searches += more;
      if (searches === 0) {
        idle.forEach(function (resolve) {
          resolve();
        });
        idle = [];
      }
    };
    app.searchesDone = function () {
      return searches === 0
        ? Promise.resolve()
        : new Promise(function (resolve) {
            idle.push(resolve);
          });
    };
    // engine.solve once the model's module stands: {error} when it cannot.
    app.solve = async function (ask, signal, priority, watch) {
      try {
        await app.modelModule();
      } catch (e) {
        return { error: "the model could not start in this browser: " + e.message };
      }
      return app.engine.solve(ask, signal, priority, watch);
    };

    // A string in the model module's memory (the caller frees it): nec2c's output can be megabytes,
    // more than ccall's stack takes.
    // A string in a module's memory (the model's unless another is named), freed by the caller.
    app.cString = function (text, module) {
      const m = module || app.lm;
      const size = m.lengthBytesUTF8(text) + 1;
      const pointer = m._malloc(size);
      m.stringToUTF8(text, pointer, size);
      return pointer;
    };

    // An AbortController already aborted: what a part of the model holds before it first runs.
    app.aborted = function () {
      const c = new AbortController();
      c.abort();
      return c;
    };
    return app;
  }

  return { create: create };
})();
