// Goes fishing in the page with touch, the way a player's thumb would, and
// keeps screenshots of the way: home, the fee, the cast, the bite, the fight.
// Not part of the suite (a fish bites when it will); run by hand after make web:
//
//   node tests/web/fishing_shots.mjs --server build/dev/kelpra-material-server --page build/web/public
//        --materials build/dev/materials --shots /tmp/web-shots
import { mkdirSync } from "node:fs";

import {
  commandLine, contentBottom, followScenes, launchChromium, openGame, pagePoint, phone, screenshot,
  startMaterialServer, startWithTouch, tap, waitForScene,
} from "./browser.mjs";

const options = commandLine();
const shots = options.shots;
mkdirSync(shots, { recursive: true });

const { server, base } = await startMaterialServer(options.server, options.materials, options.page);
const browser = await launchChromium();
try {
  const page = await browser.newPage(phone);
  const scenes = followScenes(page);
  const touch = await page.context().newCDPSession(page);
  const finger = (type, x, y) => {
    const [px, py] = pagePoint(x, y);
    return touch.send("Input.dispatchTouchEvent",
                      { type, touchPoints: type === "touchEnd" ? [] : [{ x: px, y: py, id: 1 }] });
  };

  await openGame(page, base + "/");
  await page.waitForTimeout(4000);
  await startWithTouch(page, scenes);
  await waitForScene(page, scenes, "source.home", 0, 90000);
  await page.waitForTimeout(2500);
  await tap(page, 609, 758);  // the tutorial's skip
  await page.waitForTimeout(1500);
  await tap(page, 220, 745);  // OK
  await page.waitForTimeout(2000);
  await screenshot(page, shots, "6-home-no-tutorial.png");
  await tap(page, 510, 630);  // go fishing
  await page.waitForTimeout(1500);
  await screenshot(page, shots, "7-fee.png");
  await tap(page, 360, 810);  // pay the fee
  const seen = scenes.length;
  await waitForScene(page, scenes, "source.play", seen, 60000);
  await page.waitForTimeout(4000);
  await screenshot(page, shots, "8-fishing.png");

  // The throw button: held, then let go to cast.
  const button = [360, contentBottom - 450];
  await finger("touchStart", ...button);
  await page.waitForTimeout(2000);
  await screenshot(page, shots, "9-holding-the-cast.png");
  await finger("touchEnd", ...button);
  await page.waitForTimeout(3000);
  await screenshot(page, shots, "10-cast.png");

  // Wait for the bite, tapping the hook button now and then; then reel, the
  // thumb held on the button and wiggled.
  for (let second = 0; second < 25; second++) {
    await tap(page, ...button);
    await page.waitForTimeout(1000);
  }
  await screenshot(page, shots, "11-waiting.png");
  await finger("touchStart", ...button);
  for (let step = 0; step < 60; step++) {
    await finger("touchMove", button[0] + (step % 2 ? 6 : -6), button[1]);
    await page.waitForTimeout(100);
    if (step === 30) await screenshot(page, shots, "12-reeling.png");
  }
  await finger("touchEnd", ...button);
  await page.waitForTimeout(2000);
  await screenshot(page, shots, "13-after-the-fight.png");
} finally {
  await browser.close();
  server.kill();
}
