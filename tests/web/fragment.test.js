// The link's fragment on its own (web/fragment.js), with small stand-ins for the C++ checks it is
// given: how keys are read, what is left out and said, and that writing then reading gives the state.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const F = require("../../web/fragment.js");

const NAMES = ["160", "80", "60", "40", "30", "20", "17", "15", "12", "10", "6"];
// the station's choices as the C++'s table hands them to the page (lw_frame's station)
const STATION = [
  { key: "tr", default: "9:1", choices: ["9:1", "49:1", "4:1", "1:1"] },
  { key: "feed", default: "end", choices: ["end", "ground"] },
  { key: "g", default: "average", choices: ["average", "poor", "good", "sea", "perfect", "free"] },
];
const DEFAULTS = F.defaultsOf(STATION);
const checks = {
  names: NAMES,
  station: STATION,
  // a length as typed: a point or a comma, a unit after the number; refused past 1000 m
  typed(key, value, feet) {
    if (key === "feedline")
      return /^(RG58:[0-9.]+|[0-9.]+,[0-9.]+,[0-9.]+)$/.test(value)
        ? { text: value, problem: "" }
        : { text: "", problem: `"${value}" is not a feed line` };
    const m = /^\s*([0-9]*[.,]?[0-9]+)\s*(m|ft)?\s*$/.exec(value);
    if (!m) return { text: "", problem: `"${value}" is not a length` };
    let v = Number(m[1].replace(",", "."));
    if (m[2] && (m[2] === "ft") !== feet) v = feet ? v / 0.3048 : v * 0.3048;
    if ((feet ? v * 0.3048 : v) > 1000) return { text: "", problem: `${value} is beyond 1000 m` };
    return {
      text: m[2] && (m[2] === "ft") !== feet ? String(Math.round(v * 1000) / 1000) : m[1].replace(",", "."),
      problem: "",
    };
  },
  velocityFactorOk: (v) => /^(0?\.[1-9][0-9]*|1)$/.test(v),
  wireOk: (s) => Number(s.h) >= 0.5 && Number(s.h) <= 100,
  rangeOk: (from, to) => Number(to) - Number(from) >= 0.5 && Number(to) <= 1000,
  defaultTo: (unit) => (unit === "ft" ? "328.084" : "100"),
};
const parse = (hash) => F.parse(hash, DEFAULTS, checks);

test("keys are read as the command line reads its options", () => {
  const cases = [
    ["", {}, []],
    ["#bands=80&bands=40", { bands: ["80", "40"] }, []],
    ["#bands=all", { bands: NAMES }, []],
    ["#bands=", { bands: [] }, []],
    ["#bands=40,80,7", { bands: ["80", "40"] }, ["bands 7"]],
    ["#region=2&region=3", { region: 3 }, []],
    [
      "#region=4&unit=yd&hw=16&tr=2:1&feed=roof&g=mud",
      {},
      ["region=4", "unit=yd", "hw=16", "tr=2:1", "feed=roof", "g=mud"],
    ],
    ["#len=20,5&cp=5%20m", { len: "20.5", cp: "5" }, []],
    // the unit is known before the lengths are read, wherever it stands
    ["#len=10m&unit=ft", { unit: "ft", len: "32.808" }, []],
    ["#len=99999", {}, ["len=99999 (99999 is beyond 1000 m)"]],
    ["#h=0.2", {}, ["h=0.2"]],
    ["#from=20&to=20.2", {}, ["range 20 to 20.2"]],
    ["#to=25", { to: "25" }, []],
    ["#feedline=RG58:12.5&feedline=lots", { feedline: "RG58:12.5" }, ['feedline=lots ("lots" is not a feed line)']],
    ["#%E0%A4%A=1&colour=red", {}, ["%E0%A4%A=1", "colour=red"]],
  ];
  for (const [hash, changes, ignored] of cases) {
    const got = parse(hash);
    assert.deepEqual(got.state, Object.assign({}, DEFAULTS, changes), hash);
    assert.deepEqual(got.ignored, ignored, hash);
  }
});

test("the station's choices and defaults are the table's the C++ hands over, not the script's", () => {
  assert.deepEqual([DEFAULTS.tr, DEFAULTS.feed, DEFAULTS.g], ["9:1", "end", "average"]);
  const other = [
    { key: "tr", default: "4:1", choices: ["4:1", "1:1"] },
    { key: "feed", default: "ground", choices: ["ground"] },
    { key: "g", default: "poor", choices: ["poor"] },
  ];
  const d = F.defaultsOf(other);
  assert.deepEqual([d.tr, d.feed, d.g], ["4:1", "ground", "poor"]);
  const got = F.parse("#tr=9:1&tr=1:1&g=average", d, Object.assign({}, checks, { station: other }));
  assert.equal(got.state.tr, "1:1");
  assert.deepEqual(got.ignored, ["tr=9:1", "g=average"]);
  assert.equal(F.write(d, [], d), "#bands=&unit=m&region=0");
});

test("what is written reads back as the same state, defaults left out", () => {
  const states = [
    Object.assign({}, DEFAULTS),
    Object.assign({}, DEFAULTS, {
      bands: ["80", "40"],
      vf: "0.95",
      unit: "ft",
      region: 2,
      min: "2",
      hw: "all",
      from: "10",
      to: "90",
      len: "67",
      cp: "16.4",
      tr: "49:1",
      h: "33",
      feed: "ground",
      g: "sea",
      feedline: "RG58:40",
    }),
    Object.assign({}, DEFAULTS, { bands: [], len: "20.5", feedline: "10,4.6,0.66" }),
  ];
  for (const s of states) {
    const hash = F.write(s, ["80", "40", "20", "15", "10"], DEFAULTS);
    const back = parse(hash).state;
    assert.deepEqual(
      back,
      Object.assign({}, s, { bands: s.bands === null ? ["80", "40", "20", "15", "10"] : s.bands }),
      hash,
    );
  }
  assert.equal(F.write(DEFAULTS, ["80", "40"], DEFAULTS), "#bands=80,40&unit=m&region=0");
  // a line is written as it is typed, its comma and colon unescaped
  assert.equal(
    F.write(Object.assign({}, DEFAULTS, { feedline: "RG58:12.5" }), [], DEFAULTS),
    "#bands=&unit=m&region=0&feedline=RG58:12.5",
  );
  assert.equal(
    F.write(Object.assign({}, DEFAULTS, { len: "20 5" }), [], DEFAULTS),
    "#bands=&unit=m&region=0&len=20%205",
  );
});

test("a link without a region takes the browser's; without a unit, the browser's only where no length was written", () => {
  const us = { region: 2, unit: "ft" };
  const cases = [
    ["", { region: 2, unit: "ft" }, true],
    ["#bands=40,20", { region: 2, unit: "ft", bands: ["40", "20"] }, true],
    // a length written without its unit was written in metres
    ["#len=20.5", { region: 2, len: "20.5" }, true],
    ["#region=1", { region: 1, unit: "ft" }, false],
    ["#region=0&unit=m&len=20.5", { len: "20.5" }, false],
  ];
  for (const [hash, changes, guessed] of cases) {
    const got = F.parse(hash, DEFAULTS, checks, us);
    assert.deepEqual(got.state, Object.assign({}, DEFAULTS, changes), hash);
    assert.equal(got.guessed, guessed, hash);
  }
});

test("Suggest's garden: the ends given, an end not given left to the C++'s default, never the chart's", () => {
  const garden = (hash) => F.gardenOf(F.parse(hash, DEFAULTS, checks).state);
  assert.deepEqual(garden(""), { from: "", to: "" });
  assert.deepEqual(garden("#bands=20&unit=ft"), { from: "", to: "" });
  assert.deepEqual(garden("#to=25"), { from: "", to: "25" });
  assert.deepEqual(garden("#from=10"), { from: "10", to: "" });
  assert.deepEqual(garden("#unit=ft&from=10"), { from: "10", to: "" });
  // a garden that is the whole chart is still one given
  assert.deepEqual(garden("#from=0&to=100"), { from: "0", to: "100" });
});
