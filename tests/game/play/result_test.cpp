/*
 * Checks what follows a fight: the score, the texts shown for the catch, the tackle used up and
 * the records written. Score and badge tests are plain calls that need no fixture. The text,
 * tackle and landing tests run on CatchTest, since they depend on the chosen language or on stored
 * items, catches and gold. The catch builders feed each other, goby() starting from plainCatch()
 * and that from catchOf(), so changing a base value shifts expectations in several groups.
 */
#include "game/source/play/result.h"

#include <gtest/gtest.h>

#include "tests/game/play/catch_fixture.h"

namespace game::play {
namespace {

LandedFish catchOf(const char* size, const char* rank, const char* size_now, int weight, int vitality,
                   int seconds, Centimetres hitDistance) {
  LandedFish fish;
  // Fixed for all built catches; the repeat test relies on it when it lands goby() and then asks
  // for FS0001.
  fish.fish_id = "FS0001";
  fish.size = size;
  fish.rank = rank;
  fish.size_now = size_now;
  fish.weight = weight;
  fish.fish_vitality = vitality;
  fish.fightSeconds = seconds;
  fish.hitDistance = hitDistance;
  return fish;
}

// A catch whose factors are all 1 but the base of 10 and the one under test.
LandedFish plainCatch() {
  return catchOf("s", "c", "xs", 500, 100, 300, 500);
}

struct ScoreCase {
  // Traced on failure, because the cases share one EXPECT_EQ and its line alone would not tell
  // them apart.
  const char* what;
  LandedFish fish;
  std::int64_t score;
};

// Takes the fish by value, so a case alters only its own copy. The plain function pointer accepts
// only lambdas that capture nothing.
LandedFish with(LandedFish fish, void (*change)(LandedFish&)) {
  change(fish);
  return fish;
}

// Rounding is up, so any fraction above 10 scores 11, as at 299 s. The case of exactly 390 guards
// the other side: a product a hair too high from floating point would become 391. Weight steps
// include their upper limit: 2000 g still scores 11 and 2001 g scores 12. A fight of 0 s gives a
// finite 40, while 301 s or a hook at 4 m does not drop below the base 10. An unknown size or rank
// scores 0.
TEST(CalcScore, TakesTheCeilingOfTheExactProduct) {
  const ScoreCase cases[] = {
      {"m of rank a, caught l at 3000 g, 90 %, 60 s, 15 m", catchOf("m", "a", "l", 3000, 90, 60, 1500), 115},
      {"xl of rank s, caught xl at 150000 g, full health, 500 s, 8 m",
       catchOf("xl", "s", "xl", 150000, 100, 500, 800), 307},
      {"FS0044 forced xl, 90 kg, 300 s, hooked at 16.25 m: exactly 390",
       catchOf("xl", "s", "xl", 90000, 100, 300, 1625), 390},
      {"weight 500 g", plainCatch(), 10},
      {"weight 501 g", with(plainCatch(), [](LandedFish& f) { f.weight = 501; }), 11},
      {"weight 2000 g", with(plainCatch(), [](LandedFish& f) { f.weight = 2000; }), 11},
      {"weight 2001 g", with(plainCatch(), [](LandedFish& f) { f.weight = 2001; }), 12},
      {"weight 10000 g", with(plainCatch(), [](LandedFish& f) { f.weight = 10000; }), 12},
      {"weight 10001 g", with(plainCatch(), [](LandedFish& f) { f.weight = 10001; }), 13},
      {"weight 30001 g", with(plainCatch(), [](LandedFish& f) { f.weight = 30001; }), 14},
      {"weight 60001 g", with(plainCatch(), [](LandedFish& f) { f.weight = 60001; }), 15},
      {"weight 120001 g", with(plainCatch(), [](LandedFish& f) { f.weight = 120001; }), 16},
      {"weight 240001 g", with(plainCatch(), [](LandedFish& f) { f.weight = 240001; }), 17},
      {"weight 500000 g", with(plainCatch(), [](LandedFish& f) { f.weight = 500000; }), 17},
      {"weight 500001 g", with(plainCatch(), [](LandedFish& f) { f.weight = 500001; }), 18},
      {"a fight of 299 s", with(plainCatch(), [](LandedFish& f) { f.fightSeconds = 299; }), 11},
      {"a fight of 0 s", with(plainCatch(), [](LandedFish& f) { f.fightSeconds = 0; }), 40},
      {"a fight of 301 s", with(plainCatch(), [](LandedFish& f) { f.fightSeconds = 301; }), 10},
      {"hooked at 4 m", with(plainCatch(), [](LandedFish& f) { f.hitDistance = 400; }), 10},
      {"hooked 1 cm beyond 5 m", with(plainCatch(), [](LandedFish& f) { f.hitDistance = 501; }), 11},
      {"hooked at 25 m", with(plainCatch(), [](LandedFish& f) { f.hitDistance = 2500; }), 20},
      {"half health", with(plainCatch(), [](LandedFish& f) { f.fish_vitality = 50; }), 5},
      {"unknown species size", with(plainCatch(), [](LandedFish& f) { f.size = "xxl"; }), 0},
      {"unknown catch size", with(plainCatch(), [](LandedFish& f) { f.size_now = ""; }), 0},
      {"unknown rank", with(plainCatch(), [](LandedFish& f) { f.rank = "z"; }), 0},
  };
  for (const ScoreCase& each : cases) {
    SCOPED_TRACE(each.what);
    EXPECT_EQ(calcScore(each.fish), each.score);
  }
}

// The plus form puts a p after the plain badge, so cls_ss becomes cls_ssp. An unknown or empty
// size gives an empty string even with plus set, not a lone suffix.
TEST(ClassBadge, MapsTheClassesAndAddsThePlusForm) {
  const std::tuple<const char*, bool, const char*> cases[] = {
      {"xs", false, "cls_c"}, {"s", false, "cls_b"},   {"m", false, "cls_a"}, {"l", false, "cls_s"},
      {"xl", false, "cls_ss"}, {"xs", true, "cls_cp"}, {"xl", true, "cls_ssp"}, {"xxl", false, ""},
      {"", true, ""},
  };
  for (const auto& [size, plus, badge] : cases) {
    SCOPED_TRACE(size);
    EXPECT_EQ(classBadge(size, plus), badge);
  }
  EXPECT_EQ(classBadgePath("cls_sp"), "images/class/cls_sp.png");
}

using SuccessTextTest = CatchTest;

LandedFish goby() {
  LandedFish fish = plainCatch();
  fish.name_jp = "マハゼ";
  fish.name_en = "Yellowfin Goby";
  fish.size_now_text = "Large";
  fish.length = 230;
  fish.weight = 1500;
  fish.fish_vitality = 72;
  fish.fightSeconds = 34;
  return fish;
}

// The language must be set before successTexts, which takes no language argument. The score gets a
// sign and a thousands separator, so 1234 becomes +1,234, while size_now_text passes through
// untranslated.
TEST_F(SuccessTextTest, JapaneseShowsBothNamesAndMetricFigures) {
  useLanguage("jpn", "cm_kg");
  SuccessTexts texts = successTexts(goby(), 1234, 2);
  EXPECT_EQ(texts.name, "マハゼ");
  EXPECT_EQ(texts.secondName, "Yellowfin Goby");
  EXPECT_TRUE(texts.showSecondName);
  EXPECT_EQ(texts.size, "Large");
  EXPECT_EQ(texts.length, "23 cm");
  EXPECT_EQ(texts.weight, "1.5 kg");
  EXPECT_EQ(texts.health, "72%");
  EXPECT_EQ(texts.time.number, "34");
  EXPECT_EQ(texts.time.unit, "秒");
  EXPECT_FLOAT_EQ(texts.timeTitleScaleX, 0.8f);
  EXPECT_EQ(texts.score, "+1,234");
  EXPECT_EQ(texts.repeat, "2");
}

// At 1200 s the number stays at 999 and the plus moves into the unit, so the figure never needs a
// fourth digit.
TEST_F(SuccessTextTest, EnglishShowsOneNameAndCapsALongFight) {
  useLanguage("eng", "in_lb");
  LandedFish fish = goby();
  fish.fightSeconds = 1200;
  SuccessTexts texts = successTexts(fish, 12, 1);
  EXPECT_EQ(texts.name, "Yellowfin Goby");
  EXPECT_FALSE(texts.showSecondName);
  EXPECT_EQ(texts.weight, "3.31 lb");
  EXPECT_EQ(texts.time.number, "999");
  EXPECT_EQ(texts.time.unit, "sec+");
  EXPECT_FLOAT_EQ(texts.timeTitleScaleX, 0.7f);
}

// Exactly 999 s is a true reading and carries no cap mark; 1000 s is the first value that does.
TEST_F(SuccessTextTest, FightTimeCapsOnlyAbove999) {
  useLanguage("eng", "cm_kg");
  EXPECT_EQ(fightTimeText(999).number, "999");
  EXPECT_FALSE(fightTimeText(999).capped);
  EXPECT_TRUE(fightTimeText(1000).capped);
}

using TackleTest = CatchTest;

// The result tells whether the equipped item changed, not whether a piece was used: 3 becomes 2
// and the call still returns false.
TEST_F(TackleTest, CountedTackleLosesOnePiece) {
  db::addMyItem("IT2002", 3, 1);
  EXPECT_FALSE(consumeTackle(TackleKind::Bait, "IT2002"));
  EXPECT_EQ(held("IT2002")->num, 2);
}

// At zero the item's row is removed rather than kept with a count of 0, and the default of the
// same kind takes its place.
TEST_F(TackleTest, TheLastPieceGoesAndTheDefaultIsEquipped) {
  const std::tuple<TackleKind, const char*, const char*> cases[] = {
      {TackleKind::Bait, "IT2002", "IT2001"},
      {TackleKind::Hook, "IT5002", "IT5001"},
  };
  for (const auto& [kind, item, fallback] : cases) {
    SCOPED_TRACE(item);
    db::addMyItem(item, 1, 1);
    EXPECT_TRUE(consumeTackle(kind, item));
    EXPECT_FALSE(held(item));
    EXPECT_EQ(held(fallback)->is_equip, 1);
  }
}

// The default items keep their count of 1, so there is always something to fall back on when other
// tackle runs out.
TEST_F(TackleTest, TackleThatNeverRunsOutIsNeverUsed) {
  EXPECT_FALSE(consumeTackle(TackleKind::Bait, "IT2001"));
  EXPECT_FALSE(consumeTackle(TackleKind::Hook, "IT5001"));
  EXPECT_EQ(held("IT2001")->num, 1);
  EXPECT_EQ(held("IT5001")->num, 1);
}

// Using an absent item creates no row, and the equipped default stays as it was.
TEST_F(TackleTest, TackleNoLongerHeldIsLeftAlone) {
  EXPECT_FALSE(consumeTackle(TackleKind::Bait, "IT2002"));
  EXPECT_FALSE(held("IT2002"));
  EXPECT_EQ(held("IT2001")->is_equip, 1);
}

TEST_F(TackleTest, ASnapCostsBaitAndHookAnEscapeTheBait) {
  const std::tuple<bool, int, int> cases[] = {{true, 4, 9}, {false, 4, 10}};
  for (const auto& [snapped, bait, hook] : cases) {
    SCOPED_TRACE(snapped);
    // Clears what the previous case left, so the second one starts from 5 and 10 again instead of
    // 4 and 9.
    db::deleteMyItem("IT2002");
    db::deleteMyItem("IT5002");
    db::addMyItem("IT2002", 5, 1);
    db::addMyItem("IT5002", 10, 1);
    EXPECT_FALSE(useTackleAfterLoss(snapped, "IT2002", "IT5002"));
    EXPECT_EQ(held("IT2002")->num, bait);
    EXPECT_EQ(held("IT5002")->num, hook);
  }
}

// The result is true although 9 hooks remain: running out of bait alone is enough.
TEST_F(TackleTest, ASnapThatTakesTheLastBaitSaysSo) {
  db::addMyItem("IT2002", 1, 1);
  db::addMyItem("IT5002", 10, 1);
  EXPECT_TRUE(useTackleAfterLoss(true, "IT2002", "IT5002"));
  EXPECT_FALSE(held("IT2002"));
  EXPECT_EQ(held("IT5002")->num, 9);
}

using LandingTest = CatchTest;

TEST_F(LandingTest, RecordsTheCatchAndCreditsItsScoreOnce) {
  LandedFish fish = goby();
  fish.fish_id = "FS0001";
  // Different values for the two sizes, so that mixing them up would show: size is stored as
  // cls_size, and size_now as size.
  fish.size = "xs";
  fish.size_now = "l";
  Landing first = recordLanding(fish, {"AR0001", 4, 1}, "IT2001");
  EXPECT_TRUE(first.recorded);
  EXPECT_EQ(first.score, calcScore(fish));
  // The count includes the catch being landed, so the first gives 1, not 0.
  EXPECT_EQ(first.repeat, 1);
  EXPECT_EQ(first.goldBefore, 0);
  EXPECT_EQ(first.goldAfter, first.score);
  EXPECT_EQ(db::getUdb()->gold, first.score);
  // The profile in memory must follow the database row, or the two gold figures would drift apart.
  EXPECT_EQ(user::profile.gold, first.score);

  // Only the length differs, so the same species should update its existing rows: num goes to 2
  // and max_length from 230 to 260.
  LandedFish longer = fish;
  longer.length = 260;
  Landing second = recordLanding(longer, {"AR0001", 4, 2}, "IT2001");
  EXPECT_EQ(second.repeat, 2);
  EXPECT_EQ(second.goldAfter, first.score + second.score);

  std::vector<db::TodayFish> today = db::getTodayFishList();
  // Stops the test here if the list is empty, since today[0] would then be read out of bounds.
  ASSERT_EQ(today.size(), 1u);
  EXPECT_EQ(today[0].num, 2);
  EXPECT_EQ(today[0].max_length, 260);
  EXPECT_EQ(today[0].cls_size, "xs");
  EXPECT_EQ(today[0].size, "l");
  EXPECT_EQ(today[0].fin_sec, 34);
  std::optional<db::Library> book = db::getLibrary("FS0001");
  ASSERT_TRUE(book);
  EXPECT_EQ(book->num, 2);
  EXPECT_EQ(book->max_length, 260);
  EXPECT_EQ(book->area_id, "AR0001");
  EXPECT_EQ(book->gmonth, 4);
  EXPECT_EQ(book->gweek, 2);
  // The book keeps the score of one catch, unlike gold, which holds the sum of both.
  EXPECT_EQ(book->score, first.score);
}

// With a single piece of bait, one call must store the catch, remove the bait and equip the
// default, then report the switch in equipChanged.
TEST_F(LandingTest, ALandingUsesItsBaitInTheSameWrite) {
  db::addMyItem("IT2002", 1, 1);
  Landing landing = recordLanding(goby(), {"AR0001", 4, 1}, "IT2002");
  EXPECT_TRUE(landing.equipChanged);
  EXPECT_FALSE(held("IT2002"));
  EXPECT_EQ(held("IT2001")->is_equip, 1);
  EXPECT_EQ(db::getTodayFishList().size(), 1u);
}

// Gives the number the next catch would have, which is stored catches plus one: 1 before any
// landing and 4 after three. Another species is unaffected and stays at 1.
TEST_F(LandingTest, RepeatCountsTheTripsCatchesOfTheSpecies) {
  EXPECT_EQ(repeatCount("FS0001"), 1);
  for (int n = 1; n <= 3; ++n) recordLanding(goby(), {"AR0001", 4, 1}, "IT2001");
  EXPECT_EQ(repeatCount("FS0001"), 4);
  EXPECT_EQ(repeatCount("FS0044"), 1);
}

}  // namespace
}  // namespace game::play
