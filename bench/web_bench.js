// The page's speed in Debian's Chromium (headless): the first chart after opening the file, and the
// redraw after a tick that makes all eleven bands ticked. Medians of repeated runs; a benchmark,
// not a test. usage: node bench/web_bench.js [build-web/longwire.html]
// (puppeteer-core comes from tests/web: ./dev test installs it.)
"use strict";

const path = require("node:path");
const puppeteer = require(path.join(__dirname, "..", "tests", "web", "node_modules", "puppeteer-core"));

const page = "file://" + path.resolve(process.argv[2] || "build-web/longwire.html");
const median = (xs) => { const s = xs.slice().sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
  const firstChart = [], tick = [];
  for (let i = 0; i < 15; ++i) {
    await tab.goto("about:blank");  // a new document each time, not a jump within the page
    await tab.goto(page + "#bands=160,80,60,40,30,20,17,15,12,10");
    await tab.waitForFunction(() => performance.getEntriesByName("longwire-first-chart").length > 0);
    firstChart.push(await tab.evaluate(() => performance.getEntriesByName("longwire-first-chart")[0].startTime));
    await tab.click("label:has(#cb6)");  // all eleven bands
    await tab.waitForFunction(() => performance.getEntriesByName("longwire-tick-redraw").length > 0);
    tick.push(await tab.evaluate(() => performance.getEntriesByName("longwire-tick-redraw")[0].duration));
  }
  console.log("first chart after opening the file: median %s ms (of %d)", median(firstChart).toFixed(1), firstChart.length);
  console.log("tick to all eleven bands, chart redrawn: median %s ms (of %d)", median(tick).toFixed(1), tick.length);
  await browser.close();
})();
