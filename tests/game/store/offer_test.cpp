/*
 * Checks the store's decisions and texts on hand-built StoreItem and Holding values, without a
 * save or a scene. An item and a holding give an Offer; that offer with a price and the player's
 * money gives a Payment, and the offer alone gives the message. Other tests pin the strings for
 * names, counts, prices and requirements, and the way a data row becomes a StoreItem. The strings
 * depend on the loaded text tables and on the global language and unit, so the fixture loads the
 * tables once and sets both settings before each test.
 */
#include "game/source/store/offer.h"

#include <gtest/gtest.h>

#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/utils.h"

namespace game::source::store {
namespace {

// The shipped texts in English and metric units.
class OfferTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { data::load(std::filesystem::path(KELPRA_SOURCE_DIR) / "data"); }
  void SetUp() override {
    config::setting.lang = "eng";
    config::setting.unitname = "cm_kg";
  }
  // The settings are global. One test switches to Japanese, and without this reset its choice
  // would outlive it.
  void TearDown() override { config::setting = {}; }

  static StoreItem stack(int pack) {
    return {
        .id = "IT2002", .name = "Krill Mince", .num = pack, .gold = 80, .diamond = 1, .is_duplicate = true};
  }
  // Leaves is_duplicate unset, which makes it an item that can be held only once.
  static StoreItem rod() {
    return {.id = "IT1002", .name = "Light Spinning Rod", .gold = 800, .diamond = 8, .is_equip = true};
  }
  // is_nodel makes a held item Unlimited whether it stacks or not, so the tests need both forms.
  static StoreItem unlimited(bool stacking) {
    return {.id = "IT9001", .name = "Worm", .num = 5, .gold = 10, .is_duplicate = stacking, .is_nodel = true};
  }
  static std::string text(int id) { return utils::getLang("store", id); }
};

TEST_F(OfferTest, TheWindowOffersWhatTheKindAndTheHoldingAllow) {
  struct Case {
    const char* what;
    StoreItem item;
    Holding holding;
    Offer offer;
  };
  // Some rows could take two answers and so fix the order of the checks: 249 + 5 = 254 is over the
  // cap of 250, yet the held unlimited item answers Unlimited, and it does so when equipped too.
  // An empty Holding means not owned.
  const Case cases[] = {
      {"a stack not held is always within the cap", stack(300), {}, Offer::CanBuy},
      {"245 + 5 reaches the cap exactly", stack(5), {.owned = true, .num = 245}, Offer::CanBuy},
      {"246 + 5 goes over it", stack(5), {.owned = true, .num = 246}, Offer::OverCap},
      {"an equipped stack can be bought again",
       stack(5),
       {.owned = true, .num = 3, .equipped = true},
       Offer::CanBuy},
      {"a rod not held", rod(), {}, Offer::CanBuy},
      {"a rod held", rod(), {.owned = true, .num = 1}, Offer::OwnedAlready},
      {"a rod held and equipped", rod(), {.owned = true, .num = 1, .equipped = true}, Offer::EquippedAlready},
      {"unlimited, stacking, held", unlimited(true), {.owned = true, .num = 249}, Offer::Unlimited},
      {"unlimited, one of a kind, held and equipped",
       unlimited(false),
       {.owned = true, .equipped = true},
       Offer::Unlimited},
      {"unlimited, not held", unlimited(true), {}, Offer::CanBuy},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decideOffer(c.item, c.holding), c.offer) << c.what;
    // Going over the cap does not count as sold out: 246 + 5 is refused by the window, but soldOut
    // stays false.
    const bool dimmed = c.offer != Offer::CanBuy && c.offer != Offer::OverCap;
    EXPECT_EQ(soldOut(c.item, c.holding), dimmed) << c.what;
  }
}

TEST_F(OfferTest, EachCurrencyShowsItsButtonOnlyWhenThePlayerCanPay) {
  struct Case {
    Offer offer;
    std::optional<std::int64_t> price;
    std::int64_t money;
    Payment payment;
  };
  // OverCap, OwnedAlready and EquippedAlready give Closed before price or money count, even with 0
  // money against 800. An absent price is not a price of 0: 0 can be paid with 0, while nullopt is
  // Unpriced even with 5000 in hand.
  const Case cases[] = {
      {Offer::CanBuy, 800, 800, Payment::Buy},
      {Offer::CanBuy, 800, 799, Payment::Short},
      {Offer::CanBuy, 0, 0, Payment::Buy},
      {Offer::CanBuy, std::nullopt, 5000, Payment::Unpriced},
      {Offer::OverCap, 80, 5000, Payment::Closed},
      {Offer::OwnedAlready, 800, 0, Payment::Closed},
      {Offer::EquippedAlready, std::nullopt, 0, Payment::Closed},
  };
  for (const Case& c : cases)
    EXPECT_EQ(paymentFor(c.offer, c.price, c.money), c.payment)
        << static_cast<int>(c.offer) << " " << c.price.value_or(-1) << " " << c.money;
}

TEST_F(OfferTest, TheMessageSaysWhyAndTheCapIsFilledIn) {
  EXPECT_EQ(offerMessage(Offer::CanBuy).text, text(70));
  EXPECT_EQ(offerMessage(Offer::EquippedAlready).colour, engine::Color::rgb(164, 164, 255));
  EXPECT_EQ(offerMessage(Offer::OwnedAlready).colour, engine::Color::rgb(255, 164, 0));
  EXPECT_EQ(offerMessage(Offer::Unlimited).text, text(170));
  // Compared with the finished sentence and not with a table text, so a missing or wrong number
  // fails here.
  Message cap = offerMessage(Offer::OverCap);
  EXPECT_EQ(cap.text, "You can hold up to 250 of one item.");
  EXPECT_EQ(cap.colour, engine::Color::rgb(255, 96, 96));
}

TEST_F(OfferTest, HeldStacksShowTheirCount) {
  EXPECT_EQ(ownedCountText(stack(5), {.owned = true, .num = 12}), "x 12");
  // A stacking unlimited item shows 999 whatever its real count, here 3.
  EXPECT_EQ(ownedCountText(unlimited(true), {.owned = true, .num = 3}), "x 999");
  EXPECT_EQ(ownedCountText(unlimited(false), {.owned = true, .num = 1}), std::nullopt);
  EXPECT_EQ(ownedCountText(rod(), {.owned = true, .num = 1}), std::nullopt);
  EXPECT_EQ(ownedCountText(stack(5), {}), std::nullopt);
}

TEST_F(OfferTest, NamesCarryThePackSize) {
  EXPECT_EQ(rowName(stack(20)), "Krill Mince +20");
  EXPECT_EQ(windowName(stack(20)), "Krill Mince +20");
  // The pack size of 5 gives way to the word, and the two names differ by one space after the x.
  EXPECT_EQ(rowName(unlimited(true)), "Worm x Unlimited");
  EXPECT_EQ(windowName(unlimited(true)), "Worm xUnlimited");
  EXPECT_EQ(rowName(rod()), "Light Spinning Rod");
}

TEST_F(OfferTest, PricesAndTheLinesUnderTheName) {
  StoreItem line = {.name = "Fluorocarbon No.3", .gold = 1200, .is_equip = true, .strength = 3000};
  EXPECT_EQ(priceText(line, line.gold), "1,200");
  EXPECT_EQ(priceText(line, std::nullopt), "---");
  // The price of 10 is ignored, because an unlimited item shows dashes like one without a price.
  EXPECT_EQ(priceText(unlimited(true), 10), "---");

  EXPECT_EQ(rowRequirement(line), text(60));
  // A strength of 3000 reads as 3 kg in the cm_kg setting, so the value is divided by 1000.
  EXPECT_EQ(rowStrength(line), "Strength 3 kg");
  EXPECT_EQ(windowRequirement(line), " Strength  3 kg");
  // Without a strength the window gets an empty text, while rowStrength gives no value at all.
  EXPECT_EQ(windowRequirement(rod()), "");
  EXPECT_EQ(rowStrength(rod()), std::nullopt);

  StoreItem binoculars = {.name = "Binoculars", .gold = 3000};
  EXPECT_EQ(rowRequirement(binoculars), text(30));
  EXPECT_EQ(windowRequirement(binoculars), text(30));
  StoreItem charm = {.name = "Lucky Charm", .is_equip = true, .hasHitper = true};
  EXPECT_EQ(rowRequirement(charm), std::nullopt);
}

TEST_F(OfferTest, AnItemRowWithEmptyCellsKeepsItsPricesAbsentAndAddsOneUnit) {
  // The cells for num, diamond and is_nodel stay unset on purpose. A missing num becomes 1, but a
  // missing diamond price stays absent, because 0 would make the item free.
  data::Row row;
  row.set("id", std::string("IT7001"));
  row.set("category_id", std::string("IC0002"));
  row.set("name_en", std::string("Sand Worm"));
  row.set("name_jp", std::string("ゴカイ"));
  row.set("gold", 120.0);
  row.set("is_duplicate", 1.0);
  row.set("is_equip", 1.0);
  row.set("s", 1.0);
  row.set("xl", 1.0);
  StoreItem item = StoreItem::from(row);
  EXPECT_EQ(item.name, "Sand Worm");
  EXPECT_EQ(item.num, 1);
  EXPECT_EQ(item.gold, 120);
  EXPECT_EQ(item.diamond, std::nullopt);
  EXPECT_TRUE(item.is_duplicate);
  EXPECT_FALSE(item.is_nodel);
  // The columns s and xl are set to 1 and give these two badges; columns left unset add none.
  EXPECT_EQ(item.badges, (std::vector<std::string>{"cls_b", "cls_ss"}));
  EXPECT_FALSE(item.strength);
  EXPECT_FALSE(item.hasHitper);

  config::setting.lang = "jpn";
  // The name is picked by the language at the moment of the call, so the same row now gives the
  // other one.
  EXPECT_EQ(StoreItem::from(row).name, "ゴカイ");
}

}  // namespace
}  // namespace game::source::store
