// The page's state in the URL's fragment, read and written as the command line reads its options
// (bands=all, repeated bands add up, the last of any other key counts). Pure: what it needs of the
// C++ (a length as typed, a velocity factor, a wire, a range) comes in as checks, so that node
// --test holds it to its rules on its own (tests/web/fragment.test.js).
"use strict";

const LongwireFragment = (function () {
  // from and to null: the chart's 0 to 100 m, in the unit shown, and Suggest's default garden; bands
  // null: the plan's own ticks.
  // h null, cp "": the model's default height and counterpoise; tr, feed and g: the station table's
  // choices, their defaults given by defaultsOf; feedline: the feed line as --feedline takes it, ""
  // for none.
  const DEFAULTS = Object.freeze({
    region: 0,
    vf: "1",
    unit: "m",
    min: "0",
    hw: "15",
    from: null,
    to: null,
    len: "",
    cp: "",
    bands: null,
    tr: null,
    h: null,
    feed: null,
    g: null,
    feedline: "",
    lang: null, // the browser's languages choose
  });
  const CHOICE_KEYS = ["tr", "feed", "g"]; // a choice of the station's table each

  // The defaults with the station's own choices (the C++'s table, lw_frame's station: [{key,
  // default, choices}, ...]) for tr, feed and g.
  function defaultsOf(station) {
    const d = Object.assign({}, DEFAULTS);
    station.forEach(function (row) {
      if (CHOICE_KEYS.indexOf(row.key) >= 0) d[row.key] = row.default;
    });
    return Object.freeze(d);
  }
  function choiceOk(checks, key, value) {
    const row = checks.station.find(function (r) {
      return r.key === key;
    });
    return Boolean(row) && row.choices.indexOf(value) >= 0;
  }
  const LENGTH_KEYS = ["len", "cp", "h", "from", "to", "min", "feedline"]; // read as typed, once the unit is known

  // checks: names (the bands, in table order), station (the C++'s table of the station's options),
  // languages (those with words: a link's lang is one),
  // typed(key, value, feet) -> {text, problem} (feedline's too),
  // velocityFactorOk(text), wireOk(state), rangeOk(from, to, unit), defaultTo(unit) (the chart's end).
  // guess: {region, unit} for a link that names no region, or no unit and no length (a length
  // without a unit was written in metres). Gives {state, ignored, guessed}: what was taken over
  // fallback, a phrase for each thing left out, and whether the guess's region was taken.
  function parse(hash, fallback, checks, guess) {
    const s = Object.assign({}, fallback);
    const ignored = [];
    const text = hash.replace(/^#/, "");
    const keys = text.split("&").map(function (pair) {
      return pair.split("=")[0];
    });
    const guessed = Boolean(guess) && keys.indexOf("region") < 0;
    if (guessed) s.region = guess.region;
    if (
      guess &&
      keys.indexOf("unit") < 0 &&
      !keys.some(function (k) {
        return LENGTH_KEYS.indexOf(k) >= 0;
      })
    )
      s.unit = guess.unit;
    if (!text) return { state: s, ignored: ignored, guessed: guessed };
    const names = checks.names;
    let bands = null;
    const lengths = []; // [key, value]
    text.split("&").forEach(function (pair) {
      if (!pair) return;
      const at = pair.indexOf("=");
      let key, value;
      try {
        key = decodeURIComponent(at < 0 ? pair : pair.slice(0, at));
        value = at < 0 ? "" : decodeURIComponent(pair.slice(at + 1));
      } catch {
        ignored.push(pair);
        return;
      }
      if (key === "region" && /^[0-3]$/.test(value)) s.region = Number(value);
      else if (key === "vf" && checks.velocityFactorOk(value)) s.vf = value;
      else if (key === "unit" && (value === "m" || value === "ft")) s.unit = value;
      else if (key === "hw" && (value === "15" || value === "all")) s.hw = value;
      else if (key === "lang" && (checks.languages || []).indexOf(value) >= 0) s.lang = value;
      else if (LENGTH_KEYS.indexOf(key) >= 0) lengths.push([key, value]);
      else if (CHOICE_KEYS.indexOf(key) >= 0 && choiceOk(checks, key, value)) s[key] = value;
      else if (key === "bands") {
        const wanted = value === "" ? [] : value === "all" ? names.slice() : value.split(",");
        const known = wanted.filter(function (n) {
          return names.indexOf(n) >= 0;
        });
        if (known.length < wanted.length)
          ignored.push(
            "bands " +
              wanted
                .filter(function (n) {
                  return names.indexOf(n) < 0;
                })
                .join(","),
          );
        if (known.length || !wanted.length) bands = (bands || []).concat(known);
      } else ignored.push(key + (at < 0 ? "" : "=" + value));
    });
    let range = null;
    lengths.forEach(function (entry) {
      const key = entry[0],
        value = entry[1];
      const read = checks.typed(key, value, s.unit === "ft");
      if (read.problem || read.text === "") {
        ignored.push(key + "=" + value + (read.problem ? " (" + read.problem + ")" : ""));
        return;
      }
      if (key === "from" || key === "to") {
        range = range || {};
        range[key] = read.text;
      } else s[key] = read.text;
    });
    if (bands !== null)
      s.bands = names.filter(function (n) {
        return bands.indexOf(n) >= 0;
      });
    if (s.h !== null && !checks.wireOk(s)) {
      ignored.push("h=" + s.h);
      s.h = null;
    }
    if (range) {
      const from = range.from !== undefined ? range.from : fromOf(s);
      const to = range.to !== undefined ? range.to : toOf(s, checks);
      if (checks.rangeOk(from, to, s.unit)) {
        if (range.from !== undefined) s.from = range.from;
        if (range.to !== undefined) s.to = range.to;
      } else ignored.push("range " + from + " to " + to);
    }
    return { state: s, ignored: ignored, guessed: guessed };
  }

  // The fragment of a state: the bands, the plan and the unit always (ticks: the plan's own), so that
  // a link means the same in any browser; any other key only where it is not the default (defaults:
  // defaultsOf's).
  function write(s, planTicks, defaults) {
    const parts = ["bands=" + (s.bands === null ? planTicks : s.bands).join(",")];
    if (s.vf !== DEFAULTS.vf) parts.push("vf=" + encodeURIComponent(s.vf));
    parts.push("unit=" + s.unit);
    parts.push("region=" + s.region);
    if (s.min !== DEFAULTS.min) parts.push("min=" + encodeURIComponent(s.min));
    if (s.hw !== DEFAULTS.hw) parts.push("hw=" + s.hw);
    if (s.from !== null) parts.push("from=" + encodeURIComponent(s.from));
    if (s.to !== null) parts.push("to=" + encodeURIComponent(s.to));
    if (s.len !== "") parts.push("len=" + encodeURIComponent(s.len));
    if (s.cp !== "") parts.push("cp=" + encodeURIComponent(s.cp));
    if (s.tr !== defaults.tr) parts.push("tr=" + s.tr);
    if (s.h !== null) parts.push("h=" + encodeURIComponent(s.h));
    if (s.feed !== defaults.feed) parts.push("feed=" + s.feed);
    if (s.g !== defaults.g) parts.push("g=" + s.g);
    // a line's "," and ":" are at home in a fragment, as the bands' commas are
    if (s.feedline !== "")
      parts.push("feedline=" + encodeURIComponent(s.feedline).replace(/%2C/g, ",").replace(/%3A/g, ":"));
    if (s.lang !== null) parts.push("lang=" + s.lang);
    return "#" + parts.join("&");
  }

  // The range in the state's unit: the chart's 0 to 100 m unless one was given.
  function fromOf(s) {
    return s.from === null ? "0" : s.from;
  }
  function toOf(s, checks) {
    return s.to === null ? checks.defaultTo(s.unit) : s.to;
  }

  // The garden Suggest searches, each end as given or "" where none is: the C++ takes the default
  // garden's end there (the one longwire-cli suggest and the window take), not the chart's axis.
  function gardenOf(s) {
    return { from: s.from === null ? "" : s.from, to: s.to === null ? "" : s.to };
  }

  return {
    defaultsOf: defaultsOf,
    parse: parse,
    write: write,
    fromOf: fromOf,
    toOf: toOf,
    gardenOf: gardenOf,
  };
})();

if (typeof module !== "undefined") module.exports = LongwireFragment;
