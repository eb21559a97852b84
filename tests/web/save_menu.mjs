// The page's own menu: "Download my save" hands over the save as one file,
// "Load a save" refuses a file that is no save (the save as it was) and makes
// a good one the save, on which the game starts again; "Share a picture"
// gives a PNG of the screen (a download where the browser cannot share).
//
//   node tests/web/save_menu.mjs --server build/dev/kelpra-material-server --page build/web/public
//        --materials build/dev/materials
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import {
  check, followScenes, openGame, phone, runBrowserTest, startWithTouch, waitForScene, waitUntil,
} from "./browser.mjs";
import { keptFiles, saveFile } from "./kept_files.mjs";

const folder = mkdtempSync(path.join(os.tmpdir(), "kelpra-save-menu-"));

// What the save holds of the player's own: gold, diamonds, items, records.
function holdings(file) {
  return execFileSync("sqlite3", [file, "SELECT gold, diamond, (SELECT count(*) FROM myitem), " +
                                        "(SELECT count(*) FROM library) FROM udb"], { encoding: "utf8" }).trim();
}

async function choose(page, item) {
  await page.click("#menu-button");
  await page.waitForSelector("#menu", { state: "visible" });
  if (item) await page.click(item);
}

async function download(page, item, name) {
  const [file] = await Promise.all([page.waitForEvent("download", { timeout: 30000 }), choose(page, item)]);
  const saved = path.join(folder, name);
  await file.saveAs(saved);
  await page.click("#menu-close");
  return saved;
}

async function loadFile(page, file) {
  await choose(page, null);
  const [picker] = await Promise.all([page.waitForEvent("filechooser"), page.click("#menu-load")]);
  await picker.setFiles(file);
}

await runBrowserTest(async ({ base, browser }) => {
  const player = await browser.newContext(phone);
  const page = await player.newPage();
  const scenes = followScenes(page);
  await openGame(page, base + "/");
  check("the game reaches home", await startWithTouch(page, scenes) &&
        await waitForScene(page, scenes, "source.home", 0, 90000));

  await choose(page, null);
  const clock = await page.evaluate(() => kelpraTest.gameClock());
  await page.waitForTimeout(1000);
  const stood = await page.evaluate(() => kelpraTest.gameClock()) - clock;
  check("the game's clock stands while the menu is open", stood < 50, `${stood} ms on`);
  await page.click("#menu-close");
  await page.waitForTimeout(500);
  check("and goes on once it is closed", await page.evaluate(() => kelpraTest.gameClock()) - clock > 200);

  const mine = await download(page, "#menu-download", "mine.kelpra");
  const header = readFileSync(mine).subarray(0, 15).toString("latin1");
  check("Download my save gives the save as one file", header === "SQLite format 3", header);
  const owned = holdings(mine);
  check("that file holds the player's gold, diamonds, items and records", /^\d+\|\d+\|[1-9]\d*\|\d+$/.test(owned), owned);

  const before = (await keptFiles(page))[saveFile];
  const junk = path.join(folder, "junk.kelpra");
  execFileSync("sh", ["-c", `printf 'not a save' > ${junk}`]);
  await loadFile(page, junk);
  const refused = await waitUntil(page, () => page.evaluate(() =>
    /not taken|読み込めません/.test(document.getElementById("menu-message").textContent)), 10000);
  check("Load a save refuses a file that is no save, saying why", refused,
        await page.evaluate(() => document.getElementById("menu-message").textContent));
  await page.click("#menu-close");
  await page.waitForTimeout(500);
  const after = (await keptFiles(page))[saveFile];
  check("and the save is as it was", before && after && before.sum === after.sum && before.size === after.size);

  const picture = await download(page, "#menu-share", "screen.png");
  const png = readFileSync(picture);
  check("Share a picture gives a PNG of the screen", png.subarray(1, 4).toString("latin1") === "PNG" &&
        png.length > 20000, `${png.length} bytes`);
  await player.close();

  // Another browser: a first visit, then the downloaded save loaded there.
  const other = await browser.newContext(phone);
  const second = await other.newPage();
  const secondScenes = followScenes(second);
  await openGame(second, base + "/");
  await loadFile(second, mine);
  const restarted = await waitUntil(second, () => second.evaluate(() =>
    typeof kelpraPage !== "undefined" && kelpraPage.shown.length > 0 && performance.navigation.type === 1)
    .catch(() => false), 60000);
  check("a good file becomes the save and the game starts again on it", restarted);
  const theirs = await download(second, "#menu-download", "theirs.kelpra");
  check("with the same gold, diamonds, items and records", holdings(theirs) === owned, `${holdings(theirs)} vs ${owned}`);
  check("and plays on from it to home", await startWithTouch(second, secondScenes) &&
        await waitForScene(second, secondScenes, "source.home", 0, 90000));
  await other.close();
});
