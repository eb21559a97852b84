/*
 * Drives the store scene as a player would, by taps on the rows, tabs and window buttons, and
 * checks both what is on screen and what ends up in the save. A buy runs from a row to the item
 * window, then to the save, and for gear on to the equip question, which decides what is equipped.
 * Money lives in two places, the save and user::profile, so the fixture writes the save first and
 * loads the profile from it before the scene is built. Nodes are found by id, and waits let window
 * movements finish or catch them halfway.
 */
#include "game/source/store.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/display/image.h"
#include "engine/display/text.h"
#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/libs/globals.h"
#include "game/libs/notice.h"
#include "game/libs/share.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"
#include "tests/game/libs/runtime_fixture.h"

namespace game::source {
namespace {

// Stands in for home, where the back button leads.
struct Home : engine::Scene {};

// The store of Tokyo Bay (AR0001) over a fresh save with the starting items
// equipped, in English. Its rows: rods IT1002 (800 gold or 8 diamonds) and
// IT1003; bait IT2002 (packs of 30), IT2003 (20), IT2004 (20), IT2006 (5); ... and the
// accessories IT6001 (gear) and IT6006 (not gear).
//
//   view
//   ├── ... tab column: tabs "category" ...
//   ├── item list: rows "list" (or the "nothing here" text)
//   ├── back "back", panel
//   ├── dim "dummy", item window ("btn_confirm_gold", "btn_confirm_diamond",
//   │   "btn_confirm_close"), equip window ("btn_isequip_yes", "btn_isequip_no")
//   └── header
class StoreTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    openShippedSave();
    // Written to the save before the config is loaded, so that the scene comes up with the English
    // texts the tests compare against.
    db::setSettingLang("eng");
    config::loadConfig();
    Screen = {};
    DeviceType = {};
    for (const char* name : {"click", "thanks", "equip"})
      Sound[name] = {sound::loadSound(sound::effectPath(name)), false};
    runtime->scenes().define("source.store", [] { return std::make_unique<Store>(); });
    runtime->scenes().define("source.home", [] { return std::make_unique<Home>(); });
  }
  void TearDown() override {
    config::setting = {};
    user::profile = {};
    RuntimeTest::TearDown();
  }

  // Enters the store afresh (from home, as the player does).
  void open(std::int64_t gold = 5000, std::int64_t diamond = 50) {
    // On the first call there is no store yet. Later the scene is left and removed, so that
    // gotoScene builds a new one from the save as it is now instead of returning to the old one.
    if (runtime->scenes().scene("source.store")) {
      runtime->gotoScene("source.home");
      wait(100);
      runtime->removeScene("source.store");
    }
    storeGold(gold);
    storeDiamond(diamond);
    user::loadUdb();
    runtime->gotoScene("source.store");
    wait(1000);
  }
  engine::Group& view() { return runtime->scenes().scene("source.store")->view(); }

  // Goes depth first and keeps child order, so index 0 of a result is the first row or the first
  // tab. A matching group is recorded and then searched as well.
  static void collect(const engine::Group& group, const std::string& id,
                      std::vector<std::shared_ptr<engine::Node>>& out) {
    for (const auto& child : group.children()) {
      if (child->id == id) out.push_back(child);
      if (child->isGroup()) collect(static_cast<const engine::Group&>(*child), id, out);
    }
  }
  std::vector<std::shared_ptr<engine::Node>> all(const std::string& id) {
    std::vector<std::shared_ptr<engine::Node>> found;
    collect(view(), id, found);
    return found;
  }
  std::shared_ptr<engine::Node> byId(const std::string& id) { return kelpra_test::findById(view(), id); }
  // Shown when it and every group above it are visible.
  static bool shown(const engine::Node& node) {
    for (const engine::Node* n = &node; n; n = n->parent())
      if (!n->isVisible) return false;
    return true;
  }
  // Taken from the bounds on screen, so it stays right for nodes inside the scrolled list, where x
  // and y are local.
  static engine::Point centre(const engine::Node& node) {
    engine::Bounds box = node.contentBounds();
    return {(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
  }
  void tapAt(engine::Point p, int finger = 1) { kelpra_test::tap(*runtime, p.x, p.y, finger); }
  // A failed ASSERT leaves only this helper, not the test that called it, so later steps still run
  // after a missing button.
  void tap(const std::string& id) { ASSERT_TRUE(kelpra_test::tapId(*runtime, id)); }
  void tapRow(std::size_t row) { tapAt(centre(*all("list").at(row))); }
  void tapTab(std::size_t tab) {
    tapAt(centre(*all("category").at(tab)));
    wait(600);
  }

  // The node with the id "list" is only one part of a row; the row's texts are its siblings, hence
  // the step up to the parent.
  std::vector<std::string> rowTexts(std::size_t row) {
    return kelpra_test::textsShown(*all("list").at(row)->parent());
  }
  bool rowShows(std::size_t row, const std::string& text) {
    auto texts = rowTexts(row);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  engine::Group& itemWindow() { return *byId("btn_confirm_close")->parent(); }
  bool windowShows(const std::string& text) {
    auto texts = kelpra_test::textsShown(itemWindow());
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  bool equipQuestionOpen() { return shown(*byId("btn_isequip_yes")); }

  // An item the player does not hold comes back as a default MyItem, so `num` 0 in a test means
  // that nothing was bought.
  static db::MyItem held(const std::string& item_id) {
    for (const db::MyItem& item : db::getMyItemAll())
      if (item.item_id == item_id) return item;
    return {};
  }
  static db::Udb money() { return db::getUdb().value_or(db::Udb{}); }
  static std::string text(int id) { return utils::getLang("store", id); }
};

TEST_F(StoreTest, TheListShowsTheChosenCategoryAndATabSwitchesItAtOnce) {
  open();
  auto tabs = all("category");
  ASSERT_EQ(tabs.size(), 6u);
  EXPECT_EQ(tabs[0]->fill, engine::Color::rgb(164, 255, 164));
  ASSERT_EQ(all("list").size(), 2u);
  EXPECT_EQ(rowTexts(0).back(), "8");
  EXPECT_TRUE(rowShows(0, "Light Spinning Rod"));
  EXPECT_TRUE(rowShows(0, "800"));
  EXPECT_TRUE(rowShows(1, "Sea Bass Rod"));

  // The bait shows while the finger is still down.
  engine::Point bait = centre(*tabs[1]);
  runtime->touch().press(1, bait.x, bait.y);
  EXPECT_EQ(tabs[1]->fill, engine::Color::rgb(164, 255, 164));
  EXPECT_EQ(tabs[0]->fill, engine::Color{});
  ASSERT_EQ(all("list").size(), 4u);
  EXPECT_TRUE(rowShows(0, "Krill Mince +30"));
  runtime->touch().release(1, bait.x, bait.y);
}

TEST_F(StoreTest, AStoreWithNothingInACategorySaysSo) {
  // Set before open(), so that the scene is built for this area. No goods are on sale there, and
  // both tabs tried below come up empty.
  db::setArea("AR9999");
  open();
  EXPECT_TRUE(all("list").empty());
  auto texts = kelpra_test::textsShown(view());
  EXPECT_EQ(std::count(texts.begin(), texts.end(), text(10)), 2);  // the text over its black copy
  tapTab(1);
  texts = kelpra_test::textsShown(view());
  EXPECT_EQ(std::count(texts.begin(), texts.end(), text(10)), 2);
}

TEST_F(StoreTest, RowsMarkWhatThePlayerHolds) {
  db::addMyItem("IT1002", 1, 0);
  db::addMyItem("IT1003", 1, 0);
  db::updateMyItemEquip("IT1003", 1);
  db::addMyItem("IT2002", 12, 0);
  open();
  EXPECT_TRUE(rowShows(0, "Haved"));
  EXPECT_TRUE(rowShows(1, "Active"));
  // Finds the row's price among its direct children and gives null when there is none, which is
  // why the first call is asserted before alpha is read.
  auto price = [&](std::size_t row) {
    for (const auto& child : all("list").at(row)->parent()->children())
      if (auto shown = std::dynamic_pointer_cast<engine::Text>(child); shown && shown->text() == "800")
        return shown;
    return std::shared_ptr<engine::Text>();
  };
  ASSERT_TRUE(price(0));
  EXPECT_FLOAT_EQ(price(0)->alpha, 0.3f);  // a rod is bought once

  tapTab(1);
  EXPECT_TRUE(rowShows(0, "x 12"));
  EXPECT_TRUE(rowShows(0, "Haved"));
  EXPECT_FALSE(rowShows(1, "Haved"));
}

TEST_F(StoreTest, BuyingGearPaysInTheChosenCurrencyAndTheAnswerDecidesWhatIsEquipped) {
  struct Case {
    const char* button;
    const char* answer;
    std::int64_t gold, diamond;
    int newRodEquipped, oldRodEquipped;
  };
  const Case cases[] = {{"btn_confirm_gold", "btn_isequip_yes", 4200, 50, 1, 0},
                        {"btn_confirm_diamond", "btn_isequip_no", 5000, 42, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Undoes the last case, in which the answer yes took the equipped mark from IT1001 and gave it
    // to IT1002.
    db::deleteMyItem("IT1002");
    db::updateMyItemEquip("IT1001", 1);
    open();
    tapRow(0);
    wait(200);
    EXPECT_TRUE(windowShows(text(70)));
    tap(c.button);
    wait(200);
    EXPECT_FALSE(shown(itemWindow()));
    EXPECT_TRUE(equipQuestionOpen());
    EXPECT_EQ(money().gold, c.gold);
    EXPECT_EQ(money().diamond, c.diamond);
    EXPECT_EQ(user::profile.gold, c.gold);
    EXPECT_EQ(held("IT1002").num, 1);
    // The rod is paid for and stored unequipped before the question is answered; the answer only
    // decides who has the mark.
    EXPECT_EQ(held("IT1002").is_equip, 0);

    tap(c.answer);
    wait(200);
    EXPECT_FALSE(equipQuestionOpen());
    EXPECT_FALSE(shown(*byId("dummy")));
    EXPECT_EQ(held("IT1002").is_equip, c.newRodEquipped);
    EXPECT_EQ(held("IT1001").is_equip, c.oldRodEquipped);
    EXPECT_TRUE(rowShows(0, c.newRodEquipped ? "Active" : "Haved"));
  }
}

TEST_F(StoreTest, MoreOfTheEquippedBaitIsStoredUnequipped) {
  db::addMyItem("IT2002", 30, 1);
  db::updateMyItemEquip("IT2002", 1);
  open();
  tapTab(1);
  tapRow(0);
  wait(200);
  EXPECT_TRUE(windowShows("x 30"));
  tap("btn_confirm_gold");
  wait(200);
  EXPECT_EQ(held("IT2002").num, 60);
  // Buying adds the pack of 30 to the 30 held and clears the equipped mark, even though this bait
  // was in use. Answering no does not bring the mark back.
  EXPECT_EQ(held("IT2002").is_equip, 0);
  tap("btn_isequip_no");
  wait(200);
  EXPECT_EQ(held("IT2002").is_equip, 0);
  EXPECT_TRUE(rowShows(0, "x 60"));
}

TEST_F(StoreTest, SomethingThatIsNotGearIsBoughtWithoutTheEquipQuestion) {
  open(3000, 0);
  tapTab(5);
  tapRow(1);  // the binoculars
  wait(200);
  tap("btn_confirm_gold");
  wait(200);
  EXPECT_FALSE(equipQuestionOpen());
  EXPECT_FALSE(shown(*byId("dummy")));
  EXPECT_EQ(money().gold, 0);
  EXPECT_EQ(held("IT6006").num, 1);
  EXPECT_TRUE(rowShows(1, "Haved"));
}

TEST_F(StoreTest, TheWindowRefusesWhatCannotBeHeldAgainOrAboveTheCap) {
  struct Case {
    const char* what;
    std::size_t tab, row;
    const char* item;
    int num;
    bool canBuy;
    std::string message;
  };
  // The cap of 250 is inclusive: 230 + 20 may be bought, 231 + 20 may not. The rod is refused for
  // another reason, since a single one held already rules out a second.
  const Case cases[] = {
      {"230 + a pack of 20 is 250", 1, 1, "IT2003", 230, true, text(70)},
      {"231 + 20 would be 251", 1, 1, "IT2003", 231, false, "You can hold up to 250 of one item."},
      {"a rod held", 0, 0, "IT1002", 1, false, text(160)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::deleteMyItem(c.item);
    db::addMyItem(c.item, c.num, 0);
    open();
    tapTab(c.tab);
    tapRow(c.row);
    wait(200);
    EXPECT_TRUE(windowShows(c.message));
    for (const char* button : {"btn_confirm_gold", "btn_confirm_diamond"})
      EXPECT_EQ(shown(*byId(button)), c.canBuy) << button;
    tap("btn_confirm_close");
    wait(200);
  }
}

TEST_F(StoreTest, NotEnoughGoldHidesThatButtonWithItsWarningAndChargesNothing) {
  // One gold short of the 800 and exactly the 8 diamonds asked, so only the gold side warns and
  // loses its button.
  open(799, 8);
  tapRow(0);
  wait(200);
  EXPECT_FALSE(shown(*byId("btn_confirm_gold")));
  EXPECT_TRUE(windowShows(text(90)));
  EXPECT_FALSE(windowShows(text(110)));
  EXPECT_TRUE(shown(*byId("btn_confirm_diamond")));

  tapAt({360, 790});  // where the gold button would be
  wait(200);
  EXPECT_EQ(money().gold, 799);
  EXPECT_EQ(held("IT1002").num, 0);
  EXPECT_TRUE(shown(itemWindow()));
}

// Two copies of the game on one save: the window showed the 5000 gold this
// copy read, the other copy spent most of it since. Then a save that takes no
// writes at all: said once in the scene, and again in the next one.
TEST_F(StoreTest, ABuyTheSaveDoesNotTakeIsToldInAWindow) {
  db::onRefusal(notice::tellRefusal);
  auto noticeShows = [this](const std::string& wanted) {
    auto texts = kelpra_test::textsShown(*byId("btn_notice_yes")->parent());
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
  };
  auto buyTheRod = [this](const char* button) {
    tapRow(0);
    wait(200);
    tap(button);
    wait(200);
  };
  open();
  // Changed after the profile was read: the profile still says 5000, so the window offers the gold
  // button and the refusal comes only when the save is charged.
  storeGold(100);
  buyTheRod("btn_confirm_gold");
  EXPECT_TRUE(notice::showing());
  EXPECT_TRUE(noticeShows(utils::getLang("home", 40)));
  EXPECT_TRUE(noticeShows(utils::getLang("share", 160)));
  EXPECT_EQ(money().gold, 100);
  // The refused buy also brings the profile and the counter in line with the save. With 100 gold
  // the rod's 800 are out of reach, so the later buys pay in diamonds.
  EXPECT_EQ(user::profile.gold, 100);
  EXPECT_EQ(share::gold_num.main.lock()->text(), "100");  // the counter caught up with the save
  EXPECT_EQ(held("IT1002").num, 0);
  tap("btn_notice_yes");
  wait(200);
  EXPECT_FALSE(notice::showing());

  // query_only makes SQLite refuse writes on this connection while reads still work, so the store
  // can show its rows but not charge.
  db::change("PRAGMA query_only = 1");
  buyTheRod("btn_confirm_diamond");
  EXPECT_TRUE(notice::showing());
  EXPECT_TRUE(noticeShows(utils::getLang("share", 110)));
  tap("btn_notice_yes");
  wait(200);
  buyTheRod("btn_confirm_diamond");
  EXPECT_FALSE(notice::showing());
  EXPECT_EQ(money().diamond, 50);

  // open() writes gold and diamonds to the save, so writes have to be allowed while it runs.
  db::change("PRAGMA query_only = 0");
  open();
  db::change("PRAGMA query_only = 1");
  buyTheRod("btn_confirm_diamond");
  EXPECT_TRUE(notice::showing());
  db::change("PRAGMA query_only = 0");
  EXPECT_EQ(held("IT1002").num, 0);
}

TEST_F(StoreTest, OneWindowBuysOnceWhateverTheFingersDo) {
  db::addMyItem("IT2002", 220, 0);
  open();
  tapTab(1);
  tapRow(0);
  wait(200);
  // Both buttons pressed at once, then a second tap during the pop-out.
  engine::Point gold = centre(*byId("btn_confirm_gold")), diamond = centre(*byId("btn_confirm_diamond"));
  // Finger 1 lifts first, so the gold buy wins; the diamond lift and the taps 50 ms later must
  // find the window already spent. One pack gives 220 + 30 = 250 for 80 gold, and the close button
  // must not take away the dim under the equip question.
  runtime->touch().press(1, gold.x, gold.y);
  runtime->touch().press(2, diamond.x, diamond.y);
  runtime->touch().release(1, gold.x, gold.y);
  runtime->touch().release(2, diamond.x, diamond.y);
  wait(50);
  tapAt(diamond);
  tap("btn_confirm_close");
  wait(200);
  EXPECT_EQ(held("IT2002").num, 250);
  EXPECT_EQ(money().gold, 4920);
  EXPECT_EQ(money().diamond, 50);
  EXPECT_TRUE(equipQuestionOpen());
  EXPECT_TRUE(shown(*byId("dummy")));
}

TEST_F(StoreTest, TheEquipQuestionTakesOneAnswer) {
  open();
  tapRow(0);
  wait(200);
  tap("btn_confirm_gold");
  wait(200);
  tap("btn_isequip_no");
  // 50 ms into the closing the yes button can still be found and tapped, but the answer has been
  // given.
  wait(50);
  tap("btn_isequip_yes");
  wait(200);
  EXPECT_EQ(held("IT1002").is_equip, 0);
  EXPECT_EQ(held("IT1001").is_equip, 1);
}

TEST_F(StoreTest, ARowLetsTheListScrollOnceTheFingerMovesMoreThanFivePixels) {
  for (float moved : {5.0f, 6.0f}) {
    SCOPED_TRACE(moved);
    open();
    engine::Point row = centre(*all("list").at(0));
    runtime->touch().press(1, row.x, row.y);
    runtime->touch().move(1, row.x, row.y + moved);
    runtime->touch().release(1, row.x, row.y + moved);
    wait(200);
    EXPECT_EQ(shown(itemWindow()), moved == 5.0f);
  }
}

TEST_F(StoreTest, AfterABuyTheListComesBackWhereItWas) {
  db::setArea("AR0005");
  open();
  tapTab(1);
  ASSERT_EQ(all("list").size(), 6u);
  engine::Point first = centre(*all("list").at(0));
  runtime->touch().press(1, first.x, first.y);
  // Steps of 20 pixels pass the limit of five on the first move, so the list takes the drag. The
  // loop's last move is at 380 pixels, and the release is at 400.
  for (float y = first.y; y > first.y - 400; y -= 20) runtime->touch().move(1, first.x, y);
  wait(200);  // the finger stops before it lifts: no glide
  runtime->touch().release(1, first.x, first.y - 400);
  wait(1000);
  const float scrolled = centre(*all("list").at(5)).y;
  // Unscrolled, the rows are 200 apart and the first is centred at 410, so the sixth would be at
  // 1410, below the screen's 1280.
  EXPECT_LT(scrolled, 310 + 100 + 5 * 200);  // moved up

  tapRow(5);
  wait(200);
  tap("btn_confirm_gold");
  wait(200);
  tap("btn_isequip_no");
  wait(1500);
  EXPECT_FLOAT_EQ(centre(*all("list").at(5)).y, scrolled);
  // The last row clears the bottom edge with room to spare.
  EXPECT_LT(all("list").at(5)->contentBounds().yMax, 1280);
}

TEST_F(StoreTest, TheCloseButtonLeavesEverythingAsItWas) {
  open();
  tapRow(0);
  wait(200);
  tap("btn_confirm_close");
  wait(200);
  EXPECT_FALSE(shown(itemWindow()));
  EXPECT_FALSE(shown(*byId("dummy")));
  EXPECT_EQ(money().gold, 5000);
  EXPECT_EQ(held("IT1002").num, 0);
}

TEST_F(StoreTest, ARowTappedAgainWhileTheWindowClosesOpensItForGood) {
  open();
  tapRow(0);
  wait(200);
  tap("btn_confirm_close");
  wait(60);  // the dim is gone, the window still shrinking
  tapRow(1);
  // Long enough for the first pop-out to have ended: its last step, hiding the window, must not
  // reach the window that was opened again.
  wait(300);
  EXPECT_TRUE(shown(itemWindow()));
  EXPECT_TRUE(shown(*byId("dummy")));
  EXPECT_TRUE(windowShows("Sea Bass Rod"));
}

TEST_F(StoreTest, TheBackButtonComesInAndLeadsHome) {
  // Goes in directly and not through open(), whose 1000 ms would skip the moment when the button
  // is still at alpha 0.
  runtime->gotoScene("source.store");
  wait(500);
  EXPECT_FLOAT_EQ(byId("back")->alpha, 0);
  wait(600);
  auto back = byId("back");
  EXPECT_FLOAT_EQ(back->alpha, 1);
  EXPECT_FLOAT_EQ(back->x, 640);
  EXPECT_FLOAT_EQ(back->y, 1200);
  tap("back");
  wait(400);
  EXPECT_EQ(runtime->scenes().current(), "source.home");
}

}  // namespace
}  // namespace game::source
