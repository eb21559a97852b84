// Master data the game cannot trust stops it at its start: in the browser the
// page shows why (as the desktop's message box does) and the game's loop
// ends, rather than a dark canvas that keeps running.
//
//   node tests/web/start_fault.mjs --server build/dev/kelpra-material-server --page build/web/public
//        --materials build/dev/materials
import { check, phone, runBrowserTest, waitUntil } from "./browser.mjs";

await runBrowserTest(async ({ base, browser }) => {
  const context = await browser.newContext({ ...phone, locale: "en-US" });
  // A resource folder without the master data: the start finds its files missing.
  await context.addInitScript(() => { window.kelpraTestArguments = ["--resources", "/no-resources"]; });
  const page = await context.newPage();
  const dialogs = [];
  page.on("dialog", (dialog) => { dialogs.push(dialog.message()); dialog.dismiss(); });
  page.on("console", (message) => console.log(`page: ${message.text()}`));
  await page.goto(base + "/");
  const notice = page.locator("#notice");
  const shown = await waitUntil(page, () => notice.isVisible(), 60000);
  const text = shown ? await notice.innerText() : "";
  check("the page shows why the game cannot start", shown && text.startsWith("Kelpra cannot start: its data is damaged."),
        text.replace(/\n+/g, " / "));
  check("it names the file at fault", /data\/\w+\.dat/.test(text), text);
  check("no alert of the browser's is left to click", dialogs.length === 0, dialogs.join(" / "));
  const at = await page.evaluate(() => ({ clock: kelpraTest.gameClock(), drawn: kelpraTest.framesDrawn() }));
  await page.waitForTimeout(1500);
  const later = await page.evaluate(() => ({ clock: kelpraTest.gameClock(), drawn: kelpraTest.framesDrawn() }));
  check("the game's loop has ended", later.clock === at.clock && later.drawn === at.drawn,
        `clock ${at.clock} -> ${later.clock}, frames ${at.drawn} -> ${later.drawn}`);
});
