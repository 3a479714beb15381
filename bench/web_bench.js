// The page's speed in Debian's Chromium (headless). Medians of repeated runs; a benchmark, not a
// test. usage: node bench/web_bench.js [build-web/longwire.html] [--strip-seconds S] [--first-chart]
//   [--suggest-four [--firefox]] (only Suggest on four bands, once with no garden given, once over
//   0-100 m; in Firefox ESR with --firefox)
//   - the first chart after opening the file, alternately with the same page built without the
//     model and its engine (longwire-no-engine.html, beside it), 11 runs each; the redraw after a
//     tick that makes all eleven bands ticked, with the page idle and again while NEC-2 fills the
//     model strip (with --first-chart, only these);
//   - My wire's model table on 5 bands after opening #len=20.5;
//   - the model strip over 0-100 m on the default bands: its uniform pass, and when every column
//     is coloured (waiting up to S seconds, default 300);
//   - Suggest on 40 and 20 m from 15 to 25 m, from the click to its table;
//   - the time per deck in the page against Debian's native nec2c on the same decks, as a ratio.
// Each page is opened after a pause, so that the last one's engine no longer compiles meanwhile.
// (puppeteer-core comes from tests/web: ./dev test installs it; nec2c from Debian.)
"use strict";

const path = require("node:path");
const fs = require("node:fs");
const os = require("node:os");
const { execFileSync } = require("node:child_process");
const { launch } = require(path.join(__dirname, "..", "tests", "web", "browser.js"));

const args = process.argv.slice(2);
const stripAt = args.indexOf("--strip-seconds");
const stripSeconds = stripAt >= 0 ? Number(args.splice(stripAt, 2)[1]) : 300;
const fourAt = args.indexOf("--suggest-four");
const fourOnly = fourAt >= 0 && args.splice(fourAt, 1).length === 1;
const foxAt = args.indexOf("--firefox");
const firefox = foxAt >= 0 && args.splice(foxAt, 1).length === 1;
const firstAt = args.indexOf("--first-chart");
const firstOnly = firstAt >= 0 && args.splice(firstAt, 1).length === 1;
const page = "file://" + path.resolve(args[0] || "build-web/longwire.html");
const noEngine =
  "file://" + path.join(path.dirname(path.resolve(args[0] || "build-web/longwire.html")), "longwire-no-engine.html");
const median = (xs) => {
  const s = xs.slice().sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};
// the value a fraction q of the way through xs in order, to 0.1
const quantile = (xs, q) => {
  const s = xs.slice().sort((a, b) => a - b);
  return s[Math.round(q * (s.length - 1))].toFixed(1);
};
// the median and the quartiles, "142.4 ms (130.1-150.3)"
const spread = (xs) => quantile(xs, 0.5) + " ms (quartiles " + quantile(xs, 0.25) + "-" + quantile(xs, 0.75) + ")";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

(async () => {
  if (firefox && !fourOnly) throw new Error("--firefox goes with --suggest-four: the other figures are Chromium's");
  const browser = await launch(firefox);
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
  // DevTools' network recording reads every byte of the page as it loads, which a browser without
  // DevTools does not: off, so that a larger file is not charged for it (puppeteer still navigates).
  if (!firefox) await tab._client().send("Network.disable");
  const fresh = async (fragment, file) => {
    await tab.goto("about:blank"); // a new document each time, not a jump within the page
    await sleep(1500); // and a quiet machine: the last page's engine compiles on in the background a while
    await tab.goto((file || page) + fragment);
    await tab.waitForFunction(() => performance.getEntriesByName("longwire-first-chart").length > 0);
  };
  if (fourOnly) {
    // Suggest on four bands, the strip filling in meanwhile as it does for a ham: over the garden
    // searched when none is given, then over the whole chart.
    for (const [garden, what] of [
      ["", "no garden given"],
      ["&from=0&to=100", "0 to 100 m"],
    ]) {
      await fresh("#bands=40,20,15,10&region=0&unit=m" + garden);
      await tab.click("#suggest");
      await tab.waitForFunction(() => performance.getEntriesByName("longwire-suggest").length > 0, {
        timeout: 900000,
      });
      const took = await tab.evaluate(() => performance.getEntriesByName("longwire-suggest")[0].duration);
      const head = await tab.evaluate(() => document.getElementById("suggestStatus").textContent.split(" for ")[0]);
      const strip = await tab.evaluate(() => document.getElementById("stripState").textContent);
      console.log(
        "Suggest, 40, 20, 15 and 10 m, %s (%s), the strip running: %s s; %s",
        what,
        head,
        (took / 1000).toFixed(1),
        strip,
      );
    }
    await browser.close();
    return;
  }
  const tickRedraw = async () => {
    await tab.click("label:has(#cb6)");
    await tab.waitForFunction(() => performance.getEntriesByName("longwire-tick-redraw").length > 0);
    return tab.evaluate(() => performance.getEntriesByName("longwire-tick-redraw")[0].duration);
  };

  const firstChart = [],
    firstBare = [],
    tick = [],
    tickBusy = [],
    table = [];
  const firstChartOf = () => tab.evaluate(() => performance.getEntriesByName("longwire-first-chart")[0].startTime);
  for (let i = 0; i < 11; ++i) {
    // which variant opens first alternates, so that neither always follows the other
    for (const bare of i % 2 ? [true, false] : [false, true]) {
      await fresh("#bands=160,80,60,40,30,20,17,15,12,10", bare ? noEngine : undefined);
      (bare ? firstBare : firstChart).push(await firstChartOf());
      if (!bare) tick.push(await tickRedraw()); // all eleven bands
    }
  }
  console.log(
    "first chart after opening the file, %d alternated runs each: median %s; without the model and engine %s",
    firstChart.length,
    spread(firstChart),
    spread(firstBare),
  );
  // Run by run, the two variants opened one after the other: what drifts in the machine's load
  // meanwhile falls out of the difference.
  const later = firstChart.map((t, i) => t - firstBare[i]);
  console.log(
    "  the page's first chart later than the variant's opened beside it: median %s ms (quartiles %s to %s)",
    quantile(later, 0.5),
    quantile(later, 0.25),
    quantile(later, 0.75),
  );
  console.log("tick to all eleven bands, chart redrawn: median %s ms (of %d)", median(tick).toFixed(1), tick.length);
  if (firstOnly) {
    await browser.close();
    return;
  }
  for (let i = 0; i < 7; ++i) {
    await fresh("#bands=160,80,60,40,30,20,17,15,12,10");
    await tab.waitForFunction(() => Number(document.getElementById("model-chart").dataset.filled || 0) >= 3, {
      timeout: 120000,
    });
    tickBusy.push(await tickRedraw());
  }
  for (let i = 0; i < 7; ++i) {
    await fresh("#len=20.5");
    await tab.waitForFunction(() => performance.getEntriesByName("longwire-model-table").length > 0, {
      timeout: 120000,
    });
    table.push(await tab.evaluate(() => performance.getEntriesByName("longwire-model-table")[0].startTime));
  }
  console.log(
    "the same while NEC-2 fills the strip: median %s ms (of %d)",
    median(tickBusy).toFixed(1),
    tickBusy.length,
  );
  console.log(
    "My wire's model table, 5 bands, after opening #len=20.5: median %s ms (of %d)",
    median(table).toFixed(0),
    table.length,
  );

  // The strip over 0-100 m on the default bands.
  await fresh("");
  const begun = Date.now();
  await tab.waitForFunction(() => performance.getEntriesByName("longwire-strip-first").length > 0, { timeout: 600000 });
  console.log(
    "model strip, 0-100 m, default bands: the uniform pass answered in %s s",
    ((await tab.evaluate(() => performance.getEntriesByName("longwire-strip-first")[0].duration)) / 1000).toFixed(1),
  );
  while (
    Date.now() - begun < stripSeconds * 1000 &&
    !(await tab.evaluate(() => performance.getEntriesByName("longwire-strip-done").length > 0))
  )
    await sleep(1000);
  const done = await tab.evaluate(() => performance.getEntriesByName("longwire-strip-done").map((m) => m.duration));
  const strip = await tab.evaluate(() => document.getElementById("stripState").textContent);
  if (done.length) console.log("  every column coloured in %s s: %s", (done[0] / 1000).toFixed(1), strip);
  else console.log("  not complete after %d s: %s", stripSeconds, strip);
  const log = (await tab.evaluate(() => window.longwireEngine.log())).slice(0, 150);

  // Suggest, from the click to its table (the page's answers start empty).
  const suggest = [];
  for (let i = 0; i < 3; ++i) {
    await fresh("#bands=40,20&from=15&to=25");
    await tab.click("#suggest");
    await tab.waitForFunction(() => performance.getEntriesByName("longwire-suggest").length > 0, { timeout: 600000 });
    suggest.push(await tab.evaluate(() => performance.getEntriesByName("longwire-suggest")[0].duration));
  }
  console.log(
    "Suggest, 40 and 20 m, 15 to 25 m: median %s s (of %d)",
    (median(suggest) / 1000).toFixed(1),
    suggest.length,
  );

  // Time per deck: the strip's first 150 decks (wires of 1 to 100 m on five bands), as long as
  // each took in a worker of the page, and run again one by one with Debian's native nec2c.
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "web-bench-"));
  let pageMs = 0,
    nativeMs = 0;
  log.forEach((run, i) => {
    const deck = path.join(work, i + ".nec");
    fs.writeFileSync(deck, run.deck);
    const t = process.hrtime.bigint();
    execFileSync("nec2c", ["-i", deck, "-o", deck + ".out"]);
    nativeMs += Number(process.hrtime.bigint() - t) / 1e6;
    pageMs += run.ms;
  });
  fs.rmSync(work, { recursive: true });
  console.log(
    "time per deck, the strip's first %d decks: page %s ms, native nec2c %s ms: %s x",
    log.length,
    (pageMs / log.length).toFixed(1),
    (nativeMs / log.length).toFixed(1),
    (pageMs / nativeMs).toFixed(2),
  );
  console.log("the page: %d bytes", fs.statSync(new URL(page)).size);
  await browser.close();
})();
