// One tab at a time holds the save: a second tab of the game shows a notice
// and never starts (so never writes) until the first is closed, and then goes
// on from its save; a page closed in the middle of a write-back leaves a whole
// save behind.
//
//   node tests/web/save_guard.mjs --server build/dev/kelpra-material-server --page build/web/public
//        --materials build/dev/materials
import {
  check, followScenes, openGame, phone, runBrowserTest, startWithTouch, waitForScene, waitUntil,
} from "./browser.mjs";
import { keptFiles, saveFile } from "./kept_files.mjs";

await runBrowserTest(async ({ base, browser }) => {
  const context = await browser.newContext(phone);
  const first = await context.newPage();
  const scenes = followScenes(first);
  await openGame(first, base + "/");

  const second = await context.newPage();
  await second.goto(base + "/");
  const notice = await waitUntil(second, () => second.evaluate(() =>
    getComputedStyle(document.getElementById("notice")).display !== "none"), 15000);
  check("the second tab shows the notice", notice,
        await second.evaluate(() => document.getElementById("notice").textContent));
  check("the second tab has not started the game", await second.evaluate(() => typeof Module === "undefined"));

  check("the first tab plays on to home", await startWithTouch(first, scenes) &&
        await waitForScene(first, scenes, "source.home", 0, 90000));
  await first.close();
  const started = await waitUntil(second, () => second.evaluate(() =>
    typeof kelpraPage !== "undefined" && kelpraPage.shown.length > 0), 60000);
  check("once the first tab is closed the second starts", started);
  const secondScenes = followScenes(second);
  check("and goes on from the first tab's save to home", await startWithTouch(second, secondScenes) &&
        await waitForScene(second, secondScenes, "source.home", 0, 60000));
  await second.close();

  // A first visit closed while its save and the area's pictures are being
  // written back, at a few moments; the next start finds a whole save.
  for (const delay of [0, 300, 1500, 4000]) {
    const fresh = await browser.newContext(phone);
    const page = await fresh.newPage();
    const seen = followScenes(page);
    await openGame(page, base + "/");
    await startWithTouch(page, seen);
    await page.waitForTimeout(delay);
    await page.close({ runBeforeUnload: false });
    const again = await fresh.newPage();
    const logged = [];
    again.on("console", (message) => logged.push(message.text()));
    const againScenes = followScenes(again);
    await openGame(again, base + "/");
    const files = await keptFiles(again);
    const save = files[saveFile];
    check(`closed ${delay} ms into the first download, the save is whole or not yet begun`,
          (!save || save.header === "SQLite format 3") && !Object.keys(files).some((f) => f.includes(".damaged")) &&
          !logged.some((line) => /damaged|cannot be read/i.test(line)), save ? `${save.size} bytes` : "no save yet");
    check("and the game plays on to home", await startWithTouch(again, againScenes) &&
          await waitForScene(again, againScenes, "source.home", 0, 90000));
    await fresh.close();
  }
});
