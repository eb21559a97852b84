// The fetch client's paths in a browser, against the HTTP client tests' server
// on the page's own origin. Prints one line per check and "N passed, M failed",
// and leaves the counts in window.kelpraChecks.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/web/fetch_http_client.h"

using engine::net::FetchHttpClient;
using engine::net::Request;
using engine::net::Response;

namespace {

// run starts one request and hands its verdict to the callback, with a detail text that is printed
// on failure. The callback may come much later, from a poll in another frame, and the next check
// waits for it.
struct Check {
  const char* name;
  std::function<void(FetchHttpClient&, std::function<void(bool, std::string)>)> run;
};

int passed = 0, failed = 0;
const std::filesystem::path kFolder = "/checks";

// clang-format off
EM_JS(char*, pageOrigin, (), {
  var size = lengthBytesUTF8(location.origin) + 1;
  var text = _malloc(size);
  stringToUTF8(location.origin, text, size);
  return text;
});
EM_JS(void, leaveCounts, (int passed, int failed), { window.kelpraChecks = {passed: passed, failed: failed}; });
// clang-format on

std::string base() {
  // The script side allocates this buffer with malloc, so it is copied into a string and then
  // freed here.
  char* origin = pageOrigin();
  std::string text = origin;
  free(origin);
  return text;
}

// A file that cannot be opened reads as an empty string, so a missing download fails the
// comparison with the expected bytes.
std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string describe(const Response& r) {
  return "failed=" + std::to_string(r.failed) + " status=" + std::to_string(r.status) + " error=" + r.error;
}

// Each lambda copies the url, and each reply handler copies done, because both are used after the
// call that made them has returned.
std::vector<Check> checks() {
  std::string url = base();
  return {
      {"a reply arrives at poll", [url](FetchHttpClient& client, auto done) {
         client.get({.url = url + "/text", .timeoutMs = 5000},
                    [done](const Response& r) { done(r.ok() && r.body == "a reply", describe(r)); });
       }},
      {"a 404 is a reply, not a failed transfer", [url](FetchHttpClient& client, auto done) {
         client.get({.url = url + "/missing", .timeoutMs = 5000},
                    [done](const Response& r) { done(!r.failed && r.status == 404 && !r.ok(), describe(r)); });
       }},
      {"a server that never answers times out", [url](FetchHttpClient& client, auto done) {
         // The server keeps this request open, so the 300 ms limit has to end it. No reply came,
         // hence status 0.
         client.get({.url = url + "/slow", .timeoutMs = 300}, [done](const Response& r) {
           done(r.failed && r.status == 0 && r.error.find("timed out") != std::string::npos, describe(r));
         });
       }},
      {"a body over the cap fails", [url](FetchHttpClient& client, auto done) {
         // The server's body has 100000 bytes against a cap of 1000. None of it may be handed on,
         // not even the part under the cap.
         client.get({.url = url + "/large", .timeoutMs = 5000, .maxBytes = 1000}, [done](const Response& r) {
           done(r.failed && r.body.empty() && r.error.find("larger than 1000") != std::string::npos, describe(r));
         });
       }},
      {"a download lands whole in its file", [url](FetchHttpClient& client, auto done) {
         // Nothing has made the area folder at this point, so the download has to create it.
         client.download({.url = url + "/large", .timeoutMs = 5000}, kFolder, "area/large.bin",
                         [done](const Response& r) {
                           done(r.ok() && contents(kFolder / "area/large.bin") == std::string(100000, 'x'),
                                describe(r));
                         });
       }},
      {"a failed download leaves the old file", [url](FetchHttpClient& client, auto done) {
         std::filesystem::create_directories(kFolder / "area");
         // The temporary stream closes at the end of this statement, so the old content is on file
         // before the download starts.
         std::ofstream(kFolder / "area/old.png") << "old";
         client.download({.url = url + "/missing", .timeoutMs = 5000}, kFolder, "area/old.png",
                         [done](const Response& r) {
                           // Checks the leftover as well: no .part file may remain beside the old
                           // picture.
                           done(r.status == 404 && contents(kFolder / "area/old.png") == "old" &&
                                    !std::filesystem::exists(kFolder / "area/old.png.part"),
                                describe(r));
                         });
       }},
      {"a download outside its folder is refused", [url](FetchHttpClient& client, auto done) {
         // From /checks this path leads to /escaped.txt, which must not appear.
         client.download({.url = url + "/text", .timeoutMs = 5000}, kFolder, "../escaped.txt",
                         [done](const Response& r) {
                           done(r.failed && !std::filesystem::exists("/escaped.txt"), describe(r));
                         });
       }},
  };
}

// What has to last from one frame to the next. The list is complete before the first frame and is
// not resized afterwards, so a reference to one of its checks stays valid while a request is under
// way.
struct Run {
  FetchHttpClient client;
  std::vector<Check> all = checks();
  std::size_t next = 0;
  bool waiting = false;
};

void report(const Check& check, bool ok, const std::string& detail) {
  (ok ? passed : failed)++;
  std::printf("%s: %s%s\n", ok ? "ok" : "FAILED", check.name, ok ? "" : (" (" + detail + ")").c_str());
}

// One check at a time, each finished before the next starts.
void frame(void* data) {
  auto& run = *static_cast<Run*>(data);
  // Polling comes first because it delivers replies. A reply clears waiting, and the next check
  // can then start in the same frame.
  run.client.poll();
  if (run.waiting) return;
  // All checks have reported: the counts are published once and the loop is stopped.
  if (run.next == run.all.size()) {
    std::printf("%d passed, %d failed\n", passed, failed);
    leaveCounts(passed, failed);
    emscripten_cancel_main_loop();
    return;
  }
  const Check& check = run.all[run.next++];
  // Set before run is called, because a check may finish at once, as a refused download can.
  // Setting it afterwards would overwrite that finish and wait for ever.
  run.waiting = true;
  check.run(run.client, [&run, &check](bool ok, std::string detail) {
    report(check, ok, detail);
    run.waiting = false;
  });
}

}  // namespace

int main() {
  // The loop state lives on the heap because it has to outlive main's stack frame. Rate 0 follows
  // the browser's animation frames, and the last argument makes this call not return.
  emscripten_set_main_loop_arg(frame, new Run, 0, 1);
  return 0;
}
