/*
 * Runs short headless sessions through runMain and compares what reached the game, and when. A
 * scene writes its input, replies, network state and date into a journal; a run with --record
 * saves the session as a text, and that text, run again as a script, has to produce an equal
 * journal. The other cases check how a replay treats the command line, how "at" blocks group input
 * into frames, and how a given date moves on with the runtime's clock.
 */
#include "engine/runtime/recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/audio/fake_mixer.h"
#include "engine/device/fake_device.h"
#include "engine/display/shapes.h"
#include "engine/net/fake_http_client.h"
#include "engine/runtime/runtime.h"
#include "tests/support/temp_folder.h"

using namespace engine;

namespace {

// A desk that writes down what reaches the game and when: every touch phase,
// the back key, three replies from a server that is not there (port 18869
// refuses), and at 1 s the network's state and the calendar.
class Desk : public Scene {
 public:
  Desk(Runtime& runtime, std::vector<std::string>& journal) : runtime_(runtime), journal_(journal) {}
  void create(const nlohmann::json&) override {
    auto pad = newRect({.x = 360, .y = 640, .width = 720, .height = 1280, .parent = &view()});
    // The handler takes a raw pointer because the pad holds the handler: a shared pointer in it
    // would keep the pad alive through itself.
    pad->onTouch = [this, p = pad.get()](const TouchEvent& e) {
      if (e.phase == TouchPhase::Began) runtime_.touch().setFocus(p, e.id);
      note("touch " + std::to_string(static_cast<int>(e.phase)) + " " + std::to_string(e.x) + "," +
           std::to_string(e.y));
      return true;
    };
    // These requests go out at 300 ms, inside the script's 500 ms wait. How soon a connection is
    // refused depends on the machine, so the replies match in both runs because the recording
    // fixes their moments.
    runtime_.timers().start(300, [this](const TimerEvent&) {
      for (int i = 1; i <= 3; ++i) {
        runtime_.http().get({.url = "http://127.0.0.1:18869/" + std::to_string(i)},
                            [this, i](const net::Response& r) { note("reply " + std::to_string(i) + (r.failed ? " failed" : "")); });
      }
    });
    runtime_.timers().start(1000, [this](const TimerEvent&) {
      note(std::string("network ") + (runtime_.device().isNetworkOn() ? "on" : "off") + " on " +
           dateText(runtime_.localTime()));
    });
    runtime_.setKeyHandler([this](const KeyEvent& e) {
      note("key " + e.name + (e.phase == KeyPhase::Down ? " down" : " up"));
      return true;
    });
  }

 private:
  // The runtime's time is part of each entry, so comparing two journals compares the moments as
  // well as the events.
  void note(const std::string& what) { journal_.push_back(what + " at " + std::to_string(runtime_.now())); }

  Runtime& runtime_;
  std::vector<std::string>& journal_;
};

struct RecordedSession : ::testing::Test {
  std::filesystem::path folder = kelpra_test::freshTempFolder("record");
  std::filesystem::path recording = folder / "session.txt";
  // Desk holds a reference to this, and it is read after runMain has returned, so it belongs to
  // the fixture and not to the scene.
  std::vector<std::string> journal;

  void TearDown() override { std::filesystem::remove_all(folder); }

  // Writes the script into the temporary folder and returns runMain's exit code. Profile and
  // resources also point into that folder, which keeps a run away from the user's own files. The
  // journal is not cleared here: a second run appends to the first one's entries.
  int run(const std::string& script, std::vector<std::string> more = {}) {
    auto file = folder / "script.txt";
    std::ofstream(file) << script;
    std::vector<std::string> args = {"kelpra",    "--headless", "--script",    file.string(),
                                     "--profile", (folder / "profile").string(), "--resources", folder.string()};
    args.insert(args.end(), more.begin(), more.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until runMain
    // returns.
    for (auto& a : args) argv.push_back(a.data());
    auto boot = [this](Runtime& rt) {
      rt.scenes().define("test.desk", [&rt, this] { return std::make_unique<Desk>(rt, journal); });
      rt.gotoScene("test.desk");
    };
    return runMain(static_cast<int>(argv.size()), argv.data(), boot);
  }

  std::string recorded() const {
    std::ifstream in(recording);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

}  // namespace

TEST_F(RecordedSession, ItsReplayGivesTheGameTheSameInputRepliesNetworkAndDateAtTheSameMoments) {
  const std::string session =
      "network off\n"
      "wait 100\n"
      "tap 360 640\n"
      "wait 50\n"
      "press 100 100 2\n"
      "move 120.5 130.25 2\n"
      "wait 500\n"
      "release 120.5 130.25 2\n"
      "key back\n"
      "wait 1000\n";
  ASSERT_EQ(run(session, {"--seed", "3", "--record", recording.string()}), 0);
  const std::vector<std::string> live = journal;
  // Two entries for the tap, three for finger 2, one or more for the key, three replies and the
  // network line make at least ten. The floor also keeps two empty journals from passing as equal.
  ASSERT_GE(live.size(), 10u);
  const std::string text = recorded();
  for (const char* line : {"\nseed 3\n", "\nsize 720x1280\n", "\ngyroscope no\n", "\nreplies recorded\n",
                           "\ndate ", "\nmove 120.5 130.25 2\n", "\nreply 3\n", "\nnetwork off\n", "\nquit\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  EXPECT_EQ(text.find("wait"), std::string::npos) << text;

  // Desk appends, so the live entries have to go before the replay. The replay is given no --seed:
  // the seed comes from the head of the recording.
  journal.clear();
  ASSERT_EQ(run(text), 0);
  EXPECT_EQ(journal, live);
}

TEST_F(RecordedSession, AReplayRefusesACommandLineThatContradictsItsHead) {
  ASSERT_EQ(run("wait 10\n", {"--seed", "3", "--record", recording.string()}), 0);
  // The head says seed 3, so --seed 4 ends with exit code 2, while naming the same seed again is
  // accepted.
  EXPECT_EQ(run(recorded(), {"--seed", "4"}), 2);
  EXPECT_EQ(run(recorded(), {"--seed", "3"}), 0);
}

TEST_F(RecordedSession, TheLinesOfAnAtBlockReachTheGameInOneFrame) {
  ASSERT_EQ(run("at 100\npress 10 20\nmove 30 40\nrelease 30 40\nat 200\ntap 50 60\n"), 0);
  // Three entries come from the block at 100 and two from the tap at 200, which is pressed in
  // frame 12 and released in frame 13.
  ASSERT_EQ(journal.size(), 5u);
  const double frame = 6 * Runtime::kFrameMs;  // the frame nearest 100 ms
  for (int i = 0; i < 3; ++i) EXPECT_NE(journal[i].find(" at " + std::to_string(frame)), std::string::npos) << journal[i];
  // A tap still lifts its finger a frame later.
  EXPECT_NE(journal[3].find(" at " + std::to_string(12 * Runtime::kFrameMs)), std::string::npos) << journal[3];
  EXPECT_NE(journal[4].find(" at " + std::to_string(13 * Runtime::kFrameMs)), std::string::npos) << journal[4];
}

TEST(Calendar, AGivenDateCountsOnWithTheClock) {
  Options options;
  options.headless = true;
  options.date = "2026-12-31 23:59:30";
  Runtime runtime(options,
                  Devices{std::make_unique<audio::FakeMixer>(), std::make_unique<net::FakeHttpClient>(),
                          std::make_unique<device::FakeDevice>()},
                  720, 1280);
  EXPECT_EQ(dateText(runtime.localTime()), "2026-12-31 23:59:30");
  // 60 x 45 frames are 45 seconds of clock: 30 seconds bring the year to its end and 15 more lie
  // in the new one.
  for (int frame = 0; frame < 60 * 45; ++frame) runtime.advance(Runtime::kFrameMs);
  EXPECT_EQ(dateText(runtime.localTime()), "2027-01-01 00:00:15");
}
