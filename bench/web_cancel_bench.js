// What cancelled Suggest runs leave behind in the page (Debian's Chromium, headless): the model
// module's tables (decks handed out and not answered, answers kept), its WebAssembly heap and the
// page's JavaScript heap, after one Suggest run to its end, and again after twenty more, each with
// a counterpoise of its own (so that no run is answered from another's decks) and each cancelled
// halfway (its bar at half). A cancelled search's decks, dropped or answered, must leave nothing:
// what stays is the strip's, at each counterpoise, and the search run to its end. A benchmark, not a
// test.
// usage: node bench/web_cancel_bench.js [build-web/longwire.html]
"use strict";

const path = require("node:path");
const { launch } = require(path.join(__dirname, "..", "tests", "web", "browser.js"));

const page = "file://" + path.resolve(process.argv[2] || "build-web/longwire.html");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

(async () => {
  const browser = await launch(false);
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
  const client = await tab.target().createCDPSession();
  const measure = async () => {
    await client.send("HeapProfiler.collectGarbage");
    const js = await client.send("Runtime.getHeapUsage");
    const t = await tab.evaluate(() => window.longwireEngine.tables());
    return { asked: t.asked, answers: t.answers, wasmBytes: t.heapBytes, jsBytes: js.usedSize };
  };
  const set = async (id, value) =>
    tab.$eval(
      id,
      (e, v) => {
        e.value = v;
        e.dispatchEvent(new Event("change"));
      },
      String(value),
    );
  // Suggest, to its end, or cancelled once its bar is at the share given (false where it ended first)
  const suggest = async (cancelAt) => {
    await tab.click("#suggest");
    if (!cancelAt) {
      await tab.waitForFunction(() => !document.getElementById("suggest-table").hidden, { timeout: 300000 });
      return true;
    }
    await tab.waitForFunction(
      (at) =>
        document.getElementById("suggestProgress").value >= at ||
        document.getElementById("suggest").textContent !== "Cancel",
      { timeout: 300000 },
      cancelAt * 1000,
    );
    if ((await tab.$eval("#suggest", (e) => e.textContent)) !== "Cancel") return false;
    await tab.click("#suggest");
    await tab.waitForFunction(() => document.getElementById("suggestStatus").textContent === "Suggest cancelled.");
    return true;
  };
  await tab.goto(page + "#bands=40,20,15,10&from=5&to=50");
  await tab.waitForFunction(() => document.documentElement.dataset.ready === "1");
  await suggest(0);
  await sleep(500);
  const one = await measure();
  let cancelled = 0;
  for (let i = 0; i < 20; ++i) {
    await set("#counterpoise", (2 + i * 0.25).toFixed(2));
    if (await suggest(0.5)) ++cancelled;
  }
  await sleep(1000);
  const after = await measure();
  const row = (name, m) =>
    `${name}: ${m.asked} decks handed out unanswered, ${m.answers} answers kept, ` +
    `WebAssembly heap ${(m.wasmBytes / 1048576).toFixed(1)} MiB, JavaScript heap ${(m.jsBytes / 1048576).toFixed(1)} MiB`;
  console.log(row("after one Suggest run", one));
  console.log(row(`after 20 more (${cancelled} cancelled halfway)`, after));
  console.log(
    `JavaScript heap ${((after.jsBytes / one.jsBytes - 1) * 100).toFixed(1)} % above one run's; ` +
      `WebAssembly heap ${((after.wasmBytes / one.wasmBytes - 1) * 100).toFixed(1)} %`,
  );
  await browser.close();
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
