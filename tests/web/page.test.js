// The page as a user meets it, in Debian's Chromium or Firefox ESR (LONGWIRE_BROWSER): opened from
// file://, clicked, pointed at, tapped, linked to with good and bad fragments, at desktop and phone
// sizes. Expected red columns come from the project's C++ (web_check.sh writes them from
// longwire-cli's plot), the model's numbers from longwire-cli model and suggest.
"use strict";

const { test, before, after, afterEach } = require("node:test");
const { execFileSync } = require("node:child_process");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { launch } = require("./browser.js");

const PAGE = process.env.LONGWIRE_PAGE;
const EXPECTED = process.env.LONGWIRE_EXPECTED;
const URL_BASE = "file://" + PAGE;
const FIREFOX = process.env.LONGWIRE_BROWSER === "firefox";
const CLI = process.env.LONGWIRE_CLI;

let browser;

before(async () => {
  browser = await launch(FIREFOX);
});

// Every page a test opened is closed after it: a page left open would go on modelling.
const opened = [];
afterEach(async () => {
  for (const page of opened.splice(0)) if (!page.isClosed()) await page.close();
});

after(async () => {
  if (browser) await browser.close();
});

// A page at a viewport, with every request, console error and uncaught exception recorded; its
// browser's languages British English unless given (the page takes its plan and unit from them).
// The station the page remembers is forgotten first, unless keep: each test opens the page as new.
async function open(
  fragment = "",
  viewport = { width: 1000, height: 700, deviceScaleFactor: 1 },
  languages = ["en-GB", "en"],
  { keep = false, url = URL_BASE } = {},
) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(
    (tags, forget) => {
      Object.defineProperty(navigator, "languages", { get: () => tags });
      Object.defineProperty(navigator, "language", { get: () => tags[0] });
      try {
        if (forget) window.localStorage.removeItem("longwire.station");
      } catch {
        // a browser that keeps no storage for this document: nothing to forget
      }
    },
    languages,
    !keep,
  );
  opened.push(page);
  const log = { requests: [], errors: [] };
  page.on("request", (r) => log.requests.push(r.url()));
  page.on("console", (m) => {
    if (m.type() === "error") log.errors.push(m.text());
  });
  page.on("pageerror", (e) => log.errors.push(String(e)));
  if (FIREFOX) {
    // WebDriver BiDi rounds a pointer's position to the nearest pixel; CDP keeps the fraction, and
    // the tests aim at the middle of a pixel. Both land on the pixel aimed at this way.
    const move = page.mouse.move.bind(page.mouse),
      tap = page.touchscreen.tap.bind(page.touchscreen);
    page.mouse.move = (x, y, options) => move(Math.floor(x), Math.floor(y), options);
    page.touchscreen.tap = (x, y) => tap(Math.floor(x), Math.floor(y));
  }
  await page.setViewport(viewport);
  await page.goto(url + fragment);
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

async function readout(page) {
  return page.$eval("#readout", (e) => e.textContent);
}
async function chartBox(page) {
  return page.$eval("#chart", (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width };
  });
}

test("the red columns are the window's for the same ticks", async () => {
  const cases = [
    ["", "initial"],
    ["#bands=160,80,60,40,30,20,17,15,12,10,6", "all"],
    ["#bands=60,6", "sixty-six"],
    ["#region=2", "region2"],
  ];
  for (const [fragment, name] of cases) {
    const { page, log } = await open(fragment);
    const row = await chartRow(page, 25);
    const want = expectedColumns(name);
    let reds = 0;
    for (let c = 6; c < 900; ++c) {
      // inside the outline
      assert.equal(row[c] === "r" ? 1 : 0, Number(want[c]), `${name}: column ${c}`);
      reds += row[c] === "r" ? 1 : 0;
    }
    assert.ok(reds > 20, name + ": some columns are red");
    assert.deepEqual(log.errors, []);
    await page.close();
  }
});

test("crisp at device pixel ratios 1.25, 2 and 3: every plot pixel is pure red or white", async () => {
  const atOne = await chartRow((await open()).page, 25);
  for (const ratio of [1.25, 2, 3]) {
    const { page } = await open("", { width: 1000, height: 700, deviceScaleFactor: ratio });
    const row = await chartRow(page, 25);
    assert.equal(row.length, Math.round(905 * ratio));
    const left = Math.ceil(6 * ratio),
      right = Math.floor(900 * ratio) - 1;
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
  const column31 = async () => (await chartRow(page, 25))[31]; // 2.95 m: only 6 m's first multiple
  assert.equal(await column31(), "w");
  await page.click("label:has(#cb6)");
  await page.waitForFunction(() => location.hash.includes("6"));
  assert.equal(await page.$eval("#cb6", (e) => e.checked), true);
  assert.equal(await column31(), "r");
  await page.focus("#cb6");
  await page.keyboard.press(" ");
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
  const at = async (x, y) => {
    await page.mouse.move(box.x + x + 0.5, box.y + y + 0.5);
    return readout(page);
  };
  assert.equal(await at(100, 25), "10.61");
  assert.equal(await at(0, 25), "0.00"); // the margin left of the plot
  assert.equal(await at(300, 25), "32.96");
  assert.equal(await at(900, 25), "100.00"); // the right border
  assert.equal(await at(5, 25), "0.00"); // the left border: 0 m
  assert.equal(await at(300, 60), "0.00"); // over the scale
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
  assert.equal(
    await page.$eval("#explanation", (e) => e.textContent),
    "37.99 m: free (gap 37.50 to 39.47 m, 1.97 m wide)",
  );
  const first = await page.$$eval("#gaps tbody tr:first-child td", (tds) => tds.map((t) => t.textContent));
  assert.deepEqual(first, ["0.000", "5.051", "5.051", ""]);
  // column 793: 88.04 m, white on the chart but 17 half-waves on 10 m; its gap says so
  await page.mouse.move(box.x + 793.5, box.y + 25.5);
  assert.equal(
    await page.$eval("#explanation", (e) => e.textContent),
    "88.04 m: clear of the 15 half-waves drawn, but 17 half-waves on 10 m (85.86\u201391.07 m)",
  );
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
  const inside = (row) => row.slice(6, 900); // inside the outline, 1 where red
  const redOf = async () => inside([...(await chartRow(page, 25))].map((c) => (c === "r" ? "1" : "0")).join(""));
  assert.equal(await redOf(), inside(expectedColumns("all-half-waves")));
  const box = await chartBox(page);
  await page.mouse.move(box.x + 793.5, box.y + 25.5);
  assert.match(
    await page.$eval("#explanation", (e) => e.textContent),
    /^88\.04 m: avoid \(10 m band, 17 half-waves at /,
  );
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

test("the page answers in the browser's language, or the link's, with the language's decimal sign", async () => {
  // Brazilian Portuguese: the page's own words, the model's answer and Suggest's button
  const br = (await open("#bands=40,20&len=20.5", undefined, ["pt-BR", "pt", "en"])).page;
  assert.equal(await br.evaluate(() => document.documentElement.lang), "pt-BR");
  assert.equal(await text(br, "h1"), "Comprimentos a evitar do fio longo");
  assert.equal(await br.evaluate(() => document.title), "Comprimentos a evitar do fio longo");
  assert.equal(await text(br, "#suggest"), "Sugerir");
  await br.waitForFunction(() => /^Modelo do NEC-2: /.test(document.getElementById("modelStatus").textContent), {
    timeout: 120000,
  });
  const said = await text(br, "#modelStatus");
  assert.match(said, /^Modelo do NEC-2: fio de 20,500 m, a 10 m de altura, .*condutividade 0,005 S\/m\.$/);
  // the wire as longwire-cli --lang pt_BR describes it, before it names the plan
  const described = cliText(["model", "20.5", "--bands", "40,20", "--lang", "pt_BR"]).split("\n")[0];
  assert.equal(said, "Modelo do NEC-2: " + described.split("; plano de faixas: ")[0] + ".");
  const heads = await br.$$eval("#model-table th", (t) => t.map((e) => e.textContent));
  assert.ok(heads.includes("ROE") && heads.includes("veredito"), heads.join("|"));
  assert.ok(
    (await br.$$eval("#model-table td", (t) => t.map((e) => e.textContent))).some((c) => /^[0-9]+,[0-9]+$/.test(c)),
    "figures with a decimal comma",
  );
  // the link keeps no language of its own: whoever opens it reads it in theirs
  assert.doesNotMatch(await br.evaluate(() => location.hash), /lang=/);
  await br.close();
  // Japanese: its own words, Suggest in Japanese, its figures with a point
  const jp = (await open("#bands=40,20&len=20.5&from=15&to=25", undefined, ["ja-JP", "ja"])).page;
  assert.equal(await text(jp, "#suggest"), "提案");
  await jp.click("#suggest");
  await jp.waitForFunction(
    () => document.getElementById("suggest").textContent === "中止" || !document.getElementById("suggest-table").hidden,
  );
  await jp.waitForFunction(() => !document.getElementById("suggest-table").hidden, { timeout: 300000 });
  assert.match(await text(jp, "#suggestStatus"), /^15〜25 m で切るべき長さ/);
  await jp.waitForFunction(() => /^NEC-2 のモデル: /.test(document.getElementById("modelStatus").textContent), {
    timeout: 120000,
  });
  assert.match(await text(jp, "#modelStatus"), /20\.500 m のワイヤー/);
  await jp.close();
  // a link's lang wins over the browser's, and the link keeps it
  const de = (await open("#bands=40,20&lang=de", undefined, ["pt-BR", "pt"])).page;
  assert.equal(await text(de, "h1"), "Zu meidende Langdrahtlängen");
  assert.match(await de.evaluate(() => location.hash), /&lang=de$/);
  await de.close();
});

test("the browser's language picks the plan and the unit of a link that names none; the link then names them", async () => {
  const DESKTOP = { width: 1000, height: 700, deviceScaleFactor: 1 };
  for (const [languages, region, unit, words] of [
    [
      ["en-US", "en"],
      "2",
      "ft",
      "IARU Region 2 and feet, from your browser's language (en-US); change them beside the bands",
    ],
    // said in the browser's language, as the page answers in it
    [["ja-JP"], "3", "m", "IARU第3地域 (ブラウザーの言語 ja-JP から)。バンドの横で変更できます"],
    [["pt-BR", "pt"], "2", "m", "Região 2 da IARU, pelo idioma do seu navegador (pt-BR); altere-o ao lado das faixas"],
    [
      ["de-DE", "de"],
      "0",
      "m",
      "die Tabelle des Fensters (IARU-Region 1), nach der Sprache Ihres Browsers (de-DE); neben den Bändern zu ändern",
    ],
    [
      ["fr-FR", "en-GB"],
      "0",
      "m",
      "the window's table (IARU Region 1), from your browser's language (fr-FR); change it beside the bands",
    ],
  ]) {
    const { page, log } = await open("", DESKTOP, languages);
    assert.equal(await page.$eval("#region", (e) => e.value), region, languages[0]);
    assert.equal(await page.$eval("#unit", (e) => e.value), unit, languages[0]);
    assert.equal(await text(page, "#planWhy"), words);
    const hash = await page.evaluate(() => location.hash);
    assert.ok(hash.includes(`unit=${unit}`) && hash.includes(`region=${region}`), hash);
    // in the page's language, its lengths in the unit: "...; 0 to 100 m"
    assert.match(await text(page, "#legend"), unit === "ft" ? / ft$/ : / m$/);
    assert.deepEqual(log.errors, [], languages[0]);
    await page.close();
  }
  // A link's region wins over the language; a length written without a unit stays in metres.
  const linked = await open("#region=1&len=20.5", DESKTOP, ["en-US"]);
  assert.equal(await linked.page.$eval("#region", (e) => e.value), "1");
  assert.equal(await linked.page.$eval("#unit", (e) => e.value), "m");
  assert.equal(await text(linked.page, "#planWhy"), "");
  assert.ok((await linked.page.evaluate(() => location.hash)).includes("unit=m"));
  // Region and unit sit beside the bands, above everything else the page asks, at every width.
  for (const width of [375, 1000]) {
    const { page } = await open("", { width: width, height: 700, deviceScaleFactor: 1 }, ["en-US"]);
    const planTop = await page.$eval("#region", (e) => e.getBoundingClientRect().top);
    const wireTop = await page.$eval("#wire", (e) => e.getBoundingClientRect().top);
    assert.ok(planTop < wireTop, `${width} px: the plan at ${planTop}, My wire at ${wireTop}`);
    await page.close();
  }
});

test("Copy link says it copied the link, or how to copy it where the clipboard is refused", async () => {
  const { page, log } = await open("#bands=40,20&len=20.5");
  for (const [allowed, said] of [
    [
      true,
      "Link copied. It opens only on this computer, where this file is; to send the station to a friend or a phone, use Save page with this station.",
    ],
    [false, "Copy the link from the address bar."],
  ]) {
    await page.evaluate((ok) => {
      window.copied = null;
      Object.defineProperty(navigator, "clipboard", {
        configurable: true,
        value: {
          writeText: (t) => {
            if (!ok) return Promise.reject(new Error("refused"));
            window.copied = t;
            return Promise.resolve();
          },
        },
      });
    }, allowed);
    await page.click("#copyLink");
    await page.waitForFunction((w) => document.getElementById("notice").textContent === w, {}, said);
    const copied = await page.evaluate(() => window.copied);
    assert.equal(copied, allowed ? await page.evaluate(() => location.href) : null);
  }
  assert.deepEqual(log.errors, []);
});

test("the last station is remembered, a link's fragment wins; a page saved with its station opens on it", async () => {
  const station = { transformer: "49:1", counterpoise: "2.5", feedline: "RG58:12", height: "8" };
  const fields = (page) =>
    page.evaluate(() =>
      Object.fromEntries(
        ["transformer", "counterpoise", "feedline", "height"].map((id) => [id, document.getElementById(id).value]),
      ),
    );
  const ticked = (page) =>
    page.$$eval("#bands input:checked", (boxes) => boxes.map((b) => b.parentNode.textContent.split("m:")[0]));
  let { page } = await open("#bands=40,20&unit=m&region=2&cp=2.5&tr=49:1&h=8&feedline=RG58:12");
  assert.deepEqual(await fields(page), station);
  // Opened again with no fragment, the browser's storage brings it back; a fragment wins over it.
  ({ page } = await open("", undefined, undefined, { keep: true }));
  assert.deepEqual(await fields(page), station);
  assert.deepEqual(await ticked(page), ["40", "20"]);
  ({ page } = await open("#bands=20&cp=6", undefined, undefined, { keep: true }));
  assert.equal(await page.$eval("#counterpoise", (e) => e.value), "6");
  assert.equal(await page.$eval("#transformer", (e) => e.value), "9:1");

  // Saved with its station: the one file, ASCII as built, opening on the station and bands with no
  // fragment, in a browser that remembers nothing, asking for nothing but itself.
  ({ page } = await open("#bands=40,20&unit=ft&region=2&cp=8&tr=4:1&g=poor&feedline=RG8X:40"));
  const saved = await page.evaluate(() => window.longwireStationPage());
  assert.ok(/^[\t\n\r -~]*$/.test(saved), "the saved page is ASCII");
  const built = fs.readFileSync(PAGE, "utf8");
  assert.ok(Math.abs(saved.length - built.length) < 2000, `saved ${saved.length} against built ${built.length}`);
  const dir = fs.mkdtempSync(path.join(require("node:os").tmpdir(), "longwire-saved-"));
  const file = path.join(dir, "longwire-station.html");
  fs.writeFileSync(file, saved);
  const { page: copy, log } = await open("", undefined, undefined, { url: "file://" + file });
  assert.deepEqual(await fields(copy), {
    transformer: "4:1",
    counterpoise: "8",
    feedline: "RG8X:40",
    height: "32.808",
  });
  assert.equal(await copy.$eval("#ground", (e) => e.value), "poor");
  assert.equal(await copy.$eval("#unit", (e) => e.value), "ft");
  assert.deepEqual(await ticked(copy), ["40", "20"]);
  assert.match(await copy.evaluate(() => location.hash), /cp=8&tr=4:1/);
  // saved again from the copy, it carries the copy's station once
  const again = await copy.evaluate(() => window.longwireStationPage());
  const head = again.slice(0, again.indexOf("<script"));
  assert.equal(head.match(/<meta name="longwire-station"/g).length, 1);
  assert.ok(
    log.requests.every((r) => r.startsWith("file://" + file) || r.startsWith("data:") || r.startsWith("blob:")),
  );
  assert.deepEqual(log.errors, []);
  fs.rmSync(dir, { recursive: true });
});

test("malformed fragments: defaults or what was valid, a notice, never blank, never an exception", async () => {
  const fragments = [
    "#vf=abc",
    "#vf=0",
    "#vf=1.5",
    "#bands=xx,80",
    "#bands=xx",
    "#unit=yd&region=9",
    "#%zz&foo",
    "#min=-3",
    "#" + "a".repeat(5000),
    "#bands=<img src=x onerror=alert(1)>",
  ];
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
  await page.$eval("#vf", (e) => {
    e.value = "7";
    e.dispatchEvent(new Event("change"));
  });
  assert.match(await page.$eval("#notice", (e) => e.textContent), /from 0\.1 to 1/);
  assert.ok(!(await page.evaluate(() => location.hash)).includes("vf=7"));
});

test("a phone: the chart takes the width, the boxes flow in columns, nothing scrolls sideways, touch works", async () => {
  const { page, log } = await open("", {
    width: 375,
    height: 667,
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
  });
  const box = await chartBox(page);
  // the width less the margins, and less a scroll bar where the browser shows one (Firefox does)
  const inner = await page.evaluate(() => document.documentElement.clientWidth);
  assert.equal(Math.round(box.width), inner - 16);
  assert.ok(await page.evaluate(() => document.scrollingElement.scrollWidth <= 375), "no sideways scroll");
  const columns = await page.$$eval(
    "#bands label",
    (ls) => new Set(ls.map((l) => Math.round(l.getBoundingClientRect().x))).size,
  );
  assert.ok(columns === 2 || columns === 3, columns + " columns");
  const row = await chartRow(page, 25);
  assert.ok(row.includes("r"));
  // touch points are whole pixels; Firefox's headless WebDriver BiDi synthesises no touch: a click there
  if (FIREFOX) await page.mouse.click(box.x + 100.2, box.y + 25.2);
  else await page.touchscreen.tap(box.x + 100.2, box.y + 25.2);
  // column 100 of a 359 px chart: (100 - 5) * 100 / (359 - 10) = 27.22 m; of a 347 px one 28.19 m
  assert.equal(await readout(page), { 359: "27.22", 347: "28.19" }[Math.round(box.width)]);
  assert.deepEqual(log.errors, []);
});

// A tap where a finger would land: the element's middle must be the element (or its label), not
// something drawn over it. Headless Firefox synthesises no touch: a click at the same point there.
async function tap(page, selector, touch) {
  const at = await page.$eval(selector, (e) => {
    e.scrollIntoView({ block: "center" });
    const r = e.getBoundingClientRect();
    const x = r.x + r.width / 2,
      y = r.y + r.height / 2;
    const hit = document.elementFromPoint(x, y);
    return {
      x,
      y,
      hit:
        hit === e || (hit && ((hit.contains(e) && hit.tagName === "LABEL") || e.contains(hit)))
          ? ""
          : hit
            ? hit.tagName + (hit.id ? "#" + hit.id : "") + (hit.className ? "." + hit.className : "")
            : "nothing",
    };
  });
  assert.equal(at.hit, "", `${selector}: a tap lands on ${at.hit}`);
  if (touch && !FIREFOX) await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y);
}

async function noSidewaysScroll(page, what) {
  const [scroll, client] = await page.evaluate(() => [
    document.scrollingElement.scrollWidth,
    document.documentElement.clientWidth,
  ]);
  assert.ok(scroll <= client, `${what}: the page is ${scroll} px wide in a ${client} px view`);
}

const WIDTHS = [375, 800, 920, 1280];
function viewportOf(width) {
  return { width, height: 800, deviceScaleFactor: 1, isMobile: width < 600, hasTouch: width < 600 };
}

test("every band box ticks and unticks by touch at 375, 800, 920 and 1280 px, and the chart follows", async () => {
  for (const width of WIDTHS) {
    const { page, log } = await open("#bands=", viewportOf(width));
    const touch = width < 600;
    const ids = await page.$$eval("#bands input", (b) => b.map((e) => e.id));
    assert.equal(ids.length, 11);
    const reds = async () => (await chartRow(page, 25)).split("r").length - 1;
    assert.equal(await reds(), 0, `${width} px: nothing ticked, nothing red`);
    for (const id of ids) {
      await tap(page, "#" + id, touch);
      await page.waitForFunction(
        (i) => location.hash.includes(i.slice(2)) && document.getElementById(i).checked,
        {},
        id,
      );
    }
    const ticked = await page.evaluate(() => location.hash);
    assert.match(ticked, /bands=160,80,60,40,30,20,17,15,12,10,6/, `${width} px`);
    const allRow = await chartRow(page, 25);
    // the same chart as the link to every band draws at this width
    const linked = await open("#bands=all", viewportOf(width));
    assert.equal(allRow, await chartRow(linked.page, 25), `${width} px: every band ticked by touch`);
    await linked.page.close();
    for (const id of ids) {
      await tap(page, "#" + id, touch);
      await page.waitForFunction((i) => !document.getElementById(i).checked, {}, id);
    }
    assert.match(await page.evaluate(() => location.hash), /bands=(&|$)/, `${width} px: every band unticked`);
    assert.equal(await reds(), 0, `${width} px: every band unticked, nothing red`);
    await noSidewaysScroll(page, width + " px");
    assert.deepEqual(log.errors, []);
    await page.close();
  }
});

test("the unit, the transformer and a suggested length work by touch at every width; a suggestion brings My wire into view", async () => {
  const { page, log } = await open("#bands=40&from=19&to=21", viewportOf(1280));
  for (const width of WIDTHS) {
    await page.setViewport(viewportOf(width));
    const touch = width < 600;
    // Suggest (at the first width NEC-2 runs; after that its answers are the page's own)
    await tap(page, "#suggest", touch);
    await page.waitForFunction(() => !document.getElementById("suggest-table").hidden, { timeout: 300000 });
    await noSidewaysScroll(page, width + " px with the Suggest table");
    const rows = await page.$$eval("#suggest-table tbody tr", (r) => r.map((e) => e.dataset.length));
    const pick = WIDTHS.indexOf(width) % rows.length;
    await tap(page, `#suggest-table tbody tr:nth-child(${pick + 1}) button`, touch);
    await page.waitForFunction((l) => location.hash.includes("len=" + l), {}, rows[pick]);
    assert.equal(await page.$eval("#wire", (e) => e.value), rows[pick]);
    // My wire is in view, where the answer is
    await page.waitForFunction(
      () => {
        const r = document.getElementById("wire").getBoundingClientRect();
        return r.top >= 0 && r.bottom <= window.innerHeight;
      },
      { timeout: 5000 },
    );
    await page.waitForFunction(() => !document.getElementById("model-table").hidden, { timeout: 120000 });
    await noSidewaysScroll(page, width + " px with the model table");
    // the transformer: the link, and the model answers for it
    await tap(page, "#transformer", touch);
    await page.select("#transformer", "49:1");
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => location.hash.includes("tr=49:1"));
    await page.waitForFunction(() => /through a 49:1/.test(document.getElementById("modelStatus").textContent), {
      timeout: 120000,
    });
    await page.select("#transformer", "9:1");
    await page.waitForFunction(() => !location.hash.includes("tr="));
    // the unit: the link, the axis and the readout in feet, then back
    const metres = await page.$eval("#chart", (e) => e.dataset.ticks);
    await tap(page, "#unit", touch);
    await page.select("#unit", "ft");
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => location.hash.includes("unit=ft"));
    assert.notEqual(await page.$eval("#chart", (e) => e.dataset.ticks), metres, width + " px: the axis in feet");
    assert.match(await page.$eval(".unit", (e) => e.textContent), /^ft$/);
    await page.select("#unit", "m");
    await page.waitForFunction(() => location.hash.includes("unit=m"));
    assert.equal(await page.$eval("#chart", (e) => e.dataset.ticks), metres, width + " px: back in metres");
  }
  assert.deepEqual(log.errors, []);
});

test("the page asks for nothing but itself and says no error", async () => {
  const { page, log } = await open("#bands=80,40");
  const box = await chartBox(page);
  await page.mouse.move(box.x + 200, box.y + 25);
  await page.click("label:has(#cb6)");
  await new Promise((r) => setTimeout(r, 200));
  // blob: is the page's own worker script, made from its text; Firefox reports no request for a file
  const asked = log.requests
    .filter((u) => !u.startsWith("data:") && !u.startsWith("blob:"))
    .map((u) => u.split("#")[0]);
  assert.deepEqual(
    asked.filter((u) => u !== URL_BASE),
    [],
  );
  if (!FIREFOX) assert.deepEqual(asked, [URL_BASE]);
  assert.deepEqual(log.errors, []);
  assert.ok(fs.statSync(PAGE).size < 1024 * 1024, "the page, NEC-2 included, weighs under 1 MiB");
  // Every byte ASCII, so that the browser holds the page as one-byte text; the scripts' other
  // characters are escapes that still show as themselves.
  const bytes = fs.readFileSync(PAGE);
  assert.equal(
    bytes.findIndex((b) => b >= 0x80),
    -1,
    "a byte beyond ASCII in the page",
  );
  await page.waitForFunction(
    () => /^The model along the chart: .*\u2026$/.test(document.getElementById("stripState").textContent),
    { timeout: 60000 },
  );
});

test(
  "the first frame already shows the chart",
  { skip: FIREFOX && "Firefox does not hold a frame for rel=expect" },
  async () => {
    // Without the hold, Chromium mostly paints the page once without its chart between the scripts.
    for (const fragment of ["", "#bands=160,80,60,40,30,20,17,15,12,10,6"]) {
      const { page } = await open(fragment);
      const [paint, chart] = await page.evaluate(
        () =>
          new Promise((resolve) => {
            const look = () => {
              const first = performance.getEntriesByName("first-paint");
              if (first.length === 0) {
                setTimeout(look, 20);
                return;
              }
              resolve([first[0].startTime, performance.getEntriesByName("longwire-first-chart")[0].startTime]);
            };
            look();
          }),
      );
      // (paint times come in whole milliseconds)
      assert.ok(paint + 1 >= chart, `${fragment}: first paint at ${paint} ms, the chart drawn at ${chart} ms`);
    }
  },
);

test("accessibility: axe-core finds nothing serious or critical", async () => {
  const { page } = await open();
  await page.addScriptTag({ path: require.resolve("axe-core/axe.min.js") });
  const result = await page.evaluate(async () => window.axe.run(document));
  const bad = result.violations.filter((v) => v.impact === "serious" || v.impact === "critical");
  assert.deepEqual(
    bad.map((v) => v.id + ": " + v.help),
    [],
  );
});

// ---- the page as an everyday tool ----------------------------------------------------------------

async function text(page, selector) {
  return page.$eval(selector, (e) => e.textContent);
}

// What a click on a download button saves, read back from a folder of our own.
async function downloaded(page, button, name) {
  const folder = fs.mkdtempSync(path.join(require("node:os").tmpdir(), "longwire-"));
  const client = await page.createCDPSession();
  await client.send("Page.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
  await page.click(button);
  const file = path.join(folder, name);
  for (let i = 0; i < 400 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 50));
  return fs.readFileSync(file);
}

test("feet everywhere: axis, readout, explanation, gaps; a unit switch converts what was typed", async () => {
  const { page, log } = await open("#bands=80,40,20,15,10&unit=ft&min=10");
  assert.equal(await page.$eval("#chart", (e) => e.dataset.ticks), "0 100 200 300"); // 0 to 100 m is 0 to 328.084 ft
  const box = await chartBox(page);
  await page.mouse.move(box.x + 100.5, box.y + 25.5);
  assert.equal(await readout(page), "34.82"); // (100 - 5) * 328.084 / 895
  assert.match(await text(page, "#explanation"), /^34\.82 ft: /);
  assert.equal(await text(page, "#readoutBox .unit"), "ft");
  assert.match(
    await text(page, "#gapsCaption"),
    /^Free gaps up to 328\.084 ft, at least 10 ft wide, half-waves 1 to 15 counted$/,
  );
  // the line longwire-cli gaps prints over its table, for the same inputs
  const said = execFileSync(
    CLI,
    [
      "gaps",
      "--bands",
      "80,40,20,15,10",
      "--unit",
      "ft",
      "--min-width",
      "10",
      "--max-length",
      "328.084",
      "--no-config",
    ],
    { encoding: "utf8" },
  ).split("\n")[1];
  assert.equal("F" + said.slice(1), (await text(page, "#gapsCaption")) + ":");
  await page.select("#unit", "m");
  await page.waitForFunction(() => !location.hash.includes("unit=ft"));
  assert.equal(await page.$eval("#minWidth", (e) => e.value), "3.048");
  assert.equal(await page.$eval("#chart", (e) => e.dataset.ticks), "0 20 40 60 80 100");
  assert.deepEqual(log.errors, []);
});

test("the garden's range: 0 to 25 m, solid to the exact stretch ends, readout on the new mapping", async () => {
  const { page, log } = await open("#bands=80,40,20,15,10&to=25");
  assert.equal(await page.$eval("#chart", (e) => e.dataset.ticks), "0 5 10 15 20 25");
  const row = await chartRow(page, 25);
  const want = expectedColumns("garden");
  for (let c = 6; c < 900; ++c) assert.equal(row[c] === "r" ? 1 : 0, Number(want[c]), `column ${c}`);
  // every column wholly outside the gaps is red, every one wholly inside a gap white
  const gaps = await page.$$eval("#gaps tbody tr", (trs) =>
    trs.map((tr) => [...tr.children].slice(0, 2).map((td) => Number(td.textContent))),
  );
  const perColumn = 25 / 895;
  for (let c = 6; c < 900; ++c) {
    const lo = (c - 5.5) * perColumn,
      hi = (c - 4.5) * perColumn;
    const inside = gaps.some(([a, b]) => a < lo - 0.0005 && hi + 0.0005 < b);
    const touches = gaps.some(([a, b]) => a - 0.0005 < hi && lo < b + 0.0005);
    if (!touches) assert.equal(row[c], "r", `column ${c}`);
    if (inside) assert.equal(row[c], "w", `column ${c}`);
  }
  const box = await chartBox(page);
  const at = async (x) => {
    await page.mouse.move(box.x + x + 0.5, box.y + 25.5);
    return readout(page);
  };
  assert.equal(await at(100), "2.65");
  assert.equal(await at(900), "25.00");
  assert.deepEqual(log.errors, []);
});

test("my wire: explain's verdict in its words, in metres and feet, through a 9:1 and a 49:1", async () => {
  // explain's verdict: its answer's second line (the first says what the rule is for) up to where
  // its details begin; through a 49:1 its first line, up to the model's answer
  const explained = (args) => {
    const lines = execFileSync(CLI, ["explain", ...args, "--bands", "80,40,20,15,10", "--no-config"], {
      encoding: "utf8",
    }).split("\n");
    return args.includes("49:1")
      ? lines[0].replace(/; the model's answer:$/, "")
      : lines[1].replace(/: (it lies|more half-waves).*$/, "");
  };
  for (const [fragment, args] of [
    ["len=20.5", ["20.5"]],
    ["len=38.5", ["38.5"]],
    ["len=88", ["88"]],
    ["len=120", ["120"]],
    ["unit=ft&len=67", ["67", "--unit", "ft"]],
    ["unit=ft&len=126.3", ["126.3", "--unit", "ft"]],
    ["tr=49:1&len=20.5", ["20.5", "--transformer", "49:1"]],
    ["tr=49:1&unit=ft&len=67", ["67", "--unit", "ft", "--transformer", "49:1"]],
  ]) {
    const { page } = await open("#bands=80,40,20,15,10&" + fragment);
    const first = (await text(page, "#wireVerdict")).split("\n")[0];
    assert.equal(first, explained(args) + ".", fragment);
    // the list under the chart says what its lengths are for the transformer
    const caption = await text(page, "#gapsCaption");
    if (args.includes("49:1"))
      assert.match(caption, /^Lengths off every half-wave .*: through a 49:1 the wire wants a half-wave, so these/);
    else assert.match(caption, /^Free gaps /);
    await page.close();
  }
  // through a 49:1 a length off every half-wave is said so, not as its merit, and its edges are the
  // nearest half-waves, which the wire wants
  const { page } = await open("#bands=80,40,20,15,10&tr=49:1&len=38.5");
  assert.equal(
    (await text(page, "#wireVerdict")).split("\n")[1],
    "38.50 m: off every half-wave, where a 49:1 wants one (gap 37.50 to 39.47 m, 1.97 m wide)",
  );
  assert.equal(
    await text(page, "#wireEdges"),
    "nearest half-wave: 1.00 m below (at 37.50 m), 0.97 m above (at 39.47 m)",
  );
});

test("my wire: a red, a free and a higher-half-wave length, with a marker and the nearest edges", async () => {
  const { page, log } = await open("#bands=80,40,20,15,10");
  const check = async (length) => {
    await page.$eval(
      "#wire",
      (e, v) => {
        e.value = v;
        e.dispatchEvent(new Event("change"));
      },
      length,
    );
    await page.waitForFunction((v) => location.hash.includes("len=" + v), {}, length);
    return [await text(page, "#wireVerdict"), await text(page, "#wireEdges")];
  };
  assert.deepEqual(await check("20.5"), [
    "20.500 m is to be avoided (half-waves 1 to 15 counted).\n" +
      "20.50 m: avoid (10 m band, 4 half-waves at 29.268 MHz)",
    "nearest free length: 0.30 m below (at 20.20 m), 0.93 m above (at 21.43 m)",
  ]);
  assert.deepEqual(await check("38.5"), [
    "38.500 m is free (half-waves 1 to 15 counted).\n" + "38.50 m: free (gap 37.50 to 39.47 m, 1.97 m wide)",
    "nearest red: 1.00 m below (at 37.50 m), 0.97 m above (at 39.47 m)",
  ]);
  const [higher] = await check("88");
  assert.equal(
    higher,
    "88.000 m is clear of half-waves 1 to 15, but not free.\n" +
      "88.00 m: clear of the 15 half-waves drawn, but 17 half-waves on 10 m (85.86\u201391.07 m)",
  );
  // the marker: a blue triangle under the axis at 88 m's column
  const column = Math.floor(5 + (88 * 895) / 100 + 0.5);
  const blue = await page.evaluate((x) => {
    const d = document.getElementById("chart").getContext("2d").getImageData(x, 49, 1, 1).data;
    return [d[0], d[1], d[2]];
  }, column);
  assert.deepEqual(blue, [0, 80, 208]);
  // the counterpoise has lengths to avoid too
  await page.$eval("#counterpoise", (e) => {
    e.value = "5";
    e.dispatchEvent(new Event("change"));
  });
  await page.waitForFunction(() => location.hash.includes("cp=5"));
  assert.equal(
    await text(page, "#cpVerdict"),
    "by the rule of thumb, the 5.00 m counterpoise is within 1 % of 1 half-wave " +
      "on 10 m (5.05\u20135.36 m): expect all of 10 m to be hard to match through a 9:1 or a tuner, whatever the " +
      "wire's length\n",
  );
  assert.deepEqual(log.errors, []);
});

// Downloads are caught and print is emulated through CDP, which Firefox does not speak.
test("lengths as hams type them: a decimal comma, a unit after the number, a refusal that says what, answers while typing", async () => {
  const { page, log } = await open("#bands=80,40,20,15,10");
  const verdict = () => text(page, "#wireVerdict");
  // typed key by key, no Enter: the answer comes after a pause, the field keeps what was typed
  await page.focus("#wire");
  await page.keyboard.type("20,5");
  await page.waitForFunction(() => location.hash.includes("len=20.5"));
  assert.match(await verdict(), /\n20\.50 m: avoid \(10 m band, 4 half-waves at 29\.268 MHz\)$/);
  assert.equal(await page.$eval("#wire", (e) => e.value), "20,5");
  assert.equal(await page.evaluate(() => document.activeElement.id), "wire", "the field keeps the focus");
  const typeOver = async (value) => {
    await page.$eval("#wire", (e) => {
      e.select();
    });
    await page.keyboard.type(value);
  };
  // a unit after the number, in metres or feet
  await typeOver("67 ft");
  await page.waitForFunction(() => location.hash.includes("len=20.422"));
  assert.match(await verdict(), /^20\.422 m is /);
  await typeOver("38.5 m");
  await page.waitForFunction(() => location.hash.includes("len=38.5"));
  assert.match(await verdict(), /^38\.500 m is free/);
  // refusals say what is wrong, and the link keeps the last good length
  for (const [typedText, said] of [
    ["99999", "My wire: 99999 is beyond 10000 m; still showing 38.5 m."],
    ["0", "My wire: 0 is no wire; type a length above 0; still showing 38.5 m."],
    ["20.5 yd", 'My wire: "20.5 yd": yd is not a unit here; type m or ft, or the number alone; still showing 38.5 m.'],
  ]) {
    await typeOver(typedText);
    await page
      .waitForFunction((w) => document.getElementById("wireVerdict").textContent === w, { timeout: 5000 }, said)
      .catch(async () => assert.equal(await verdict(), said));
    assert.match(await page.evaluate(() => location.hash), /len=38\.5(&|$)/);
  }
  // a link with a comma, in feet with a unit typed in metres, and a value out of range named in the notice
  const linked = await open("#bands=80,40,20,15,10&len=20,5&unit=ft&cp=5m");
  assert.equal(await linked.page.$eval("#wire", (e) => e.value), "20.5");
  assert.equal(await linked.page.$eval("#counterpoise", (e) => e.value), "16.404");
  // an empty counterpoise is the model's 4 m, shown in the unit of the page
  assert.equal(await linked.page.$eval("#counterpoise", (e) => e.placeholder), "13.123");
  const refused = await open("#len=99999&h=0,2");
  assert.match(await text(refused.page, "#notice"), /len=99999 \(99999 is beyond 10000 m\)/);
  assert.match(await text(refused.page, "#notice"), /h=0,2 \(0,2 is below 0\.5 m\)/);
  // the other length fields take a comma too
  await page.$eval("#to", (e) => {
    e.value = "25,5";
    e.dispatchEvent(new Event("change"));
  });
  await page.waitForFunction(() => location.hash.includes("to=25.5"));
  await page.$eval("#height", (e) => {
    e.value = "12,5";
    e.dispatchEvent(new Event("change"));
  });
  await page.waitForFunction(() => location.hash.includes("h=12.5"));
  // a feed line by name, with a decimal comma; one the program does not know is refused in --feedline's words
  const setLine = (value) =>
    page.$eval(
      "#feedline",
      (e, v) => {
        e.value = v;
        e.dispatchEvent(new Event("change"));
      },
      value,
    );
  await setLine("12,5 m; 4,6 dB; 0,66"); // figures with decimal commas, apart by semicolons
  await page.waitForFunction(() => location.hash.includes("feedline=12.5,4.6,0.66"));
  await setLine("rg-58:12,5");
  await page.waitForFunction(() => location.hash.includes("feedline=RG58:12.5"));
  await setLine("ladder450:10m");
  assert.match(
    await text(page, "#notice"),
    /^Feed line: "ladder450" is not a line this program knows; expected NAME:LENGTH .*; still using RG58:12\.5\.$/,
  );
  // a unit switch keeps the same line: its bare length in the new unit
  await page.select("#unit", "ft");
  await page.waitForFunction(() => location.hash.includes("feedline=RG58:41.01"));
  assert.equal(await page.$eval("#feedline", (e) => e.value), "RG58:41.01");
  const lined = await open("#bands=40&feedline=10m,4.6dB,0.66&unit=ft");
  assert.equal(await lined.page.$eval("#feedline", (e) => e.value), "32.808,4.6,0.66");
  const unlined = await open("#bands=40&feedline=RG58");
  assert.match(
    await text(unlined.page, "#notice"),
    /feedline=RG58 \(give the line's length after its name, e\.g\. RG58:12m\)/,
  );
  assert.deepEqual(log.errors, []);
});

test(
  "take it away: the CSV and the SVG are the command line's bytes, the PNG carries the legend",
  { skip: FIREFOX && "downloads are caught through CDP" },
  async () => {
    const { page, log } = await open("#bands=80,40,20,15,10&unit=ft&from=10&to=90&min=2");
    const csv = await downloaded(page, "#downloadCsv", "longwire-gaps.csv");
    assert.equal(csv.toString(), fs.readFileSync(path.join(EXPECTED, "gaps-ft.csv"), "utf8"));
    const svg = await downloaded(page, "#downloadSvg", "longwire.svg");
    assert.equal(svg.toString(), fs.readFileSync(path.join(EXPECTED, "chart-ft.svg"), "utf8"));
    assert.ok(!svg.toString().includes("<image"));
    const png = await downloaded(page, "#downloadPng", "longwire.png");
    assert.equal(png.subarray(1, 4).toString(), "PNG");
    assert.equal(
      await text(page, "#legend"),
      "bands 80 m, 40 m, 20 m, 15 m, 10 m of the window's table (IARU Region 1); velocity factor 1; " +
        "half-waves 1 to 15 counted; lengths in ft; 10 to 90 ft",
    );
    assert.equal(
      await text(page, "#assumption"),
      "Red is the rule of thumb, for a random wire fed through a 9:1 " +
        "transformer or a tuner; through a 49:1 the wire is meant to be a half-wave, which the rule does not judge.",
    );
    assert.deepEqual(log.errors, []);
  },
);

test(
  "print: the chart, the legend and the gap table, no controls",
  { skip: FIREFOX && "print is emulated through CDP" },
  async () => {
    const { page } = await open();
    await page.emulateMediaType("print");
    const shown = await page.evaluate(() =>
      Object.fromEntries(
        ["chart", "legend", "gaps", "bands", "options", "exports", "readoutBox"].map((id) => [
          id,
          getComputedStyle(document.getElementById(id)).display !== "none",
        ]),
      ),
    );
    assert.deepEqual(shown, {
      chart: true,
      legend: true,
      gaps: true,
      bands: false,
      options: false,
      exports: false,
      readoutBox: false,
    });
    const pdf = await page.pdf({ format: "A4" });
    assert.ok(pdf.length > 1000);
  },
);

test("keyboard: the chart follows the bands in tab order, and the arrows move a cursor", async () => {
  const { page, log } = await open();
  await page.focus("#cb10"); // the last box in the window's order
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "chart");
  await page.keyboard.press("Home");
  assert.equal(await readout(page), "0.00");
  await page.keyboard.press("ArrowRight");
  assert.equal(await readout(page), "0.11");
  await page.keyboard.press("End");
  assert.equal(await readout(page), "100.00");
  await page.keyboard.down("Shift");
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.up("Shift");
  assert.equal(await readout(page), "89.94"); // 90 columns, a tenth of the plot, to the left
  assert.match(await text(page, "#explanation"), /^89\.94 m: /);
  assert.match(
    await page.$eval("#chart", (e) => e.getAttribute("aria-label")),
    /: 22 free gaps; the widest 85\.71 to 90\.91 m, 5\.19 m wide, but not free of 17 on 10 m half-waves\./,
  );
  assert.deepEqual(log.errors, []);
});

test("small things: back with a focused field, bands by frequency on a phone, links as the CLI reads them, the explanation clears", async () => {
  let { page, log } = await open();
  await page.$eval("#vf", (e) => {
    e.value = "0.95";
    e.dispatchEvent(new Event("change"));
  });
  await page.waitForFunction(() => location.hash.includes("vf=0.95"));
  await page.focus("#vf");
  await page.evaluate(() => history.back()); // puppeteer's goBack waits for a load Firefox does not report here
  await page.waitForFunction(() => !location.hash.includes("vf="));
  assert.equal(await page.$eval("#vf", (e) => e.value), "1");
  // the explanation goes when the pointer leaves the chart (in view again: the focused field may
  // have scrolled it off, where Firefox moves no pointer)
  await page.$eval("#chart", (e) => e.scrollIntoView({ block: "start", behavior: "instant" }));
  const box = await chartBox(page);
  await page.mouse.move(box.x + 362.5, box.y + 25.5);
  assert.match(await text(page, "#explanation"), /^39\.89 m/);
  await page.mouse.move(box.x + 362.5, box.y + 300);
  assert.match(await text(page, "#explanation"), /^Point at the chart/);
  assert.deepEqual(log.errors, []);
  for (const [fragment, ticked] of [
    ["#bands=all", 11],
    ["#bands=80&bands=40", 2],
  ]) {
    ({ page } = await open(fragment));
    assert.equal(await page.$$eval("#bands input:checked", (b) => b.length), ticked, fragment);
  }
  ({ page } = await open("", { width: 375, height: 667, deviceScaleFactor: 2, isMobile: true, hasTouch: true }));
  const order = await page.$$eval("#bands label", (ls) =>
    ls
      .map((l) => [l.getBoundingClientRect(), l.querySelector("input").id])
      .sort((a, b) => a[0].y - b[0].y || a[0].x - b[0].x)
      .map((x) => x[1]),
  );
  assert.deepEqual(order, ["cb160", "cb80", "cb60", "cb40", "cb30", "cb20", "cb17", "cb15", "cb12", "cb10", "cb6"]);
  assert.equal(await page.$eval("#region option[value='0']", (o) => o.textContent), "Standard (the desktop window's)");
});

// ---- NEC-2 in the page ----------------------------------------------------------------------------
function cli(args) {
  return JSON.parse(execFileSync(CLI, [...args, "--format", "json", "--no-config"], { encoding: "utf8" }));
}

// longwire-cli's text answer, as a terminal shows it.
function cliText(args) {
  return execFileSync(CLI, [...args, "--no-config"], { encoding: "utf8" });
}

async function modelRows(page) {
  await page.waitForFunction(
    () =>
      !document.getElementById("model-table").hidden ||
      /^Model:/.test(document.getElementById("modelStatus").textContent),
    { timeout: 120000 },
  );
  return page.$$eval("#model-table tbody tr", (rows) =>
    rows.map((r) => ({ band: r.dataset.band, swr: Number(r.dataset.swr), text: r.textContent })),
  );
}

// The lines longwire-cli model prints under its table (its description, its heading, the table's
// head and a row per band come first).
function cliNotes(args) {
  const lines = execFileSync(CLI, [...args, "--no-config"], { encoding: "utf8" }).split("\n");
  const bands = cli(args).bands.length;
  return lines.slice(3 + bands).filter((l) => l !== "");
}

function assertSameModel(rows, want, what) {
  assert.deepEqual(
    rows.map((r) => r.band),
    want.bands.map((b) => b.band),
    what + ": the bands",
  );
  want.bands.forEach((b, i) => {
    assert.ok(
      Math.abs(rows[i].swr - b.worstSwr) <= 0.01 * b.worstSwr,
      `${what}: ${b.band} m SWR ${rows[i].swr} against ${b.worstSwr}`,
    );
    assert.ok(rows[i].text.includes(b.verdict), `${what}: ${b.band} m ${b.verdict}`);
    if (b.takeoffDeg !== null)
      assert.ok(
        rows[i].text.includes(`${b.takeoffDeg} deg${b.gainDbi.toFixed(1)}`),
        `${what}: ${b.band} m take-off ${b.takeoffDeg} deg, ${b.gainDbi} dBi in ${rows[i].text}`,
      );
  });
}

test("My wire's model is longwire-cli model's, for every input of the wire as it hangs", async () => {
  const { page, log } = await open("#len=20.5&tr=49:1&bands=40,20,15,10&cp=5");
  const args = ["model", "20.5", "--transformer", "49:1", "--bands", "40,20,15,10", "--counterpoise", "5"];
  assertSameModel(await modelRows(page), cli(args), "49:1");
  // what the model says of the counterpoise on 10 m's half-wave, in the command line's words
  const said = execFileSync(CLI, [...args, "--no-config"], { encoding: "utf8" })
    .split("\n")
    .filter((l) => l.startsWith("the 5.00 m counterpoise"));
  assert.equal(said.length, 1);
  assert.match(said[0], /NEC-2 rates 10 m easy/);
  assert.ok((await text(page, "#modelNotes")).split("\n").includes(said[0]), said[0]);
  assert.deepEqual((await text(page, "#modelNotes")).split("\n"), cliNotes(args), "the notes are the command line's");
  // through a 49:1 red is the design: My wire carries explain's own sentence, then the half-waves
  // the wire lies on; nothing on the page calls a length one to avoid
  const explained = execFileSync(
    CLI,
    ["explain", "20.5", "--transformer", "49:1", "--bands", "40,20,15,10", "--no-config"],
    { encoding: "utf8" },
  )
    .split("\n")[0]
    .replace(/; the model's answer:$/, "");
  assert.equal(
    await text(page, "#wireVerdict"),
    explained + ".\n20.50 m: on a half-wave (10 m band, 4 half-waves at 29.268 MHz)",
  );
  assert.equal(await text(page, "#cpVerdict"), "");
  assert.equal(
    await page.$eval("#chart", (e) => e.dataset.caption),
    "Half-wave lengths, what a 49:1 wants (in meters)",
  );
  const box = await chartBox(page);
  await page.mouse.move(box.x + 362.5, box.y + 25.5);
  for (const where of ["#window", "#more"])
    assert.doesNotMatch(await page.$eval(where, (e) => e.innerText), /avoid/i, where + " through a 49:1");
  // the transformer changes: the table follows (the earlier runs no longer wanted), and red is to avoid again
  await page.select("#transformer", "9:1");
  await page.waitForFunction(() => location.hash.indexOf("tr=") < 0);
  assert.equal(
    await text(page, "#wireVerdict"),
    "20.500 m is to be avoided (half-waves 1 to 15 counted).\n" +
      "20.50 m: avoid (10 m band, 4 half-waves at 29.268 MHz)",
  );
  assert.equal(await page.$eval("#chart", (e) => e.dataset.caption), "Lengths to avoid (in meters)");
  assertSameModel(
    await modelRows(page),
    cli(["model", "20.5", "--bands", "40,20,15,10", "--counterpoise", "5"]),
    "9:1",
  );
  assert.deepEqual(log.errors, []);
  // height, feed and ground from the link, in feet: an inverted L on a rod over poor ground
  const other = await open("#len=98&unit=ft&h=20&feed=ground&g=poor&cp=0&bands=80,40");
  const invertedL = "model 98 --unit ft --height 20 --feed ground --ground poor --counterpoise 0 --bands 80,40".split(
    " ",
  );
  assertSameModel(await modelRows(other.page), cli(invertedL), "inverted L");
  assert.match(await text(other.page, "#modelNotes"), /rod/);
  assert.deepEqual((await text(other.page, "#modelNotes")).split("\n"), cliNotes(invertedL), "the inverted L's notes");
  // a wire the model refuses says so in one line
  const refused = await open("#len=30&feed=end&cp=0&bands=40");
  await refused.page.waitForFunction(() => /^Model: /.test(document.getElementById("modelStatus").textContent), {
    timeout: 60000,
  });
  assert.deepEqual(refused.log.errors, []);
});

test("My wire draws the SWR and take-off pictures, and an analyser's sweep gets longwire-cli's fit", async () => {
  const { page, log } = await open("#len=21&bands=40,20");
  await modelRows(page);
  // the table's heads are the command line's, one per cell
  const heads = await page.$$eval("#model-table thead th", (ths) => ths.map((t) => t.textContent));
  const header = execFileSync(CLI, ["model", "21", "--bands", "40,20", "--no-config"], { encoding: "utf8" }).split(
    "\n",
  )[2];
  assert.deepEqual(heads, header.trim().split(/\s{2,}/));
  for (const cells of await page.$$eval("#model-table tbody tr", (rows) => rows.map((r) => r.children.length)))
    assert.equal(cells, heads.length);
  // the picture: a curve and a pattern per band
  await page.waitForFunction(() => !document.getElementById("swr-chart").hidden, { timeout: 120000 });
  assert.equal(await page.$eval("#swr-chart", (e) => e.dataset.model), "4");
  assert.equal(await page.$eval("#swr-chart", (e) => e.dataset.measured), "0");
  // a sweep of a 21.3 m wire, made by hand with another deck: the command line's words, the sweep drawn
  const sweep = path.join(__dirname, "..", "..", "docs", "example-21.3m.s1p");
  const input = await page.$("#sweep");
  await input.uploadFile(sweep);
  await page.waitForFunction(() => /^measured \(/.test(document.getElementById("sweepStatus").textContent), {
    timeout: 300000,
  });
  const cliLine = execFileSync(CLI, ["model", "21", "--bands", "40,20", "--measured", sweep, "--no-config"], {
    encoding: "utf8",
  })
    .trim()
    .split("\n")
    .pop();
  assert.equal(await text(page, "#sweepStatus"), cliLine);
  assert.match(
    cliLine,
    /: your wire behaves like 21\.[23]\d m in the model \(you gave 21\.00 m\); the best length near it for the ticked bands is [0-9]+\.[0-9]{2} m \(worst SWR [0-9.]+ within 0\.15 m, 40 m .*\): (cut|add) [0-9]+\.[0-9]{2} m$/,
  );
  assert.equal(await page.$eval("#swr-chart", (e) => e.dataset.measured), "2");
  // a file that is no 1-port sweep: said with its name, line and fault; the sweep shown stays
  const bad = path.join(fs.mkdtempSync(path.join(require("node:os").tmpdir(), "sweep-")), "two-port.s2p");
  fs.writeFileSync(bad, "# MHz S RI R 50\n7.0 0.1 0 0.9 0 0.9 0 0.1 0\n");
  await input.uploadFile(bad);
  await page.waitForFunction(
    () => /^Sweep "two-port.s2p": line 2: 9 numbers/.test(document.getElementById("sweepStatus").textContent),
    { timeout: 10000 },
  );
  assert.equal(await page.$eval("#swr-chart", (e) => e.dataset.measured), "2");
  // a sweep that is no wire on the ticked bands (all of it on 80 m): said at once, in longwire-cli's words
  const low = path.join(path.dirname(bad), "80m.s1p");
  fs.writeFileSync(low, "# MHz S RI R 50\n3.5 0.3 0.1\n3.6 0.3 0.1\n");
  await input.uploadFile(low);
  await page.waitForFunction(
    () =>
      /^Sweep "80m.s1p": no point of the sweep lies in a ticked band \(40 m, 20 m\)/.test(
        document.getElementById("sweepStatus").textContent,
      ),
    { timeout: 10000 },
  );
  assert.equal(await page.$eval("#swr-chart", (e) => e.dataset.measured), "2");
  assert.deepEqual(log.errors, []);
  // the sweep is read here and sent nowhere: no request but the page's own (and its worker's blob:)
  const asked = log.requests
    .filter((u) => !u.startsWith("data:") && !u.startsWith("blob:"))
    .map((u) => u.split("#")[0]);
  assert.deepEqual(
    asked.filter((u) => u !== URL_BASE),
    [],
  );
});

test("on a phone the SWR picture is drawn at its width, text 11 px; through a feed line, the radio's curve", async () => {
  const { page, log } = await open("#bands=40,20&len=27&feedline=RG58:12", {
    width: 375,
    height: 700,
    deviceScaleFactor: 2,
  });
  await page.waitForFunction(() => !document.getElementById("swr-chart").hidden, { timeout: 120000 });
  const shown = await page.$eval("#swr-chart", (e) => ({
    css: e.getBoundingClientRect().width,
    drawn: e.width / window.devicePixelRatio,
    atRadio: e.dataset.atRadio,
    model: e.dataset.model,
  }));
  // the picture's 11 px text, shown at the scale it was drawn for
  assert.ok(shown.css / shown.drawn >= 0.99 && shown.drawn <= 375, JSON.stringify(shown));
  assert.equal(shown.atRadio, "2");
  await noSidewaysScroll(page, "375 px with the SWR picture");
  assert.deepEqual(log.errors, []);
});

test("the engine is Debian's nec2c: a deck gives its digits, and a bad deck one line, not a stuck page", async () => {
  const { page, log } = await open("#bands=40");
  const deck = [
    "CM a half-wave dipole",
    "CE",
    "GW 1 21 0 0 -10.4 0 0 10.4 0.001",
    "GE 0",
    "GN 1",
    "EX 0 1 11 0 1 0",
    "FR 0 3 0 0 7.0 0.1",
    "XQ",
    "EN",
    "",
  ].join("\n");
  const got = await page.evaluate((d) => window.longwireEngine.run(d), deck);
  const work = fs.mkdtempSync(path.join(require("node:os").tmpdir(), "nec-"));
  fs.writeFileSync(path.join(work, "d.nec"), deck);
  execFileSync("nec2c", ["-i", path.join(work, "d.nec"), "-o", path.join(work, "d.out")]);
  const native = fs.readFileSync(path.join(work, "d.out"), "utf8");
  fs.rmSync(work, { recursive: true });
  const numbers = (t) =>
    t
      .split("\n")
      .filter((l) => !/msec|TIME/i.test(l))
      .join("\n");
  assert.equal(got.problem, "");
  assert.ok(numbers(native).includes("IMPEDANCE"), "nec2c answered");
  assert.equal(numbers(got.output), numbers(native));
  const bad = await page.evaluate(() => window.longwireEngine.run("GW 1 x\nEN\n"));
  assert.ok(bad.problem !== "" || /ERROR/.test(bad.output), "the failure is reported");
  await page.click("label:has(#cb20)"); // and the page still answers
  assert.match(await page.evaluate(() => location.hash), /bands=40,20/);
  assert.deepEqual(log.errors, []);
});

test("the model's module and its engine start with the first model request, after the first chart", async () => {
  const { page, log } = await open("#bands="); // no band ticked: nothing to model
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const started = () =>
    page.evaluate(() => ({
      module: performance.getEntriesByName("longwire-model-module").length,
      workers: window.longwireEngine.workers(),
    }));
  assert.deepEqual(await started(), { module: 0, workers: 0 });
  await page.click("label:has(#cb40)"); // the strip asks for the model
  await page.waitForFunction(
    () => performance.getEntriesByName("longwire-model-module").length === 1 && window.longwireEngine.workers() > 0,
    { timeout: 60000 },
  );
  const [chart, model] = await page.evaluate(() =>
    ["longwire-first-chart", "longwire-model-module"].map((name) => performance.getEntriesByName(name)[0].startTime),
  );
  assert.ok(chart < model, `the first chart at ${chart} ms, the model's module at ${model} ms`);
  assert.deepEqual(log.errors, []);
});

test("the model strip fills in coarse to fine; each column is the model's verdict for its length, ranked as suggest ranks", async () => {
  // 80 m: no length from 19 to 22 m gets it to SWR 10 (about 200 to 320), so it is left out, as suggest leaves it out
  const { page, log } = await open("#bands=80,40&from=19&to=22");
  await page.waitForFunction(() => document.getElementById("model-chart").dataset.complete === "1", {
    timeout: 300000,
  });
  assert.match(
    await text(page, "#stripState"),
    new RegExp(
      "^The model along the chart: ([0-9]+) of ([0-9]+) columns modelled, " +
        "([0-9]+) coloured as the modelled columns on either side agree\\. Left out, as Suggest leaves out a band no length " +
        "modelled gets to SWR 10: 80 m \\(best SWR [0-9.]+\\)\\.$",
    ),
  );
  const [modelled, columns, taken] = /([0-9]+) of ([0-9]+) columns modelled, ([0-9]+) coloured/
    .exec(await text(page, "#stripState"))
    .slice(1)
    .map(Number);
  assert.equal(modelled + taken, columns, "every column coloured (every length from 19 m is one the model takes)");
  assert.ok(modelled < columns / 4, `fewer modelled than the strip has: ${modelled} of ${columns}`);
  const box = await page.$eval("#model-chart", (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width };
  });
  const colours = { easy: [0, 114, 178], tuner: [240, 228, 66], hard: [213, 94, 0] };
  // the key under the strip shows the same colours
  for (const [verdict, [r, g, b]] of Object.entries(colours))
    assert.equal(
      await page.$eval(".swatch." + verdict, (e) => getComputedStyle(e).backgroundColor),
      `rgb(${r}, ${g}, ${b})`,
    );
  const pixel = (cx, cy) =>
    page.evaluate(
      (px, py) =>
        Array.from(document.getElementById("model-chart").getContext("2d").getImageData(px, py, 1, 1).data.slice(0, 3)),
      cx,
      cy,
    );
  // Columns modelled say their SWR; columns coloured as their neighbours say which: both are the
  // verdict longwire-cli model gives for 40 m at that very length.
  const seen = new Set(),
    kinds = new Set();
  const right = Math.floor(box.width) - 6;
  for (let k = 0; k <= 10; ++k) {
    const x = 5 + Math.round((k * (right - 5)) / 10) + (k % 2);
    await page.mouse.move(box.x + x + 0.5, box.y + 9);
    const info = await text(page, "#stripInfo");
    const own = /^([0-9.]+) m: (easy|tuner|hard); SWR 80 m ([0-9.]+|>999) \(left out\), 40 m ([0-9.]+|>999)$/.exec(
      info,
    );
    const as =
      /^([0-9.]+) m: (easy|tuner|hard), as the lengths modelled on either side of it, ([0-9.]+) and ([0-9.]+) m, whose verdicts agree on every band$/.exec(
        info,
      );
    assert.ok(own || as, info);
    const m = own || as;
    const want = cli(["model", m[1], "--bands", "40"]).bands[0];
    assert.equal(m[2], want.verdict, info);
    if (own) {
      // the readout rounds the column's length to 0.01 m for the command line: the SWR to 1 %
      if (m[4] === ">999") assert.ok(want.worstSwr >= 999, info);
      else
        assert.ok(Math.abs(Number(m[4]) - want.worstSwr) <= 0.05 + 0.01 * want.worstSwr, `${info}: ${want.worstSwr}`);
    } else {
      // (0.01 m apart at most: a column here is 3 mm)
      assert.ok(Number(as[3]) <= Number(m[1]) && Number(m[1]) <= Number(as[4]) && as[3] !== as[4], info);
    }
    kinds.add(own ? "modelled" : "taken");
    assert.deepEqual(await pixel(x, 9), colours[m[2]], `${info}: the column's colour`);
    seen.add(m[2]);
  }
  assert.ok(seen.has("hard") && seen.size >= 2, "the half-wave at 20.8 m stands out: " + [...seen]);
  assert.ok(kinds.has("taken"), "columns coloured as their neighbours: " + [...kinds]);
  // a new input starts it again
  await page.click("label:has(#cb20)");
  await page.waitForFunction(() => document.getElementById("model-chart").dataset.complete === "0");
  assert.deepEqual(log.errors, []);
});

test("Suggest lists longwire-cli suggest's lengths, and a row sets My wire", async () => {
  // a search that is cancelled stops, and says so (a search long enough not to end first: Firefox's
  // WebAssembly runs the 42 decks of the one below in well under a second)
  const long = (await open("#bands=80,40,20,15,10&from=5&to=50&cp=5")).page;
  await long.waitForFunction(() => document.getElementById("model-chart").dataset.complete === "1", {
    timeout: 300000,
  });
  const tables = () => long.evaluate(() => window.longwireEngine.tables());
  const before = await tables();
  await long.click("#suggest");
  assert.equal(await text(long, "#suggest"), "Cancel");
  // cancelled once some of its decks are answered: what it asked for goes with it
  await long.waitForFunction((n) => window.longwireEngine.tables().answers > n, {}, before.answers);
  await long.click("#suggest");
  assert.equal(await text(long, "#suggestStatus"), "Suggest cancelled.");
  assert.equal(await text(long, "#suggest"), "Suggest");
  assert.equal(await long.$eval("#suggestProgress", (e) => e.hidden), true);
  assert.deepEqual(await tables(), before);
  await long.close();
  const { page, log } = await open("#bands=40,20&from=15&to=25&cp=5");
  // Every state the status and the bar pass through, as the page leaves each task: a search may run
  // to its end between two polls.
  await page.evaluate(() => {
    window.suggestSamples = [];
    const status = document.getElementById("suggestStatus"),
      bar = document.getElementById("suggestProgress");
    new MutationObserver(() => window.suggestSamples.push([status.textContent, bar.value, bar.hidden])).observe(
      status,
      { childList: true, characterData: true, subtree: true },
    );
  });
  // and one run to its end says how far it is on the way: the stage, its lengths, and a bar that
  // only moves forward across the stages
  await page.click("#suggest");
  await page.waitForFunction(
    () =>
      !document.getElementById("suggest-table").hidden ||
      /^Suggest:/.test(document.getElementById("suggestStatus").textContent),
    { timeout: 300000 },
  );
  const stages = new Set();
  let lastValue = -1;
  const counted = { coarse: 0, fine: 0 }; // a stage's count never starts over
  for (const [status, value, hidden] of await page.evaluate(() => window.suggestSamples)) {
    const m = /NEC-2 is modelling the (coarse|fine) search from 15 to 25 m: ([0-9]+) of (about )?([0-9]+) lengths/.exec(
      status,
    );
    if (m && !hidden) {
      stages.add(m[1]);
      assert.ok(value >= lastValue, `${status}: the bar at ${value}, before at ${lastValue}`);
      assert.ok(Number(m[2]) >= counted[m[1]], `${status}: counted ${counted[m[1]]} before`);
      assert.equal(m[3] === "about ", m[1] === "fine", status); // the fine search's length is foreseen
      counted[m[1]] = Number(m[2]);
      lastValue = value;
    }
  }
  assert.ok(stages.has("fine"), "the fine stage was shown: " + [...stages]);
  assert.ok(lastValue >= 0);
  assert.equal(await text(page, "#suggest"), "Suggest");
  const lengths = await page.$$eval("#suggest-table tbody tr", (rows) => rows.map((r) => Number(r.dataset.length)));
  const want = cli(["suggest", "--bands", "40,20", "--min-length", "15", "--max-length", "25", "--counterpoise", "5"]);
  assert.ok(lengths.length >= 1, "some lengths");
  assert.ok(
    Math.abs(lengths[0] - want.suggestions[0].length) <= 0.05,
    `first ${lengths[0]} against ${want.suggestions[0].length}`,
  );
  assert.deepEqual(
    lengths,
    want.suggestions.map((s) => Number(s.length.toFixed(2))),
  );
  // the words above the table are the window's (tests/tst_editions.cpp): the command line's head as
  // a sentence first, how to take a row last
  const head = execFileSync(
    CLI,
    ["suggest", "--bands", "40,20", "--min-length", "15", "--max-length", "25", "--counterpoise", "5", "--no-config"],
    { encoding: "utf8" },
  ).split("\n")[0];
  const status = (await text(page, "#suggestStatus")).split("\n");
  assert.equal(status[0], head[0].toUpperCase() + head.slice(1).replace(/:$/, "."));
  assert.equal(status[status.length - 1], "Pick a row to model that length as your wire.");
  // a click anywhere on a row (here the last, one stretch of good lengths each) sets My wire
  await page.click("#suggest-table tbody tr:last-child td:nth-child(3)");
  assert.equal(await page.$eval("#wire", (e) => e.value), lengths[lengths.length - 1].toFixed(2));
  assert.equal((await modelRows(page)).length, 2);
  assert.deepEqual(log.errors, []);
});

// ---- one request, every edition ----------------------------------------------------------------
// The table of requests the native editions are asked too (tests/tst_editions.cpp): through its link,
// the page's model table is longwire-cli model's cell for cell, and Suggest over the garden gives
// longwire-cli suggest's first rows.
// (a request with no fragment is one the page does not take yet)
const REQUESTS = JSON.parse(
  fs.readFileSync(path.join(__dirname, "..", "data", "requests.json"), "utf8"),
).requests.filter((r) => r.fragment);

// A text table's rows as cells: longwire-cli sets its columns two spaces apart at least.
function cliRows(args) {
  return execFileSync(CLI, [...args, "--no-config"], { encoding: "utf8" })
    .split("\n")
    .map((l) => l.trim().split(/\s{2,}/));
}

// Chromium only: the same C++ answers in Firefox, and the table's runs take minutes in each.
test(
  "every request of the table: the model and Suggest answer as longwire-cli does",
  { skip: FIREFOX && "the table of requests runs in Chromium" },
  async () => {
    for (const r of REQUESTS) {
      const { page, log } = await open(
        "#" +
          r.fragment +
          (r.suggest && r.suggest.from ? `&from=${r.suggest.from}` : "") +
          (r.suggest && r.suggest.to ? `&to=${r.suggest.to}` : ""),
      );
      await modelRows(page);
      const cells = await page.$$eval("#model-table tbody tr", (rows) =>
        rows.map((tr) => [...tr.children].map((c) => c.textContent.trim())),
      );
      const want = cliRows(["model", r.length, ...r.options]).slice(3, 3 + cells.length);
      assert.deepEqual(cells, want, r.name + ": the model table");
      assert.deepEqual(log.errors, [], r.name);
      if (!r.suggest) continue;
      await page.click("#suggest");
      await page.waitForFunction(
        () =>
          !document.getElementById("suggest-table").hidden ||
          /^Suggest:/.test(document.getElementById("suggestStatus").textContent),
        { timeout: 300000 },
      );
      const rows = await page.$$eval("#suggest-table tbody tr", (trs) =>
        trs.map((tr) => [...tr.children].map((c) => c.textContent.trim())),
      );
      // an end not given: the page searches from or to the one longwire-cli takes by default, and says which
      const garden = [
        ...(r.suggest.from ? ["--min-length", r.suggest.from] : []),
        ...(r.suggest.to ? ["--max-length", r.suggest.to] : []),
      ];
      const suggested = cliRows(["suggest", ...r.options, ...garden]).slice(2, 2 + rows.length);
      const head = execFileSync(CLI, ["suggest", ...r.options, ...garden, "--no-config"], { encoding: "utf8" }).split(
        "\n",
      )[0];
      assert.equal(
        (await text(page, "#suggestStatus")).split("\n")[0],
        head[0].toUpperCase() + head.slice(1).replace(/:$/, "."),
        r.name + ": Suggest's head",
      );
      assert.ok(rows.length >= 1, r.name + ": some lengths");
      // the length, its counterpoise and its SWR, best first; through a line, the radio's SWR and the loss
      const line = r.options.includes("--feedline");
      const picked = (row) => (line ? [row[0], row[3], row[4], row[5], row[6]] : [row[0], row[3], row[4]]);
      assert.deepEqual(rows.slice(0, 3).map(picked), suggested.slice(0, 3).map(picked), r.name + ": Suggest's rows");
      await page.close();
    }
  },
);
