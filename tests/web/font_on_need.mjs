// The Japanese font is fetched only when Japanese is first drawn: an English
// first visit reaches home without it (home's hidden bonus window is built
// with a Japanese text); the settings screen, which names the language
// "日本語", fetches and draws it; switched to Japanese, home's windows are
// drawn with it.
//
//   node tests/web/font_on_need.mjs --server build/dev/kelpra-material-server --page build/web/public
//        --materials build/dev/materials [--shots DIR]
import { mkdirSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import {
  check, commandLine, followScenes, openGame, pagePoint, phone, runBrowserTest, startWithTouch, variety, waitForScene, waitUntil,
} from "./browser.mjs";

const options = commandLine();
const shots = options.shots || path.join(os.tmpdir(), "kelpra-font-on-need");
mkdirSync(shots, { recursive: true });
await runBrowserTest(async ({ base, browser }) => {
  const context = await browser.newContext({ ...phone, locale: "en-US" });
  await context.addInitScript(() => { window.kelpraTestArguments = ["--dev", "skipTutorial=true"]; });
  const page = await context.newPage();
  const scenes = followScenes(page);
  const fontFetches = [];
  page.on("requestfinished", async (request) => {
    if (!/\/fonts\/ipag\b/.test(request.url())) return;
    const response = await request.response();
    fontFetches.push(response ? response.status() : 0);
  });
  const run = (script) => page.evaluate((text) => kelpraTest.runScript(text), script);

  await openGame(page, base + "/");
  check("an English visit starts", await startWithTouch(page, scenes));
  check("home is reached", await waitForScene(page, scenes, "source.home", 0, 60000));
  await page.waitForTimeout(3000);  // home built, drawn, its bonus window with it
  check("home in English fetched no Japanese font", fontFetches.length === 0, `${fontFetches.length} fetches`);

  const atSettings = scenes.length;
  await run("tap 80 1339\n");  // the settings button, bottom left
  check("the settings screen is shown", await waitForScene(page, scenes, "source.config", atSettings, 20000));
  check("its \"日本語\" fetches the Japanese font",
        await waitUntil(page, async () => fontFetches.includes(200), 60000), `${fontFetches}`);
  await page.waitForTimeout(1500);
  // The language switch's right label, left-aligned 110 right of the panel's centre.
  const [left, top] = pagePoint(470, 665), [right, bottom] = pagePoint(590, 710);
  const label = await page.screenshot({ path: path.join(shots, "settings.png"),
                                        clip: { x: left, y: top, width: right - left, height: bottom - top } });
  check("\"日本語\" is drawn", (await variety(page, label)) > 0.05);

  // The language knob from English (left) to Japanese (right), then home.
  await run("press 325 687\nmove 355 687\nmove 395 687\nrelease 395 687\nwait 600\ntap 640 1339\n");
  const atHome = scenes.length;
  check("home again", await waitForScene(page, scenes, "source.home", atHome, 20000));
  // Home's own words are pictures; the fishing button's window has texts of the chosen language.
  await page.waitForTimeout(2000);
  await run("tap 510 630\nwait 1500\n");
  await page.waitForTimeout(2500);
  const [windowLeft, windowTop] = pagePoint(40, 360), [windowRight, windowBottom] = pagePoint(680, 760);
  const window = await page.screenshot({ path: path.join(shots, "home-fee-window-japanese.png"),
                                         clip: { x: windowLeft, y: windowTop, width: windowRight - windowLeft,
                                                 height: windowBottom - windowTop } });
  check("the fee window's Japanese is drawn", (await variety(page, window)) > 0.05);
  check("the font was fetched once", fontFetches.length === 1, `${fontFetches}`);
  check("the game has the font", await page.evaluate(() => Module.FS.analyzePath("/resources/fonts/ipag.ttf").exists));
});
