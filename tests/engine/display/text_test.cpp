#include "engine/display/text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/renderer.h"

using namespace engine;

TEST(Text, FontsFallBackByWhatIsMissing) {
  struct Case {
    const char* family;
    const char* text;
    const char* fileHas;
  } cases[] = {
      {"Eras Demi ITC", "1,000", "comfortaa"},   {"ERASDEMI", "12", "comfortaa"},
      {"No Such Family", "Hello", "dejavusans"}, {"", "Hello", "dejavusans"},
      {"Eras Demi ITC", "釣り", "gothic"},       {"", "つり", "gothic"},
      {"DejaVu Sans", "Hello", "dejavusans"},    {"DejaVu Sans", "釣り", "gothic"},  // no Japanese in it
  };
  for (const auto& c : cases) {
    std::string file = fontFileFor(c.family, c.text);
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char ch) { return std::tolower(ch); });
    EXPECT_NE(file.find(c.fileHas), std::string::npos) << c.family << " / " << c.text << ": " << file;
  }
}

TEST(Text, WidthIsMeasuredAndFollowsTheText) {
  auto text = newText({}, {.text = "1", .font = "Eras Demi ITC", .size = 40});
  float one = text->width;
  EXPECT_GT(one, 0);
  EXPECT_GT(text->height, 30);
  text->setText("1111");
  EXPECT_NEAR(text->width, 4 * one, one);
  text->setSize(80);
  EXPECT_GT(text->height, 60);
  text->setText("");
  EXPECT_FLOAT_EQ(text->width, 0);
}

TEST(Text, WrapsAtItsWidth) {
  auto text = newText({}, {.text = "one two three four five six", .size = 30, .wrapWidth = 150});
  EXPECT_LE(text->width, 150);
  EXPECT_GT(text->height, 60);  // several lines
}

TEST(Text, RendersAgainOnlyWhenTheTextFontOrSizeChanges) {
  auto renderer = Renderer::software(72, 128);
  auto root = newGroup(nullptr);
  auto text = newText({.parent = root.get()}, {.text = "999", .size = 30});
  renderer->drawFrame(*root, {1, 1, 1, 1});
  auto before = Text::rasterCount();
  text->fill = {1, 0, 0, 1};
  text->x = 50;
  text->alpha = 0.5f;
  text->setText("999");
  renderer->drawFrame(*root, {1, 1, 1, 1});
  renderer->drawFrame(*root, {1, 1, 1, 1});
  EXPECT_EQ(Text::rasterCount(), before);
  text->setText("1000");
  text->setFont("Eras Demi ITC");
  text->setSize(31);
  EXPECT_EQ(Text::rasterCount(), before + 3);
}

TEST(Text, TextsAlikeShareOneRenderingWhileAnyOfThemLives) {
  auto before = Text::rasterCount();
  auto label = newText({}, {.text = "Gold 1,000", .size = 30});
  auto shadow = newText({.x = 2, .y = 2}, {.text = "Gold 1,000", .size = 30});
  EXPECT_EQ(Text::rasterCount(), before + 1);
  EXPECT_EQ(shadow->width, label->width);
  EXPECT_EQ(shadow->height, label->height);
  auto larger = newText({}, {.text = "Gold 1,000", .size = 31});
  auto centred = newText({}, {.text = "Gold 1,000", .size = 30, .align = TextAlign::Center});
  EXPECT_EQ(Text::rasterCount(), before + 3);
  label.reset();
  shadow.reset();
  auto again = newText({}, {.text = "Gold 1,000", .size = 30});
  EXPECT_EQ(Text::rasterCount(), before + 4);  // none was left to share
}

TEST(Text, OnALargerDisplayGlyphsAreRenderedFinerAtTheSameSize) {
  auto plain = newText({}, {.text = "Kelpra", .size = 40});
  setTextPixelScale(2);
  auto fine = newText({}, {.text = "Kelpra", .size = 40});
  setTextPixelScale(1);
  EXPECT_NEAR(fine->width, plain->width, 2);
  EXPECT_NEAR(fine->height, plain->height, 2);
}
