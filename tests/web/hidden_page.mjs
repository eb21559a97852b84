// A hidden page: the game's clock stands, the sound pauses and nothing is
// drawn; on return all goes on.
//
//   node tests/web/hidden_page.mjs --server build/dev/kelpra-material-server --page build/web/public
//        --materials build/dev/materials
import { check, openGame, phone, runBrowserTest } from "./browser.mjs";

await runBrowserTest(async ({ base, browser }) => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await openGame(page, base + "/");
  await page.waitForTimeout(1000);
  // The browser automation cannot hide a headless page: the page is told so as a phone would tell it.
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => hidden ? "hidden" : "visible" });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  const state = () => page.evaluate(() => ({ clock: kelpraTest.gameClock(), drawn: kelpraTest.framesDrawn(),
                                             audio: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none" }));
  const shown = await state();
  await page.waitForTimeout(1000);
  const running = await state();
  check("the clock runs and frames are drawn while shown", running.clock > shown.clock && running.drawn > shown.drawn);
  await setHidden(true);
  const hid = await state();
  await page.waitForTimeout(2000);
  const hidden = await state();
  check("hidden, the game's clock stands", hidden.clock - hid.clock < 50, `${hidden.clock - hid.clock} ms on`);
  check("hidden, nothing is drawn", hidden.drawn - hid.drawn <= 1, `${hidden.drawn - hid.drawn} frames`);
  check("hidden, the sound is paused", hidden.audio !== "running", hidden.audio);
  await setHidden(false);
  await page.waitForTimeout(1000);
  const back = await state();
  check("back, the clock goes on from where it stood", back.clock > hidden.clock && back.clock - hidden.clock < 1500,
        `${back.clock - hidden.clock} ms on`);
  check("back, frames are drawn again", back.drawn > hidden.drawn);
});
