// The page as a user meets it, in Debian's Chromium: opened from file://, clicked, pointed at,
// tapped, linked to with good and bad fragments, at desktop and phone sizes. Expected red columns
// come from the project's C++ (web_check.sh writes them from longwire-cli's plot).
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const PAGE = process.env.LONGWIRE_PAGE;
const EXPECTED = process.env.LONGWIRE_EXPECTED;
const URL_BASE = "file://" + PAGE;

let browser;

before(async () => {
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--disable-quic"],
  });
});

after(async () => {
  if (browser) await browser.close();
});

// A page at a viewport, with every request, console error and uncaught exception recorded.
async function open(fragment = "", viewport = { width: 1000, height: 700, deviceScaleFactor: 1 }) {
  const page = await browser.newPage();
  const log = { requests: [], errors: [] };
  page.on("request", (r) => log.requests.push(r.url()));
  page.on("console", (m) => { if (m.type() === "error") log.errors.push(m.text()); });
  page.on("pageerror", (e) => log.errors.push(String(e)));
  await page.setViewport(viewport);
  await page.goto(URL_BASE + fragment);
  await page.waitForFunction(() => document.documentElement.dataset.ready === "1");
  return { page, log };
}

// The chart's row y (CSS px): per device column, "r" red, "w" white, "o" anything else.
async function chartRow(page, y) {
  return page.evaluate((cssY) => {
    const c = document.getElementById("chart");
    const ratio = c.width / c.getBoundingClientRect().width;
    const data = c.getContext("2d").getImageData(0, Math.floor(cssY * ratio), c.width, 1).data;
    let row = "";
    for (let i = 0; i < c.width; ++i) {
      const [r, g, b, a] = data.slice(4 * i, 4 * i + 4);
      row += r === 255 && g === 0 && b === 0 && a === 255 ? "r" : r === 255 && g === 255 && b === 255 ? "w" : "o";
    }
    return row;
  }, y);
}

function expectedColumns(name) {
  return fs.readFileSync(path.join(EXPECTED, name + ".columns"), "utf8");
}

async function readout(page) { return page.$eval("#readout", (e) => e.textContent); }
async function chartBox(page) { return page.$eval("#chart", (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width }; }); }

test("the red columns are the window's for the same ticks", async () => {
  const cases = [["", "initial"], ["#bands=160,80,60,40,30,20,17,15,12,10,6", "all"], ["#bands=60,6", "sixty-six"],
                 ["#region=2", "region2"]];
  for (const [fragment, name] of cases) {
    const { page, log } = await open(fragment);
    const row = await chartRow(page, 25);
    const want = expectedColumns(name);
    let reds = 0;
    for (let c = 6; c < 900; ++c) {  // inside the outline
      assert.equal(row[c] === "r" ? 1 : 0, Number(want[c]), `${name}: column ${c}`);
      reds += row[c] === "r" ? 1 : 0;
    }
    assert.ok(reds > 20, name + ": some columns are red");
    assert.deepEqual(log.errors, []);
    await page.close();
  }
});

test("crisp at device pixel ratios 1.25, 2 and 3: every plot pixel is pure red or white", async () => {
  const atOne = (await chartRow((await open()).page, 25));
  for (const ratio of [1.25, 2, 3]) {
    const { page } = await open("", { width: 1000, height: 700, deviceScaleFactor: ratio });
    const row = await chartRow(page, 25);
    assert.equal(row.length, Math.round(905 * ratio));
    const left = Math.ceil(6 * ratio), right = Math.floor(900 * ratio) - 1;
    for (let c = left; c <= right; ++c) assert.notEqual(row[c], "o", `ratio ${ratio}: device column ${c} is smeared`);
    // the same lengths are red: each CSS column that is red at ratio 1 holds red at this ratio too
    for (let c = 7; c < 899; ++c) {
      if (atOne[c - 1] === "r" && atOne[c] === "r" && atOne[c + 1] === "r") {
        const device = row.slice(Math.floor(c * ratio), Math.floor((c + 1) * ratio));
        assert.ok(device.includes("r"), `ratio ${ratio}: CSS column ${c}`);
      }
    }
    await page.close();
  }
});

test("the boxes: a click and Space tick and untick, and the chart follows", async () => {
  const { page, log } = await open();
  const column31 = async () => (await chartRow(page, 25))[31];  // 2.95 m: only 6 m's first multiple
  assert.equal(await column31(), "w");
  await page.click("label:has(#cb6)");
  await page.waitForFunction(() => location.hash.includes("6"));
  assert.equal(await page.$eval("#cb6", (e) => e.checked), true);
  assert.equal(await column31(), "r");
  await page.focus("#cb6");
  await page.keyboard.press("Space");
  await page.waitForFunction(() => !document.getElementById("cb6").checked);
  assert.equal(await column31(), "w");
  // The window's keyboard order through the boxes.
  await page.focus("#cb160");
  const order = ["cb160"];
  for (let i = 0; i < 10; ++i) {
    await page.keyboard.press("Tab");
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(order, ["cb160", "cb80", "cb60", "cb40", "cb30", "cb20", "cb12", "cb15", "cb17", "cb6", "cb10"]);
  assert.deepEqual(log.errors, []);
});

test("the readout follows the pointer as the window's does", async () => {
  const { page, log } = await open();
  const box = await chartBox(page);
  const at = async (x, y) => { await page.mouse.move(box.x + x + 0.5, box.y + y + 0.5); return readout(page); };
  assert.equal(await at(100, 25), "10.61");
  assert.equal(await at(0, 25), "0.00");        // the margin left of the plot
  assert.equal(await at(300, 25), "32.96");
  assert.equal(await at(900, 25), "100.00");    // the right border
  assert.equal(await at(5, 25), "0.00");        // the left border: 0 m
  assert.equal(await at(300, 60), "0.00");      // over the scale
  assert.equal(await page.$eval("#readout", (e) => e.getAttribute("aria-live")), "polite");
  assert.deepEqual(log.errors, []);
});

test("the explanation and the gap list, for a red and a free length", async () => {
  const { page } = await open();
  const box = await chartBox(page);
  // column 362: 39.89 m, in 80 m's first multiple
  await page.mouse.move(box.x + 362.5, box.y + 25.5);
  const red = await page.$eval("#explanation", (e) => e.textContent);
  // 150 / 39.89 = 3.7604: the frequency of the length as shown
  assert.equal(red, "39.89 m: avoid (80 m band, 1 half-wave at 3.760 MHz)");
  // column 345: 37.99 m, free
  await page.mouse.move(box.x + 345.5, box.y + 25.5);
  assert.equal(await page.$eval("#explanation", (e) => e.textContent), "37.99 m: free (gap 37.50 to 39.47 m, 1.97 m wide)");
  const first = await page.$$eval("#gaps tbody tr:first-child td", (tds) => tds.map((t) => t.textContent));
  assert.deepEqual(first, ["0.000", "5.051", "5.051", ""]);
  // column 793: 88.04 m, white on the chart but 17 half-waves on 10 m; its gap says so
  await page.mouse.move(box.x + 793.5, box.y + 25.5);
  assert.equal(await page.$eval("#explanation", (e) => e.textContent),
               "88.04 m: clear of the 15 half-waves drawn, but 17 half-waves on 10 m (85.86\u201391.07 m)");
  const rows = await page.$$eval("#gaps tbody tr", (trs) => trs.map((tr) => tr.textContent));
  assert.ok(rows.includes("85.71490.9095.19517 on 10 m"), rows.join("|"));
  // At least 2 m wide, in feet.
  await page.goto(URL_BASE + "#bands=80,40,20,15,10&unit=ft&min=10");
  await page.waitForFunction(() => document.querySelector("#gaps caption").textContent.includes("ft"));
  const widths = await page.$$eval("#gaps tbody tr td:nth-child(3)", (tds) => tds.map((t) => Number(t.textContent)));
  assert.ok(widths.length > 0 && widths.every((w) => w >= 10));
});

test("half-waves: all up to the chart's end, as longwire-cli --multiples all", async () => {
  const { page, log } = await open("#bands=80,40,20,15,10&hw=all");
  assert.equal(await page.$eval("#multiples", (e) => e.value), "all");
  const inside = (row) => row.slice(6, 900);  // inside the outline, 1 where red
  const redOf = async () => inside([...(await chartRow(page, 25))].map((c) => (c === "r" ? "1" : "0")).join(""));
  assert.equal(await redOf(), inside(expectedColumns("all-half-waves")));
  const box = await chartBox(page);
  await page.mouse.move(box.x + 793.5, box.y + 25.5);
  assert.match(await page.$eval("#explanation", (e) => e.textContent), /^88\.04 m: avoid \(10 m band, 17 half-waves at /);
  assert.match(await page.$eval("#gaps caption", (e) => e.textContent), /every half-wave up to 100 m counted/);
  // Back to the window's count from the menu: the fragment follows.
  await page.select("#multiples", "15");
  await page.waitForFunction(() => !location.hash.includes("hw="));
  assert.equal(await redOf(), inside(expectedColumns("initial")));
  assert.deepEqual(log.errors, []);
});

test("the fragment: a link reproduces the chart, and back and forward work", async () => {
  const { page, log } = await open("#bands=80,40,20&vf=0.95&unit=ft&region=2");
  const checked = await page.$$eval("#bands input", (boxes) => boxes.filter((b) => b.checked).map((b) => b.id));
  assert.deepEqual(checked.sort(), ["cb20", "cb40", "cb80"]);
  assert.equal(await page.$eval("#vf", (e) => e.value), "0.95");
  assert.equal(await page.$eval("#unit", (e) => e.value), "ft");
  assert.equal(await page.$eval("#region", (e) => e.value), "2");
  assert.equal(await page.$eval("label:has(#cb80)", (e) => e.textContent), "80m: 3500-4000kHz");
  const before = await chartRow(page, 25);
  await page.click("label:has(#cb15)");
  await page.waitForFunction(() => location.hash.includes("15"));
  assert.notEqual(await chartRow(page, 25), before);
  await page.goBack();
  await page.waitForFunction(() => !document.getElementById("cb15").checked);
  assert.equal(await chartRow(page, 25), before);
  await page.goForward();
  await page.waitForFunction(() => document.getElementById("cb15").checked);
  assert.deepEqual(log.errors, []);
});

test("malformed fragments: defaults or what was valid, a notice, never blank, never an exception", async () => {
  const fragments = ["#vf=abc", "#vf=0", "#vf=1.5", "#bands=xx,80", "#bands=xx", "#unit=yd&region=9", "#%zz&foo",
                     "#min=-3", "#" + "a".repeat(5000), "#bands=<img src=x onerror=alert(1)>"];
  for (const fragment of fragments) {
    const { page, log } = await open(fragment);
    assert.deepEqual(log.errors, [], fragment);
    const row = await chartRow(page, 25);
    assert.ok(row.includes("r") || fragment === "#bands=xx", fragment + ": the chart is drawn");
    assert.match(await page.$eval("#notice", (e) => e.textContent), /^Ignored in the link: /, fragment);
    assert.equal(await page.$$eval("img", (i) => i.length), 0, fragment);
    await page.close();
  }
  // a velocity factor typed out of range keeps the last valid one
  const { page } = await open();
  await page.$eval("#vf", (e) => { e.value = "7"; e.dispatchEvent(new Event("change")); });
  assert.match(await page.$eval("#notice", (e) => e.textContent), /from 0\.1 to 1/);
  assert.ok(!(await page.evaluate(() => location.hash)).includes("vf=7"));
});

test("a phone: the chart takes the width, the boxes flow in columns, nothing scrolls sideways, touch works", async () => {
  const { page, log } = await open("", { width: 375, height: 667, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const box = await chartBox(page);
  assert.equal(Math.round(box.width), 375 - 16);
  assert.ok(await page.evaluate(() => document.scrollingElement.scrollWidth <= 375), "no sideways scroll");
  const columns = await page.$$eval("#bands label", (ls) => new Set(ls.map((l) => Math.round(l.getBoundingClientRect().x))).size);
  assert.ok(columns === 2 || columns === 3, columns + " columns");
  const row = await chartRow(page, 25);
  assert.ok(row.includes("r"));
  await page.touchscreen.tap(box.x + 100.2, box.y + 25.2);  // touch points are whole pixels
  // column 100 of a 359 px chart: (100 - 5) * 100 / (359 - 10) = 27.22 m
  assert.equal(await readout(page), "27.22");
  assert.deepEqual(log.errors, []);
});

test("the page asks for nothing but itself and says no error", async () => {
  const { page, log } = await open("#bands=80,40");
  const box = await chartBox(page);
  await page.mouse.move(box.x + 200, box.y + 25);
  await page.click("label:has(#cb6)");
  await new Promise((r) => setTimeout(r, 200));
  assert.deepEqual(log.requests.filter((u) => !u.startsWith("data:")).map((u) => u.split("#")[0]), [URL_BASE]);
  assert.deepEqual(log.errors, []);
  assert.ok(fs.statSync(PAGE).size <= 500 * 1024, "the page weighs at most 500 kB");
});

test("accessibility: axe-core finds nothing serious or critical", async () => {
  const { page } = await open();
  await page.addScriptTag({ path: require.resolve("axe-core/axe.min.js") });
  const result = await page.evaluate(async () => axe.run(document));
  const bad = result.violations.filter((v) => v.impact === "serious" || v.impact === "critical");
  assert.deepEqual(bad.map((v) => v.id + ": " + v.help), []);
});
