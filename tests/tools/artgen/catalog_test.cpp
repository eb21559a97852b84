/*
 * Checks the list that catalog() makes from master data: which picture paths it holds, at what
 * sizes, and what it reports as problems. Most tests pass empty data, the rows of the test data
 * folder or rows built by hand to Catalog, which makes the call once and indexes the sizes by
 * path. Two tests go on to the pixels: Drawn picks one picture out of the list, renders it and
 * lets them read its alpha.
 */
#include "catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace artgen {
namespace {

// Holds the outcome of one catalog() call. A path listed twice fails the test from the
// constructor, since emplace refuses the second entry and the first size stays.
struct Catalog {
  std::vector<std::string> problems;
  std::map<std::string, std::pair<int, int>> sizes;

  explicit Catalog(const MasterData& data) {
    for (const auto& picture : catalog(data, problems)) {
      EXPECT_TRUE(sizes.emplace(picture.path, std::pair{picture.width, picture.height}).second)
          << picture.path << " is listed twice";
    }
  }
  bool has(const std::string& path) const { return sizes.count(path) > 0; }
};

// Problems met while reading the folder are dropped here, so a later check of Catalog::problems
// speaks only for catalog() itself.
MasterData fixture() {
  std::vector<std::string> problems;
  return readMasterData(KELPRA_TEST_DIR "/data", problems);
}

TEST(Catalog, FixedPicturesHaveTheSizesTheScreensDrawThemAt) {
  Catalog pictures(MasterData{});
  const std::map<std::string, std::pair<int, int>> expected = {
      {"btn/btn_yes.png", {270, 89}},
      {"btn/btn_close_small.png", {80, 80}},
      {"btn/bt_back.png", {250, 250}},
      {"opening/background.jpg", {1080, 1400}},
      {"opening/taptotutorial_jp.png", {600, 140}},
      {"header/dt_square.png", {92, 96}},
      {"class/cls_ssp.png", {133, 134}},
      {"class/mini/cls_c.png", {48, 48}},
      {"area/worldmap_half.jpg", {2174, 1119}},
      {"play/tention_bg.png", {300, 696}},
      {"play/ic_margin4.png", {50, 50}},
      {"play/success_board_large.jpg", {2500, 3400}},
      {"particle/fireball_blue.png", {512, 512}},
      {"tutorial/tutorial_bg.png", {2000, 3200}},
      {"tutorial/skip_jp.png", {175, 40}},
      {"global/weather_overcast.png", {70, 54}},
  };
  for (const auto& [path, size] : expected) {
    // Must stop the test on a missing path, as at() on the next line would throw.
    ASSERT_TRUE(pictures.has(path)) << path;
    EXPECT_EQ(pictures.sizes.at(path), size) << path;
  }
}

TEST(Catalog, EveryIdOfTheDataGetsItsPictures) {
  Catalog pictures(fixture());
  for (const char* id : {"IT1001", "IT2003", "IT4002", "IT6001"})
    EXPECT_EQ(pictures.sizes.at(std::string("item/") + id + ".png"), std::pair(150, 150)) << id;
  for (const char* id : {"IC0001", "IC0006"})
    EXPECT_EQ(pictures.sizes.at(std::string("item_category/") + id + ".png"), std::pair(70, 70)) << id;
  // Countries come from the country table and from the areas that name them.
  for (const char* country : {"jpn", "nor", "zzz", "usa"})
    EXPECT_EQ(pictures.sizes.at(std::string("flag/") + country + ".png"), std::pair(64, 64)) << country;
  for (const char* id : {"MR0001", "MR0005"})
    EXPECT_TRUE(pictures.has(std::string("play/obj/") + id + ".png"));
  EXPECT_TRUE(pictures.problems.empty());
}

TEST(Catalog, RodsAndReelsGetTheirParts) {
  Catalog pictures(fixture());
  EXPECT_TRUE(pictures.has("rod/IT1001_main.png"));
  EXPECT_TRUE(pictures.has("rod/IT1002_tip.png"));
  EXPECT_FALSE(pictures.has("rod/IT2001_main.png"));
  EXPECT_EQ(pictures.sizes.at("reel/IT4001_body.png"), std::pair(240, 140));
  EXPECT_EQ(pictures.sizes.at("reel/IT4003_handle.png"), std::pair(29, 22));
  EXPECT_EQ(pictures.sizes.at("reel/IT4003_lever.png"), std::pair(6, 128));
  // IT4002 borrows the pictures of IT4001.
  EXPECT_FALSE(pictures.has("reel/IT4002_body.png"));
}

TEST(Catalog, ReelPictureIdIsTheParentWhenThereIsOne) {
  // An empty parent_id counts the same as none at all: both fall back to the row's own id.
  EXPECT_EQ(reelPictureId({{"id", "IT4002"}, {"parent_id", "IT4001"}}), "IT4001");
  EXPECT_EQ(reelPictureId({{"id", "IT4002"}, {"parent_id", ""}}), "IT4002");
  EXPECT_EQ(reelPictureId({{"id", "IT4002"}}), "IT4002");
}

TEST(Catalog, UnknownSkyEventIsStillDrawnAndReported) {
  MasterData data;
  // From the outside in, the braces are the list of rows, one row, and its column and value pairs.
  data.miracles = {{{"id", "MR0009"}, {"type", "dragon"}}};
  Catalog pictures(data);
  EXPECT_TRUE(pictures.has("play/obj/MR0009.png"));
  // Ends the test unless there is exactly one problem, so that reading problems[0] is valid.
  ASSERT_EQ(pictures.problems.size(), 1u);
  EXPECT_NE(pictures.problems[0].find("dragon"), std::string::npos);
}

// One fixed picture drawn at scale 1, its alpha read by pixel.
class Drawn {
 public:
  // Looks the path up in the catalog of empty data, so a picture that depends on data rows is not
  // found; surface_ then stays null and drawn() is false.
  explicit Drawn(const std::string& path) {
    std::vector<std::string> problems;
    for (const auto& picture : catalog(MasterData{}, problems))
      if (picture.path == path) surface_ = render(picture, 1);
  }
  // The object owns its surface, which is why copying is deleted: two copies would destroy it
  // twice.
  ~Drawn() {
    if (surface_) cairo_surface_destroy(surface_);
  }
  Drawn(const Drawn&) = delete;
  Drawn& operator=(const Drawn&) = delete;

  bool drawn() const { return surface_ != nullptr; }
  // The size and alpha calls need a surface, so a test asserts drawn() first.
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  // The stride is in bytes, so the row is found on the byte pointer before the cast to 32-bit
  // pixels. Alpha is the top byte: 0xff000000 >> 24 gives 255. Neither x nor y is range checked.
  std::uint32_t alphaAt(int x, int y) const {
    auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    return reinterpret_cast<std::uint32_t*>(row)[x] >> 24;
  }

 private:
  cairo_surface_t* surface_ = nullptr;
};

TEST(Catalog, SpotlightSheetIsDarkWithAClearHoleInTheMiddle) {
  Drawn sheet("tutorial/tutorial_bg.png");
  ASSERT_TRUE(sheet.drawn());
  // The sheet is 2000 by 3200, so (1000, 1600) is its centre. The hole must reach at least 100 px
  // to the right and end less than 300 px below.
  EXPECT_EQ(sheet.alphaAt(1000, 1600), 0u);
  EXPECT_EQ(sheet.alphaAt(1000 + 100, 1600), 0u);
  EXPECT_EQ(sheet.alphaAt(0, 0), 255u);
  EXPECT_EQ(sheet.alphaAt(1000, 1600 + 300), 255u);
}

// The title shows the sub-logo from 60 left of the screen's centre: its
// left 420 px are all the screen has room for.
TEST(Catalog, TheSubLogoDrawsNothingPastItsLeft420Pixels) {
  Drawn logo("opening/logo_sub.png");
  ASSERT_TRUE(logo.drawn());
  ASSERT_EQ(logo.width(), 700);
  ASSERT_EQ(logo.height(), 52);
  // Starts at -1 so that a blank picture fails the lower bound below instead of passing as one
  // that stays within its limit.
  int rightmost = -1;
  for (int y = 0; y < logo.height(); ++y)
    for (int x = 0; x < logo.width(); ++x)
      if (logo.alphaAt(x, y) > 0) rightmost = std::max(rightmost, x);
  EXPECT_GT(rightmost, 300);
  // Columns count from 0, so the last one allowed is 419.
  EXPECT_LT(rightmost, 420);
}

TEST(Catalog, RowsWithoutAnIdAreSkipped) {
  MasterData data;
  data.items = {{{"id", ""}, {"category_id", "IC0001"}}};
  data.countries = {{{"id", ""}}};
  // Compares with the catalog of empty data rather than a fixed number, so the test holds when
  // fixed pictures are added.
  EXPECT_EQ(Catalog(data).sizes.size(), Catalog(MasterData{}).sizes.size());
}

}  // namespace
}  // namespace artgen
