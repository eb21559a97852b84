// What the browser tests share: their options and Debian's headless Chromium.
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

// "--name value" pairs of the command line.
export function commandLine() {
  const words = process.argv.slice(2);
  const options = {};
  for (let i = 0; i + 1 < words.length; i += 2) options[words[i].replace(/^--/, "")] = words[i + 1];
  return options;
}

// Software WebGL: the machine has no GPU.
export function launchChromium(executablePath = "/usr/bin/chromium") {
  return chromium.launch({
    executablePath,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--autoplay-policy=no-user-gesture-required"],
  });
}
