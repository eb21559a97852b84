// Runs the fetch client's checks (build/web/checks) in headless Chromium, on
// the origin of the HTTP client tests' server, which answers their requests.
//
//   node tests/web/fetch_checks.mjs --server build/dev/kelpra-test-http-server --checks build/web/checks
import { spawn } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";

import { commandLine, launchChromium } from "./browser.mjs";

const options = commandLine();
if (!existsSync(path.join(options.checks, "fetch_client_checks.wasm"))) {
  console.log(`no browser build in ${options.checks}: make web builds it`);
  process.exit(77);
}

const server = spawn(options.server, [], { stdio: ["pipe", "pipe", "inherit"] });
const base = await new Promise((resolve, reject) => {
  let seen = "";
  server.stdout.setEncoding("utf8");
  server.stdout.on("data", (text) => {
    seen += text;
    const found = /serving (http:\/\/[0-9.:]+)/.exec(seen);
    if (found) resolve(found[1]);
  });
  server.on("exit", (code) => reject(new Error(`the test server ended (${code})`)));
});

const checksPage = "<!doctype html><script src='fetch_client_checks.js'></script>";
const types = { ".js": "text/javascript", ".wasm": "application/wasm" };
const browser = await launchChromium();
let result;
try {
  const page = await browser.newPage();
  page.on("console", (message) => console.log(message.text()));
  // The checks' own files come from the build; everything else goes to the server.
  await page.route(`${base}/checks/**`, (route) => {
    const name = new URL(route.request().url()).pathname.replace("/checks/", "");
    if (name === "index.html") return route.fulfill({ contentType: "text/html", body: checksPage });
    return route.fulfill({ contentType: types[path.extname(name)] || "application/octet-stream",
                           body: readFileSync(path.join(options.checks, path.basename(name))) });
  });
  await page.goto(`${base}/checks/index.html`);
  await page.waitForFunction(() => window.kelpraChecks, null, { timeout: 60000 });
  result = await page.evaluate(() => window.kelpraChecks);
} finally {
  await browser.close();
  server.stdin.end();
  server.kill();
}
process.exit(result && result.failed === 0 && result.passed > 0 ? 0 : 1);
