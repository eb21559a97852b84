/*
 * Tests the pieces a fish is cut into, a mouth, a head and ten segments, by putting the written
 * files together as the scene does and looking at the result. The parameterised tests run for each
 * species of the list and find gaps in the body, a hidden lip or a wrong size. The plain tests
 * compare species with each other and one drawing with its repeat. Files come from the fixture
 * tree, and the measures they are held against come from the catalog.
 */
#include "fish_art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "fixture_tree.h"

namespace materials {
namespace {

// Owns the loaded surface and destroys it with itself, so it is handed on by reference; a copy
// would destroy the same surface again. A failed load still leaves a surface, in an error state,
// which ok() tells apart.
struct Png {
  cairo_surface_t* surface;
  explicit Png(const std::filesystem::path& file)
      : surface(cairo_image_surface_create_from_png(file.c_str())) {}
  ~Png() { cairo_surface_destroy(surface); }
  bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface); }
  int height() const { return cairo_image_surface_get_height(surface); }
  // The point has to lie inside the picture. The colour in the word is already multiplied by its
  // alpha.
  uint32_t at(int x, int y) const {
    auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
  }
  int alpha(int x, int y) const { return at(x, y) >> 24; }
};

// Two digits: 1 gives 01.png and 10 gives 10.png.
std::string segmentName(int i) {
  return (i < 10 ? "0" : "") + std::to_string(i) + ".png";
}

// Puts the written pieces together the way the fishing scene does, at the
// species' scale, with the fish's origin at `origin` of the canvas.
void assemble(cairo_t* cr, const Species& fish, const std::filesystem::path& dir, double originX,
              double originY) {
  // The scale only enlarges: 1.5 is used as it is, while anything up to 1 counts as 1.
  double s = fish.scale > 1 ? fish.scale : 1;
  // left and top are in the fish's own units, measured from its origin; translating before scaling
  // keeps the origin itself in canvas pixels.
  auto place = [&](double left, double top, const Png& png) {
    cairo_save(cr);
    cairo_translate(cr, originX, originY);
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, png.surface, left, top);
    cairo_paint(cr);
    cairo_restore(cr);
  };
  Png mouth(dir / "00_mouth.png");
  place(fish.mouth_x - mouth.width(), fish.mouth_y, mouth);  // anchored at its top right
  Png head(dir / "00_head.png");
  place(-head.width() / 2.0, -head.height() / 2.0, head);  // centred on the origin
  for (int i = 1; i <= 10; ++i) {
    Png segment(dir / segmentName(i));
    // Segments stand one pixel closer than they are wide, so neighbours overlap. With a head of
    // 110 and segments of 36, the first is centred on 55 + 35 - 17.5 = 72.5 and covers 54.5 to
    // 90.5; the second is centred on 107.5 and starts at 89.5.
    double centre = fish.head_width / 2 + (fish.other_width - 1) * i - (fish.other_width - 1) / 2;
    place(centre - segment.width() / 2.0, -segment.height() / 2.0, segment);
  }
}

// The parameter is a species id that the fixture's catalog must hold. The catalog is a member, so
// the reference fish() returns stays valid for the whole test.
class FishPictures : public ::testing::TestWithParam<std::string> {
 protected:
  const Species& fish() const { return *catalog.findSpecies(GetParam()); }
  std::filesystem::path fishDir() const { return fixtureTree() / "fish" / GetParam(); }
  Catalog catalog = fixtureCatalog();
};

TEST_P(FishPictures, PiecesHaveTheWidthsTheSceneSpacesThemBy) {
  Png head(fishDir() / "00_head.png");
  ASSERT_TRUE(head.ok());
  EXPECT_EQ(head.width(), fish().head_width + 2);  // a pixel of overlap either side
  for (int i = 1; i <= 10; ++i) {
    Png segment(fishDir() / segmentName(i));
    ASSERT_TRUE(segment.ok()) << segmentName(i);
    EXPECT_EQ(segment.width(), fish().other_width) << segmentName(i);
    EXPECT_EQ(segment.height(), head.height()) << segmentName(i);
  }
  EXPECT_TRUE(Png(fishDir() / "00_mouth.png").ok());
}

TEST_P(FishPictures, AssembledPiecesLeaveNoGapAlongTheBody) {
  double s = fish().scale > 1 ? fish().scale : 1;
  // The head and ten steps of one segment less a pixel: 110 + 10 * 35 = 460. At scale 1.5 that is
  // 690, and the canvas becomes 730 wide with 20 pixels free at either end.
  double length = fish().head_width + 10 * (fish().other_width - 1);
  int width = static_cast<int>(std::ceil(length * s)) + 40, height = 600;
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(canvas);
  // Half a scaled head in from the margin, so the head's nominal left edge falls on column 20.
  double originX = 20 + fish().head_width / 2 * s, originY = height / 2.0;
  assemble(cr, fish(), fishDir(), originX, originY);
  cairo_destroy(cr);
  cairo_surface_flush(canvas);

  // From just behind the nose to the start of the tail, every pixel on the
  // fish's middle line is solid.
  auto* data = cairo_image_surface_get_data(canvas);
  int stride = cairo_image_surface_get_stride(canvas);
  int row = static_cast<int>(originY);
  // For a head of 110 and segments of 36 this is 55 + 35 * 7.5 = 317.5, while the last segment
  // ends near 405.
  double tailStart = fish().head_width / 2 + (fish().other_width - 1) * 7.5;
  for (int x = static_cast<int>(originX - fish().head_width / 2 * s * 0.7); x < originX + tailStart * s;
       ++x) {
    // 250 instead of 255 leaves a little room for the blending of scaled edges.
    uint32_t pixel = reinterpret_cast<const uint32_t*>(data + row * stride)[x];
    ASSERT_GE(pixel >> 24, 250u) << GetParam() << " is see-through at x " << (x - originX) / s;
  }
  cairo_surface_destroy(canvas);
}

// meanY is a canvas row, so a smaller value is higher up. It stays 0 when no pixel was found.
struct LipShown {
  int pixels = 0;
  double meanY = 0;
};

// Left of the head's own nose, at the mouth's height, only the lip can show.
LipShown lipBeforeTheNose(const Species& fish, const std::filesystem::path& dir, double turnDegrees) {
  Png head(dir / "00_head.png"), mouth(dir / "00_mouth.png");
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 400);
  cairo_t* cr = cairo_create(canvas);
  cairo_translate(cr, 200, 200);
  cairo_save(cr);
  cairo_translate(cr, fish.mouth_x, fish.mouth_y);  // the lip turns about its top right corner
  // The y axis points down, so a positive angle turns clockwise on the screen, and the lip, which
  // reaches left from its corner, goes up.
  cairo_rotate(cr, turnDegrees * 3.14159265 / 180);
  cairo_set_source_surface(cr, mouth.surface, -mouth.width(), 0);
  cairo_paint(cr);
  cairo_restore(cr);
  // The head is painted after the lip and covers what lies behind it, leaving just the part that
  // juts out.
  cairo_set_source_surface(cr, head.surface, -head.width() / 2.0, -head.height() / 2.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(canvas);
  // Starts beyond the columns of the canvas and is lowered to the leftmost column where the head
  // is more than half opaque.
  int noseColumn = 400;
  LipShown shown;
  for (int y = 0; y < head.height(); ++y)
    for (int x = 0; x < head.width(); ++x)
      if (head.alpha(x, y) > 128) noseColumn = std::min(noseColumn, x);
  auto* data = cairo_image_surface_get_data(canvas);
  int stride = cairo_image_surface_get_stride(canvas);
  // Carries the nose column from the head's picture over to the canvas, where the head is centred
  // on 200: a head 112 wide with its nose in column 3 gives 144 + 3 = 147.
  int left = static_cast<int>(200 - head.width() / 2.0) + noseColumn;
  for (int y = 150; y < 250; ++y)
    for (int x = left - 15; x < left; ++x)
      if ((reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24) > 128) {
        ++shown.pixels;
        shown.meanY += y;
      }
  if (shown.pixels > 0) shown.meanY /= shown.pixels;
  cairo_surface_destroy(canvas);
  return shown;
}

TEST_P(FishPictures, LipJutsPastTheNoseAndRisesWhenTurned) {
  LipShown atRest = lipBeforeTheNose(fish(), fishDir(), 0);
  LipShown turned = lipBeforeTheNose(fish(), fishDir(), 10);
  ASSERT_GT(atRest.pixels, 0);
  // Without pixels meanY says nothing about height, so the two are compared only if the turned lip
  // still shows.
  if (turned.pixels > 0) {
    EXPECT_LT(turned.meanY, atRest.meanY - 0.5);
  }
}

TEST_P(FishPictures, ThumbnailAndShadowMatch) {
  Png thumb(fixtureTree() / "thumb" / GetParam() / "thumb.png");
  Png shadow(fixtureTree() / "thumb" / GetParam() / "shadow.png");
  ASSERT_TRUE(thumb.ok());
  ASSERT_TRUE(shadow.ok());
  EXPECT_EQ(thumb.width(), 480);
  // the shadow is drawn at twice the thumbnail's scale behind it
  EXPECT_EQ(shadow.width(), thumb.width() / 2);
  EXPECT_EQ(shadow.height(), thumb.height() / 2);
  EXPECT_GT(shadow.alpha(shadow.width() / 2, shadow.height() / 2), 0);
  // The corner lies outside the fish, so the background has to be clear.
  EXPECT_EQ(thumb.alpha(0, 0), 0);
}

// A species added to the fixture is tested here only once its id joins this list.
INSTANTIATE_TEST_SUITE_P(FixtureSpecies, FishPictures,
                         ::testing::Values("FS0001", "FS0002", "FS0003", "FS0004", "FS0005", "FS0006"));

struct Appearance {
  double red, blue;  // mean over the fish's own pixels
  int height;
};

Appearance appearanceOf(const std::string& id) {
  Png thumb(fixtureTree() / "thumb" / id / "thumb.png");
  double red = 0, blue = 0;
  int count = 0;
  // Fully opaque pixels alone are counted: at the soft edges the colour is multiplied by a smaller
  // alpha and would pull the means towards black.
  for (int y = 0; y < thumb.height(); ++y)
    for (int x = 0; x < thumb.width(); ++x)
      if (thumb.alpha(x, y) == 255) {
        red += (thumb.at(x, y) >> 16) & 0xff;
        blue += thumb.at(x, y) & 0xff;
        ++count;
      }
  return {red / count, blue / count, thumb.height()};
}

TEST(FishPictures, EachSpeciesHasItsOwnColourAndShape) {
  Appearance bream = appearanceOf("FS0001"), tuna = appearanceOf("FS0002");
  Appearance eel = appearanceOf("FS0003"), halibut = appearanceOf("FS0006");
  EXPECT_GT(bream.red, bream.blue + 40);  // a red sea bream is red
  EXPECT_GT(tuna.blue, tuna.red + 20);    // a skipjack is blue
  // The tests above hold both thumbnails to a width of 480, so the heights alone compare the
  // shapes: the eel is less than a third as deep as the halibut.
  EXPECT_LT(eel.height * 3, halibut.height);
}

// Two drawings of one piece must agree byte for byte, so nothing random or left over from the
// first may enter the second.
TEST(FishPictures, DrawingIsTheSameEveryTime) {
  Catalog catalog = fixtureCatalog();
  FishLook look = fishLook(*catalog.findSpecies("FS0004"));
  Piece head = fishPieces(look)[1];
  cairo_surface_t* first = drawPiece(look, head);
  cairo_surface_t* second = drawPiece(look, head);
  size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(first)) * head.height;
  EXPECT_EQ(0, std::memcmp(cairo_image_surface_get_data(first), cairo_image_surface_get_data(second), bytes));
  cairo_surface_destroy(first);
  cairo_surface_destroy(second);
}

}  // namespace
}  // namespace materials
