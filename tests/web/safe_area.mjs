// A 9:21 phone with a notch and a home indicator (safe insets emulated by
// Chromium's developer tools): the canvas, the game's screen, lies inside the
// insets, so the header at its top is below the notch; a tap on a control
// at its bottom edge, above the home indicator, reaches that control.
//
//   node tests/web/safe_area.mjs --server build/dev/kelpra-material-server --page build/web/public
//        --materials build/dev/materials [--shots DIR]
import { mkdirSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import { check, commandLine, followScenes, openGame, runBrowserTest, waitForScene } from "./browser.mjs";

const options = commandLine();
const shots = options.shots || path.join(os.tmpdir(), "kelpra-safe-area");
mkdirSync(shots, { recursive: true });
const insets = { top: 47, right: 0, bottom: 34, left: 0 };
const screen = { width: 390, height: 910 };  // 9 : 21
await runBrowserTest(async ({ base, browser }) => {
  const context = await browser.newContext({ viewport: screen, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await context.addInitScript(() => { window.kelpraTestArguments = ["--dev", "skipTutorial=true"]; });
  const page = await context.newPage();
  const tools = await context.newCDPSession(page);
  await tools.send("Emulation.setSafeAreaInsetsOverride", { insets });
  const scenes = followScenes(page);
  await openGame(page, base + "/");

  const canvas = await page.evaluate(() => {
    const box = document.getElementById("canvas").getBoundingClientRect();
    return { left: box.left, top: box.top, width: box.width, height: box.height };
  });
  check("the canvas lies inside the safe insets",
        canvas.top === insets.top && canvas.left === insets.left &&
        canvas.height === screen.height - insets.top - insets.bottom && canvas.width === screen.width,
        JSON.stringify(canvas));

  // The content area letterboxed into the canvas as into a screen of its size; a touch is placed through it.
  const scale = Math.min(canvas.width / 720, canvas.height / 1280);
  const originY = (canvas.height - 1280 * scale) / 2 / scale;  // the content's rows above its top, Screen.TOP = -originY
  const at = (x, y) => [canvas.left + (canvas.width - 720 * scale) / 2 + x * scale,
                        canvas.top + (canvas.height - 1280 * scale) / 2 + y * scale];
  // Start and the touch control by the game's own script (content coordinates): the helpers'
  // page taps take the canvas to be the whole page.
  await page.evaluate(() => kelpraTest.runScript("wait 2500\ntap 360 710\nwait 1500\ntap 360 720\n"));
  check("home is reached", await waitForScene(page, scenes, "source.home", 0, 60000));
  await page.waitForTimeout(2500);
  await page.screenshot({ path: path.join(shots, "home-390x910-insets.png") });
  const before = scenes.length;
  // Home's settings button: 80 from the screen's left and bottom edges (Screen.BOTTOM - 80).
  const [x, y] = at(80, 1280 + originY - 80);
  check("the settings button lies above the home indicator", y + 40 * scale < screen.height - insets.bottom, `${y}`);
  // Again if it landed before the button had slid in (a slow machine).
  let opened = false;
  for (let attempt = 0; attempt < 4 && !opened; attempt++) {
    await page.touchscreen.tap(x, y);
    opened = await waitForScene(page, scenes, "source.config", before, 5000);
  }
  if (!opened) await page.screenshot({ path: path.join(shots, "settings-not-opened.png") });
  check("a tap on it opens the settings", opened);
});
