/*
 * Runs the loading screen in a real runtime with a fake device, a fake mixer and the curl client,
 * mostly against servers on the loopback address. A test sets up the temp folder and the server
 * address, opens the screen with JSON parameters, then either moves the clock or lets the network
 * finish. Results are read from the texts on screen, the current scene, the files on disk and the
 * parameters the next scene received. The game's globals are shared by all of this, so they are
 * set before the screen opens and put back after each test.
 */
#include "game/source/indicate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/audio/fake_mixer.h"
#include "engine/device/fake_device.h"
#include "engine/net/curl_http_client.h"
#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/globals.h"
#include "game/libs/init.h"
#include "game/libs/user.h"
#include "tests/game/indicate/material_fixture.h"
#include "tests/game/indicate/test_server.h"
#include "tests/support/game_globals.h"
#include "tests/support/scene_kit.h"

namespace game::source {
namespace {

namespace fs = std::filesystem;
using Reply = testing::ScriptedServer::Reply;

// Stands in for the scenes the loading screen leads to; keeps what it was given.
struct Arrival : engine::Scene {
  // Static, so a test can read it without holding the scene. An entry stays until a scene of the
  // same name is created again or SetUp clears the map.
  static inline std::map<std::string, nlohmann::json> given;
  explicit Arrival(std::string name) : name_(std::move(name)) {}
  void create(const nlohmann::json& params) override { given[name_] = params; }
  std::string name_;
};

// The loading screen in a headless runtime with the real HTTP client. While
// a request is in flight the clock stands still, as it keeps to the wall
// clock in a headless run; otherwise it moves in frames of 10 ms.
//
//   view
//   ├── background, messageLabel, progressLabel
//   ├── busy bar: track, marker
//   └── header (hidden) with the no-network window
class IndicateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data::load(fs::path(KELPRA_SOURCE_DIR) / "data");
    folder = kelpra_test::freshTempFolder("indicate");
    auto fakeDevice = std::make_unique<engine::device::FakeDevice>();
    // Taken before the unique_ptr is moved into the runtime below; the tests use this pointer to
    // change the network state and the folders while the runtime runs.
    device = fakeDevice.get();
    device->caches = folder / "caches";
    device->documents = folder / "documents";
    auto fakeMixer = std::make_unique<engine::audio::FakeMixer>();
    mixer = fakeMixer.get();
    engine::Options options;
    options.headless = true;
    runtime = std::make_unique<engine::Runtime>(
        options,
        engine::Devices{std::move(fakeMixer), std::make_unique<engine::net::CurlHttpClient>(),
                        std::move(fakeDevice)},
        720, 1280);
    // The game code finds the runtime through this global, so it is set before any scene can be
    // created.
    App = runtime.get();
    DeviceType = {};  // neither Android nor Windows: downloads go to the caches folder
    Screen = {};
    config::setting.lang = "eng";
    user::profile.area_id = "AR0001";
    runtime->scenes().define("source.indicate", [] { return std::make_unique<Indicate>(); });
    // The pointer is captured by value: the literals live for the whole program, while the loop
    // variable is gone by the time a factory runs.
    for (const char* name : {"source.home", "source.opening", "source.play"})
      runtime->scenes().define(name, [name] { return std::make_unique<Arrival>(name); });
    Arrival::given.clear();
  }
  // The runtime goes first, so its scenes are destroyed while the globals they may use still hold.
  // The parameters and the server address are global too and would otherwise carry over to the
  // next test.
  void TearDown() override {
    runtime.reset();
    kelpra_test::resetGameGlobals();
    page_params = nlohmann::json::object();
    init::apiStgUrl = std::string(init::defaultServer) + "/api/";
  }

  // The frame of 0 ms brings the screen up without using any of its show time, so the waits that
  // follow count from zero.
  void open(const nlohmann::json& params) {
    runtime->gotoScene("source.indicate", {.params = params});
    runtime->advance(0);
  }
  void wait(double ms) { kelpra_test::wait(*runtime, ms); }
  // Lets the network finish what it is doing without moving the clock.
  void settle() {
    // Each poll runs a frame so that finished replies can be handed on. A failed ASSERT here
    // leaves only settle(), not the test that called it.
    ASSERT_TRUE(testing::eventually([&] {
      runtime->advance(0);
      return !runtime->http().busy();
    }));
  }
  // Polls with frames of 0 ms until the condition holds and returns false when time runs out, so
  // callers wrap it in ASSERT_TRUE. It suits states that pass by while requests are still open,
  // where settle() would run past them.
  bool shownWhile(const std::function<bool()>& condition) {
    return testing::eventually([&] {
      runtime->advance(0);
      return condition();
    });
  }
  std::string current() { return runtime->scenes().current(); }
  // The cast is unchecked, so the scene must still exist. It does after the change to the next
  // page, until removeScene() takes it away.
  Indicate& screen() { return *static_cast<Indicate*>(runtime->scenes().scene("source.indicate")); }

  // The texts on screen, from the back to the front.
  std::vector<std::string> textsShown() { return kelpra_test::textsShown(screen().view()); }
  // The message label lies behind the progress label, so the first text from the back is the
  // message even while a percentage shows. Gives an empty string when no text is on screen.
  std::string message() {
    std::vector<std::string> texts = textsShown();
    return texts.empty() ? "" : texts.front();
  }
  // Any text with a percent sign counts, so the messages used with this check must not contain
  // one.
  bool showsPercentage() {
    for (const std::string& text : textsShown())
      if (text.find('%') != std::string::npos) return true;
    return false;
  }
  std::shared_ptr<engine::Image> marker() {
    // A lambda cannot call itself by its own name through auto, hence the std::function captured
    // by reference. The search goes depth first and gives null when no image has the marker's
    // path.
    std::function<std::shared_ptr<engine::Image>(const engine::Group&)> find =
        [&](const engine::Group& group) {
          for (const auto& child : group.children()) {
            if (child->isGroup())
              if (auto found = find(static_cast<const engine::Group&>(*child))) return found;
            if (auto image = std::dynamic_pointer_cast<engine::Image>(child))
              if (image->path() == "images/indicate/indicator.png") return image;
          }
          return std::shared_ptr<engine::Image>();
        };
    return find(screen().view());
  }

  // The load_data flag makes the screen ask for the area's list. The page named here is reached
  // only when the files are there; otherwise the tests expect source.opening.
  nlohmann::json loadingData(double showtime = 2000) {
    return {{"page", "source.home"}, {"text", {"Loading"}}, {"showtime", showtime}, {"load_data", true}};
  }
  fs::path deviceMaterials() const { return folder / "caches" / "materials"; }

  fs::path folder;
  // This and the mixer below are owned by the runtime and must not be used once it is reset.
  engine::device::FakeDevice* device = nullptr;
  engine::audio::FakeMixer* mixer = nullptr;
  std::unique_ptr<engine::Runtime> runtime;
};

// Four texts of 2000 ms keep the screen for 8000 ms. Every text is checked 10 ms into its own
// span, and the next page must come with the first frame after the last span, not before.
TEST_F(IndicateTest, EachTextStaysForItsTimeAndThenThePageOpens) {
  struct Case {
    const char* trip;
    nlohmann::json params;
    const char* page;
    // Expected length of the scene change in ms: the effecttime where one is given, otherwise 300.
    double fade;
    // What the next page must receive. The screen's own parameters, such as text and showtime, are
    // held back, while others such as skipBrand pass through.
    nlohmann::json handedOn;
  };
  const Case cases[] = {
      {"going fishing",
       {{"page", "source.play"},
        {"text", {"T200", "T210", "T220", "T230"}},
        {"showtime", 2000},
        {"effecttime", 2000},
        {"stopMusicName", "home"}},
       "source.play",
       2000,
       nlohmann::json::object()},
      {"back to the title",
       {{"page", "source.opening"},
        {"text", {"T240"}},
        {"showtime", 2000},
        {"effecttime", 2000},
        {"stopMusicName", "home"},
        {"skipBrand", true}},
       "source.opening",
       2000,
       {{"skipBrand", true}}},
      {"home from the sea",
       {{"page", "source.home"}, {"text", {"T390"}}, {"showtime", 3000}, {"stopMusicName", "battle"}},
       "source.home",
       300,
       nlohmann::json::object()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trip);
    runtime->gotoScene("source.indicate", {.params = c.params});
    const std::vector<std::string> texts = c.params["text"];
    const double showtime = c.params["showtime"];
    for (const std::string& text : texts) {
      wait(10);
      EXPECT_EQ(message(), text);
      wait(showtime - 10);
    }
    EXPECT_EQ(current(), "source.indicate");
    // Set only now, so the fade must come from the frame that leaves the screen. All cases expect
    // 2000 ms on channel 2, even the one whose scene change takes 300 ms, so the two lengths are
    // independent.
    MusicChannel[c.params["stopMusicName"]] = {.name = 7, .channel = 2};
    mixer->calls.clear();
    wait(10);
    EXPECT_EQ(current(), c.page);
    EXPECT_EQ(Arrival::given[c.page], c.handedOn);
    EXPECT_NE(std::find(mixer->calls.begin(), mixer->calls.end(), "fadeOut 2 2000"), mixer->calls.end());
    // The change began in the 10 ms frame above. With a fade of 300 the clock stands 280 ms later
    // here and must still be changing; 30 ms more reach 310 and it must be over.
    wait(c.fade - 20);
    EXPECT_TRUE(runtime->scenes().isChanging());
    wait(30);
    EXPECT_FALSE(runtime->scenes().isChanging());
    // Lets the factory build a new screen for the next case instead of meeting the one that has
    // already finished.
    runtime->removeScene("source.indicate");
  }
}

TEST_F(IndicateTest, OpenedWithoutParametersItUsesTheLastOnes) {
  open({{"page", "source.home"}, {"text", {"Again"}}, {"showtime", 100}});
  // Covers the 100 ms of text and the 300 ms default change, so the first visit is completely over
  // before its scene is removed.
  wait(500);
  ASSERT_EQ(current(), "source.home");
  runtime->removeScene("source.indicate");

  open(nlohmann::json::object());
  EXPECT_EQ(message(), "Again");
  wait(150);
  EXPECT_EQ(current(), "source.home");
}

// The first sweep ends at 480; after that the marker swings between 250 and 470, taking 500 ms
// each way. At 1750 ms it is halfway back, so only the range is checked. The show time of 5000 ms
// keeps the screen open throughout.
TEST_F(IndicateTest, TheBusyBarSweepsUntilTheScreenLeaves) {
  open({{"page", "source.home"}, {"text", {"Wait"}}, {"showtime", 5000}});
  wait(500);
  EXPECT_FLOAT_EQ(marker()->x, 480);  // first past the right end
  wait(500);
  EXPECT_FLOAT_EQ(marker()->x, 250);
  wait(500);
  EXPECT_FLOAT_EQ(marker()->x, 470);
  wait(250);
  EXPECT_GT(marker()->x, 250);
  EXPECT_LT(marker()->x, 470);
}

TEST_F(IndicateTest, WithEveryFilePresentItShowsNoPercentageAndLeavesAfterTheTexts) {
  fs::path server_folder = kelpra_test::freshTempFolder("indicate-server");
  testing::writeAreaFiles(server_folder / "tree", 10);
  testing::MaterialServerProcess server(testing::kMaterialData, server_folder / "tree",
                                        server_folder / "requests.log");
  ASSERT_FALSE(server.base().empty()) << "kelpra-material-server did not start from " KELPRA_BINARY_DIR;
  init::apiStgUrl = server.base() + "/api/";
  testing::writeAreaFiles(deviceMaterials(), 10);
  // Asked to, it also clears the fish pictures first.
  testing::writeFile(deviceMaterials() / "fish" / "FS0001" / "01.png", "old fish");
  nlohmann::json params = loadingData(2000);
  params["remove_fish"] = true;

  open(params);
  // Checked before settle(), so the clearing belongs to opening the screen and does not wait for
  // the network to finish.
  EXPECT_FALSE(fs::exists(deviceMaterials() / "fish" / "FS0001"));
  settle();
  // 199 frames of 10 ms make 1990 of the 2000 ms. Looking after each frame catches a percentage
  // that shows only briefly; the 20 ms afterwards cross the limit.
  for (int frame = 0; frame < 199; ++frame) {
    wait(10);
    ASSERT_FALSE(showsPercentage());
  }
  EXPECT_EQ(current(), "source.indicate");
  wait(20);
  EXPECT_EQ(current(), "source.home");
  // The server writes a request's line once its client has taken the reply.
  testing::eventually([&] { return server.readLog().find("GET /api/") != std::string::npos; });
  const std::string log = server.readLog();
  EXPECT_NE(log.find("GET /api/material_list/?area_id=AR0001&im=.jpg"), std::string::npos) << log;
  // No picture may be requested, since all ten listed files are already on the device.
  EXPECT_EQ(log.find("/dl/"), std::string::npos) << log;
}

// Three of ten files are present and the server holds its replies, so the test decides when each
// one ends. One finished picture makes four of ten, shown as "40 %".
TEST_F(IndicateTest, TheShareOfFilesPresentShowsAsEachFetchEnds) {
  ::testing::internal::CaptureStderr();
  // The handler uses the server it is passed to. That works because it runs only when a request
  // arrives, after the constructor has finished and the address is known.
  testing::ScriptedServer server([&](const std::string& target) {
    if (target.starts_with("/api/")) {
      nlohmann::json area = nlohmann::json::array();
      for (const std::string& name : testing::kAreaFiles)
        area.push_back({{"DIR", "AR0001"}, {"NAME", name}, {"URL", server.url("/dl/" + name)}});
      return Reply{200, nlohmann::json{{"error", "SUCCESS"},
                                       {"RESULT",
                                        {{"TOTAL", 10},
                                         {"AREA", area},
                                         {"THUMB", nlohmann::json::array()},
                                         {"FISH", nlohmann::json::array()}}}}
                            .dump()};
    }
    // Cuts the four characters of "/dl/", so "/dl/sky.jpg" yields the bytes of sky.jpg.
    return Reply{200, testing::pictureBytes(target.substr(4))};
  });
  init::apiStgUrl = server.url("/api/");
  testing::writeAreaFiles(deviceMaterials(), 3);
  // Must come before the screen opens, or the list could be answered before the test is ready to
  // watch.
  server.hold();
  open(loadingData());

  server.release();  // the list
  // Seven files are missing but only five may be fetched at once, so the number stops at five
  // while the replies are held. No percentage shows until the first of them ends, though three
  // files are present.
  ASSERT_TRUE(shownWhile([&] { return server.inFlight() == 5; }));
  EXPECT_FALSE(showsPercentage());
  server.release();
  ASSERT_TRUE(shownWhile([&] {
    std::vector<std::string> texts = textsShown();
    return std::find(texts.begin(), texts.end(), "40 %") != texts.end();
  }));
  server.releaseAll();
  ASSERT_TRUE(shownWhile([&] { return current() == "source.home"; }));
  EXPECT_FALSE(showsPercentage());
  EXPECT_EQ(server.targets().front(), "/api/material_list/?area_id=AR0001&im=.jpg");
  EXPECT_LE(server.mostInFlight(), 5);
  // The list is kept for a start without the server.
  EXPECT_EQ(nlohmann::json::parse(testing::readFile(folder / "caches" / "material_lists" / "AR0001.json"))
                ["RESULT"]["TOTAL"],
            10);
  for (const std::string& name : testing::kAreaFiles)
    EXPECT_EQ(testing::readFile(deviceMaterials() / "area" / "AR0001" / name), testing::pictureBytes(name));
  // Counts from index 3 because the first three files were there beforehand; the log line must
  // report only the seven that were fetched.
  std::size_t bytes = 0;
  for (std::size_t i = 3; i < testing::kAreaFiles.size(); ++i) bytes += testing::pictureBytes(testing::kAreaFiles[i]).size();
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              ::testing::ContainsRegex("download area=AR0001 files=7 bytes=" + std::to_string(bytes) +
                                       " ms=[0-9]+\n"));
}

// Each failure keeps the message up for 3000 ms, longer than the 2000 ms show time asked for, then
// opens the title with the reason. Nothing may be written to disk, and the list is requested at
// most once.
TEST_F(IndicateTest, AFailureBeforeTheFetchingReturnsToTheOpeningScreen) {
  struct Case {
    const char* what;
    bool network;
    Reply list;
    const char* unreachable;  // what the title is to say
  };
  // The 500 reply carries a body that claims success, so the status alone must reject it. In the
  // last case one entry with a climbing folder makes the whole list unusable.
  const Case cases[] = {
      {"no network", false, {}, "network"},
      {"a server error", true, {500, R"({"error": "SUCCESS", "RESULT": {"TOTAL": 0}})"}, "server"},
      {"a reply that is no JSON", true, {200, "<html>maintenance</html>"}, "server"},
      {"an error in the reply", true, {200, R"({"error": "UNKNOWN_AREA"})"}, "server"},
      {"a climbing folder", true, {200, R"({"error": "SUCCESS", "RESULT": {"TOTAL": 1, "AREA": [
                  {"DIR": "../x", "NAME": "a.png", "URL": "http://127.0.0.1:1/a.png"}]}})"}, "server"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScriptedServer server([&](const std::string&) { return c.list; });
    init::apiStgUrl = server.url("/api/");
    device->network = c.network;

    open(loadingData());
    settle();
    EXPECT_EQ(message(), "Loading");
    wait(2990);
    EXPECT_EQ(current(), "source.indicate");
    wait(20);
    EXPECT_EQ(current(), "source.opening");
    EXPECT_EQ(Arrival::given["source.opening"], (nlohmann::json{{"unreachable", c.unreachable}}));
    // Looks at the whole temp folder, so a rejected list must not have been kept for a later start
    // either.
    EXPECT_EQ(testing::filesBelow(folder), std::vector<std::string>{});
    EXPECT_LE(server.targets().size(), 1u);

    // Lets the scene change end before its scenes are removed. The opening scene can go only after
    // another one has taken over, and it has to go so that the next case creates it again and
    // records its own parameters.
    wait(400);
    runtime->removeScene("source.indicate");
    runtime->gotoScene("source.home");
    wait(10);
    runtime->removeScene("source.opening");
  }
}

// The kept list names three files. With all three present the game goes on to source.home although
// the server gives no usable list; with two it returns to the opening screen.
TEST_F(IndicateTest, WithoutTheServerAnAreaWhoseLastKnownFilesAreAllHereGoesOn) {
  struct Case {
    const char* what;
    bool network;
    Reply list;
    size_t present;  // of the three files of the kept list
    const char* arrives;
  };
  const Case cases[] = {
      {"no network", false, {}, 3, "source.home"},
      {"a server error", true, {500, ""}, 3, "source.home"},
      {"a reply that is no JSON", true, {200, "<html>maintenance</html>"}, 3, "source.home"},
      {"no network, a file missing", false, {}, 2, "source.opening"},
      {"a server error, a file missing", true, {503, ""}, 2, "source.opening"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes both the list and the pictures of the previous case; otherwise a case with two files
    // would still find the third.
    fs::remove_all(folder / "caches");
    testing::writeFile(folder / "caches" / "material_lists" / "AR0001.json", testing::areaListReply(3));
    testing::writeAreaFiles(deviceMaterials(), c.present);
    testing::ScriptedServer server([&](const std::string&) { return c.list; });
    init::apiStgUrl = server.url("/api/");
    device->network = c.network;

    open(loadingData(2000));
    settle();
    wait(1990);
    EXPECT_EQ(current(), "source.indicate");
    EXPECT_FALSE(showsPercentage());
    // Ends at 3020 ms, past both the 2000 ms after which a complete area goes on and the 3000 ms
    // after which a failure returns to the title.
    wait(1030);
    EXPECT_EQ(current(), c.arrives);
    // A failed reply must leave the kept list byte for byte as it was, or the next start without a
    // server would have nothing to go by.
    EXPECT_EQ(testing::readFile(folder / "caches" / "material_lists" / "AR0001.json"), testing::areaListReply(3));
    wait(400);
    runtime->removeScene("source.indicate");
  }
}

// Nothing was downloaded and no list was kept, so list and pictures both come from the resources
// folder. The pictures must end up in the download folder, not merely be found among the
// resources.
TEST_F(IndicateTest, AFirstStartWithoutTheServerInstallsTheShippedArea) {
  device->resources = folder / "resources";
  testing::writeFile(device->resources / "materials" / "lists" / "AR0001.jpg.json", testing::areaListReply(10));
  testing::writeAreaFiles(device->resources / "materials", 10);
  device->network = false;

  open(loadingData(2000));
  wait(2010);
  EXPECT_EQ(current(), "source.home");
  for (const std::string& name : testing::kAreaFiles)
    EXPECT_EQ(testing::readFile(deviceMaterials() / "area" / "AR0001" / name), testing::pictureBytes(name));
}

// One request fetches the list, then the picture is tried once and again kMaxRetries times, which
// gives 2 + kMaxRetries targets. The first try uses the URL as listed and the last one has dropped
// its query.
TEST_F(IndicateTest, AFileThatNeverComesReturnsToTheOpeningScreen) {
  testing::ScriptedServer server([&](const std::string& target) {
    if (target.starts_with("/api/"))
      return Reply{
          200,
          nlohmann::json{
              {"error", "SUCCESS"},
              {"RESULT",
               {{"TOTAL", 1},
                {"AREA",
                 {{{"DIR", "AR0001"}, {"NAME", "sky.jpg"}, {"URL", server.url("/dl/sky.jpg?v=1")}}}}}}}
              .dump()};
    return Reply{404, "Not Found"};
  });
  init::apiStgUrl = server.url("/api/");

  open(loadingData());
  ASSERT_TRUE(testing::eventually(
      [&] {
        // Stands still while a request is open and moves 10 ms per frame otherwise, so steps that
        // wait for the clock can go on between requests.
        runtime->http().busy() ? runtime->advance(0) : runtime->advance(10);
        return current() == "source.opening";
      },
      20000));
  std::vector<std::string> targets = server.targets();
  EXPECT_EQ(targets.size(), 2u + indicate::MaterialDownload::kMaxRetries);
  EXPECT_EQ(targets[1], "/dl/sky.jpg?v=1");
  EXPECT_EQ(targets.back(), "/dl/sky.jpg");
  // The body of the 404 reply must not be left behind under the picture's name, where a later
  // start could take it for a download.
  EXPECT_FALSE(fs::exists(deviceMaterials() / "area" / "AR0001" / "sky.jpg"));
  EXPECT_EQ(Arrival::given["source.opening"], (nlohmann::json{{"unreachable", "server"}}));
}

// Production serves the tree as plain files: the generator's lists and the
// pictures behind nginx, with the site file that ships, and no program of
// ours running.
TEST_F(IndicateTest, AnAreaComesDownFromTheStaticTreeBehindNginx) {
  const fs::path work = kelpra_test::freshTempFolder("nginx");
  const fs::path tree = work / "tree";
  testing::writeAreaFiles(tree, 10);
  // The lists name the port, so they are written for each port tried.
  std::unique_ptr<testing::NginxProcess> serving;
  std::string base;
  // A port that was free when asked for can be taken before nginx binds it, so up to three are
  // tried. An empty base() means this one did not start.
  for (int attempt = 0; attempt < 3 && (!serving || serving->base().empty()); ++attempt) {
    const int port = testing::freeLoopbackPort();
    base = "http://127.0.0.1:" + std::to_string(port);
    // The command runs through a shell, hence the quotes around the paths. Only the lists are
    // generated; the pictures are those written to the tree above.
    const std::string generate = std::string(KELPRA_BINARY_DIR) + "/kelpra-materialgen --data '" +
                                 testing::kMaterialData.string() + "' --out '" + tree.string() +
                                 "' --base-url " + base + " --lists-only 2>/dev/null";
    ASSERT_EQ(std::system(generate.c_str()), 0) << generate;
    serving = std::make_unique<testing::NginxProcess>(tree, work, port);
  }
  const testing::NginxProcess& nginx = *serving;
  ASSERT_EQ(nginx.base(), base) << "nginx did not start (scripts/setup installs it): " << nginx.errors();

  struct Case {
    const char* query;
    const char* file;
  };
  // The im value picks the .jpg or .png list, and the other values tried here get the .jpg one. An
  // area that is unknown, missing or not a plain id gets unknown_area.json, still with status 200,
  // so the error is told by the body.
  const Case cases[] = {
      {"area_id=AR0001&im=.jpg", "AR0001.jpg.json"},
      {"area_id=AR0001&im=.png", "AR0001.png.json"},
      {"area_id=AR0001", "AR0001.jpg.json"},
      {"area_id=AR0001&im=/../../../etc/passwd", "AR0001.jpg.json"},
      {"area_id=AR9999&im=.jpg", "unknown_area.json"},
      {"area_id=../../../etc/passwd&im=.jpg", "unknown_area.json"},
      {"im=.jpg", "unknown_area.json"},
  };
  for (const Case& c : cases) {
    // Fresh for each query, so a request that brings no reply cannot pass with the answer of the
    // previous one.
    engine::net::Response reply;
    runtime->http().get({.url = base + "/api/material_list/?" + c.query},
                        [&](const engine::net::Response& response) { reply = response; });
    settle();
    EXPECT_EQ(reply.status, 200) << c.query;
    EXPECT_EQ(reply.body, testing::readFile(tree / "lists" / c.file)) << c.query;
  }

  init::apiStgUrl = base + "/api/";
  open(loadingData());
  ASSERT_TRUE(testing::eventually(
      [&] {
        runtime->http().busy() ? runtime->advance(0) : runtime->advance(10);
        return current() == "source.home";
      },
      20000))
      << nginx.errors();
  for (const std::string& name : testing::kAreaFiles)
    EXPECT_EQ(testing::readFile(deviceMaterials() / "area" / "AR0001" / name), testing::pictureBytes(name));
  // The list is kept exactly as served, not written out again from its parsed form.
  EXPECT_EQ(testing::readFile(folder / "caches" / "material_lists" / "AR0001.json"),
            testing::readFile(tree / "lists" / "AR0001.jpg.json"));
  const std::string requests = nginx.requests();
  EXPECT_NE(requests.find("\"GET /dl/area/AR0001/sea05.png HTTP/1.1\" 200"), std::string::npos) << requests;
}

}  // namespace
}  // namespace game::source
