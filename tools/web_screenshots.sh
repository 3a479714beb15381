#!/usr/bin/env bash
# Screenshots of the built page in Debian's Chromium, at desktop (1280 px) and at phone width, for
# the README: with My wire's model table and the model strip part filled in (NEC-2 runs in the page).
# usage: tools/web_screenshots.sh [build-web/longwire.html]   (puppeteer-core from tests/web)
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
page=$(readlink -f "${1:-build-web/longwire.html}")
PAGE="$page" node - <<'JS'
const puppeteer = require(process.cwd() + "/tests/web/node_modules/puppeteer-core");
(async () => {
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true,
                                           args: ["--no-sandbox", "--disable-gpu", "--hide-scrollbars"] });
  const shot = async (out, viewport, fragment, suggest) => {
    const tab = await browser.newPage();
    await tab.setViewport(viewport);
    await tab.goto("file://" + process.env.PAGE + fragment);
    await tab.waitForFunction(() => !document.getElementById("model-table").hidden, { timeout: 120000 });
    // the strip's first passes, every 32nd then every 16th column
    await tab.waitForFunction(() => performance.getEntriesByName("longwire-strip-16").length > 0, { timeout: 300000 });
    if (suggest) {  // the phone's blocks of suggested lengths too
      await tab.click("#suggest");
      await tab.waitForFunction(() => !document.getElementById("suggest-table").hidden, { timeout: 300000 });
      await tab.evaluate(() => window.scrollTo(0, 0));
    }
    await tab.screenshot({ path: out, fullPage: viewport.width < 600 });
    console.log("wrote " + out);
    await tab.close();
  };
  await shot("docs/web-desktop.png", { width: 1280, height: 800, deviceScaleFactor: 1 },
             "#len=20.5&tr=49:1&bands=40,20,15,10&cp=5");
  await shot("docs/web-phone.png", { width: 375, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
             "#bands=40,20,15,10&region=2&len=20.5&from=15&to=25", true);
  await browser.close();
})();
JS
