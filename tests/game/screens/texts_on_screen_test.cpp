// Every screen's main states in both languages, as a player sees them once
// the tweens have ended: no text cut by the screen's edge, no two texts of a
// window over each other. Each state is also drawn to
// <build>/screenshots/screens/<language>-<screen>-<state>.png for a look by eye.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/display/image.h"
#include "engine/render/renderer.h"
#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/libs/dev.h"
#include "game/libs/share.h"
#include "game/libs/utils.h"
#include "tests/game/scene_fixture.h"
#include "tests/game/screens/contrast.h"
#include "tests/game/screens/text_layout.h"
#include "tests/support/build_resources.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// One test case. `lang` is stored as the language setting before the config loads, and `screen`
// picks the walk from the map in the test body. Both also go into the names of the screenshots.
struct Walk {
  const char* lang;
  const char* screen;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Walk.
// Without it a failing case would be printed as the raw bytes of two pointers instead of, say,
// "eng store".
void PrintTo(const Walk& walk, std::ostream* out) {
  *out << walk.lang << " " << walk.screen;
}

// Each walk drives the game from state to state and calls look, which saves a picture and turns
// each layout fault into a non-fatal failure of its own, so one bad state does not hide those
// after it.
class TextsOnScreenTest : public SceneTest, public ::testing::WithParamInterface<Walk> {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The pictures and fonts the build made, and the materials a server would send.
    engine::setResourceFolder(kelpra_test::BuildResources::folder());
    fake->resources = kelpra_test::BuildResources::folder();
    // This overload throws if the link already exists, so it counts on a data folder that is new
    // for each test.
    fs::create_directory_symlink(fs::path(KELPRA_BINARY_DIR) / "materials", utils::dataFilepath() / "materials");
    db::setSettingLang(GetParam().lang);
    config::loadConfig();
    // The same size as kContentArea, against which look measures the texts.
    renderer = engine::Renderer::software(720, 1280);
    shots = fs::path(KELPRA_BINARY_DIR) / "screenshots" / "screens";
    fs::create_directories(shots);
  }
  // The resource folder is set by a free function and outlives the fixture, so it is put back for
  // the tests that run later in the same process.
  void TearDown() override {
    SceneTest::TearDown();
    engine::setResourceFolder(before);
  }

  // Edits the save through a second connection. No transaction is opened here, so sqlite commits
  // the statement at once. If another connection holds a lock, sqlite3_exec fails and the EXPECT
  // names the statement.
  void saveSql(const char* sql) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(savePath().c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(other);
  }

  // Lets the screen settle, then reports what is wrong with its texts.
  void look(const std::string& state, double settle = 1500, const std::vector<const engine::Node*>& panning = {}) {
    wait(settle);
    const std::string name = std::string(GetParam().lang) + "-" + GetParam().screen + "-" + state;
    renderer->drawFrame(runtime->stage(), engine::Color{1, 1, 1, 1});
    std::string file = name;
    // Turns the state into a plain file name: "eng-play-today's catches" is saved as
    // eng-play-todays_catches.png. Failure messages keep the name as written.
    std::replace(file.begin(), file.end(), ' ', '_');
    std::erase(file, '\'');
    ASSERT_TRUE(renderer->saveScreenshot(shots / (file + ".png")));
    // Counted after the screenshot: the ASSERT above leaves look at once, so a state whose picture
    // could not be saved is neither counted nor checked.
    ++looked;
    for (const std::string& fault : kelpra_test::layoutFaults(kelpra_test::drawnTexts(runtime->stage(), panning)))
      ADD_FAILURE() << name << ": " << fault;
  }
  void key(const char* name) {
    runtime->handleKey({.name = name, .phase = engine::KeyPhase::Down});
    runtime->handleKey({.name = name, .phase = engine::KeyPhase::Up});
  }
  // A tap at a point of the content area.
  void tapAt(float x, float y) {
    kelpra_test::tap(*runtime, x, y);
    wait(20);
  }

  // One walk for each screen name in the test body's map. addRecords and openFirstRecord are not
  // walks but steps that library shares with the contrast test.
  void opening();
  void home();
  void worldMap();
  void store();
  void library();
  void addRecords();
  void openFirstRecord();
  void settings();
  void loading();
  void fishing();
  void fishList();

  // Read while the fixture is built, before SetUp points the engine at the build's folder; read
  // any later, it would hold the wrong folder.
  fs::path before = engine::resourceFolder();
  std::unique_ptr<engine::Renderer> renderer;
  fs::path shots;
  int looked = 0;
};

void TextsOnScreenTest::opening() {
  for (const char* area : {"AR0001", "AR0002"}) {
    prepare(1000, 100, area);
    // On the second pass the opening is already the current scene. Entering the library in between
    // makes it start afresh with the new area.
    enter("source.library", 400);
    enter("source.opening", 3000);
    if (std::string(area) == "AR0001") look("title");
    tap("tutorial");
    look(std::string("tutorial prompt in ") + area);
    tap("tutorial_btn_close");
  }
  tap("start");
  look("control choice");
  key("back");
  look("exit dialog");
  tap("btn_exit_close");
  share::showServerUnreachable();
  look("server unreachable");
  share::showNoNetwork();
  look("no network");
}

void TextsOnScreenTest::home() {
  prepare(500, 0, "AR0002");
  enter("source.home", 2000);
  look("hub");
  tap("fishing");
  look("fishing fee");
  // The same tap leads to two states, depending on the save: 500 in AR0002 gives the fee, 0 in
  // AR0001 the free trip.
  prepare(0, 0, "AR0001");
  enter("source.library", 400);
  enter("source.home", 2000);
  tap("fishing");
  look("free fishing");
  prepare(1000, 10, "AR0001");
  // Puts the date far in the past before home is entered, so that the day's bonus is due. With no
  // WHERE it changes every row, and on an empty table it would succeed without changing anything.
  saveSql("UPDATE bonus SET md = '2000-1-1'");
  enter("source.library", 400);
  enter("source.home", 500);
  look("daily bonus");
  prepare(1000, 10, "AR0001", 0);
  enter("source.library", 400);
  enter("source.home", 500);
  look("tutorial");
}

// The group that pans with the map picture.
const engine::Node* mapGroup(const engine::Group& root) {
  // Searches depth first and returns the group that directly holds the picture, not the picture,
  // because drawnTexts compares its panning list with groups. Null means no such picture is on the
  // stage.
  for (const auto& child : root.children()) {
    if (auto image = std::dynamic_pointer_cast<engine::Image>(child))
      if (image->path().filename() == "worldmap_half.jpg") return &root;
    if (child->isGroup())
      if (const engine::Node* found = mapGroup(static_cast<const engine::Group&>(*child))) return found;
  }
  return nullptr;
}

void TextsOnScreenTest::worldMap() {
  auto lookAtMap = [this](const std::string& state) {
    // The wait comes before the search and look gets a settle of 0, so no game time passes between
    // finding the group and walking the stage with its raw pointer.
    wait(1500);
    const engine::Node* map = mapGroup(runtime->stage());
    ASSERT_TRUE(map);
    look(state, 0, {map});
  };
  for (const data::Row& area : data::Areas) {
    const std::string id = area.text("area_id");
    prepare(100000, 1000, id);
    enter("source.home", 100);
    enter("source.area", 0);
    lookAtMap("first view from " + id);
  }
  prepare(100000, 1000, "AR0001");
  enter("source.home", 100);
  enter("source.area", 1500);
  // x comes to 180. The cards pan with the map, so this point goes with the view that opens from
  // AR0001, the area prepared above.
  tapAt(-120 + 300, 860);  // Okinawa's card
  lookAtMap("ticket");
  tap("btn_go");
  lookAtMap("fare");
  // The fare window was opened from the ticket, so it is closed first; both have to be gone before
  // the next tap can reach a card.
  tap("confirm_btn_close");
  tap("btn_close");
  tapAt(360, 450);  // Tokyo Bay's, the current area's
  lookAtMap("ticket of the current area");
  prepare(0, 0, "AR0002");
  enter("source.home", 100);
  // Goes to the scene directly because the flag travels in the params; lookAtMap does the waiting.
  runtime->gotoScene("source.area", {.params = {{"isForceReturn", true}}});
  lookAtMap("forced return");
}

void TextsOnScreenTest::store() {
  prepare(100000, 1000, "AR0001");
  enter("source.store", 1500);
  look("list");
  tap("list");
  look("item");
}

void TextsOnScreenTest::addRecords() {
  for (const char* fish_id : {"FS0001", "FS0002", "FS0003", "FS0004"}) {
    const data::Row* fish = data::getFish(fish_id);
    // The ASSERT guards the use of `fish` below. It leaves the whole function, so the fish after
    // an unknown id would not be added either.
    ASSERT_TRUE(fish);
    db::addLibrary(fish_id, 12, "AR0001", 4, 2, 1234, 5330, fish->text("size"), "l", 100, 1200, "s");
  }
}

void TextsOnScreenTest::openFirstRecord() {
  // Passing through home makes the library open afresh even when it is the current scene. The row
  // is tapped without choosing a tab, so the "xs" list asked for below has to be the one the
  // library opens with.
  enter("source.home", 100);
  enter("source.library", 1500);
  const std::vector<db::Library> records = db::getLibraryList("xs");
  ASSERT_FALSE(records.empty());
  tap("row_" + records.front().fish_id);
  wait(1000);
}

void TextsOnScreenTest::library() {
  // The records go in before prepare here, but after it in the contrast test. If prepare dropped
  // them, the assertion in openFirstRecord would fail.
  addRecords();
  prepare(1000, 10, "AR0001");
  enter("source.library", 1500);
  for (const char* code : {"xs", "s", "m", "l", "xl"}) {
    tap(std::string("tab_") + code);
    look(std::string("list ") + code, 500);
  }
  openFirstRecord();
  look("detail", 0);
}

void TextsOnScreenTest::settings() {
  prepare(1000, 10, "AR0001");
  enter("source.config", 1500);
  look("panels");
}

void TextsOnScreenTest::loading() {
  struct Caller {
    const char* name;
    const char* page;
    std::vector<int> texts;
  };
  const Caller callers[] = {{"start", "opening", {60}},
                            {"flight", "area", {10}},
                            {"to the water", "home", {200, 210, 220, 230}},
                            {"to the title", "home", {240}},
                            {"home from the water", "play", {390}}};
  // An empty scene to name as the destination, so that no real screen has to be built.
  runtime->scenes().define("source.nowhere", [] { return std::make_unique<engine::Scene>(); });
  for (const Caller& caller : callers) {
    for (std::size_t shown = 0; shown < caller.texts.size(); ++shown) {
      std::vector<std::string> texts;
      // Starts the list at `shown`, so each text gets a turn at the front. "to the water" gives
      // 200 to 230, then 210 to 230, then 220 and 230, then 230 alone, as states 1 to 4.
      for (std::size_t i = shown; i < caller.texts.size(); ++i)
        texts.push_back(utils::getLang(caller.page, caller.texts[i]));
      runtime->gotoScene("source.indicate",
                         {.params = {{"page", "source.nowhere"}, {"text", texts}, {"showtime", 100000}}});
      look(std::string(caller.name) + " " + std::to_string(shown + 1), 500);
    }
  }
}

void TextsOnScreenTest::fishing() {
  prepare(1000, 10, "AR0001");
  db::addTodayFish("FS0001", 2, 523, 1500, "xs", "m", 42, "s");
  db::addTodayFish("FS0003", 1, 1234, 12300, "s", "l", 1200, "b");
  enter("source.play", 4000);
  look("water");
  tap("btn_fish");
  look("today's catches", 600);
  // Each window is closed and given 400 to go before the next button is tapped. The tackle box is
  // put away with the button that opened it.
  tap("btn_fishes_close");
  wait(400);
  tap("btn_setting");
  look("tackle box", 600);
  tap("btn_setting");
  wait(400);
  tap("btn_home");
  look("go home", 600);

  prepare(1000, 10, "AR0001", 0);
  db::addTutorial(65, "done");
  enter("source.library", 400);
  enter("source.play", 1500);
  look("tutorial");
}

// Every row is laid out alike: the first screenful shows how rows meet.
void TextsOnScreenTest::fishList() {
  enter("source.createfishall", 1000);
  look("first rows");
}

TEST_P(TextsOnScreenTest, EveryTextStaysOnTheScreenAndClearOfTheOthers) {
  const std::map<std::string, std::function<void()>> screens = {
      {"opening", [this] { opening(); }},   {"home", [this] { home(); }},
      {"area", [this] { worldMap(); }},     {"store", [this] { store(); }},
      {"library", [this] { library(); }},   {"config", [this] { settings(); }},
      {"indicate", [this] { loading(); }},  {"play", [this] { fishing(); }},
      {"createfishall", [this] { fishList(); }},
  };
  // `at` throws on a name that is not in the map, so a misspelt screen in walks() fails its test
  // instead of passing unseen.
  screens.at(GetParam().screen)();
  EXPECT_GT(looked, 0);
}

// The labels of the groups that stand on a picture (a panel), leaving out
// those dimmed as locked.
std::vector<kelpra_test::DrawnText> textsOnPanel(const engine::Node& root, const std::string& picture) {
  std::vector<kelpra_test::DrawnText> out;
  for (const kelpra_test::DrawnText& t : kelpra_test::labelsOf(kelpra_test::drawnTexts(root))) {
    // This is the text's own alpha, not the product with its groups', so a text in a faded group
    // is still kept. A text without a parent has no siblings to search.
    if (t.node->alpha < 0.9f || !t.node->parent()) continue;
    for (const auto& sibling : t.node->parent()->children()) {
      auto image = std::dynamic_pointer_cast<const engine::Image>(sibling);
      if (image && image->path().filename() == picture) {
        out.push_back(t);
        // One match is enough: without the break, a group holding the picture twice would add its
        // label twice.
        break;
      }
    }
  }
  return out;
}

using PanelContrastTest = TextsOnScreenTest;

// PanelContrastTest is an alias, so the fixture is shared while gtest keeps a separate suite with
// its own parameters. The screen "panels" is therefore never looked up in the map of walks.
TEST_P(PanelContrastTest, TheSettingsAndLibraryTextsStandOutFromTheirPanels) {
  auto expectReadable = [this](const std::string& state, const char* picture, std::size_t atLeast) {
    const std::vector<kelpra_test::DrawnText> texts = textsOnPanel(runtime->stage(), picture);
    // Without a minimum, a renamed picture would give an empty list and the loop below would pass
    // having checked nothing.
    EXPECT_GE(texts.size(), atLeast) << state;
    for (const auto& [text, ratio] : kelpra_test::contrasts(*renderer, runtime->stage(), texts))
      EXPECT_GE(ratio, kelpra_test::kReadableContrast) << GetParam().lang << " " << state << ": \"" << text << "\"";
  };
  prepare(1000, 10, "AR0001");
  enter("source.config", 1500);
  expectReadable("settings", "cf_bg.png", 5 + 7);  // the captions and the switches' labels
  addRecords();
  enter("source.home", 100);
  enter("source.library", 1500);
  expectReadable("library list", "list_bg.png", 3 * 3);
  openFirstRecord();
  // No wait is needed here, as openFirstRecord has already waited 1000 after its tap.
  expectReadable("library detail", "window.png", 8 * 2);
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelContrastTest, ::testing::Values(Walk{"jpn", "panels"}, Walk{"eng", "panels"}),
                         [](const ::testing::TestParamInfo<Walk>& info) { return std::string(info.param.lang); });

// Two languages by nine screens make 18 cases. Each screen name has to be a key of the map in the
// test body.
std::vector<Walk> walks() {
  std::vector<Walk> all;
  for (const char* lang : {"jpn", "eng"})
    for (const char* screen :
         {"opening", "home", "area", "store", "library", "config", "indicate", "play", "createfishall"})
      all.push_back({lang, screen});
  return all;
}

// gtest wants unique names of letters, digits and underscores, hence "jpn_opening" and not the
// hyphens of the file names.
INSTANTIATE_TEST_SUITE_P(Screens, TextsOnScreenTest, ::testing::ValuesIn(walks()),
                         [](const ::testing::TestParamInfo<Walk>& info) {
                           return std::string(info.param.lang) + "_" + info.param.screen;
                         });

}  // namespace
}  // namespace game
