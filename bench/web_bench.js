// The page's speed in Debian's Chromium (headless). Medians of repeated runs; a benchmark, not a
// test. usage: node bench/web_bench.js [build-web/longwire.html] [--strip-seconds S]
//   - the first chart after opening the file, and the redraw after a tick that makes all eleven
//     bands ticked, with the page idle and again while NEC-2 fills the model strip;
//   - My wire's model table on 5 bands after opening #len=20.5;
//   - the model strip over 0-100 m on the default bands: the first coarse pass, and how far it is
//     after 120 s (and after S seconds, default 120, when it is not done by then);
//   - the time per deck in the page against Debian's native nec2c on the same decks, as a ratio.
// Each page is opened after a pause, so that the last one's engine no longer compiles meanwhile.
// (puppeteer-core comes from tests/web: ./dev test installs it; nec2c from Debian.)
"use strict";

const path = require("node:path");
const fs = require("node:fs");
const os = require("node:os");
const { execFileSync } = require("node:child_process");
const puppeteer = require(path.join(__dirname, "..", "tests", "web", "node_modules", "puppeteer-core"));

const args = process.argv.slice(2);
const stripAt = args.indexOf("--strip-seconds");
const stripSeconds = stripAt >= 0 ? Number(args.splice(stripAt, 2)[1]) : 120;
const page = "file://" + path.resolve(args[0] || "build-web/longwire.html");
const median = (xs) => { const s = xs.slice().sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
  const fresh = async (fragment) => {
    await tab.goto("about:blank");  // a new document each time, not a jump within the page
    await sleep(1500);  // and a quiet machine: the last page's engine compiles on in the background a while
    await tab.goto(page + fragment);
    await tab.waitForFunction(() => performance.getEntriesByName("longwire-first-chart").length > 0);
  };
  const tickRedraw = async () => {
    await tab.click("label:has(#cb6)");
    await tab.waitForFunction(() => performance.getEntriesByName("longwire-tick-redraw").length > 0);
    return tab.evaluate(() => performance.getEntriesByName("longwire-tick-redraw")[0].duration);
  };

  const firstChart = [], tick = [], tickBusy = [], table = [];
  for (let i = 0; i < 15; ++i) {
    await fresh("#bands=160,80,60,40,30,20,17,15,12,10");
    firstChart.push(await tab.evaluate(() => performance.getEntriesByName("longwire-first-chart")[0].startTime));
    tick.push(await tickRedraw());  // all eleven bands
  }
  for (let i = 0; i < 7; ++i) {
    await fresh("#bands=160,80,60,40,30,20,17,15,12,10");
    await tab.waitForFunction(() => Number(document.getElementById("model-chart").dataset.filled || 0) >= 3, { timeout: 120000 });
    tickBusy.push(await tickRedraw());
  }
  for (let i = 0; i < 7; ++i) {
    await fresh("#len=20.5");
    await tab.waitForFunction(() => performance.getEntriesByName("longwire-model-table").length > 0, { timeout: 120000 });
    table.push(await tab.evaluate(() => performance.getEntriesByName("longwire-model-table")[0].startTime));
  }
  console.log("first chart after opening the file: median %s ms (of %d)", median(firstChart).toFixed(1), firstChart.length);
  console.log("tick to all eleven bands, chart redrawn: median %s ms (of %d)", median(tick).toFixed(1), tick.length);
  console.log("the same while NEC-2 fills the strip: median %s ms (of %d)", median(tickBusy).toFixed(1), tickBusy.length);
  console.log("My wire's model table, 5 bands, after opening #len=20.5: median %s ms (of %d)",
              median(table).toFixed(0), table.length);

  // The strip over 0-100 m on the default bands.
  await fresh("");
  const begun = Date.now();
  await tab.waitForFunction(() => performance.getEntriesByName("longwire-strip-first").length > 0, { timeout: 600000 });
  console.log("model strip, 0-100 m, default bands: first coarse pass (every 64th column) in %s s",
              ((await tab.evaluate(() => performance.getEntriesByName("longwire-strip-first")[0].duration)) / 1000).toFixed(1));
  const report = async () => {
    const s = await tab.evaluate(() => ({ filled: Number(document.getElementById("model-chart").dataset.filled),
                                          passes: performance.getEntriesByType("mark").map((m) => m.name)
                                            .filter((n) => n.startsWith("longwire-strip-")).join(" ") }));
    console.log("  after %d s: %d columns modelled; passes done: %s", Math.round((Date.now() - begun) / 1000), s.filled, s.passes);
  };
  const until = async (seconds) => {
    while (Date.now() - begun < seconds * 1000) {
      if (await tab.evaluate(() => performance.getEntriesByName("longwire-strip-done").length > 0)) break;
      await sleep(1000);
    }
    await report();
  };
  await until(120);
  if (stripSeconds > 120) await until(stripSeconds);
  const done = await tab.evaluate(() => performance.getEntriesByName("longwire-strip-done").map((m) => m.duration));
  if (done.length) console.log("  every column modelled in %s s", (done[0] / 1000).toFixed(1));

  // Time per deck: the strip's first 150 decks (wires of 1 to 100 m on five bands), as long as
  // each took in a worker of the page, and run again one by one with Debian's native nec2c.
  const log = (await tab.evaluate(() => window.longwireEngine.log())).slice(0, 150);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "web-bench-"));
  let pageMs = 0, nativeMs = 0;
  log.forEach((run, i) => {
    const deck = path.join(work, i + ".nec");
    fs.writeFileSync(deck, run.deck);
    const t = process.hrtime.bigint();
    execFileSync("nec2c", ["-i", deck, "-o", deck + ".out"]);
    nativeMs += Number(process.hrtime.bigint() - t) / 1e6;
    pageMs += run.ms;
  });
  fs.rmSync(work, { recursive: true });
  console.log("time per deck, the strip's first %d decks: page %s ms, native nec2c %s ms: %s x",
              log.length, (pageMs / log.length).toFixed(1), (nativeMs / log.length).toFixed(1), (pageMs / nativeMs).toFixed(2));
  console.log("the page: %d bytes", fs.statSync(new URL(page)).size);
  await browser.close();
})();
