// What the browser tests share: their options and Debian's headless Chromium.
import { spawn } from "node:child_process";
import { existsSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

// "--name value" pairs of the command line.
export function commandLine() {
  const words = process.argv.slice(2);
  const options = {};
  for (let i = 0; i + 1 < words.length; i += 2) options[words[i].replace(/^--/, "")] = words[i + 1];
  return options;
}

// Software WebGL: the machine has no GPU. Nothing but the page's own server is reached.
export const chromiumFlags = ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                              "--ignore-gpu-blocklist", "--autoplay-policy=no-user-gesture-required",
                              "--disable-background-networking"];
export function launchChromium(executablePath = "/usr/bin/chromium") {
  return chromium.launch({ executablePath, args: chromiumFlags });
}

// A browser profile of its own on disk, as a phone's browser has (an
// in-memory one counts as incognito, where nothing installs).
export function launchWithProfile(folder, executablePath = "/usr/bin/chromium") {
  return chromium.launchPersistentContext(folder, { executablePath, args: chromiumFlags, ...phone });
}

// A check's outcome on the log; `failures()` counts the failed ones.
let failed = 0;
export function check(what, ok, detail = "") {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}${detail ? " (" + detail + ")" : ""}`);
  if (!ok) failed++;
  return ok;
}
export const failures = () => failed;

export async function waitUntil(page, test, ms) {
  for (const until = Date.now() + ms; Date.now() < until;) {
    try {
      if (await test()) return true;
    } catch (error) {
      // The page reloaded while it was asked (a second tab that gets the save does): ask again.
      if (!/context was destroyed|navigat/i.test(error.message)) throw error;
    }
    await page.waitForTimeout(250);
  }
  return false;
}

// The published tree (make web), or exit 77: the test is skipped without it.
export function publishedTree(folder) {
  if (!existsSync(path.join(folder, "index.html")) || !existsSync(path.join(folder, "sw.js"))) {
    console.log(`no published browser build in ${folder}: make web writes it`);
    process.exit(77);
  }
  return folder;
}

// The phone the page is shown on, and the game's 720 x 1280 content area letterboxed into it.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const scale = Math.min(phone.viewport.width / 720, phone.viewport.height / 1280);
const left = (phone.viewport.width - 720 * scale) / 2, top = (phone.viewport.height - 1280 * scale) / 2;
// The content's coordinates of the page's bottom edge (below 1280 on a tall phone).
export const contentBottom = (phone.viewport.height - top) / scale;
export const pagePoint = (x, y) => [left + x * scale, top + y * scale];

export async function tap(page, x, y) {
  const [px, py] = pagePoint(x, y);
  await page.touchscreen.tap(px, py);
}

export async function screenshot(page, folder, name) {
  const png = await page.screenshot();
  writeFileSync(path.join(folder, name), png);
  return png;
}

// The material server on a free port, serving the page too: resolves to it and its address.
export function startMaterialServer(program, materials, pageFolder) {
  return new Promise((resolve, reject) => {
    const server = spawn(program, ["--host", "127.0.0.1", "--port", "0", "--root", materials, "--web", pageFolder],
                         { stdio: ["ignore", "pipe", "inherit"] });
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

// Opens the page and waits until the game's first scene is shown.
// A browser test: the published tree behind the material server and one
// Chromium for `test` ({ options, base, browser }); the process ends with the
// checks' verdict.
export async function runBrowserTest(test) {
  const options = commandLine();
  publishedTree(options.page);
  const { server, base } = await startMaterialServer(options.server, options.materials, options.page);
  const browser = await launchChromium();
  try {
    await test({ options, base, browser });
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(failures() === 0 ? "passed" : "failed");
  process.exit(failures() === 0 ? 0 : 1);
}

export async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => typeof kelpraPage !== "undefined" && kelpraPage.shown.length > 0, null,
                             { timeout: 60000 });
}

// The scenes the game goes to, from its log.
export function followScenes(page) {
  const scenes = [];
  page.on("console", (message) => {
    console.log(`page: ${message.text()}`);
    const scene = /^kelpra: scene (\S+)/.exec(message.text());
    if (scene) scenes.push(scene[1]);
  });
  return scenes;
}

// Taps start and then the touch control until the game leaves the opening
// (a tap can land before a button is there on a slow machine).
export async function startWithTouch(page, scenes, shots) {
  const before = scenes.length;
  for (let attempt = 0; attempt < 4 && scenes.length === before; attempt++) {
    await tap(page, 360, 710);  // start
    await page.waitForTimeout(1500);
    if (attempt === 0 && shots) await screenshot(page, shots, "2-control-choice.png");
    await tap(page, 360, 720);  // touch control
    for (let waited = 0; waited < 5000 && scenes.length === before; waited += 250) await page.waitForTimeout(250);
  }
  return scenes.length > before;
}

export async function waitForScene(page, scenes, name, from, ms) {
  for (const until = Date.now() + ms; Date.now() < until;) {
    if (scenes.slice(from).includes(name)) return true;
    await page.waitForTimeout(250);
  }
  return false;
}

// Share of sampled pixels that differ from the first: 0 for a blank screen.
export async function variety(page, png) {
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
