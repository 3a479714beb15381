// Debian's Chromium or Firefox ESR, headless, as the page's tests and bench/web_bench.js open the
// page: no sandbox (tests run as root in CI), and nothing of Chromium's own that reaches the network.
"use strict";

const puppeteer = require("puppeteer-core");

function launch(firefox) {
  return firefox
    ? puppeteer.launch({
        browser: "firefox",
        executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr",
        headless: true,
        protocol: "webDriverBiDi",
      })
    : puppeteer.launch({
        executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
        headless: true,
        args: [
          "--no-sandbox",
          "--disable-gpu",
          "--no-first-run",
          "--disable-background-networking",
          "--disable-component-update",
          "--disable-sync",
          "--disable-quic",
        ],
      });
}

module.exports = { launch };
