// The browser game on a phone-like machine, in Debian's headless Chromium:
// first visits over an emulated phone link (9 Mbit/s down, 150 ms round trip,
// the page's main thread slowed 4x), up to the title and on to home, with the
// published tree served as deployed (Debian's nginx with the tree's .gz
// copies, the deploy notes' cache headers, the material server behind it for
// /api/ and /dl/); interleaved with each, the same over the unthrottled
// loopback as the reference, and over the phone link from the material
// server's own --web. Then a minute of autoplay fishing at
// 390 x 844 x 3, in 15 s turns at 4x and at 1x CPU, with the frame times
// measured in the page.
//
//   make bench-web    (taskset -c ${KELPRA_BENCH_CORES:-0,1} node bench/web_phone.mjs --server ... --page build/web/public
//                      --materials build/dev/materials [--visits 10])
//
// The bytes are printed as received and as they would have been with each
// file's .br (nginx here has no brotli module).
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import net from "node:net";
import os from "node:os";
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
    const scene = /^kelpra: scene (\S+)/.exec(message.text());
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
  seen.backingAtTheEnd = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    return `${canvas.width} x ${canvas.height}`;
  });
  await context.close();
  return { seen, turns, stillFishing };
}

function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// nginx over the published tree as docs/deploy.md sets it up (gzip_static;
// Debian's brotli module is not installed here), passing the game's requests
// on to the material server.
async function startNginx(materialServer) {
  const work = mkdtempSync(path.join(os.tmpdir(), "kelpra-bench-nginx-"));
  const port = await freePort();
  const temp = ["client_body", "proxy", "fastcgi", "uwsgi", "scgi"].map((t) => `${t}_temp_path ${work};`).join(" ");
  writeFileSync(path.join(work, "nginx.conf"), `daemon off;
worker_processes 1;
${process.getuid() === 0 ? "user root;" : ""}
pid ${work}/nginx.pid;
error_log ${work}/error.log;
events { worker_connections 256; }
http {
  access_log off;
  ${temp}
  types { text/html html; text/javascript js; application/wasm wasm; application/manifest+json webmanifest;
          image/png png; font/ttf ttf; audio/mpeg mp3; application/octet-stream pack; }
  default_type application/octet-stream;
  server {
    listen 127.0.0.1:${port};
    root ${path.resolve(folder)};
    gzip_static on;
    location = / { try_files /index.html =404; add_header Cache-Control "no-cache"; }
    location ~ ^/(index\.html|sw\.js|manifest\.webmanifest)$ { add_header Cache-Control "no-cache"; }
    location ~ "\.[0-9a-f]{8,}\.[a-z0-9]+$" { add_header Cache-Control "public, max-age=31536000, immutable"; }
    location /api/ { proxy_pass ${materialServer}; }
    location /dl/ { proxy_pass ${materialServer}; }
  }
}
`);
  const nginx = spawn(existsSync("/usr/sbin/nginx") ? "/usr/sbin/nginx" : "nginx",
                      ["-c", path.join(work, "nginx.conf"), "-p", work], { stdio: "inherit" });
  for (let i = 0; i < 100; i++) {
    const up = await new Promise((resolve) => {
      const socket = net.connect(port, "127.0.0.1", () => { socket.end(); resolve(true); }).on("error", () => resolve(false));
    });
    if (up) break;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return { nginx, base: `http://127.0.0.1:${port}`, stop: () => { nginx.kill(); rmSync(work, { recursive: true, force: true }); } };
}

const cpus = readFileSync("/proc/self/status", "utf8").match(/Cpus_allowed_list:\s*(\S+)/)[1];
const load = readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");
const { server, base } = await startMaterialServer(options.server, options.materials, folder);
const deployed = await startNginx(base);
const browser = await launchChromium();
console.log(`web_phone: Debian's Chromium ${browser.version()} headless, cores ${cpus}, load average ${load} at the start`);
try {
  const runs = { phone: [], loopback: [], today: [] };
  const names = {
    phone: "as deployed (nginx, .gz copies), phone link (9 Mbit/s, 150 ms, 4x CPU)",
    loopback: "as deployed, loopback, unthrottled (reference)",
    today: "from the material server (--web), phone link",
  };
  const title = (r) => r.started ? (r.toTitle / 1000).toFixed(2) + " s" : "did not start: " + r.error;
  for (let i = 0; i < visits; i++) {
    runs.phone.push(await firstVisit(browser, deployed.base, true));
    runs.loopback.push(await firstVisit(browser, deployed.base, false));
    runs.today.push(await firstVisit(browser, base, true));
    console.log(`visit ${i + 1}, time to the title: deployed over the phone link ${title(runs.phone[i])}, ` +
                `loopback ${title(runs.loopback[i])}, the material server ${title(runs.today[i])}`);
  }
  for (const [name, list] of Object.entries(runs)) {
    const started = list.filter((r) => r.started);
    const home = started.filter((r) => r.bytesToHome);
    console.log(`${names[name]}:`);
    console.log(`  first visits started: ${started.length} of ${list.length}`);
    console.log(`  time to the title: median ${(median(started.map((r) => r.toTitle)) / 1000).toFixed(2)} s` +
                ` (mark 5 s on the phone link)`);
    console.log(`  bytes to the title: received ${mb(median(started.map((r) => r.bytesToTitle.sent)))}, with brotli` +
                ` where the tree has it ${mb(median(started.map((r) => r.bytesToTitle.compressed)))} (mark 3 MB)`);
    console.log(`  bytes to home with the first area's pictures: received ${mb(median(home.map((r) => r.bytesToHome.sent)))},` +
                ` with brotli ${mb(median(home.map((r) => r.bytesToHome.compressed)))} (mark 5 MB); home reached ${home.length} of ${list.length}`);
  }
  const medianTitle = (list) => median(list.filter((r) => r.started).map((r) => r.toTitle));
  console.log(`time to the title as deployed, phone link / loopback: ${(medianTitle(runs.phone) / medianTitle(runs.loopback)).toFixed(1)}`);

  const { seen, turns, stillFishing } = await fishingFrames(browser, deployed.base);
  console.log(`fishing, autoplay at 390 x 844 x 3 with touch: WebGL renderer "${seen.renderer}", canvas backing ` +
              `${seen.backing} when the turns began and ${seen.backingAtTheEnd} at the end, for a page of ${seen.css}; ` +
              `4 turns of 15 s at each rate, interleaved; ` +
              `the last scene ${stillFishing}`);
  const slow = frameFigures(turns[4]), fast = frameFigures(turns[1]);
  for (const [name, f] of [["4x CPU slow-down", slow], ["1x (reference)", fast]])
    console.log(`  ${name}: ${f.frames} frames, ${f.over34} over 34 ms (mark under 5 %), ${f.over700} over 700 ms ` +
                `(mark none), median ${f.median}, p99 ${f.p99}`);
  console.log(`  median frame, 4x / 1x: ${(parseFloat(slow.median) / parseFloat(fast.median)).toFixed(2)}`);
} finally {
  await browser.close();
  deployed.stop();
  server.kill();
}
