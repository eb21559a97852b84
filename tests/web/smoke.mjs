// The browser build in Debian's headless Chromium at a phone's viewport: the
// page served by the material server, a tap starts the game, the control
// choice, the area's download, home; a reload keeps the save and the pictures.
//
//   node tests/web/smoke.mjs --server build/dev/kelpra-material-server --page build/web/public
//        --materials build/dev/materials --shots DIR
import { spawn } from "node:child_process";
import { mkdirSync } from "node:fs";

import {
  commandLine, followScenes, launchChromium, openGame, phone, publishedTree, screenshot, startMaterialServer,
  startWithTouch, waitForScene,
} from "./browser.mjs";

const options = commandLine();
const shots = options.shots;
mkdirSync(shots, { recursive: true });

let failures = 0;
function check(what, ok, detail = "") {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}${detail ? " (" + detail + ")" : ""}`);
  if (!ok) failures++;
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

async function waitFor(page, what, test, ms) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if (await test()) {
      check(what, true);
      return true;
    }
    await page.waitForTimeout(250);
  }
  check(what, false, `not within ${ms} ms`);
  return false;
}

publishedTree(options.page);
const { server, base } = await startMaterialServer(options.server, options.materials, options.page);
const browser = await launchChromium();
try {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const downloads = [];
  const scenes = followScenes(page);
  const fonts = [];
  page.on("request", (request) => {
    if (request.url().includes("/dl/")) downloads.push(request.url());
    if (request.url().includes("/fonts/")) fonts.push(request.url());
  });
  page.on("pageerror", (error) => check("no error in the page", false, error.message));
  const silent = [];
  page.on("console", (message) => { if (/stays silent|cannot decode a track/.test(message.text())) silent.push(message.text()); });

  await openGame(page, base + "/");
  await waitFor(page, "the title is drawn", async () =>
    (await variety(page, await screenshot(page, shots, "1-title.png"))) > 0.05, 30000);
  await page.waitForTimeout(3000);
  check("the Japanese font is not part of an English player's first load", fonts.length === 0, fonts.join(" "));

  check("start and the control choice leave the opening", await startWithTouch(page, scenes, shots));
  const downloaded = await waitFor(page, "the area's pictures arrive and home shows", async () => {
    const files = await keptFiles(page).catch(() => []);
    return scenes.includes("source.home") &&
           files.filter((f) => f.startsWith("/kelpra/caches/")).length >= downloads.length;
  }, 90000);
  await page.waitForTimeout(2000);
  const home = await screenshot(page, shots, "3-home.png");
  check("home is drawn", downloaded && (await variety(page, home)) > 0.05, `${downloads.length} pictures`);

  const kept = await keptFiles(page);
  check("the save is in IndexedDB", kept.includes("/kelpra/documents/kelpra.db"));

  // The title's track, fetched when it first played, was decoded by the browser for the mixer.
  const track = await page.evaluate(() => {
    const bytes = Module.FS.readFile("/resources/music/opening.mp3");
    const view = new DataView(bytes.buffer, bytes.byteOffset);
    return { tag: String.fromCharCode(...bytes.subarray(0, 4)), rate: view.getUint32(24, true),
             output: Module.SDL2.audioContext.sampleRate, seconds: view.getUint32(40, true) / 4 / view.getUint32(24, true) };
  });
  check("the title's track is a WAV at the sound output's rate", track.tag === "RIFF" && track.rate === track.output &&
        track.seconds > 1, JSON.stringify(track));
  check("every track that played was loaded by the mixer", silent.length === 0, silent.join(" "));

  const first = downloads.length;
  await openGame(page, base + "/");
  await page.waitForTimeout(4000);
  const seen = scenes.length;
  await startWithTouch(page, scenes);
  check("home after the reload", await waitForScene(page, scenes, "source.home", seen, 60000));
  await page.waitForTimeout(2000);
  const again = await screenshot(page, shots, "4-home-after-reload.png");
  check("home again after the reload", (await variety(page, again)) > 0.05);
  check("the reload downloads no picture again", downloads.length === first, `${downloads.length - first} more`);
  check("the save is still in IndexedDB", (await keptFiles(page)).includes("/kelpra/documents/kelpra.db"));

  // The browser's back is the game's back key: the page stays, the game answers it.
  const url = page.url();
  await page.evaluate(() => history.back());
  await page.waitForTimeout(1500);
  await screenshot(page, shots, "5-back.png");
  check("the browser's back stays in the game", page.url() === url && !(await page.evaluate(() => ABORT)));
} finally {
  await browser.close();
  server.kill();
}
console.log(`${failures === 0 ? "passed" : "failed"}; screenshots in ${shots}`);
process.exit(failures === 0 ? 0 : 1);
