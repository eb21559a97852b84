// After one visit the game starts with the network off, keeps its save and
// has the pictures of every scene; Chromium finds it installable.
//
//   node tests/web/offline_install.mjs --server build/dev/kelpra-material-server --page build/web/public
//        --materials build/dev/materials
import { mkdtempSync, readdirSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import {
  check, commandLine, failures, followScenes, launchWithProfile, openGame, publishedTree, startMaterialServer,
  startWithTouch, waitForScene, waitUntil,
} from "./browser.mjs";
import { keptFiles, saveFile } from "./kept_files.mjs";

const options = commandLine();
publishedTree(options.page);

// The tree holds the page, its worker and manifest, and files named by their content, each maybe
// with its compressed copies: nothing of the build beside them.
const published = readdirSync(options.page, { recursive: true, withFileTypes: true }).filter((e) => e.isFile())
  .map((e) => path.relative(options.page, path.join(e.parentPath ?? e.path, e.name)));
const stray = published.filter((name) => !/^(index\.html|sw\.js|manifest\.webmanifest)(\.gz|\.br)?$/.test(name) &&
                                         !/\.[0-9a-f]{8,}\.[a-z0-9]+(\.gz|\.br)?$/.test(name));
check("the published tree holds only the page and files named by their content", stray.length === 0, stray.join(" "));
const { server, base } = await startMaterialServer(options.server, options.materials, options.page);
const profile = mkdtempSync(path.join(os.tmpdir(), "kelpra-web-profile-"));
const context = await launchWithProfile(profile);
try {
  const page = context.pages()[0] || await context.newPage();
  const scenes = followScenes(page);
  page.on("pageerror", (error) => check("no error in the page", false, error.message));
  page.on("crash", () => check("the page does not crash", false));
  await openGame(page, base + "/");
  check("start and the control choice leave the opening", await startWithTouch(page, scenes));
  check("home on the first visit", await waitForScene(page, scenes, "source.home", 0, 90000));

  // What the service worker should keep: the code and every package.
  const missingFromWorker = () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active || !navigator.serviceWorker.controller) return ["the worker itself"];
    const kept = (await (await caches.open("kelpra-files")).keys()).map((r) => new URL(r.url).pathname.slice(1));
    const wanted = Object.values(kelpraBuild.packages).map((p) => p.url)
      .concat(["kelpra.wasm", "kelpra.js", "page.js"].map((name) => kelpraBuild.files[name]));
    return wanted.filter((name) => !kept.includes(name));
  });
  const everyFileKept = await waitUntil(page, async () => (await missingFromWorker()).length === 0, 120000);
  check("the service worker keeps the code and every package", everyFileKept,
        everyFileKept ? "" : "missing " + (await missingFromWorker()).join(" "));

  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  check("Chromium reports no installability errors", installabilityErrors.length === 0,
        JSON.stringify(installabilityErrors));
  const { errors, data } = await cdp.send("Page.getAppManifest");
  const manifest = JSON.parse(data || "{}");
  check("the manifest reads without errors, standalone in portrait",
        errors.length === 0 && manifest.display === "standalone" && manifest.orientation === "portrait",
        JSON.stringify(errors));

  await page.waitForTimeout(2000);  // the last write-back
  const before = (await keptFiles(page))[saveFile];
  await context.setOffline(true);
  const seen = scenes.length;
  await openGame(page, base + "/");
  check("offline, the reload shows the title", scenes.slice(seen).includes("source.opening"));
  await startWithTouch(page, scenes);
  check("offline, home after the title", await waitForScene(page, scenes, "source.home", seen, 60000));
  const after = (await keptFiles(page))[saveFile];
  check("the save is kept", before && after && after.header === "SQLite format 3" && after.size >= before.size,
        JSON.stringify({ before, after }));
  const playPicture = await page.evaluate(() => kelpraBuild.packages.play.files[0][0]);
  const fishingReady = await waitUntil(page, () => page.evaluate((file) =>
    kelpraPage.sceneReady("source.play") && Module.FS.analyzePath(file).exists, playPicture), 20000);
  check("offline, the fishing scene's pictures are there", fishingReady, playPicture);
} finally {
  await context.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
console.log(failures() === 0 ? "passed" : "failed");
process.exit(failures() === 0 ? 0 : 1);
