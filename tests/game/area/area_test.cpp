#include "game/source/area.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/libs/share.h"
#include "game/libs/user.h"
#include "tests/game/libs/runtime_fixture.h"
#include "tests/game/loading_stand_in.h"

namespace game {
namespace {

using area::Currency;
using area::Price;

// A column that is not listed stays absent from the row, which differs from a column holding 0.
// The fare tests depend on that difference.
data::Row row(std::initializer_list<std::pair<const char*, data::Row::Cell>> cells) {
  data::Row made;
  for (const auto& [column, value] : cells) made.set(column, value);
  return made;
}

// Tests that set master tables of their own, leaving them as they found them.
class AreaTables : public ::testing::Test {
 protected:
  // The tables and the setting are globals shared by the whole test program, so a table left
  // changed here would reach whichever test runs next.
  void TearDown() override {
    data::Fishes = fishes_;
    data::FishAreas = fishAreas_;
    data::TripCost = tripCost_;
    data::Langs = langs_;
    config::setting = setting_;
  }

 private:
  // GoogleTest builds a new fixture object for each test, so these members take the tables as they
  // stand before the test body changes them.
  data::Table fishes_ = data::Fishes, fishAreas_ = data::FishAreas, tripCost_ = data::TripCost;
  data::LangTable langs_ = data::Langs;
  config::Setting setting_ = config::setting;
};

TEST(AreaPrice, AnAmountAbsentBesideAPresentOneIsNotOffered) {
  // A row with neither amount is free in both currencies, {0, 0}. Once one amount is present, the
  // missing one becomes nullopt and not 0; otherwise a route costing 300 gold could be flown for 0
  // diamonds.
  const struct {
    data::Row fare;
    Price price;
  } cases[] = {
      {row({{"gold", 300.0}, {"diamond", 3.0}}), {300, 3}},
      {row({{"gold", 300.0}}), {300, std::nullopt}},
      {row({{"diamond", 3.0}}), {std::nullopt, 3}},
      {row({}), {0, 0}},
  };
  for (const auto& c : cases) {
    const Price price = area::priceOf(c.fare, "gold", "diamond");
    EXPECT_EQ(price.gold, c.price.gold);
    EXPECT_EQ(price.diamond, c.price.diamond);
  }
}

TEST_F(AreaTables, ARouteWithoutARowIsFree) {
  data::TripCost = {row({{"from_area_id", "AR0001"}, {"to_area_id", "AR0002"}, {"gold", 300.0}})};
  EXPECT_EQ(area::tripFare("AR0001", "AR0002").gold, 300);
  EXPECT_EQ(area::tripFare("AR0001", "AR0002").diamond, std::nullopt);
  // Fares are looked up by direction: the row from AR0001 to AR0002 says nothing about the way
  // back, which has no row and so costs 0.
  EXPECT_EQ(area::tripFare("AR0002", "AR0001").gold, 0);
  EXPECT_EQ(area::tripFare("AR0002", "AR0001").diamond, 0);
}

TEST_F(AreaTables, TwelveNamesAColumnThenTheSecretLine) {
  data::Fishes.clear();
  data::FishAreas.clear();
  for (int n = 1; n <= 14; ++n) {
    const std::string id = "FS" + std::to_string(1000 + n);
    data::Fishes.push_back(row({{"id", id}, {"name_en", "Fish " + std::to_string(n)}, {"name_jp", "魚"}}));
    data::FishAreas.push_back(row({{"area_id", "AR0001"}, {"fish_id", id}, {"secret", n == 5 ? 1.0 : 0.0}}));
  }
  // FS1001 is named in AR0001 but secret here, since the flag belongs to the pair of area and fish
  // and not to the fish.
  data::FishAreas.push_back(row({{"area_id", "AR0002"}, {"fish_id", "FS1001"}, {"secret", 1.0}}));
  // Entry 50 of the area texts is the secret line, with Japanese first and English second; the
  // language set below picks the second.
  data::Langs["area"][50] = {"ひみつ", "??? (a secret fish)"};
  config::setting.lang = "eng";

  std::vector<area::FishLine> lines = area::fishLines("AR0001");
  ASSERT_EQ(lines.size(), 14u);  // 13 names and the secret line
  EXPECT_EQ(lines[4].text, "Fish 6");
  EXPECT_EQ(lines[11].y, 11 * area::kFishLineGap);
  EXPECT_EQ(lines[12].text, "Fish 14");
  EXPECT_EQ(lines[12].x, area::kFishColumnGap);
  EXPECT_EQ(lines[12].y, 0);
  EXPECT_EQ(lines[13].text, "??? (a secret fish)");
  EXPECT_EQ(lines[13].y, area::kFishLineGap);

  lines = area::fishLines("AR0002");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "??? (a secret fish)");
}

// The world map over the shipped master data, the tutorial done, in AR0001.
class AreaTest : public RuntimeTest {
 protected:
  // The save is written before loadConfig and user::loadUdb run, so that the language and the
  // profile the scene works with match the gold, diamonds and tutorial state set here.
  void SetUp() override {
    RuntimeTest::SetUp();
    openShippedSave();
    db::setTutorial(1);
    storeGold(5000);
    storeDiamond(50);
    db::setSettingLang("eng");
    config::loadConfig();
    user::loadUdb();
    Screen = {};
    runtime->scenes().define("source.area", [] { return std::make_unique<source::Area>(); });
    runtime->scenes().define("source.indicate", [] { return std::make_unique<LoadingStandIn>(); });
    LoadingStandIn::given = nullptr;
    LoadingStandIn::opened = 0;
  }
  void TearDown() override {
    TimerArr.clear();
    TranArr.clear();
    RuntimeTest::TearDown();
  }

  // The wait lets the map come to rest, because many taps below use fixed positions. The cast is
  // unchecked and relies on SetUp having defined source.area as a source::Area.
  source::Area& enter(nlohmann::json params = nlohmann::json::object()) {
    runtime->gotoScene("source.area", {.params = std::move(params)});
    runtime->advance(0);
    wait(1000);
    return static_cast<source::Area&>(*runtime->scenes().scene("source.area"));
  }
  std::shared_ptr<engine::Node> node(std::string_view id) {
    return kelpra_test::findById(runtime->stage(), id);
  }
  // A node may be present yet hidden by itself or by a group above it, so the whole chain of
  // parents is checked. A node that is not found counts as not shown.
  bool shown(std::string_view id) {
    auto found = node(id);
    if (!found) return false;
    for (const engine::Node* n = found.get(); n; n = n->parent())
      if (!n->isVisible) return false;
    return true;
  }
  // The whole text has to match, so looking for "300" is not satisfied by a longer text that
  // contains it.
  bool textShown(const std::string& text) {
    for (const std::string& shownText : kelpra_test::textsShown(runtime->stage()))
      if (shownText == text) return true;
    return false;
  }
  void tap(float x, float y) { kelpra_test::tap(*runtime, x, y); }
  // A failed ASSERT here leaves only this helper, not the test that called it. The wait gives
  // windows time to open or close before the next step.
  void tapId(std::string_view id) {
    ASSERT_TRUE(kelpra_test::tapId(*runtime, id)) << id;
    wait(300);
  }
  // Okinawa's card, at rest on the map as it opens over Tokyo Bay.
  void tapOkinawa() {
    // The card lies at x -120 when the map's offset is 0. The map opens over Tokyo Bay at offset
    // 300, which brings the card to 180.
    tap(-120 + 300, 860);
    wait(300);
  }
  // Calendar steps since the first month, two a week.
  static int steps(const db::Udb& player) { return (player.month * 4 + player.week) * 2 + player.weekstep; }
};

TEST_F(AreaTest, TheMapOpensAtTheCurrentAreaAndDragsNoFurtherThanItsEnds) {
  source::Area& map = enter();
  EXPECT_EQ(map.offset(), 300);          // Tokyo Bay's default_x
  runtime->touch().press(1, 400, 1050);  // open sea, no card
  runtime->touch().move(1, 700, 1050);
  // The map follows the finger one to one: 300 to the right takes the offset from 300 to 600.
  EXPECT_EQ(map.offset(), 600);
  // Unclamped, the finger at 2000 would carry the map to 300 + 1600 = 1900; it stops at its end,
  // 727, and at -727 the other way.
  runtime->touch().move(1, 2000, 1050);
  EXPECT_EQ(map.offset(), 727);
  runtime->touch().move(1, -2000, 1050);
  EXPECT_EQ(map.offset(), -727);
  runtime->touch().release(1, -2000, 1050);
}

TEST_F(AreaTest, ADragThatBeginsOnACardLeavesTheMap) {
  source::Area& map = enter();
  runtime->touch().press(1, 360, 450);  // Tokyo Bay's card
  runtime->touch().move(1, 500, 450);
  // The finger is lifted 140 away from where it went down, so this neither moves the map nor
  // counts as a tap that opens the ticket.
  runtime->touch().release(1, 500, 450);
  EXPECT_EQ(map.offset(), 300);
  EXPECT_EQ(map.selectedArea(), "");
}

TEST_F(AreaTest, ACardOpensItsTicketAndTheCurrentAreaCannotBeFlownTo) {
  source::Area& map = enter();
  tapOkinawa();
  EXPECT_EQ(map.selectedArea(), "AR0002");
  EXPECT_TRUE(shown("btn_go"));
  EXPECT_TRUE(textShown("Okinawa"));
  EXPECT_TRUE(textShown("300"));  // Tokyo Bay to Okinawa

  tapId("btn_close");
  EXPECT_EQ(map.selectedArea(), "");
  tap(360, 450);  // Tokyo Bay, the current area, marked and raised
  wait(600);
  EXPECT_EQ(map.selectedArea(), "AR0001");
  // The ticket still opens for the current area, but without the button that would start a flight.
  EXPECT_FALSE(shown("btn_go"));
  EXPECT_TRUE(textShown("You are here"));
}

TEST_F(AreaTest, TheCurrentAreasCardGlowsAndSettlesBackToItsScaleAfterATap) {
  enter();
  // The topmost touch target there is the card's base, in the card's group.
  std::shared_ptr<engine::Node> tokyo =
      engine::touchTargetsAt(runtime->stage(), {360, 450}).front()->parent()->shared_from_this();
  EXPECT_FLOAT_EQ(tokyo->xScale, 1.2f);
  tap(360, 450);
  // Long enough for the tap's own animation to end; the card must come back to its raised scale of
  // 1.2 and not to 1.
  wait(700);
  EXPECT_FLOAT_EQ(tokyo->xScale, 1.2f);
  EXPECT_NE(tokyo->rotation, 0);
}

TEST_F(AreaTest, AGoldFlightPaysMovesAndStepsTheCalendarAtOnce) {
  const int before = steps(*db::getUdb());
  enter();
  tapOkinawa();
  tapId("btn_go");
  ASSERT_TRUE(shown("confirm_btn_gold"));
  // Uses the support function and not the fixture's tapId, which would wait 300 ms. The three taps
  // thus arrive with no time passing between them, and just the first may pay.
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "confirm_btn_gold"));
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "confirm_btn_gold"));  // a second tap pays nothing more
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "confirm_btn_diamond"));

  std::optional<db::Udb> saved = db::getUdb();
  // One fare of 300 from 5000. The save already holds the new balance, area and date before the
  // flight's animation has ended.
  EXPECT_EQ(saved->gold, 4700);
  EXPECT_EQ(saved->diamond, 50);
  EXPECT_EQ(saved->area_id, "AR0002");
  EXPECT_EQ(steps(*saved), before + 1);
  EXPECT_EQ(LoadingStandIn::opened, 0);  // the airplane is still crossing

  wait(1600);
  EXPECT_EQ(LoadingStandIn::opened, 1);
  EXPECT_EQ(LoadingStandIn::given["page"], "source.home");
  EXPECT_EQ(LoadingStandIn::given["load_data"], true);
  EXPECT_EQ(LoadingStandIn::given["remove_fish"], false);
  EXPECT_EQ(LoadingStandIn::given["stopMusicName"], "area");
  EXPECT_EQ(LoadingStandIn::given["showtime"], 3000);
  EXPECT_EQ(LoadingStandIn::given["text"].size(), 1u);
}

TEST_F(AreaTest, ADiamondFlightChangesOnlyTheDiamonds) {
  const int before = steps(*db::getUdb());
  enter();
  tapOkinawa();
  tapId("btn_go");
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "confirm_btn_diamond"));
  // The reference is weak and does not keep the text alive, so it is read straight after the tap,
  // before any time passes.
  auto change = share::change_num.lock();
  ASSERT_TRUE(change);
  EXPECT_EQ(change->text(), "-3");
  EXPECT_EQ(change->fill, engine::Color::rgb(216, 0, 0));

  std::optional<db::Udb> saved = db::getUdb();
  EXPECT_EQ(saved->gold, 5000);
  EXPECT_EQ(saved->diamond, 47);
  EXPECT_EQ(saved->area_id, "AR0002");
  EXPECT_EQ(steps(*saved), before + 1);
}

TEST_F(AreaTest, ACurrencyShortOfTheFareShowsItsShortageInPlaceOfItsButton) {
  const struct {
    std::int64_t gold, diamond;
    bool goldButton, diamondButton;
  } cases[] = {{300, 3, true, true}, {299, 2, false, false}, {299, 3, false, true}};
  // The fare is 300 gold or 3 diamonds. Having exactly the fare is enough, and one less in either
  // currency replaces that button with its shortage text, whatever the other currency allows.
  for (const auto& c : cases) {
    storeGold(c.gold);
    storeDiamond(c.diamond);
    user::loadUdb();
    enter();
    tapOkinawa();
    tapId("btn_go");
    EXPECT_EQ(shown("confirm_btn_gold"), c.goldButton) << c.gold;
    EXPECT_EQ(textShown("Not enough gold"), !c.goldButton) << c.gold;
    EXPECT_EQ(shown("confirm_btn_diamond"), c.diamondButton) << c.diamond;
    EXPECT_EQ(textShown("Not enough diamonds"), !c.diamondButton) << c.diamond;
    // Leaves the map, so that the next case enters it again with its own balances.
    runtime->gotoScene("source.indicate");
    wait(20);
  }
}

TEST_F(AreaTest, AFareAbsentBesideAPresentOneOffersOnlyThePresentCurrency) {
  // Swaps the Tokyo Bay to Okinawa row for one without a diamond amount. That currency must then
  // vanish altogether, showing neither a button nor a shortage, although the player has 50
  // diamonds.
  for (data::Row& route : data::TripCost)
    if (route.text("from_area_id") == "AR0001" && route.text("to_area_id") == "AR0002")
      route = row({{"from_area_id", "AR0001"}, {"to_area_id", "AR0002"}, {"gold", 300.0}});
  enter();
  tapOkinawa();
  tapId("btn_go");
  EXPECT_TRUE(shown("confirm_btn_gold"));
  EXPECT_FALSE(shown("confirm_btn_diamond"));
  EXPECT_FALSE(textShown("Not enough diamonds"));
}

TEST_F(AreaTest, OfflineThePayButtonsShowTheNoNetworkNoticeAndChargeNothing) {
  fake->network = false;
  enter();
  tapOkinawa();
  tapId("btn_go");
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "confirm_btn_gold"));
  wait(300);
  EXPECT_TRUE(share::noNetworkGroup.lock()->isVisible);
  // The notice has to be closed first, so that its being visible again below comes from the second
  // button.
  tapId("btn_nonetwork_yes");
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "confirm_btn_diamond"));
  // A paid flight reaches the loading scene within 1600 ms, so after 2000 ms a count of 0 shows
  // that no flight began.
  wait(2000);
  EXPECT_TRUE(share::noNetworkGroup.lock()->isVisible);
  EXPECT_TRUE(shown("confirm_btn_gold"));
  std::optional<db::Udb> saved = db::getUdb();
  EXPECT_EQ(saved->gold, 5000);
  EXPECT_EQ(saved->diamond, 50);
  EXPECT_EQ(saved->area_id, "AR0001");
  EXPECT_EQ(LoadingStandIn::opened, 0);
}

TEST_F(AreaTest, AFlightThatCannotBePaidWritesNothing) {
  const db::Udb before = *db::getUdb();
  struct Case {
    area::Flight flight;
    Currency currency;
    wallet::Outcome outcome;
  };
  // The first flight is free but has no destination and is refused. The second costs one gold more
  // than the player has and is short. The third has no diamond fare, so paying in diamonds is
  // refused, not taken as free.
  const Case cases[] = {{{"", {0, 0}}, Currency::Gold, wallet::Outcome::Refused},
                        {{"AR0002", {before.gold + 1, 3}}, Currency::Gold, wallet::Outcome::Short},
                        {{"AR0002", {300, std::nullopt}}, Currency::Diamond, wallet::Outcome::Refused}};
  for (const Case& c : cases) EXPECT_EQ(area::payFlight(c.flight, c.currency), c.outcome) << c.flight.destination;
  const db::Udb after = *db::getUdb();
  EXPECT_EQ(after.gold, before.gold);
  EXPECT_EQ(after.diamond, before.diamond);
  EXPECT_EQ(after.area_id, "AR0001");
  EXPECT_EQ(steps(after), steps(before));
}

// The ticket's close lies outside the pay window: tapped while the ticket
// folds away, it must neither clear nor change the route being paid for.
TEST_F(AreaTest, TheTicketsCloseTappedAfterFlyLeavesThePaidRouteAlone) {
  source::Area& map = enter();
  tapOkinawa();
  // The position is taken while the ticket is at rest, since the button moves with the ticket once
  // it starts to fold.
  engine::Bounds close = node("btn_close")->contentBounds();
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_go"));
  wait(50);
  tap((close.xMin + close.xMax) / 2, (close.yMin + close.yMax) / 2);
  wait(300);
  EXPECT_EQ(map.selectedArea(), "AR0002");
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "confirm_btn_gold"));
  EXPECT_EQ(db::getUdb()->area_id, "AR0002");
  EXPECT_EQ(db::getUdb()->gold, 4700);
}

TEST_F(AreaTest, ThePayWindowsCloseBringsTheTicketBack) {
  source::Area& map = enter();
  tapOkinawa();
  tapId("btn_go");
  tapId("confirm_btn_close");
  EXPECT_FALSE(shown("confirm_btn_gold"));
  EXPECT_TRUE(shown("btn_go"));
  EXPECT_EQ(map.selectedArea(), "AR0002");
  tapId("btn_close");
  EXPECT_EQ(map.selectedArea(), "");
  EXPECT_EQ(db::getUdb()->gold, 5000);
}

TEST_F(AreaTest, TheForcedReturnFliesHomeFreeOnceWithOneCalendarStep) {
  db::setArea("AR0005");
  // Too little for an ordinary fare, so the unchanged balances below also show that the return
  // asks for no payment.
  storeGold(10);
  storeDiamond(0);
  user::loadUdb();
  const int before = steps(*db::getUdb());
  source::Area& map = enter({{"isForceReturn", true}});
  EXPECT_TRUE(shown("btn_return_go"));
  tap(360, 450);  // the map under the window takes nothing
  EXPECT_EQ(map.selectedArea(), "");

  ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_return_go"));
  // The second tap must not add another calendar step or open the loading scene twice.
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "btn_return_go"));
  EXPECT_TRUE(map.isFlying());
  wait(2000);
  std::optional<db::Udb> saved = db::getUdb();
  EXPECT_EQ(saved->area_id, "AR0001");
  EXPECT_EQ(saved->gold, 10);
  EXPECT_EQ(saved->diamond, 0);
  EXPECT_EQ(steps(*saved), before + 1);
  EXPECT_EQ(LoadingStandIn::opened, 1);
}

// From an area the tables do not know: no card is marked, and every route
// from it is free but still a week's travel.
TEST_F(AreaTest, AnUnknownCurrentAreaMarksNoCardAndFliesFree) {
  db::setArea("AR9999");
  user::loadUdb();
  const int before = steps(*db::getUdb());
  source::Area& map = enter();
  // With no known area to centre on, the map stays at offset 0. Tokyo Bay's card therefore lies at
  // x 60, not at the 360 it has when the map opens over it.
  EXPECT_EQ(map.offset(), 0);
  tap(60, 480);  // Tokyo Bay's card, at rest and not raised
  wait(300);
  ASSERT_EQ(map.selectedArea(), "AR0001");
  EXPECT_TRUE(shown("btn_go"));
  tapId("btn_go");
  // The route has no row and costs 0, so paying in gold succeeds and leaves the 5000 as they were.
  ASSERT_TRUE(kelpra_test::tapId(*runtime, "confirm_btn_gold"));
  std::optional<db::Udb> saved = db::getUdb();
  EXPECT_EQ(saved->gold, 5000);
  EXPECT_EQ(saved->area_id, "AR0001");
  EXPECT_EQ(steps(*saved), before + 1);
}

}  // namespace
}  // namespace game
