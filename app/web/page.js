// The page's side of the game: one tab at a time holds the save, the files of
// the build (named in kelpraBuild, which scripts/publish-web writes into the
// page) are fetched when they are first needed, the service worker keeps
// them for offline starts, and the page tells the game when it is hidden.
"use strict";

var kelpraPage = (function() {
  var build = kelpraBuild;
  var loading = document.getElementById("loading");
  var fill = document.getElementById("fill");
  var statusLine = document.getElementById("status");
  var japanese = /^ja\b/i.test(navigator.language || "");
  var texts = japanese ? {
    loading: "読み込み中…",
    failed: "ゲームを始められませんでした: ",
    otherTab: "Kelpra は別のタブで開いています。そちらを閉じると、ここで続きから遊べます。",
    download: "セーブをダウンロード",
    load: "セーブを読み込む",
    share: "画面をシェア",
    close: "閉じる",
    refused: "このファイルは読み込めません。セーブはそのままです: ",
    loaded: "セーブを読み込みました。ゲームを始め直します…",
    failedAction: "できませんでした: ",
  } : {
    loading: "Loading…",
    failed: "The game could not start: ",
    otherTab: "Kelpra is open in another tab. Close it to play on here.",
    download: "Download my save",
    load: "Load a save",
    share: "Share a picture",
    close: "Close",
    refused: "This file is not taken; your save is as it was: ",
    loaded: "The save is loaded; the game starts again…",
    failedAction: "That did not work: ",
  };
  statusLine.textContent = texts.loading;

  // The canvas draws at most three pixels for four units of the game's
  // 720 x 1280 content (its pictures have one pixel a unit): on a phone of
  // pixel ratio 3 that is a seventh of the screen's pixels to fill, which a
  // phone's browser scales up. SDL sizes the canvas by this ratio. A phone
  // that draws in software and cannot keep up with that gets nine pixels for
  // sixteen units, about one a CSS pixel, for the rest of the visit.
  var pixelsPerContentUnit = 0.75, kSlowPixelsPerContentUnit = 0.5625;
  var screenRatio = window.devicePixelRatio || 1;
  Object.defineProperty(window, "devicePixelRatio", { configurable: true, get: function() {
    var fit = Math.min(window.innerWidth / 720, window.innerHeight / 1280);
    return Math.max(1, Math.min(screenRatio, pixelsPerContentUnit / fit));
  } });
  // Slow: over half a second of frames, the typical one misses the screen's
  // refresh; the page's own loads and scene changes make a few long frames,
  // not a slow median.
  function watchFrameRate() {
    var kFrames = 30, kSlowMedianMs = 20, times = [], last = 0;
    function frame(now) {
      if (last && document.visibilityState === "visible") times.push(now - last);
      last = now;
      if (times.length === kFrames) {
        times.sort(function(a, b) { return a - b; });
        if (times[kFrames / 2] > kSlowMedianMs) {
          pixelsPerContentUnit = kSlowPixelsPerContentUnit;
          window.dispatchEvent(new Event("resize"));  // SDL sizes the canvas anew
          console.log("kelpra: frames of " + times[kFrames / 2].toFixed(1) + " ms; the canvas draws " +
                      kSlowPixelsPerContentUnit + " pixels a unit from now on");
          return;
        }
        times = [];
      }
      requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
  }

  function url(name) { return build.files[name] || name; }

  function fetchBytes(address, onProgress) {
    return fetch(address).then(function(response) {
      if (!response.ok) throw new Error("HTTP " + response.status + " for " + address);
      if (!onProgress || !response.body) return response.arrayBuffer().then(function(b) { return new Uint8Array(b); });
      var reader = response.body.getReader(), parts = [], received = 0;
      function next() {
        return reader.read().then(function(part) {
          if (part.done) {
            var bytes = new Uint8Array(received), at = 0;
            parts.forEach(function(p) { bytes.set(p, at); at += p.length; });
            return bytes;
          }
          parts.push(part.value);
          received += part.value.length;
          onProgress(received);
          return next();
        });
      }
      return next();
    });
  }

  // Packages: fetched once, unpacked into the resource folder.
  var packages = {};  // name -> "loaded" | "failed" | a promise while it comes
  function unpack(name, bytes) {
    build.packages[name].files.forEach(function(entry) {
      var path = entry[0];
      Module.FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
      Module.FS.writeFile(path, bytes.subarray(entry[1], entry[1] + entry[2]), { canOwn: true });
    });
  }
  function fetchPackage(name, onProgress) {
    var promise = fetchBytes(url(build.packages[name].url), onProgress);
    packages[name] = promise;
    return promise;
  }
  function loadPackage(name) {
    if (packages[name] === "loaded" || packages[name] instanceof Promise) return;
    fetchPackage(name).then(function(bytes) {
      unpack(name, bytes);
      packages[name] = "loaded";
      keepInWorker([build.packages[name].url]);
    }, function(error) {
      console.warn("kelpra: the pictures of " + name + " did not arrive: " + error.message);
      packages[name] = "failed";
    });
  }

  // Held by the first tab for as long as it is open; a second tab waits.
  function holdSave(run) {
    if (!navigator.locks) return run();
    navigator.locks.request("kelpra-save", { ifAvailable: true }, function(lock) {
      if (lock) {
        run();
        return new Promise(function() {});
      }
      loading.style.display = "none";
      var notice = document.getElementById("notice");
      notice.textContent = texts.otherTab;
      notice.style.display = "flex";
      // The other tab's save is the one to go on from: start afresh once it has closed.
      navigator.locks.request("kelpra-save", function() {
        location.reload();
        return new Promise(function() {});
      });
    });
  }

  // An update waiting since the last visit is taken now, before the game starts.
  function takeWaitingUpdate() {
    if (!navigator.serviceWorker) return Promise.resolve(false);
    return navigator.serviceWorker.getRegistration().then(function(registration) {
      if (!registration || !registration.waiting || !navigator.serviceWorker.controller) return false;
      navigator.serviceWorker.addEventListener("controllerchange", function() { location.reload(); });
      registration.waiting.postMessage("take-over");
      return true;
    }, function() { return false; });
  }

  var workerAsked = false;
  function registerWorker() {
    if (workerAsked || !navigator.serviceWorker) return;
    workerAsked = true;
    navigator.serviceWorker.register("sw.js").then(function() {
      return navigator.serviceWorker.ready;
    }).then(function() {
      // It keeps every package and track, fetched now that the game is under
      // way, so that an offline start plays every area already visited.
      keepInWorker(Object.keys(build.packages).map(function(name) { return build.packages[name].url; })
        .concat(Object.keys(build.onNeed).filter(function(path) { return path.indexOf("/music/") >= 0; })
          .map(function(path) { return build.onNeed[path]; })).concat(Object.keys(fetchedOnNeed)));
    }).catch(function(error) { console.warn("kelpra: no offline copy:", error); });
  }
  function keepInWorker(addresses) {
    if (!workerAsked || !addresses.length) return;
    navigator.serviceWorker.ready.then(function(registration) { registration.active.postMessage({ keep: addresses }); });
  }

  function start() {
    if (navigator.storage && navigator.storage.persist)
      navigator.storage.persist().then(function(kept) { if (!kept) console.log("kelpra: the browser may clear the save when short of space"); });
    var startPackage = fetchPackage("start", function(received) {
      fill.style.width = (100 * received / build.packages.start.size) + "%";
    });
    window.Module = {
      canvas: document.getElementById("canvas"),
      // Only the browser automation sets these (kelpraTest), never the page's address.
      arguments: window.kelpraTestArguments || [],
      locateFile: url,
      preRun: [function() {
        var server = gameServer || location.origin;
        Module.ENV.KELPRA_DOMAIN = server;
        Module.ENV.KELPRA_DOMAIN_STG = server;
        Module.addRunDependency("kelpra-start");
        startPackage.then(function(bytes) {
          unpack("start", bytes);
          packages.start = "loaded";
          Module.removeRunDependency("kelpra-start");
        }, fail);
      }],
      onRuntimeInitialized: function() {
        loading.style.display = "none";
        watchFrameRate();
        saveMenu.offer();
      },
      print: function(text) { console.log(text); },
      printErr: function(text) { console.warn(text); },
    };
    var script = document.createElement("script");
    script.src = url("kelpra.js");
    script.onerror = function() { fail(new Error("kelpra.js did not arrive")); };
    document.body.appendChild(script);
    // The worker's own fetches wait until the game is under way.
    setTimeout(registerWorker, 20000);
  }

  function fail(error) {
    loading.style.display = "flex";
    statusLine.textContent = texts.failed + (error && error.message ? error.message : error);
  }
  window.addEventListener("error", function(e) { fail(e.message); });

  document.addEventListener("visibilitychange", function() {
    var hidden = document.visibilityState === "hidden";
    if (typeof Module !== "undefined" && Module._kelpraPageHidden) Module._kelpraPageHidden(hidden ? 1 : 0);
    // The game pauses its channels; the page's sound output itself goes quiet too.
    var audio = typeof Module !== "undefined" && Module.SDL2 && Module.SDL2.audioContext;
    if (audio) hidden ? audio.suspend() : audio.resume();
    if (document.visibilityState === "visible") keepAwake(awakeWanted);
    if (!hidden && saveMenu.isOpen()) Module._kelpraPagePaused(1);
  });

  // The screen stays on while the player is on the water.
  var awakeWanted = false, wakeLock = null;
  function keepAwake(on) {
    awakeWanted = on;
    if (!on && wakeLock) {
      wakeLock.release().catch(function() {});
      wakeLock = null;
    }
    if (on && !wakeLock && navigator.wakeLock && document.visibilityState === "visible") {
      navigator.wakeLock.request("screen").then(function(lock) {
        wakeLock = lock;
        lock.addEventListener("release", function() { if (wakeLock === lock) wakeLock = null; });
        if (!awakeWanted) keepAwake(false);
      }).catch(function(error) { console.log("kelpra: the screen may sleep: " + error.message); });
    }
  }

  // The page's menu over the paused game: the save to a file and back, and a
  // picture of the screen. Only the tab that holds the save has it.
  var saveMenu = (function() {
    var button = document.getElementById("menu-button"), sheet = document.getElementById("menu");
    var message = document.getElementById("menu-message"), picker = document.getElementById("menu-file");
    var open = false;
    ["download", "load", "share", "close"].forEach(function(name) {
      document.getElementById("menu-" + name).textContent = texts[name];
    });
    function show(on) {
      open = on;
      sheet.style.display = on ? "flex" : "none";
      message.textContent = "";
      Module._kelpraPagePaused(on ? 1 : 0);
    }
    function stamp() { return new Date().toISOString().slice(0, 19).replace(/[T:]/g, "-"); }
    function hand(bytes, name, type) {
      var link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([bytes], { type: type }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    }
    function download() {
      var file = "/tmp/kelpra-save.kelpra";
      var problem = Module.ccall("kelpraExportSave", "string", ["string"], [file]);
      if (problem) { message.textContent = texts.failedAction + problem; return; }
      hand(Module.FS.readFile(file), "kelpra-save-" + stamp() + ".kelpra", "application/octet-stream");
      Module.FS.unlink(file);
    }
    // Written back to IndexedDB before the page starts again on it.
    function restartWhenKept() {
      Module.kelpraFilesChanged = true;
      Module.kelpraKeepFiles();
      (function wait() {
        if (Module.kelpraSyncing || Module.kelpraSyncAgain) return setTimeout(wait, 50);
        location.reload();
      })();
    }
    function load(chosen) {
      if (!chosen) return;
      chosen.arrayBuffer().then(function(buffer) {
        var file = "/tmp/kelpra-load.kelpra";
        Module.FS.writeFile(file, new Uint8Array(buffer));
        var problem = Module.ccall("kelpraImportSave", "string", ["string"], [file]);
        Module.FS.unlink(file);
        if (problem) { message.textContent = texts.refused + problem; return; }
        message.textContent = texts.loaded;
        restartWhenKept();
      });
    }
    // Drawn after the game's own frame, whose picture the canvas then still holds.
    function share() {
      requestAnimationFrame(function() {
        document.getElementById("canvas").toBlob(function(png) {
          var name = "kelpra-" + stamp() + ".png";
          var file = typeof File === "function" ? new File([png], name, { type: "image/png" }) : null;
          if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
            navigator.share({ files: [file], title: "Kelpra" }).catch(function(error) {
              if (error.name !== "AbortError") hand(png, name, "image/png");
            });
          } else {
            hand(png, name, "image/png");
          }
        }, "image/png");
      });
    }
    button.addEventListener("click", function() { show(true); });
    document.getElementById("menu-close").addEventListener("click", function() { show(false); });
    document.getElementById("menu-download").addEventListener("click", download);
    document.getElementById("menu-load").addEventListener("click", function() { picker.value = ""; picker.click(); });
    picker.addEventListener("change", function() { load(picker.files[0]); });
    document.getElementById("menu-share").addEventListener("click", share);
    // Touches on the menu stay the page's own.
    [button, sheet].forEach(function(element) {
      ["pointerdown", "pointerup", "touchstart", "touchend", "mousedown", "mouseup"].forEach(function(name) {
        element.addEventListener(name, function(event) { event.stopPropagation(); });
      });
    });
    return {
      offer: function() { button.style.display = "block"; },
      isOpen: function() { return open; },
    };
  })();

  // A track decoded by the browser, away from the page's thread, into a WAV
  // of 16-bit stereo at the sound output's rate, which is the mixer's own
  // format: the mixer then copies it, where decoding the compressed file
  // itself held the frames for most of a second on a slow phone. A file the
  // browser cannot decode goes to the mixer as it came.
  function decodedTrack(bytes) {
    var output = Module.SDL2 && Module.SDL2.audioContext;
    if (!output) return Promise.resolve(bytes);
    return new Promise(function(resolve, reject) {
      output.decodeAudioData(bytes.slice().buffer, resolve, reject);
    }).then(function(sound) {
      return stereoWav(sound.getChannelData(0), sound.getChannelData(sound.numberOfChannels > 1 ? 1 : 0),
                       sound.sampleRate);
    }).catch(function(error) {
      console.warn("kelpra: the browser cannot decode a track, the game will: " + (error && error.message));
      return bytes;
    });
  }
  // Written a slice at a time, so that no frame waits for the whole track.
  function stereoWav(left, right, rate) {
    var frames = left.length, header = 44;
    var bytes = new Uint8Array(header + frames * 4), view = new DataView(bytes.buffer);
    [[0, "RIFF"], [8, "WAVE"], [12, "fmt "], [36, "data"]].forEach(function(tag) {
      for (var i = 0; i < 4; i++) bytes[tag[0] + i] = tag[1].charCodeAt(i);
    });
    view.setUint32(4, 36 + frames * 4, true);
    view.setUint32(16, 16, true);  // the format's length
    view.setUint16(20, 1, true);  // PCM
    view.setUint16(22, 2, true);  // channels
    view.setUint32(24, rate, true);
    view.setUint32(28, rate * 4, true);  // bytes a second
    view.setUint16(32, 4, true);  // bytes a frame
    view.setUint16(34, 16, true);  // bits a sample
    view.setUint32(40, frames * 4, true);
    var samples = new Int16Array(bytes.buffer, header, frames * 2), kSlice = 1 << 16;
    function sample(v) { return v >= 1 ? 32767 : v <= -1 ? -32768 : Math.round(v * 32767); }
    return new Promise(function(resolve) {
      (function slice(from) {
        var to = Math.min(frames, from + kSlice);
        for (var i = from; i < to; i++) {
          samples[2 * i] = sample(left[i]);
          samples[2 * i + 1] = sample(right[i]);
        }
        if (to < frames) setTimeout(slice, 0, to);
        else resolve(bytes);
      })(0);
    });
  }

  var fetchedOnNeed = {};  // published name -> a promise of whether it arrived
  takeWaitingUpdate().then(function(reloading) { if (!reloading) holdSave(start); });

  return {
    // Called by the game (engine/web/browser.cpp).
    sceneReady: function(scene) {
      var names = build.scenes[scene] || Object.keys(build.packages);
      names.forEach(loadPackage);
      var ready = names.every(function(name) { return packages[name] === "loaded" || packages[name] === "failed"; });
      // A package that failed is asked for again at the next scene that needs it.
      if (ready) names.forEach(function(name) { if (packages[name] === "failed") delete packages[name]; });
      return ready;
    },
    shown: [],  // [scene, ms since the page began] in turn
    sceneShown: function(scene) {
      kelpraPage.shown.push([scene, performance.now()]);
      keepAwake(build.awake.indexOf(scene) >= 0);
      if (scene === "source.home") registerWorker();
    },
    fetchedOnNeed: function(path) { return path in build.onNeed; },
    fetchOnNeed: function(path) {
      var address = build.onNeed[path];
      if (!address) return Promise.resolve(false);
      if (!fetchedOnNeed[address]) {
        fetchedOnNeed[address] = fetchBytes(address).then(function(bytes) {
          return path.indexOf("/music/") >= 0 ? decodedTrack(bytes) : bytes;
        }).then(function(bytes) {
          Module.FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
          Module.FS.writeFile(path, bytes, { canOwn: true });
          keepInWorker([address]);
          return true;
        }, function(error) {
          console.warn("kelpra: cannot fetch " + path + ": " + error.message);
          delete fetchedOnNeed[address];
          return false;
        });
      }
      return fetchedOnNeed[address];
    },
  };
})();

// For the browser tests and the benchmark only, called by the automation:
// nothing of the page's address reaches it.
var kelpraTest = {
  // Runs a script of the game's own commands (see the README); 0 when it runs.
  runScript: function(text) {
    Module.FS.writeFile("/tmp/kelpra-test-script.txt", text);
    return Module.ccall("kelpraRunScript", "number", ["string"], ["/tmp/kelpra-test-script.txt"]);
  },
  gameClock: function() { return Module._kelpraGameClock(); },
  framesDrawn: function() { return Module._kelpraFramesDrawn(); },
  // From the call on, kelpraTest.frames holds the wall time between the page's frames, in ms.
  frames: null,
  recordFrames: function() {
    var times = kelpraTest.frames = [], last = performance.now();
    function frame(now) {
      times.push(now - last);
      last = now;
      if (kelpraTest.frames === times) requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
  },
};
