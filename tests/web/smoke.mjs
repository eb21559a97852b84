// The browser build in Debian's headless Chromium at a phone's viewport: the
// page served by the material server, a tap starts the game, the control
// choice, the area's download, home; a reload keeps the save and the pictures.
//
//   node tests/web/smoke.mjs --server build/dev/kelpra-material-server --page build/web
//        --materials build/dev/materials --shots DIR
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";

import { commandLine, launchChromium } from "./browser.mjs";

const options = commandLine();
const shots = options.shots;
mkdirSync(shots, { recursive: true });

const viewport = { width: 390, height: 844 };
// The game's 720 x 1280 content area, letterboxed into the viewport.
const scale = Math.min(viewport.width / 720, viewport.height / 1280);
const at = (x, y) => [(viewport.width - 720 * scale) / 2 + x * scale, (viewport.height - 1280 * scale) / 2 + y * scale];

let failures = 0;
function check(what, ok, detail = "") {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}${detail ? " (" + detail + ")" : ""}`);
  if (!ok) failures++;
}

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn(options.server, ["--host", "127.0.0.1", "--port", "0", "--root", options.materials,
                                          "--web", options.page], { stdio: ["ignore", "pipe", "inherit"] });
    server.stdout.setEncoding("utf8");
    let seen = "";
    server.stdout.on("data", (text) => {
      seen += text;
      const found = /material server on (http:\/\/[0-9.:]+)/.exec(seen);
      if (found) resolve({ server, base: found[1] });
    });
    server.on("exit", (code) => reject(new Error(`the material server ended (${code})`)));
  });
}

// Share of sampled pixels that differ from the first: 0 for a blank screen.
async function variety(page, png) {
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let differing = 0, samples = 0;
    for (let i = 0; i < pixels.length; i += 4 * 97, samples++) {
      if (Math.abs(pixels[i] - pixels[0]) + Math.abs(pixels[i + 1] - pixels[1]) + Math.abs(pixels[i + 2] - pixels[2]) > 30)
        differing++;
    }
    return differing / samples;
  }, png.toString("base64"));
}

async function screenshot(page, name) {
  const png = await page.screenshot();
  writeFileSync(path.join(shots, name), png);
  return png;
}

async function tap(page, x, y) {
  const [px, py] = at(x, y);
  await page.touchscreen.tap(px, py);
}

// The files the page keeps in IndexedDB below the lasting folder.
async function keptFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/kelpra");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const keys = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
      keys.onsuccess = () => resolve(keys.result);
      keys.onerror = () => reject(keys.error);
    };
  }));
}

// Taps start and then the touch control until the game leaves the opening
// (a tap can land before a button is there on a slow machine).
async function startWithTouch(page, scenes) {
  const before = scenes.length;
  for (let attempt = 0; attempt < 4 && scenes.length === before; attempt++) {
    await tap(page, 360, 710);  // start
    await page.waitForTimeout(1500);
    if (attempt === 0) await screenshot(page, "2-control-choice.png");
    await tap(page, 360, 720);  // touch control
    for (let waited = 0; waited < 5000 && scenes.length === before; waited += 250) await page.waitForTimeout(250);
  }
  return scenes.length > before;
}

async function waitFor(page, what, test, ms) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if (await test()) return true;
    await page.waitForTimeout(250);
  }
  check(what, false, `not within ${ms} ms`);
  return false;
}

if (!existsSync(path.join(options.page, "kelpra.wasm"))) {
  console.log(`no browser build in ${options.page}: make web builds it`);
  process.exit(77);
}
const { server, base } = await startServer();
const browser = await launchChromium();
try {
  const context = await browser.newContext({ viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const downloads = [];
  const scenes = [];  // the game logs each scene it goes to
  page.on("request", (request) => { if (request.url().includes("/dl/")) downloads.push(request.url()); });
  page.on("console", (message) => {
    console.log(`page: ${message.text()}`);
    const scene = /^scene (\S+)/.exec(message.text());
    if (scene) scenes.push(scene[1]);
  });
  page.on("pageerror", (error) => check("no error in the page", false, error.message));

  await page.goto(base + "/");
  await page.waitForFunction(() => document.getElementById("loading").style.display === "none", null,
                             { timeout: 60000 });
  await page.waitForTimeout(4000);
  const title = await screenshot(page, "1-title.png");
  check("the title is drawn", (await variety(page, title)) > 0.05);

  check("start and the control choice leave the opening", await startWithTouch(page, scenes));
  const downloaded = await waitFor(page, "the area's pictures arrive and home shows", async () => {
    const files = await keptFiles(page).catch(() => []);
    return scenes.includes("source.home") &&
           files.filter((f) => f.startsWith("/kelpra/caches/")).length >= downloads.length;
  }, 90000);
  await page.waitForTimeout(2000);
  const home = await screenshot(page, "3-home.png");
  check("home is drawn", downloaded && (await variety(page, home)) > 0.05, `${downloads.length} pictures`);

  const kept = await keptFiles(page);
  check("the save is in IndexedDB", kept.includes("/kelpra/documents/kelpra.db"));

  const first = downloads.length;
  await page.reload();
  await page.waitForFunction(() => document.getElementById("loading").style.display === "none", null,
                             { timeout: 60000 });
  await page.waitForTimeout(4000);
  const seen = scenes.length;
  await startWithTouch(page, scenes);
  await waitFor(page, "home after the reload", async () => scenes.slice(seen).includes("source.home"), 60000);
  await page.waitForTimeout(2000);
  const again = await screenshot(page, "4-home-after-reload.png");
  check("home again after the reload", (await variety(page, again)) > 0.05);
  check("the reload downloads no picture again", downloads.length === first, `${downloads.length - first} more`);
  check("the save is still in IndexedDB", (await keptFiles(page)).includes("/kelpra/documents/kelpra.db"));
} finally {
  await browser.close();
  server.kill();
}
console.log(`${failures === 0 ? "passed" : "failed"}; screenshots in ${shots}`);
process.exit(failures === 0 ? 0 : 1);
