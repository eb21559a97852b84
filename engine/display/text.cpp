/*
 * Measures, renders and draws strings with SDL_ttf, putting off the rendering where it can.
 * Construction and each change of text, font or size run measure(), which picks a font file and
 * sets width and height. A text without a wrap width is only sized there, and render() makes its
 * glyphs at the first draw() or inkBounds(). Renderings are shared through a table of weak
 * pointers, keyed by all that shapes their pixels. Texts waiting for the Japanese font sit in a
 * set until japaneseFontArrived() measures them again.
 */
#include "engine/display/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "engine/core/log.h"
#include "engine/display/canvas.h"
#include "engine/display/font_files.h"

namespace engine {
namespace {

// Counts calls to the SDL_ttf rendering function, failed ones included; a text served from
// sharedRasters adds nothing.
std::uint64_t rasters = 0;
// Pixels per content unit for new renderings, kept at 1 or more by setTextPixelScale.
float glyphScale = 1;

// Never freed, so that a Text destroyed during exit can still take itself out. The pointers are
// raw: ~Text must erase its own.
std::set<Text*>& textsAwaitingFont() {
  static auto* texts = new std::set<Text*>;
  return *texts;
}

// Whether the text has a character that needs a Japanese font (hiragana,
// katakana, CJK ideographs, full-width forms).
bool hasJapanese(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The lead byte tells the length of the UTF-8 sequence. A sequence cut off by the end of the
    // string ends the search.
    int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    if (i + length > text.size()) break;
    char32_t code = length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    // Each further byte adds six bits: E3 81 82 starts as 3, becomes 0xC1, then 0x3042, which is
    // hiragana.
    for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if ((code >= 0x3000 && code <= 0x30FF) || (code >= 0x4E00 && code <= 0x9FFF) ||
        (code >= 0xFF00 && code <= 0xFFEF)) {
      return true;
    }
    i += length;
  }
  return false;
}

// Fonts stay open and are shared by file and pixel size, so callers must not close them.
TTF_Font* openFont(const std::string& file, int size) {
  static bool ready = TTF_WasInit() || TTF_Init() == 0;
  static std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  if (!ready || file.empty()) return nullptr;
  auto key = std::make_pair(file, size);
  auto found = fonts.find(key);
  if (found != fonts.end()) return found->second;
  TTF_Font* font = TTF_OpenFont(file.c_str(), size);
  // Unhinted, as the phones draw it: running the fonts' hinting programs
  // for every glyph measured was most of what the first scene's texts cost.
  if (font) TTF_SetFontHinting(font, TTF_HINTING_NONE);
  static std::set<std::string> unreadable;
  if (!font && unreadable.insert(file).second) log("font " + file + " unreadable: " + TTF_GetError());
  // A failure is stored too, as null: the same file and size is not tried again.
  fonts[key] = font;
  return font;
}

// Texts alike (a label and its shadow copies, one figure in many places)
// share one rendering while any of them lives.
struct RasterKey {
  std::string file;
  int pixelSize;
  // Kept beside pixelSize because two scales can round to one size: size 10 at scale 1 and at 1.04
  // both give 10 pixels, but the raster is divided by its own scale when drawn.
  float scale;
  TextAlign align;
  Uint32 wrapWidth;  // pixels
  std::string text;
  bool operator<(const RasterKey& other) const {
    return std::tie(file, pixelSize, scale, align, wrapWidth, text) <
           std::tie(other.file, other.pixelSize, other.scale, other.align, other.wrapWidth, other.text);
  }
};
// Never freed: a raster let go during exit still erases its entry here.
std::map<RasterKey, std::weak_ptr<TextRaster>>& sharedRasters =
    *new std::map<RasterKey, std::weak_ptr<TextRaster>>;

std::shared_ptr<TextRaster> sharedRendering(TTF_Font* font, const RasterKey& key) {
  auto found = sharedRasters.find(key);
  if (found != sharedRasters.end()) {
    if (auto shared = found->second.lock()) return shared;
  }
  // The alignment is a state of the font, which texts of other alignments share, so it is set
  // before each rendering.
  TTF_SetFontWrappedAlign(font, key.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                : key.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_LEFT);
  // White, so that the fill colour can multiply it at draw time and texts of different colours
  // share one raster.
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), SDL_Color{255, 255, 255, 255}, key.wrapWidth);
  ++rasters;
  if (!surface) return nullptr;
  // The last owner's release removes the table entry along with the raster. The deleter holds its
  // own copy of the key, since the caller's is gone by then.
  std::shared_ptr<TextRaster> raster(new TextRaster(surface, key.scale), [key](TextRaster* dead) {
    sharedRasters.erase(key);
    delete dead;
  });
  sharedRasters[key] = raster;
  return raster;
}

// The size in pixels of the surface TTF_RenderUTF8_Blended_Wrapped makes of
// a text without a wrap width, or none when it makes none (nothing to show).
// Lines end at each "\n" (one at the very end starts none), and a single line
// keeps the width measured with its newline, as that function does.
std::optional<SDL_Point> unwrappedRenderingSize(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0 || w == 0) return std::nullopt;
  int lines = 1;
  if (size_t newline = text.find('\n'); newline != std::string::npos && newline + 1 < text.size()) {
    w = 0;
    lines = 0;
    // "ab\ncd\n" runs twice, from 0 and from 3; the next start, 6, is the text's size, so the
    // final newline adds no line.
    for (size_t start = 0; start < text.size(); ++lines) {
      size_t end = std::min(text.find('\n', start), text.size());
      int lineWidth = 0, lineHeight = 0;
      if (TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &lineWidth, &lineHeight) == 0)
        w = std::max(w, lineWidth);
      start = end + 1;
    }
    if (w == 0) return std::nullopt;
  }
  const int lineSkip = TTF_FontLineSkip(font);
  // The first line takes the larger of the two heights, each further one a line skip: height 20,
  // skip 24 and three lines give 24 + 48 = 72.
  return SDL_Point{w, std::max(h, lineSkip) + lineSkip * (lines - 1)};
}

}  // namespace

std::string fontFileFor(const std::string& family, const std::string& text) {
  const bool japanese = hasJapanese(text);
  // While the Japanese font is still to come, this file only serves for measuring: draw() shows
  // nothing until it arrives.
  if (japanese && japaneseFontToCome()) return carriedFontFile("DejaVu Sans", false);
  std::string file = carriedFontFile(family, japanese);
  if (file.empty()) {
    const char* fallback = japanese ? "IPAGothic" : "DejaVu Sans";
    file = carriedFontFile(fallback, false);
    static std::set<std::pair<std::string, bool>> logged;
    if (!family.empty() && logged.insert({family, japanese}).second)
      log("font \"" + family + "\" " + (japanese ? "not carried or without Japanese" : "not carried") +
          "; using " + fallback);
    // If this is empty as well, openFont returns null and the text measures 0 x 0.
    if (file.empty()) file = carriedFontFile("DejaVu Sans", false);
  }
  return file;
}

TextRaster::~TextRaster() {
  if (surface) SDL_FreeSurface(surface);
}

Text::Text(TextOptions options) : options_(std::move(options)) {
  measure();
}

Text::~Text() {
  // Otherwise japaneseFontArrived() would call measure() on a deleted text.
  textsAwaitingFont().erase(this);
}

void Text::setText(const std::string& text) {
  // Setting the same text again, even on every frame, costs one comparison and keeps the raster.
  if (text == options_.text) return;
  options_.text = text;
  measure();
}

void Text::setFont(const std::string& family) {
  if (family == options_.font) return;
  options_.font = family;
  measure();
}

void Text::setSize(float size) {
  if (size == options_.size) return;
  options_.size = size;
  measure();
}

std::uint64_t Text::rasterCount() {
  return rasters;
}

void setTextPixelScale(float scale) {
  // Renderings already made keep their scale until renderTextsAgain() reaches them.
  glyphScale = std::max(1.0f, scale);
}

// A text that wraps is measured by rendering it: where its lines break is
// worked out in the rendering.
void Text::measure() {
  raster_.reset();
  glyphsDue_ = false;
  file_ = fontFileFor(options_.font, options_.text);
  awaitsFont_ = hasJapanese(options_.text) && japaneseFontToCome();
  if (awaitsFont_) {
    textsAwaitingFont().insert(this);
  } else {
    textsAwaitingFont().erase(this);
  }
  // Overwrites any width and height set from outside, such as by a tween.
  Point size = options_.wrapWidth > 0 ? render() : unwrappedSize();
  width = size.x;
  height = size.y;
}

// Sized as a rendering would be, without rendering: the glyphs are due at
// the first draw.
Point Text::unwrappedSize() {
  const float scale = glyphScale;
  TTF_Font* font = openFont(file_, pixelSizeAt(scale));
  if (!font) return {0, 0};
  auto size = options_.text.empty() ? std::nullopt : unwrappedRenderingSize(font, options_.text);
  // Nothing to show, yet the text keeps the height of one line; glyphsDue_ stays false, so draw()
  // makes no rendering.
  if (!size) return {0, static_cast<float>(TTF_FontHeight(font)) / scale};
  glyphsDue_ = true;
  return {size->x / scale, size->y / scale};
}

int Text::pixelSizeAt(float scale) const {
  // Rounded to the nearest pixel and at least 1: size 13 at scale 1.5 is 19.5 and gives 20, size
  // 0.2 at scale 1 gives 1.
  return std::max(1, int(std::lround(options_.size * scale)));
}

// Const because draw() and inkBounds() call it. It returns the size instead of setting it: only
// measure() stores the result, so a late rendering leaves the node's width and height alone.
Point Text::render() const {
  raster_.reset();
  // Cleared before anything can fail, so a failed rendering is not tried again on every draw.
  glyphsDue_ = false;
  const float scale = glyphScale;
  const int pixelSize = pixelSizeAt(scale);
  TTF_Font* font = openFont(file_, pixelSize);
  if (!font) return {0, 0};
  const float lineHeight = static_cast<float>(TTF_FontHeight(font)) / scale;
  if (options_.text.empty()) return {0, lineHeight};
  // With 0 the lines break at newlines only.
  const auto wrapWidth = static_cast<Uint32>(std::max(0.0f, options_.wrapWidth * scale));
  raster_ = sharedRendering(font, {file_, pixelSize, scale, options_.align, wrapWidth, options_.text});
  if (!raster_) return {0, lineHeight};
  return {raster_->surface->w / scale, raster_->surface->h / scale};
}

void Text::fitPixelScale() {
  // A text whose glyphs are still due needs nothing here: render() reads the scale when it runs.
  if (raster_ && raster_->scale != glyphScale) render();
}

void japaneseFontArrived() {
  if (japaneseFontToCome()) return;
  // The set is emptied into a copy first, because measure() inserts into and erases from it, which
  // would upset a loop over the set itself.
  const std::set<Text*> waiting = std::exchange(textsAwaitingFont(), {});
  for (Text* text : waiting) text->measure();
}

void renderTextsAgain(Node& root) {
  if (auto* text = dynamic_cast<Text*>(&root)) text->fitPixelScale();
  if (const auto* group = dynamic_cast<const Group*>(&root)) {
    for (const auto& child : group->children()) renderTextsAgain(*child);
  }
}

void Text::draw(Canvas& canvas, const Affine& world, float parentAlpha) const {
  if (awaitsFont_) {
    // Asked for here and not in measure(), so a text that is never drawn does not request the
    // font.
    askForJapaneseFont();
    return;
  }
  if (glyphsDue_) render();
  if (!raster_) return;
  // The glyphs keep their rendered size even while a tween stretches width or height.
  float w = raster_->surface->w / raster_->scale, h = raster_->surface->h / raster_->scale;
  // The anchor is a fraction of the rendering: 0.5 of a width of 100 puts the left edge at -50.
  float left = -anchorX * w, top = -anchorY * h;
  Point corners[4] = {world.apply({left, top}), world.apply({left + w, top}),
                      world.apply({left + w, top + h}), world.apply({left, top + h})};
  canvas.drawText(raster_, blendMode, corners, faded(fill, alpha * parentAlpha));
}

Bounds Text::inkBounds(int minAlpha) const {
  Bounds ink = Bounds::empty();
  if (awaitsFont_) return ink;
  if (glyphsDue_) render();
  if (!raster_) return ink;
  SDL_Surface* surface = raster_->surface;
  if (SDL_LockSurface(surface) != 0) return ink;
  // Starts inside out; right stays -1 when no pixel reaches minAlpha, and the empty box is
  // returned.
  int left = surface->w, right = -1, top = surface->h, bottom = -1;
  for (int y = 0; y < surface->h; ++y) {
    // Rows are pitch bytes apart, which may be more than the pixels take up.
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      Uint32 pixel = 0;
      std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
      Uint8 r, g, b, a;
      SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
      if (a < minAlpha) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  SDL_UnlockSurface(surface);
  if (right < 0) return ink;
  // As draw() places the rendering around the anchor.
  const float scale = raster_->scale;
  const float w = surface->w / scale, h = surface->h / scale;
  const float x0 = -anchorX * w, y0 = -anchorY * h;
  // right and bottom are the last pixels with ink, so 1 is added to reach their far edges: pixels
  // 4 to 7 at scale 2 span 2 to 4 units from x0.
  return {x0 + left / scale, y0 + top / scale, x0 + (right + 1) / scale, y0 + (bottom + 1) / scale};
}

std::shared_ptr<Text> newText(const Placement& at, TextOptions options) {
  auto text = std::make_shared<Text>(std::move(options));
  Placement measured = at;
  // place() sets a size where one is given, which would replace the measured one; the placement's
  // width does not wrap the text either.
  measured.width = measured.height = 0;
  place(text, measured);
  return text;
}

}  // namespace engine
