// A phone that cannot hold the frame rate: the canvas draws fewer pixels from
// then on, fills the screen as before and takes touches where they were.
//
//   node tests/web/slow_phone.mjs --server build/dev/kelpra-material-server --page build/web/public
//        --materials build/dev/materials
import { check, followScenes, openGame, phone, runBrowserTest, startWithTouch } from "./browser.mjs";

await runBrowserTest(async ({ base, browser }) => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const scenes = followScenes(page);
  const canvas = () => page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { width: c.width, height: c.height, css: c.clientWidth + " x " + c.clientHeight };
  });
  await openGame(page, base + "/");
  const before = await canvas();
  check("the canvas draws three pixels for four units at first", before.width === 540 && before.height === 1168,
        JSON.stringify(before));
  // Slowed far past what the title can draw in a refresh.
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 20 });
  let after = before;
  for (let waited = 0; waited < 30000 && after.width === before.width; waited += 500) {
    await page.waitForTimeout(500);
    after = await canvas();
  }
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  check("slow, it draws nine pixels for sixteen units", after.width === 405 && after.height === 876, JSON.stringify(after));
  check("and still covers the page", after.css === before.css, `${before.css}, then ${after.css}`);
  check("start and the control choice take their touches where they were", await startWithTouch(page, scenes));
});
