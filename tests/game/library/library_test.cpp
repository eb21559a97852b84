/*
 * Checks the fish library in two ways: the small figure helpers are called directly, while the
 * scene is opened on a prepared save and worked by taps, with its node tree read back afterwards.
 * Screen tests that need catches write them through the db functions before opening the scene,
 * then find nodes by id and look at texts, images and tints. Settings and language texts are
 * globals shared with the game code, so they are set before use.
 */
#include "game/source/library.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/display/image.h"
#include "engine/widget/scroll_view.h"
#include "game/libs/utils.h"
#include "tests/game/screen_fixture.h"

namespace game::source {
namespace {

namespace fs = std::filesystem;

// Thumbnails of FS0001 (840 x 100, its shadow 420 x 50) as the loading screen leaves them.
const fs::path kMaterials = fs::path(KELPRA_TEST_DIR) / "library" / "fixture" / "materials";

//   view
//   ├── background, title, divider, tab_xs … tab_xl
//   ├── list layer ── library_list ── row_FS…
//   ├── btn_back, veil ("dummy")
//   ├── detail layer ── window, pictures, figures, btn_detail_close
//   └── header
class LibraryTest : public ScreenTest {
 protected:
  // The base set-up goes first because the fake folders and the runtime used below come from it.
  // Language and unit are pinned so that texts such as "24 cm / 190 g" can be expected.
  void SetUp() override {
    ScreenTest::SetUp();
    config::setting.lang = "jpn";
    config::setting.unitname = "cm_kg";
    fs::copy(kMaterials, fake->caches / "materials", fs::copy_options::recursive);
    runtime->scenes().define("source.library", [] { return std::make_unique<Library>(); });
  }

  // The cast is unchecked and relies on the factory registered in SetUp making a Library under
  // this id.
  Library& scene() { return *static_cast<Library*>(runtime->scenes().scene("source.library")); }
  // Null when the chosen class has no records, since no list node exists then.
  std::shared_ptr<engine::ScrollView> list() {
    return std::dynamic_pointer_cast<engine::ScrollView>(byId("library_list"));
  }
  // Ids come in child order, which the tests compare. A missing list gives an empty vector, just
  // like a list without rows.
  std::vector<std::string> rowIds() {
    std::vector<std::string> ids;
    if (auto shown = list())
      for (const auto& row : shown->content().children()) ids.push_back(row->id);
    return ids;
  }
  // The row must belong to the class now shown, as callers dereference the result.
  std::shared_ptr<engine::Group> row(const std::string& fish_id) {
    return std::static_pointer_cast<engine::Group>(byId("row_" + fish_id));
  }
  // Descends into nested groups, so pictures inside a row's inner groups are counted too.
  static int images(const engine::Group& group) {
    int count = 0;
    for (const auto& child : group.children()) {
      if (std::dynamic_pointer_cast<engine::Image>(child)) ++count;
      if (child->isGroup()) count += images(static_cast<const engine::Group&>(*child));
    }
    return count;
  }
  // Reaches the detail layer as the parent of its close button. Null means no detail has been
  // built; after closing, the layer is still found but hidden.
  std::shared_ptr<engine::Group> detail() {
    auto close = byId("btn_detail_close");
    return close ? std::static_pointer_cast<engine::Group>(close->parent()->shared_from_this()) : nullptr;
  }
};

TEST(LibraryFigures, CountIsSqueezedByItsLength) {
  // In these cases a further digit takes off 0.1: 9999 has four digits and gives 0.7, 10000 has
  // five and gives 0.6.
  const std::pair<int, float> cases[] = {{9, 1.0f},     {10, 0.9f},   {99, 0.9f},    {100, 0.8f},
                                         {9999, 0.7f},  {10000, 0.6f}, {12000, 0.6f}};
  for (const auto& [num, squeeze] : cases) EXPECT_FLOAT_EQ(library::countSqueeze(num), squeeze) << num;
}

TEST(LibraryFigures, FightTimeCapsAt999WithTheOrMoreUnit) {
  data::Langs["library"][90] = {"秒", "sec"};
  data::Langs["library"][100] = {"秒以上", "sec or more"};
  config::setting.lang = "eng";
  EXPECT_EQ(library::fightTime(999).value, "999");
  EXPECT_EQ(library::fightTime(999).unit, "sec");
  EXPECT_EQ(library::fightTime(1000).value, "999");
  EXPECT_EQ(library::fightTime(1000).unit, "sec or more");
  EXPECT_EQ(library::fightTime(42).value, "42");
  // Both globals outlive this test, so they are emptied for the ones that follow.
  data::Langs.clear();
  config::setting = {};
}

TEST(LibraryFigures, PictureFitsWithoutEnlargingAndAMissingOneHasNoScale) {
  // The scale is the smaller of the two box ratios, capped at 1. For 840 x 100 the ratios are
  // 420/840 = 0.5 and 215/100 = 2.15, so 0.5 wins; for 100 x 50 both exceed 4 and the cap applies.
  EXPECT_FLOAT_EQ(*library::fitScale({100, 50}, 420, 215), 1.0f);
  EXPECT_FLOAT_EQ(*library::fitScale({840, 100}, 420, 215), 0.5f);
  EXPECT_FLOAT_EQ(*library::fitScale({200, 430}, 420, 215), 0.5f);
  EXPECT_FALSE(library::fitScale({0, 0}, 420, 215));
  // One zero side is enough to give no scale, which also avoids dividing by it.
  EXPECT_FALSE(library::fitScale({480, 0}, 420, 215));
}

TEST_F(LibraryTest, RecordsOfAClassAreListedShortestFirstWithTheirBestCatch) {
  // FS0002 is entered first but is longer, so entry order would fail the check below. FS0004 is
  // the shortest of all, yet its class is "s" and it must stay out of the first list.
  db::addLibrary("FS0002", 1, "AR0001", 4, 1, 300, 250, "xs", "m", 100, 30, "c");
  db::addLibrary("FS0001", 1, "AR0001", 4, 1, 200, 180, "xs", "s", 80, 20, "c");
  db::addLibrary("FS0001", 1, "AR0002", 5, 2, 240, 190, "xs", "l", 90, 25, "c");  // a new record
  db::addLibrary("FS0001", 1, "AR0001", 6, 3, 150, 100, "xs", "s", 50, 10, "c");  // not one
  db::addLibrary("FS0004", 1, "AR0001", 4, 1, 100, 300, "s", "m", 100, 30, "b");
  open("source.library");

  EXPECT_EQ(scene().currentClass(), "xs");
  EXPECT_EQ(rowIds(), (std::vector<std::string>{"row_FS0001", "row_FS0002"}));
  const auto first = row("FS0001");
  EXPECT_TRUE(shows(*first, "マハゼ"));
  // The 240 catch beat the 200 one and brought its weight, month and week along. The later 150
  // catch raised nothing but the number, which reaches 3.
  EXPECT_TRUE(shows(*first, "24 cm / 190 g"));
  EXPECT_TRUE(shows(*first, "5月 第2週の記録"));
  EXPECT_TRUE(shows(*first, "3"));

  tapId("tab_s");
  EXPECT_EQ(rowIds(), (std::vector<std::string>{"row_FS0004"}));
}

TEST_F(LibraryTest, AnEmptyClassShowsOnlyItsTextAndARebuildReplacesIt) {
  db::addLibrary("FS0001", 1, "AR0001", 4, 1, 200, 180, "xs", "s", 80, 20, "c");
  open("source.library");
  const std::string nothingYet = utils::getLang("library", 150);

  tapId("tab_xl");
  EXPECT_EQ(scene().currentClass(), "xl");
  EXPECT_FALSE(list());
  EXPECT_TRUE(shows(view(), nothingYet));

  tapId("tab_xs");
  tapId("tab_xs");  // the chosen tab builds its list again, once
  EXPECT_EQ(rowIds(), (std::vector<std::string>{"row_FS0001"}));
  EXPECT_FALSE(shows(view(), nothingYet));
  EXPECT_EQ(byId("tab_xs")->fill, engine::Color::rgb(164, 196, 255));
  EXPECT_EQ(byId("tab_xl")->fill, engine::Color{});
}

TEST_F(LibraryTest, APressedTabIsBlueAndSlidOffReturnsToItsOwnTint) {
  open("source.library");
  const engine::Color lightBlue = engine::Color::rgb(164, 196, 255);
  // One tab that is not chosen and one that is, because the tint to return to differs between
  // them.
  for (const auto& [id, resting] : {std::pair{"tab_s", engine::Color{}}, std::pair{"tab_xs", lightBlue}}) {
    SCOPED_TRACE(id);
    engine::Bounds box = byId(id)->contentBounds();
    const float x = (box.xMin + box.xMax) / 2, y = (box.yMin + box.yMax) / 2;
    runtime->touch().press(1, x, y);
    EXPECT_EQ(byId(id)->fill, engine::Color::rgb(64, 164, 255));
    // Sliding 300 away leaves the tab before the release, so this is no tap and the class stays
    // "xs".
    runtime->touch().move(1, x, y + 300);
    runtime->touch().release(1, x, y + 300);
    EXPECT_EQ(byId(id)->fill, resting);
  }
  EXPECT_EQ(scene().currentClass(), "xs");
}

TEST_F(LibraryTest, DetailShowsTheRecordsFigures) {
  // Values are picked to cross the display limits: 10000 gets a thousands comma, 1250 reads as
  // 1.25 m, 1500 as 1.5 kg, and 1000 seconds are capped at 999 with the "or more" unit.
  db::addLibrary("FS0003", 10000, "AR0002", 6, 3, 1250, 1500, "xs", "l", 60, 1000, "c");
  open("source.library");
  tapId("row_FS0003");
  wait(600);

  ASSERT_TRUE(detail());
  EXPECT_TRUE(detail()->isVisible);
  for (const char* text : {"カタクチイワシ", "Japanese Anchovy", "10,000", "匹", "1.25 m", "1.5 kg", "Large",
                           "6月 第3週", "999", "秒以上", "沖縄/日本"})
    EXPECT_TRUE(shows(*detail(), text)) << text;
  EXPECT_TRUE(byId("dummy")->isVisible);

  tapId("btn_detail_close");
  wait(100);
  // Closing hides the layer and keeps its nodes, so detail() can still be dereferenced here.
  EXPECT_FALSE(detail()->isVisible);
  EXPECT_FALSE(byId("dummy")->isVisible);
}

TEST_F(LibraryTest, InEnglishTheDetailHasOneYellowNameAndEnglishPlaces) {
  config::setting.lang = "eng";
  // 999 seconds is the last value with the plain unit; 1000 would switch to "sec or more".
  db::addLibrary("FS0003", 2, "AR0002", 6, 3, 120, 30, "xs", "s", 60, 999, "c");
  open("source.library");
  tapId("row_FS0003");

  EXPECT_FALSE(shows(*detail(), "カタクチイワシ"));
  EXPECT_TRUE(shows(*detail(), "Okinawa/Japan"));
  EXPECT_TRUE(shows(*detail(), "sec"));
  int names = 0;
  for (const auto& node : detail()->children()) {
    auto text = std::dynamic_pointer_cast<engine::Text>(node);
    if (!text || text->text() != "Japanese Anchovy" || text->fill.a < 1) continue;  // shadows are half clear
    ++names;
    EXPECT_EQ(text->fill, engine::Color::rgb(255, 240, 0));
  }
  EXPECT_EQ(names, 1);
}

TEST_F(LibraryTest, MissingOrEmptyThumbnailsAndUnknownSpeciesShowRowsWithoutThem) {
  fs::create_directories(fake->caches / "materials" / "thumb" / "FS0002");
  // A single zero byte makes a file that exists but is no PNG, unlike FS0003, which has no file.
  // The folder must be created first, since a stream does not create one.
  std::ofstream(fake->caches / "materials" / "thumb" / "FS0002" / "thumb.png").put('\0');
  db::addLibrary("FS0001", 1, "AR0001", 4, 1, 100, 100, "xs", "s", 10, 5, "c");
  db::addLibrary("FS0002", 1, "AR0001", 4, 1, 200, 100, "xs", "s", 10, 5, "c");  // an empty file
  db::addLibrary("FS0003", 1, "AR0001", 4, 1, 300, 100, "xs", "s", 10, 5, "c");  // no file
  db::addLibrary("FS9999", 1, "AR9999", 4, 1, 400, 100, "xs", "s", 10, 5, "c");  // not in the master data
  open("source.library");

  // Panel, badge, bubble; FS0001 adds its thumbnail and the thumbnail's blue copy.
  EXPECT_EQ(images(*row("FS0001")), 5);
  for (const char* id : {"FS0002", "FS0003", "FS9999"}) EXPECT_EQ(images(*row(id)), 3) << id;

  tapId("row_FS9999");
  ASSERT_TRUE(detail());
  EXPECT_TRUE(shows(*detail(), "1"));
  tapId("btn_detail_close");
  wait(100);  // the veil has faded out
  tapId("row_FS0001");
  wait(600);
  // Window, shadow, picture, badge, flag, close button.
  EXPECT_EQ(images(*detail()), 6);
}

TEST_F(LibraryTest, ADragThatStartsOnARowScrollsTheListAndOpensNothing) {
  int length = 100;
  for (const char* id : {"FS0001", "FS0002", "FS0003", "FS0013", "FS0021"})
    db::addLibrary(id, 1, "AR0001", 4, 1, length++, 100, "xs", "s", 10, 5, "c");
  open("source.library");
  ASSERT_EQ(rowIds().size(), 5u);

  // The finger moves up by 200, so the content follows and its y position drops below 0.
  swipe(360, 700, 360, 500);
  wait(1000);
  EXPECT_LT(list()->contentPosition().y, 0);
  EXPECT_FALSE(detail());
  EXPECT_FALSE(byId("dummy")->isVisible);
}

TEST_F(LibraryTest, TheBackButtonLeavesForHomeWithTheLibraryMusicStopped) {
  config::setting.music_vol = 5;
  config::setting.music_vol_c = 0.25;
  open("source.library");
  // Read before leaving, because the fade is matched by channel number in the mixer's calls.
  const int channel = MusicChannel["library"].channel;
  EXPECT_NE(channel, 0);
  wait(1100);  // the back button has come in
  tapId("btn_back");
  // A second tap while the scene is already leaving must not start a second fade; the count of 1
  // below checks that.
  tapId("btn_back");
  wait(400);
  EXPECT_EQ(runtime->scenes().current(), "source.home");
  EXPECT_EQ(std::count(mixer->calls.begin(), mixer->calls.end(), "fadeOut " + std::to_string(channel) + " 500"),
            1);
}

}  // namespace
}  // namespace game::source
