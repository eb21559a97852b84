/*
 * Cairo and Pango helpers that build colours, paths, gradients, shadows, glossy shapes and text.
 * The state they share is the Cairo context: path helpers leave a current path, gradient helpers
 * leave a source, and the fill or stroke that follows consumes them. The glossy helpers take the
 * shape as a function instead, because Cairo drops a path once it is painted and the shape is
 * needed several times. Text goes through one layout builder, so measuring and drawing agree.
 */
#include "paint.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace artgen {

// Mixes towards white or black by the size of the amount and keeps the alpha. At 0.25 a channel of
// 0.4 becomes 0.55; at -0.18 each channel is multiplied by 0.82.
Colour shade(Colour c, double amount) {
  Colour target = amount >= 0 ? palette::white : Colour{0, 0, 0, c.a};
  return mix(c, withAlpha(target, c.a), std::fabs(amount));
}

Colour withAlpha(Colour c, double alpha) {
  return {c.r, c.g, c.b, alpha};
}

Colour mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void setColour(cairo_t* cr, Colour c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // Limiting the radius to half the shorter side keeps the corner arcs from overlapping; a larger
  // radius gives a pill shape. cairo_arc draws the straight sides itself, by joining each arc to
  // the point before it.
  double r = std::min({radius, w / 2, h / 2});
  cairo_new_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The path keeps its shape after the restore, so a later stroke has an even width instead of one
  // stretched by rx and ry. Both radii must be non-zero, or the scale cannot be inverted and the
  // context goes into an error state.
  cairo_restore(cr);
  cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
  cairo_new_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Starts straight up and alternates outer and inner corners. Four points give eight corners,
    // 45 degrees apart.
    double angle = -M_PI / 2 + i * M_PI / points;
    double r = i % 2 == 0 ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  cairo_close_path(cr);
}

void fillAndOutline(cairo_t* cr, Colour fill, Colour outline, double width) {
  setColour(cr, fill);
  cairo_fill_preserve(cr);
  setColour(cr, outline);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void verticalGradient(cairo_t* cr, double y0, double y1, Colour top, Colour bottom) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, pattern);
  // The context holds its own reference to the pattern, so only the local one is dropped here.
  // Beyond y0 and y1 the end colours simply continue.
  cairo_pattern_destroy(pattern);
}

void horizontalShine(cairo_t* cr, double x0, double x1, Colour edge, Colour middle) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, 0, x1, 0);
  cairo_pattern_add_color_stop_rgba(pattern, 0, edge.r, edge.g, edge.b, edge.a);
  cairo_pattern_add_color_stop_rgba(pattern, 0.4, middle.r, middle.g, middle.b, middle.a);
  cairo_pattern_add_color_stop_rgba(pattern, 1, edge.r, edge.g, edge.b, edge.a);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

void radialGlow(cairo_t* cr, double cx, double cy, double radius, Colour inner, Colour outer) {
  cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(pattern, 0, inner.r, inner.g, inner.b, inner.a);
  cairo_pattern_add_color_stop_rgba(pattern, 1, outer.r, outer.g, outer.b, outer.a);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

void softShadow(cairo_t* cr, const PathFn& path, double drop, double blur, double alpha) {
  // Cairo has no blur: stacked strokes of shrinking width fade the edge out.
  int layers = std::clamp(static_cast<int>(blur), 2, 12);
  // The strokes and the final fill make layers + 1 coats, and this alpha makes them add up to
  // `alpha` where they overlap. For alpha 0.3 and 6 layers each coat is 1 - 0.7^(1/7), about 0.05.
  double layerAlpha = 1 - std::pow(1 - alpha, 1.0 / (layers + 1));
  cairo_save(cr);
  cairo_translate(cr, 0, drop);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgba(cr, 0.02, 0.1, 0.2, layerAlpha);
  for (int i = layers; i >= 1; --i) {
    path(cr);
    // Half of a stroke falls outside the shape, so the widest reaches `blur` beyond the edge and
    // the narrowest blur / layers.
    cairo_set_line_width(cr, 2 * blur * i / layers);
    cairo_stroke(cr);
  }
  path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

// `path` is called afresh for each pass, so it must begin a new path and give the same shape each
// time.
void glossy(cairo_t* cr, const PathFn& path, double y0, double y1, const Gloss& gloss) {
  if (gloss.drop > 0) softShadow(cr, path, gloss.drop, gloss.drop * 1.2);
  path(cr);
  verticalGradient(cr, y0, y1, gloss.top, gloss.bottom);
  cairo_fill_preserve(cr);
  if (gloss.rimWidth > 0) {
    setColour(cr, gloss.rim);
    cairo_set_line_width(cr, gloss.rimWidth);
    cairo_stroke(cr);
  }
  // With no rim the preserved path is still current and has to be cleared.
  cairo_new_path(cr);
  // The highlight: the shape clipped to its upper part, washed with white.
  cairo_save(cr);
  path(cr);
  cairo_clip(cr);
  // The clip does the shaping, so the rectangle only has to be wider than any drawing. The white
  // fades to nothing at its lower edge, which leaves no visible seam.
  cairo_rectangle(cr, -1e5, y0, 2e5, (y1 - y0) * 0.45);
  verticalGradient(cr, y0, y0 + (y1 - y0) * 0.45, withAlpha(palette::white, 0.45),
                   withAlpha(palette::white, 0));
  cairo_fill(cr);
  cairo_restore(cr);
}

void glossyRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius,
                       const Gloss& gloss) {
  // The rim is stroked centred on the path; moving the path in by half its width puts the rim's
  // outer edge exactly on the given box.
  double inset = gloss.rimWidth / 2;
  glossy(
      cr, [=](cairo_t* c) { roundedRect(c, x + inset, y + inset, w - 2 * inset, h - 2 * inset, radius); }, y,
      y + h, gloss);
}

void glossyCircle(cairo_t* cr, double cx, double cy, double radius, const Gloss& gloss) {
  double r = radius - gloss.rimWidth / 2;
  glossy(
      cr, [=](cairo_t* c) { ellipse(c, cx, cy, r, r); }, cy - radius, cy + radius, gloss);
}

Gloss glossOf(Colour base) {
  return {shade(base, 0.25), shade(base, -0.18)};
}

std::vector<std::string> missingFonts() {
  PangoFontFamily** families = nullptr;
  int count = 0;
  pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
  std::vector<std::string> missing;
  for (const char* wanted : {kRoundFont, kJapaneseFont}) {
    bool found = false;
    for (int i = 0; i < count; ++i)
      found = found || std::string(pango_font_family_get_name(families[i])) == wanted;
    if (!found) missing.push_back(wanted);
  }
  // Only the array is ours to free; the families belong to the font map.
  g_free(families);
  return missing;
}

namespace {

// The caller must release the layout with g_object_unref.
PangoLayout* makeLayout(cairo_t* cr, const std::string& words, const TextStyle& style) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  // Unhinted outlines keep every size and scale looking the same, and the
  // output identical from run to run.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  cairo_font_options_destroy(options);
  // The layout already existed when its context's options changed, so it has to be told to lay out
  // again.
  pango_layout_context_changed(layout);

  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, style.family.c_str());
  pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // An absolute size is in the picture's own units rather than points, so no screen resolution
  // enters into it.
  pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  pango_layout_set_text(layout, words.c_str(), -1);
  return layout;
}

void inkSize(PangoLayout* layout, double& width, double& height) {
  PangoRectangle logical;
  // Takes the logical rectangle, made of advances and line heights, not the bounds of the inked
  // glyphs. Labels with and without descenders thus centre alike.
  pango_layout_get_extents(layout, nullptr, &logical);
  width = static_cast<double>(logical.width) / PANGO_SCALE;
  height = static_cast<double>(logical.height) / PANGO_SCALE;
}

}  // namespace

void measureText(cairo_t* cr, const std::string& words, const TextStyle& style, double& width,
                 double& height) {
  PangoLayout* layout = makeLayout(cr, words, style);
  inkSize(layout, width, height);
  g_object_unref(layout);
}

void text(cairo_t* cr, const std::string& words, double cx, double cy, const TextStyle& style) {
  PangoLayout* layout = makeLayout(cr, words, style);
  double width = 0, height = 0;
  inkSize(layout, width, height);
  // Only the width shrinks: a text 300 wide with a limit of 240 is drawn at 0.8 of its width and
  // full height.
  double squeeze = style.maxWidth > 0 && width > style.maxWidth ? style.maxWidth / width : 1.0;

  // Adds to the current path, so that must be empty on entry; the fill or stroke after each trace
  // empties it again. The restore comes before any stroke, which keeps outlines from being
  // squeezed along with the letters.
  auto tracePath = [&](double dx, double dy) {
    cairo_save(cr);
    cairo_translate(cr, cx + dx, cy + dy);
    cairo_scale(cr, squeeze, 1);
    cairo_move_to(cr, -width / 2, -height / 2);
    pango_cairo_layout_path(cr, layout);
    cairo_restore(cr);
  };
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (style.shadow) {
    double drop = std::max(2.0, style.size * 0.06);
    tracePath(0, drop);
    cairo_set_source_rgba(cr, 0.02, 0.1, 0.2, 0.35);
    if (style.outlineWidth > 0) {
      cairo_set_line_width(cr, style.outlineWidth * 2);
      cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
  }
  if (style.outlineWidth > 0) {
    tracePath(0, 0);
    setColour(cr, style.outline);
    // Doubled because the inner half of the stroke is then covered by the fill.
    cairo_set_line_width(cr, style.outlineWidth * 2);
    cairo_stroke(cr);
  }
  tracePath(0, 0);
  setColour(cr, style.fill);
  cairo_fill(cr);
  cairo_restore(cr);
  g_object_unref(layout);
}

void labelButton(cairo_t* cr, double w, double h, Colour base, const std::string& label, TextStyle style) {
  // For h = 100 the margin is 8 and the body runs from 4.8 to 88.8. The shadow reaches at most 4.8
  // + 5.76 further down, so it still fits.
  double margin = std::max(4.0, h * 0.08);
  Gloss gloss = glossOf(base);
  gloss.drop = margin * 0.6;
  glossyRoundedRect(cr, margin, margin * 0.6, w - 2 * margin, h - 2 * margin, (h - 2 * margin) / 2, gloss);
  // Zero means "choose for me" here, not "no limit" or "no outline". With w = 300 and h = 100 the
  // label may be 238 wide. The outline colour is replaced whatever the caller set.
  if (style.maxWidth == 0) style.maxWidth = w - 4 * margin - h * 0.3;
  if (style.outlineWidth == 0) style.outlineWidth = style.size * 0.09;
  style.outline = shade(base, -0.45);
  text(cr, label, w / 2, h / 2 - margin * 0.1, style);
}

}  // namespace artgen
