/*
 * Checks which font file a text is drawn with, how a text is measured, and when its glyphs are
 * rendered. Measuring happens as a text is made or changed, while rendering mostly waits for the
 * first draw and is shared between texts that are alike. The tests follow this through
 * Text::rasterCount() and through a canvas that keeps the glyphs it is handed. The pixel scale,
 * the resource folder and the font fetch are shared by the whole process, so a test that changes
 * one of them sets it back.
 */
#include "engine/display/text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/display/canvas.h"
#include "engine/display/font_files.h"
#include "engine/render/renderer.h"
#include "tests/support/build_resources.h"

using namespace engine;

namespace {

// The resources are set up before each test body and last until it ends, so the carried fonts can
// be found throughout.
struct TextTest : ::testing::Test {
  kelpra_test::BuildResources resources;
};

}  // namespace

TEST_F(TextTest, EachFamilyAndTextTakeACarriedFontFile) {
  // Gives a family name that has no file of its own the file of another; the lookup below finds it
  // in any case.
  standInFont("Phone Numbers", "Comfortaa");
  // The text can outweigh the family: Japanese or full-width characters lead to ipag.ttf even when
  // the named family is carried. Otherwise an unknown or empty family falls back to
  // DejaVuSans.ttf.
  struct Case {
    const char* family;
    const char* text;
    const char* file;
  } cases[] = {
      {"DejaVu Sans", "Hello", "DejaVuSans.ttf"},
      {"dejavu sans", "Hello", "DejaVuSans.ttf"},
      {"Comfortaa", "1,000", "Comfortaa-Regular.ttf"},
      {"IPAGothic", "Hello", "ipag.ttf"},
      {"Phone Numbers", "1,000", "Comfortaa-Regular.ttf"},
      {"PHONE NUMBERS", "12", "Comfortaa-Regular.ttf"},
      {"No Such Family", "Hello", "DejaVuSans.ttf"},
      {"", "Hello", "DejaVuSans.ttf"},
      {"Phone Numbers", "釣り", "ipag.ttf"},
      {"", "つり", "ipag.ttf"},
      {"DejaVu Sans", "Gold 釣り", "ipag.ttf"},  // no Japanese in it
      {"Comfortaa", "ＡＢ", "ipag.ttf"},         // full-width forms
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fontFileFor(c.family, c.text),
              (kelpra_test::BuildResources::folder() / "fonts" / c.file).string())
        << c.family << " / " << c.text;
  }
}

TEST_F(TextTest, EachCarriedFontDrawsAndHasItsLicenceBesideIt) {
  struct Case {
    const char* family;
    const char* licence;
  } cases[] = {
      {"DejaVu Sans", "DejaVuSans.copyright"},
      {"Comfortaa", "Comfortaa-Regular.copyright"},
      {"IPAGothic", "ipag.copyright"},
  };
  for (const auto& c : cases) {
    EXPECT_GT(newText({}, {.text = "Kelpra", .font = c.family, .size = 30})->width, 60) << c.family;
    const auto licence = kelpra_test::BuildResources::folder() / "fonts" / c.licence;
    // file_size throws for a missing file, so existence is asked first; a missing licence then
    // counts as 0 bytes and fails the comparison.
    EXPECT_GT(std::filesystem::exists(licence) ? std::filesystem::file_size(licence) : 0, 1000u) << licence;
  }
}

TEST_F(TextTest, WidthIsMeasuredAndFollowsTheText) {
  auto text = newText({}, {.text = "1", .font = "Comfortaa", .size = 40});
  float one = text->width;
  EXPECT_GT(one, 0);
  EXPECT_GT(text->height, 30);
  text->setText("1111");
  // Four digits should take about four times the width of one; the slack of one digit leaves room
  // for rounding and spacing.
  EXPECT_NEAR(text->width, 4 * one, one);
  text->setSize(80);
  EXPECT_GT(text->height, 60);
  text->setText("");
  EXPECT_FLOAT_EQ(text->width, 0);
}

TEST_F(TextTest, WrapsAtItsWidth) {
  auto text = newText({}, {.text = "one two three four five six", .size = 30, .wrapWidth = 150});
  EXPECT_LE(text->width, 150);
  EXPECT_GT(text->height, 60);  // several lines
}

// The glyphs a text hands the canvas when drawn.
struct GlyphsDrawn : Canvas {
  // Stays null when the text hands over no glyphs, which is how the tests tell that nothing was
  // drawn.
  std::shared_ptr<TextRaster> raster;
  void fillTriangles(BlendMode, Color, std::span<const Point>, std::span<const int>) override {}
  void drawPicture(const std::shared_ptr<const Picture>&, BlendMode, const Point (&)[4], Color) override {}
  void drawText(const std::shared_ptr<TextRaster>& glyphs, BlendMode, const Point (&)[4], Color) override {
    raster = glyphs;
  }
  void pushClip(const Bounds&) override {}
  void popClip() override {}
};

// Draws the text outside any renderer. The draw may itself render the glyphs and so raise
// rasterCount(), and the returned pointer keeps them alive for as long as the caller holds it.
std::shared_ptr<TextRaster> glyphsOf(const Text& text) {
  GlyphsDrawn canvas;
  text.draw(canvas, Affine{}, 1);
  return canvas.raster;
}

TEST_F(TextTest, MeasuredSizeIsTheSizeOfItsGlyphs) {
  // Spaces at the ends, empty lines and a final line break are where a measurement made without
  // rendering could part from the rendered surface.
  struct Case {
    const char* text;
    const char* font;
    float size;
    float pixelScale;
  } cases[] = {
      {"Kelpra", "", 40, 1},
      {"1,000", "Comfortaa", 40, 1},
      {"trailing spaces  ", "", 30, 1},
      {"  leading spaces", "", 30, 1},
      {" ", "", 30, 1},
      {"釣りを始める", "", 32, 1},
      {"つり 1,000 G ", "Comfortaa", 28, 1},
      {"Tj/gq", "", 41, 2},
      {"first line\nsecond, longer line", "", 30, 1},
      {"a line that ends\n", "", 30, 1},
      {"\n\nafter two empty lines", "", 30, 1},
      {"two empty lines after\n\n", "", 30, 1},
      {"一行目\n二行目のほうが長い", "", 30, 2},
  };
  for (const auto& c : cases) {
    // Set before the text is made, so that measuring and drawing work at the same scale.
    setTextPixelScale(c.pixelScale);
    auto text = newText({}, {.text = c.text, .font = c.font, .size = c.size});
    auto raster = glyphsOf(*text);
    // Put back before the assertion, which leaves the test when it fails and would pass the scale
    // on to later tests.
    setTextPixelScale(1);
    ASSERT_NE(raster, nullptr) << c.text;
    // The surface is counted in pixels and the text in units: 84 pixels at scale 2 are a width of
    // 42. The match has to be exact.
    EXPECT_EQ(text->width, raster->surface->w / raster->scale) << c.text;
    EXPECT_EQ(text->height, raster->surface->h / raster->scale) << c.text;
  }
}

TEST_F(TextTest, AnEmptyTextHasTheHeightOfALineAndNoGlyphs) {
  auto text = newText({}, {.text = "", .size = 30});
  auto line = newText({}, {.text = "x", .size = 30});
  EXPECT_EQ(text->width, 0);
  EXPECT_GT(text->height, 0);
  // An empty text keeps a line's height, so a layout built on it does not collapse, though its
  // width is 0.
  EXPECT_LE(text->height, line->height);
  EXPECT_EQ(glyphsOf(*text), nullptr);
}

TEST_F(TextTest, GlyphsAreRenderedWhenFirstDrawnOnlyWhenShown) {
  auto renderer = Renderer::software(72, 128);
  auto root = newGroup(nullptr);
  // The counter runs on through the whole process, so only differences from this value mean
  // anything.
  auto before = Text::rasterCount();
  auto shown = newText({.parent = root.get()}, {.text = "Shown", .size = 30});
  auto hidden = newText({.parent = root.get()}, {.text = "Hidden", .size = 30});
  auto wrapped = newText({.parent = root.get()}, {.text = "rendered to be measured", .size = 30, .wrapWidth = 100});
  hidden->isVisible = false;
  wrapped->isVisible = false;
  EXPECT_EQ(Text::rasterCount(), before + 1) << "a text that wraps is measured by rendering it";
  renderer->drawFrame(*root, {1, 1, 1, 1});
  // Only the shown text was added by this frame. The wrapped one had its rendering when it was
  // made, and the hidden one gets its own after it is made visible.
  EXPECT_EQ(Text::rasterCount(), before + 2);
  hidden->isVisible = true;
  renderer->drawFrame(*root, {1, 1, 1, 1});
  EXPECT_EQ(Text::rasterCount(), before + 3);
}

TEST_F(TextTest, RendersAgainOnlyWhenTheTextFontOrSizeChanges) {
  auto renderer = Renderer::software(72, 128);
  auto root = newGroup(nullptr);
  auto text = newText({.parent = root.get()}, {.text = "999", .size = 30});
  renderer->drawFrame(*root, {1, 1, 1, 1});
  // Read after the first frame, so the rendering every new text needs is not counted.
  auto before = Text::rasterCount();
  text->fill = {1, 0, 0, 1};
  text->x = 50;
  text->alpha = 0.5f;
  // Setting the same text again must not throw the glyphs away, just as colour, position and alpha
  // do not.
  text->setText("999");
  renderer->drawFrame(*root, {1, 1, 1, 1});
  renderer->drawFrame(*root, {1, 1, 1, 1});
  EXPECT_EQ(Text::rasterCount(), before);
  // Three changes in a row cost one rendering, because each only marks the glyphs as out of date
  // until the next draw.
  text->setText("1000");
  text->setFont("Comfortaa");
  text->setSize(31);
  EXPECT_EQ(Text::rasterCount(), before) << "not before it is drawn";
  renderer->drawFrame(*root, {1, 1, 1, 1});
  renderer->drawFrame(*root, {1, 1, 1, 1});
  EXPECT_EQ(Text::rasterCount(), before + 1) << "once, as it is now";
  EXPECT_EQ(glyphsOf(*text)->surface->w, text->width);
}

TEST_F(TextTest, TextsAlikeShareOneRenderingWhileAnyOfThemLives) {
  auto before = Text::rasterCount();
  auto label = newText({}, {.text = "Gold 1,000", .size = 30});
  auto shadow = newText({.x = 2, .y = 2}, {.text = "Gold 1,000", .size = 30});
  // Equal pointers mean one and the same rendering; the shadow's different position does not
  // matter.
  EXPECT_EQ(glyphsOf(*label), glyphsOf(*shadow));
  EXPECT_EQ(Text::rasterCount(), before + 1);
  EXPECT_EQ(shadow->width, label->width);
  EXPECT_EQ(shadow->height, label->height);
  // Size and alignment are part of what makes texts alike, so these two add a rendering each, from
  // 1 to 3.
  auto larger = newText({}, {.text = "Gold 1,000", .size = 31});
  auto centred = newText({}, {.text = "Gold 1,000", .size = 30, .align = TextAlign::Center});
  glyphsOf(*larger);
  glyphsOf(*centred);
  EXPECT_EQ(Text::rasterCount(), before + 3);
  // With both owners gone the shared rendering goes too. The larger and the centred text still
  // live, but neither matches.
  label.reset();
  shadow.reset();
  auto again = newText({}, {.text = "Gold 1,000", .size = 30});
  glyphsOf(*again);
  EXPECT_EQ(Text::rasterCount(), before + 4);  // none was left to share
}

TEST_F(TextTest, OnALargerDisplayGlyphsAreRenderedFinerAtTheSameSize) {
  auto plain = newText({}, {.text = "Kelpra", .size = 40});
  setTextPixelScale(2);
  auto fine = newText({}, {.text = "Kelpra", .size = 40});
  setTextPixelScale(1);
  // The finer glyphs are rounded at other pixel borders, so the sizes may differ by up to 2 units.
  EXPECT_NEAR(fine->width, plain->width, 2);
  EXPECT_NEAR(fine->height, plain->height, 2);
}

TEST_F(TextTest, InkBoundsHoldTheGlyphsWithinTheLine) {
  auto line = newText({.x = 100, .y = 50}, {.text = "ace", .size = 40});
  const Bounds box = line->localBounds(), ink = line->inkBounds();
  ASSERT_FALSE(ink.isEmpty());
  // Letters without ascenders or descenders sit well inside the line's height.
  EXPECT_GT(ink.yMin, box.yMin + 5);
  EXPECT_LT(ink.yMax, box.yMax - 5);
  EXPECT_GE(ink.xMin, box.xMin);
  EXPECT_LE(ink.xMax, box.xMax);
  EXPECT_GT(ink.width(), box.width() * 0.8f);

  line->anchorX = 0;  // the ink moves with the anchor as the drawing does
  // Moving the anchor from the middle to the left edge shifts the whole box, and the ink in it,
  // right by half the width.
  EXPECT_NEAR(line->inkBounds().xMin, ink.xMin + box.width() / 2, 0.01f);
  EXPECT_TRUE(newText({}, {.text = "", .size = 40})->inkBounds().isEmpty());
}

// The browser fetches the Japanese font only when a Japanese text is first
// drawn. Home builds its hidden bonus window with a Japanese text, so an
// English player who never sees it must not cost the fetch; a text measured
// before the font came is measured again on its arrival, as it would have
// been measured had the font been there all along.
TEST_F(TextTest, AJapaneseTextAsksForItsFontWhenFirstDrawnAndIsMeasuredAgainOnItsArrival) {
  const std::filesystem::path carried = kelpra_test::BuildResources::folder() / "fonts";
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kelpra-text-font-to-come";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "fonts");
  // Everything but the Japanese font is copied, which leaves the state before it has been fetched.
  for (const char* file : {"DejaVuSans.ttf", "Comfortaa-Regular.ttf"})
    std::filesystem::copy_file(carried / file, folder / "fonts" / file);
  setResourceFolder(folder);
  int fetches = 0;
  fetchJapaneseFontWith([&] { ++fetches; });
  const TextOptions present{.text = "ダイヤモンド + 10 個", .font = "Comfortaa", .size = 45};

  auto renderer = Renderer::software(72, 128);
  auto root = newGroup(nullptr);
  auto window = newGroup(root.get());
  window->isVisible = false;
  // The text is visible itself; it is the window around it that keeps it from being drawn.
  auto hidden = newText({.parent = window.get()}, present);
  renderer->drawFrame(*root, {1, 1, 1, 1});
  EXPECT_EQ(fetches, 0) << "built and measured, but not drawn";

  auto leftBefore = newText({.parent = root.get()}, present);
  auto shown = newText({.parent = root.get()}, present);
  const float standInWidth = shown->width;
  leftBefore.reset();  // a waiting text that dies is forgotten
  renderer->drawFrame(*root, {1, 1, 1, 1});
  EXPECT_GT(fetches, 0) << "the shown text asks, at each draw (the fetch itself keeps to one at a time)";
  EXPECT_EQ(glyphsOf(*shown), nullptr) << "nothing drawn in a stand-in meanwhile";
  window->isVisible = true;
  // The window now shows, but its text no longer needs the missing font and gets glyphs at once.
  hidden->setText("Diamonds + 10");
  EXPECT_NE(glyphsOf(*hidden), nullptr) << "an English text does not wait";

  // The call alone changes nothing: the file has to be in the folder too.
  japaneseFontArrived();
  EXPECT_EQ(glyphsOf(*shown), nullptr) << "not before its file is there";
  std::filesystem::copy_file(carried / "ipag.ttf", folder / "fonts" / "ipag.ttf");
  japaneseFontArrived();
  auto measuredWithTheFont = newText({}, present);
  EXPECT_NE(shown->width, standInWidth);
  // A text made after the arrival serves as the measure for the one that was there before it.
  EXPECT_EQ(shown->width, measuredWithTheFont->width);
  EXPECT_EQ(shown->height, measuredWithTheFont->height);
  ASSERT_NE(glyphsOf(*shown), nullptr);
  EXPECT_EQ(glyphsOf(*shown)->surface->w, shown->width);
  const int asks = fetches;
  renderer->drawFrame(*root, {1, 1, 1, 1});
  EXPECT_EQ(fetches, asks) << "asked no more once it is there";

  // The fetch refers to the local counter, so it must be cleared before the test returns.
  fetchJapaneseFontWith({});
  setResourceFolder(kelpra_test::BuildResources::folder());
  std::filesystem::remove_all(folder);
}
