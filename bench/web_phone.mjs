// The browser game on a phone-like machine, in Debian's headless Chromium:
// first visits over an emulated phone link (9 Mbit/s down, 150 ms round trip,
// the page's main thread slowed 4x), each interleaved with one over the
// unthrottled loopback as the reference, up to the title and on to home; then
// a minute of autoplay fishing at 390 x 844 x 3, in 15 s turns at 4x and at 1x
// CPU, with the frame times measured in the page.
//
//   make bench-web    (taskset -c 0,1 node bench/web_phone.mjs --server ... --page build/web/public
//                      --materials build/dev/materials [--visits 10])
//
// Until the material server sends the published .br / .gz copies, it sends
// every file as it is: the bytes are printed both as sent and as the browser
// would receive them compressed (each file's .br, else .gz, where there is one).
import { existsSync, readFileSync, statSync } from "node:fs";
import path from "node:path";

import {
  commandLine, launchChromium, phone, publishedTree, startMaterialServer, startWithTouch,
} from "../tests/web/browser.mjs";

const options = commandLine();
const folder = publishedTree(options.page);
const visits = Number(options.visits || 10);
const phoneLink = { offline: false, latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 / 4 };

const mb = (bytes) => (bytes / 1e6).toFixed(2) + " MB";
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};

// The size the browser would receive for a file of the published tree.
function compressedSize(address) {
  const file = path.join(folder, decodeURIComponent(new URL(address).pathname === "/" ? "/index.html"
                                                      : new URL(address).pathname));
  for (const encoded of [file + ".br", file + ".gz"]) if (existsSync(encoded)) return statSync(encoded).size;
  return null;
}

// Every response's bytes as they arrive, read through the developer tools.
async function watchBytes(cdp) {
  const requests = new Map();  // id -> { url, received, finished }
  cdp.on("Network.requestWillBeSent", (e) => requests.set(e.requestId, { url: e.request.url, received: 0, done: false }));
  cdp.on("Network.dataReceived", (e) => { const r = requests.get(e.requestId); if (r) r.received += e.encodedDataLength; });
  cdp.on("Network.responseReceived", (e) => {
    const r = requests.get(e.requestId);
    if (r) r.length = Number(e.response.headers["Content-Length"] || e.response.headers["content-length"] || 0);
  });
  cdp.on("Network.loadingFinished", (e) => {
    const r = requests.get(e.requestId);
    if (r) { r.received = e.encodedDataLength; r.done = true; }
  });
  await cdp.send("Network.enable");
  return () => {
    let sent = 0, compressed = 0;
    for (const r of requests.values()) {
      sent += r.received;
      const packed = r.url.startsWith("http") ? compressedSize(r.url) : null;
      compressed += packed === null || !r.length ? r.received : Math.min(r.received, packed * r.received / r.length);
    }
    return { sent, compressed };
  };
}

async function firstVisit(browser, base, throttled) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const bytes = await watchBytes(cdp);
  if (throttled) {
    await cdp.send("Network.emulateNetworkConditions", phoneLink);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  }
  const scenes = [];
  let failed = "";
  page.on("console", (message) => {
    const scene = /^scene (\S+)/.exec(message.text());
    if (scene) scenes.push(scene[1]);
    if (/could not start/.test(message.text())) failed = message.text();
  });
  const result = { started: false };
  try {
    await page.goto(base + "/", { waitUntil: "commit" });
    await page.waitForFunction(() => typeof kelpraPage !== "undefined" && kelpraPage.shown.length > 0, null,
                               { timeout: 90000, polling: 50 });
    result.toTitle = await page.evaluate(() => kelpraPage.shown[0][1]);
    result.bytesToTitle = bytes();
    result.started = !failed;
    if (await startWithTouch(page, scenes)) {
      await page.waitForFunction(() => kelpraPage.shown.some((s) => s[0] === "source.home"), null,
                                 { timeout: 120000, polling: 100 });
      result.bytesToHome = bytes();
    }
  } catch (error) {
    result.error = error.message.split("\n")[0];
  }
  await context.close();
  return result;
}

function frameFigures(times) {
  const over = (ms) => times.filter((t) => t > ms).length;
  const sorted = [...times].sort((a, b) => a - b);
  return {
    frames: times.length,
    over34: (100 * over(34) / times.length).toFixed(1) + " %",
    over700: over(700),
    median: median(times).toFixed(1) + " ms",
    p99: (sorted[Math.floor(sorted.length * 0.99)] || 0).toFixed(1) + " ms",
  };
}

async function fishingFrames(browser, base) {
  const context = await browser.newContext(phone);
  await context.addInitScript(() => { window.kelpraTestArguments = ["--dev", "skipTutorial=true", "--seed", "1"]; });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(base + "/");
  await page.waitForFunction(() => typeof kelpraPage !== "undefined" && kelpraPage.shown.length > 0, null,
                             { timeout: 90000 });
  // Start, touch control, the fishing button, the fee: on the water when the script's last wait ends.
  await page.evaluate(() => kelpraTest.runScript(
    "wait 4000\ntap 360 710\nwait 1500\ntap 360 720\nwait 12000\ntap 510 630\nwait 1500\ntap 360 810\nwait 11000\n" +
    "autoplay 1000\n"));
  await page.waitForFunction(() => kelpraPage.shown.some((s) => s[0] === "source.play"), null, { timeout: 120000 });
  await page.waitForTimeout(5000);
  const seen = await page.evaluate(() => {
    const probe = document.createElement("canvas").getContext("webgl");
    const info = probe && probe.getExtension("WEBGL_debug_renderer_info");
    const canvas = document.getElementById("canvas");
    return { renderer: info ? probe.getParameter(info.UNMASKED_RENDERER_WEBGL) : "unknown",
             backing: `${canvas.width} x ${canvas.height}`, css: `${innerWidth} x ${innerHeight}` };
  });
  const turns = { 4: [], 1: [] };
  for (let turn = 0; turn < 8; turn++) {
    const rate = turn % 2 === 0 ? 4 : 1;
    await cdp.send("Emulation.setCPUThrottlingRate", { rate });
    await page.evaluate(() => kelpraTest.recordFrames());
    await page.waitForTimeout(15000);
    turns[rate].push(...await page.evaluate(() => { const t = kelpraTest.frames; kelpraTest.frames = null; return t; }));
  }
  const stillFishing = await page.evaluate(() => kelpraPage.shown[kelpraPage.shown.length - 1][0]);
  await context.close();
  return { seen, turns, stillFishing };
}

const cpus = readFileSync("/proc/self/status", "utf8").match(/Cpus_allowed_list:\s*(\S+)/)[1];
const load = readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");
const { server, base } = await startMaterialServer(options.server, options.materials, folder);
const browser = await launchChromium();
console.log(`web_phone: Debian's Chromium ${browser.version()} headless, cores ${cpus}, load average ${load} at the start`);
try {
  const runs = { phone: [], loopback: [] };
  for (let i = 0; i < visits; i++) {
    runs.phone.push(await firstVisit(browser, base, true));
    runs.loopback.push(await firstVisit(browser, base, false));
    const p = runs.phone[i], l = runs.loopback[i];
    console.log(`visit ${i + 1}: phone link ${p.started ? (p.toTitle / 1000).toFixed(2) + " s to the title" : "did not start: " + p.error}` +
                `, loopback ${l.started ? (l.toTitle / 1000).toFixed(2) + " s" : "did not start: " + l.error}`);
  }
  for (const [name, list] of Object.entries(runs)) {
    const started = list.filter((r) => r.started);
    const home = started.filter((r) => r.bytesToHome);
    console.log(`${name === "phone" ? "phone link (9 Mbit/s, 150 ms, 4x CPU)" : "loopback, unthrottled (reference)"}:`);
    console.log(`  first visits started: ${started.length} of ${list.length}`);
    console.log(`  time to the title: median ${(median(started.map((r) => r.toTitle)) / 1000).toFixed(2)} s` +
                ` (mark 5 s on the phone link)`);
    console.log(`  bytes to the title: as the browser would receive them compressed ${mb(median(started.map((r) => r.bytesToTitle.compressed)))}` +
                ` (mark 3 MB), as sent now ${mb(median(started.map((r) => r.bytesToTitle.sent)))}`);
    console.log(`  bytes to home with the first area's pictures: compressed ${mb(median(home.map((r) => r.bytesToHome.compressed)))}` +
                ` (mark 5 MB), as sent now ${mb(median(home.map((r) => r.bytesToHome.sent)))}, home reached ${home.length} of ${list.length}`);
  }
  const ratio = median(runs.phone.filter((r) => r.started).map((r) => r.toTitle)) /
                median(runs.loopback.filter((r) => r.started).map((r) => r.toTitle));
  console.log(`  time to the title, phone link / loopback: ${ratio.toFixed(1)}`);

  const { seen, turns, stillFishing } = await fishingFrames(browser, base);
  console.log(`fishing, autoplay at 390 x 844 x 3 with touch: WebGL renderer "${seen.renderer}", canvas backing ` +
              `${seen.backing} for a page of ${seen.css}; 4 turns of 15 s at each rate, interleaved; ` +
              `the last scene ${stillFishing}`);
  const slow = frameFigures(turns[4]), fast = frameFigures(turns[1]);
  for (const [name, f] of [["4x CPU slow-down", slow], ["1x (reference)", fast]])
    console.log(`  ${name}: ${f.frames} frames, ${f.over34} over 34 ms (mark under 5 %), ${f.over700} over 700 ms ` +
                `(mark none), median ${f.median}, p99 ${f.p99}`);
  console.log(`  median frame, 4x / 1x: ${(parseFloat(slow.median) / parseFloat(fast.median)).toFixed(2)}`);
} finally {
  await browser.close();
  server.kill();
}
