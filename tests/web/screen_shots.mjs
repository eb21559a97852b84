// The title, home, the store and the fishing scene at the screen sizes of a
// few phones and a tablet, for looking at (not part of the suite):
//
//   node tests/web/screen_shots.mjs --server build/dev/kelpra-material-server --page build/web/public
//        --materials build/dev/materials --shots /tmp/web-screens
import { mkdirSync } from "node:fs";
import path from "node:path";

import { commandLine, launchChromium, publishedTree, startMaterialServer } from "./browser.mjs";

const options = commandLine();
publishedTree(options.page);
mkdirSync(options.shots, { recursive: true });
const screens = [[390, 844, 3], [360, 800, 3], [412, 915, 2.625], [768, 1024, 2]];
const { server, base } = await startMaterialServer(options.server, options.materials, options.page);
const browser = await launchChromium();
try {
  for (const [width, height, ratio] of screens) {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio,
                                               isMobile: true, hasTouch: true });
    await context.addInitScript(() => { window.kelpraTestArguments = ["--dev", "skipTutorial=true", "--seed", "1"]; });
    const page = await context.newPage();
    const shown = (scene) => page.waitForFunction((s) => kelpraPage.shown.some((e) => e[0] === s), scene,
                                                  { timeout: 120000 });
    const shot = async (name) => {
      await page.waitForTimeout(2500);
      await page.screenshot({ path: path.join(options.shots, `${width}x${height}-${name}.png`) });
    };
    await page.goto(base + "/");
    await shown("source.opening");
    await shot("title");
    // Start, the touch control, the area's download, home.
    await page.evaluate(() => kelpraTest.runScript("tap 360 710\nwait 1500\ntap 360 720\n"));
    await shown("source.home");
    await shot("home");
    await page.evaluate(() => kelpraTest.runScript("goto source.store {}\n"));
    await shown("source.store");
    await shot("store");
    // Home again, the fishing button and the fee, the loading screen, the water.
    await page.evaluate(() => kelpraTest.runScript("goto source.home {}\nwait 2000\ntap 510 630\nwait 1500\ntap 360 810\n"));
    await shown("source.play");
    await page.waitForTimeout(3000);
    await shot("fishing");
    await context.close();
    console.log(`${width} x ${height}: title, home, store and fishing in ${options.shots}`);
  }
} finally {
  await browser.close();
  server.kill();
}
