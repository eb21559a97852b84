/*
 * Draws a fish as vector shapes and cuts it into a mouth, a head and ten body segments, plus a
 * thumbnail and a shadow. fishLook turns a species into a FishLook, and everything after that
 * works from this look alone. In its coordinates x is 0 at the head's centre and grows towards the
 * tail, and y is 0 on the body's axis and grows downwards. Outline gives the body's edge at any x,
 * and the fins, body and head all take their positions from it. drawPiece repeats the full drawing
 * for each piece, so the drawing must come out the same every time or the joints would show.
 */
#include "fish_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include "image_file.h"
#include "paint.h"

namespace materials {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kMargin = 3;  // room for the outline at the nose and the tail tip

bool nameHas(const std::string& lowerName, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (lowerName.find(word) != std::string::npos) return true;
  return false;
}

// The body plan: proportions and decoration of a family of fish.
struct BodyPlan {
  // depthRatio is depth over length, deepestAt a position from 0 (nose) to 1 (end of the body),
  // peduncle the share of the greatest depth left at the body's end, and backShare the part of the
  // depth above the centre line.
  double depthRatio, deepestAt, frontRound, peduncle, backShare;
  // Fin heights are in body depths, and the dorsal start and end are positions along the body. The
  // sign of tailFork picks the tail's shape: zero or more is forked, below zero is rounded.
  double dorsalRatio, dorsalStart, dorsalEnd, analRatio, tailSpanRatio, tailFork;
  bool whiskers, fringeFins, spots, bands, lateralStripe;
  double hue, saturation, value;
};

// The first matching row wins and words match anywhere in the name, so the order of the rows
// matters: sailfish must stand before the tuna row to keep its tall dorsal fin, and an eel stays
// an eel even when flat is set. The rows fill BodyPlan by position, so a new field has to go into
// all of them.
BodyPlan bodyPlanFor(const std::string& lowerName, bool flat) {
  //                depth  deep  round ped   back  dors  from  to    anal  tail  fork
  if (nameHas(lowerName, {"eel", "conger", "moray", "hairtail", "cutlass", "ribbon"}))
    return {0.075, 0.15,  2.0,  0.65,  0.5,   0.5,   0.25, 1.0,  0.4, 0.9,
            -0.3,  false, true, false, false, false, 35,   0.55, 0.55};
  if (flat || nameHas(lowerName, {"halibut", "flounder", "sole", "flatfish", "turbot", "stingray"}))
    return {0.42,  0.45,  2.2,  0.22, 0.5,   0.12,  0.08, 0.95, 0.12, 1.3,
            -0.25, false, true, true, false, false, 30,   0.45, 0.6};
  if (nameHas(lowerName, {"sailfish"}))
    return {0.2, 0.36,  2.2,   0.07,  0.5,  1.0,   0.12, 0.62, 0.2, 3.4,
            0.8, false, false, false, true, false, 220,  0.75, 0.5};
  if (nameHas(lowerName, {"tuna", "bonito", "mackerel", "skipjack", "marlin", "sailfish", "kingfish",
                          "amberjack", "wahoo", "barracuda", "sierra"}))
    return {0.24, 0.38,  2.3,   0.08,  0.52,  0.35, 0.30, 0.48, 0.2, 3.2,
            0.75, false, false, false, false, true, 215,  0.7,  0.55};
  if (nameHas(lowerName, {"bream", "snapper", "porgy", "grouper", "perch", "emperor", "trigger", "permit",
                          "trevally", "piranha", "tambaqui", "spinefoot", "pinfish", "rooster", "mahi"}))
    return {0.38, 0.36,  2.6,   0.22,  0.56, 0.45,  0.22, 0.72, 0.3, 1.6,
            0.45, false, false, false, true, false, 352,  0.65, 0.9};
  if (nameHas(lowerName, {"catfish", "goby", "loach", "sculpin", "flathead", "wolffish"}))
    return {0.2,  0.18, 3.0,   0.35, 0.5,   0.25,  0.30, 0.45, 0.35, 1.4,
            -0.2, true, false, true, false, false, 40,   0.4,  0.45};
  if (nameHas(lowerName, {"salmon", "trout", "char", "grayling", "taimen", "varden", "smelt"}))
    return {0.23, 0.4,   2.4,   0.32, 0.52,  0.3,  0.32, 0.5, 0.25, 1.9,
            0.2,  false, false, true, false, true, 200,  0.3, 0.6};
  if (nameHas(lowerName, {"shark"}))
    return {0.2,  0.35,  2.2,   0.15,  0.55,  0.9,   0.30, 0.45, 0.25, 2.4,
            0.55, false, false, false, false, false, 210,  0.15, 0.55};
  if (nameHas(lowerName, {"carp", "bass", "pike", "mullet", "cod", "haddock", "saithe", "hapuku",
                          "barramundi", "arapaima", "arowana", "tarpon", "bonefish", "payara"}))
    return {0.28, 0.38,  2.5,   0.3,   0.54, 0.35,  0.3, 0.62, 0.25, 1.7,
            0.35, false, false, false, true, false, 45,  0.6,  0.75};
  return {0.3, 0.38,  2.4,   0.25, 0.53,  0.35,  0.28, 0.6, 0.25, 1.8,
          0.4, false, false, true, false, false, 180,  0.6, 0.8};
}

// Colour words in a name win over the family's colour.
void applyColourWords(const std::string& lowerName, BodyPlan& plan) {
  struct Word {
    const char* word;
    double hue, saturation, value;
  };
  static const Word words[] = {
      {"red", 355, 0.75, 0.92},    {"gold", 45, 0.85, 0.95},  {"yellow", 52, 0.85, 0.95},
      {"blue", 212, 0.75, 0.8},    {"green", 120, 0.55, 0.6}, {"black", 230, 0.25, 0.3},
      {"silver", 205, 0.15, 0.75}, {"white", 200, 0.08, 0.9}, {"rainbow", 330, 0.45, 0.8},
      {"pink", 340, 0.45, 0.95},   {"brown", 28, 0.6, 0.5},   {"orange", 25, 0.85, 0.95}};
  // This test has to come before the colour search, because "yellowfin" contains "yellow" and
  // would otherwise paint the whole body. fishLook colours the fins of such names later.
  for (const char* finWord : {"yellowfin", "yellowtail", "redtail", "bluefin"})
    if (lowerName.find(finWord) != std::string::npos) return;  // a coloured fin, not a coloured body
  // The order of the table decides, not the order in the name: "black and gold" gives gold.
  for (const Word& w : words)
    if (lowerName.find(w.word) != std::string::npos) {
      plan.hue = w.hue;
      plan.saturation = w.saturation;
      plan.value = w.value;
      return;
    }
}

double smoothstep(double edge0, double edge1, double x) {
  double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// The body (without the tail fin) runs from the nose to this share of the length.
constexpr double kBodyShare = 0.8;

// Holds a reference to the look, which therefore has to outlive it. A bill moves start() back, so
// the body begins behind the bill and becomes shorter, while the tail stays where it was.
struct Outline {
  const FishLook& look;
  double start() const { return look.noseX + kMargin + look.bill; }
  double length() const { return look.tailX - kMargin - start(); }
  double bodyEnd() const { return start() + length() * kBodyShare; }
  // Clamped, so an x in front of the body counts as the nose and an x past its end keeps the depth
  // of the tail root. The fringe fins rely on this when they run to 1.02.
  double along(double x) const { return std::clamp((x - start()) / (length() * kBodyShare), 0.0, 1.0); }

  // The front is a superellipse growing from 0 at the nose, the rear a half cosine falling to the
  // peduncle, and both give the full half depth at deepestAt, so they join without a step. With
  // depth 100, deepestAt 0.38 and peduncle 0.08, the half depth is 50 at 0.38, 27 at 0.69 and 4 at
  // the end.
  double halfDepth(double x) const {
    double s = along(x);
    double half = look.depth / 2;
    if (s < look.deepestAt) {
      double u = (look.deepestAt - s) / look.deepestAt;
      // The max guards against a tiny negative from rounding, for which pow with a fractional
      // exponent would give NaN.
      return half * std::pow(std::max(0.0, 1 - std::pow(u, look.frontRound)), 1 / look.frontRound);
    }
    double v = (s - look.deepestAt) / (1 - look.deepestAt);
    return half * (look.peduncle + (1 - look.peduncle) * (1 + std::cos(kPi * v)) / 2);
  }
  // The nose sits at the height of the mouth and the centre line eases back to 0 over the first
  // 30% of the body, so the snout meets the jaw, which is drawn at mouthY.
  double centre(double x) const { return look.mouthY * (1 - smoothstep(0, 0.3, along(x))); }
  // top and bottom share out the full depth: a half depth of 50 with backShare 0.54 puts 54 above
  // the centre line and 46 below.
  double top(double x) const { return centre(x) - halfDepth(x) * 2 * look.backShare; }
  double bottom(double x) const { return centre(x) + halfDepth(x) * 2 * (1 - look.backShare); }
};

// Runs along the back to the tail and returns along the belly, giving one closed ring. It leaves
// the path current, and the caller fills, clips or strokes it.
void bodyPath(cairo_t* cr, const Outline& o) {
  const int steps = 120;
  cairo_new_path(cr);
  for (int i = 0; i <= steps; ++i) {
    double x = o.start() + (o.bodyEnd() - o.start()) * i / steps;
    cairo_line_to(cr, x, o.top(x));
  }
  for (int i = steps; i >= 0; --i) {
    double x = o.start() + (o.bodyEnd() - o.start()) * i / steps;
    cairo_line_to(cr, x, o.bottom(x));
  }
  cairo_close_path(cr);
}

void tailPath(cairo_t* cr, const Outline& o) {
  const FishLook& f = o.look;
  // The tail's root lies 4% of the length inside the body, and its corners a pixel inside the
  // edge. The body is painted afterwards and hides the seam.
  double xb = o.bodyEnd() - o.length() * 0.04;
  double xt = f.tailX - kMargin;
  double reach = xt - xb;
  double top = o.top(xb) + 1, bottom = o.bottom(xb) - 1;
  cairo_new_path(cr);
  cairo_move_to(cr, xb, top);
  if (f.tailFork >= 0) {
    // The notch is cut forward from the tip by this share of the tail: with a reach of 50 and a
    // fork of 0.75 it lies 37.5 in front of the tips.
    double notch = xt - reach * f.tailFork;
    cairo_curve_to(cr, xb + reach * 0.5, top, xt - reach * 0.2, -f.tailSpan * 0.7, xt, -f.tailSpan);
    cairo_curve_to(cr, xt - reach * 0.2, -f.tailSpan * 0.5, notch, -f.tailSpan * 0.2, notch, 0);
    cairo_curve_to(cr, notch, f.tailSpan * 0.2, xt - reach * 0.2, f.tailSpan * 0.5, xt, f.tailSpan);
    cairo_curve_to(cr, xt - reach * 0.2, f.tailSpan * 0.7, xb + reach * 0.5, bottom, xb, bottom);
  } else {
    // The negative fork turns into a positive corner size here: -0.25 with a reach of 50 gives
    // 12.5.
    double round = reach * -f.tailFork;
    cairo_curve_to(cr, xb + reach * 0.4, top, xt - round, -f.tailSpan, xt - round * 0.5, -f.tailSpan * 0.8);
    cairo_curve_to(cr, xt, -f.tailSpan * 0.5, xt, f.tailSpan * 0.5, xt - round * 0.5, f.tailSpan * 0.8);
    cairo_curve_to(cr, xt - round, f.tailSpan, xb + reach * 0.4, bottom, xb, bottom);
  }
  cairo_close_path(cr);
}

// A fin standing on the back (up = -1) or hanging from the belly (up = 1).
void finPath(cairo_t* cr, const Outline& o, double from, double to, double height, int up) {
  double x0 = o.start() + o.length() * kBodyShare * from;
  double x1 = o.start() + o.length() * kBodyShare * to;
  // The base lies 2 pixels inside the body, so that the body, painted later, covers it and no gap
  // opens along a curved back.
  auto edge = [&](double x) { return up < 0 ? o.top(x) + 2 : o.bottom(x) - 2; };
  double peak = x0 + (x1 - x0) * 0.3;
  cairo_new_path(cr);
  cairo_move_to(cr, x0, edge(x0));
  cairo_curve_to(cr, x0 + (x1 - x0) * 0.1, edge(x0) + up * height * 0.8, peak, edge(peak) + up * height, peak,
                 edge(peak) + up * height);
  cairo_curve_to(cr, x1 - (x1 - x0) * 0.3, edge(x1) + up * height * 0.6, x1, edge(x1) + up * height * 0.3, x1,
                 edge(x1));
  cairo_close_path(cr);
}

// A low scalloped fin along the back or the belly, as flatfish and eels have.
void fringePath(cairo_t* cr, const Outline& o, double from, double to, double height, int up) {
  double x0 = o.start() + o.length() * kBodyShare * from;
  double x1 = o.start() + o.length() * kBodyShare * to;
  auto edge = [&](double x) { return up < 0 ? o.top(x) + 2 : o.bottom(x) - 2; };
  const int scallops = 14;
  cairo_new_path(cr);
  cairo_move_to(cr, x0, edge(x0));
  for (int i = 0; i < scallops; ++i) {
    double a = x0 + (x1 - x0) * i / scallops, b = x0 + (x1 - x0) * (i + 1) / scallops;
    // A half sine makes the fringe low at both ends and highest in the middle: the first of the 14
    // scallops lifts to about 0.47 of the height, the middle ones to nearly all of it.
    double lift = height * std::sin(kPi * (i + 0.5) / scallops) * 0.6 + height * 0.4;
    // Ending at 0.6 of the lift, not at the body's edge, leaves shallow notches and keeps the fin
    // in one piece.
    cairo_curve_to(cr, a, edge(a) + up * lift, b, edge(b) + up * lift, b, edge(b) + up * lift * 0.6);
  }
  cairo_line_to(cr, x1, edge(x1));
  cairo_close_path(cr);
}

// Needs a finished path. The fill preserves it for the outline and the stroke then consumes it, so
// callers can start the next shape without clearing anything.
void fillAndOutline(cairo_t* cr, Colour fill, Colour line, double width) {
  setColour(cr, fill);
  cairo_fill_preserve(cr);
  setColour(cr, line);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Has to run before the body is painted, since the fins reach into it. Fringed fish get two long
// fins, the others separate ones, and the tail is common to both.
void drawFins(cairo_t* cr, const Outline& o, Colour line, double width) {
  const FishLook& f = o.look;
  if (f.fringeFins) {
    fringePath(cr, o, f.dorsalStart, 1.02, f.dorsalHeight, -1);
    fillAndOutline(cr, f.fin, line, width);
    fringePath(cr, o, 0.3, 1.02, f.analHeight, 1);
    fillAndOutline(cr, f.fin, line, width);
  } else {
    finPath(cr, o, f.dorsalStart, f.dorsalEnd, f.dorsalHeight, -1);
    fillAndOutline(cr, f.fin, line, width);
    // The second fin begins at 0.72, so it is drawn when the first leaves room: one ending at 0.5
    // gets it, one ending at 0.72 does not.
    if (f.dorsalEnd < 0.7) {  // a second, smaller dorsal fin behind the first
      finPath(cr, o, 0.72, 0.86, f.dorsalHeight * 0.45, -1);
      fillAndOutline(cr, f.fin, line, width);
    }
    finPath(cr, o, 0.64, 0.84, f.analHeight, 1);
    fillAndOutline(cr, f.fin, line, width);
    finPath(cr, o, 0.36, 0.46, f.analHeight * 0.7, 1);
    fillAndOutline(cr, f.fin, line, width);
  }
  tailPath(cr, o);
  fillAndOutline(cr, f.fin, line, width);
  // rays on the tail
  double xb = o.bodyEnd();
  setColour(cr, shade(f.fin, 0.75));
  cairo_set_line_width(cr, std::max(1.0, width * 0.5));
  // Five rays fan out from the root, the outermost ending at 0.66 of the tail's half height so
  // that they stay off its edge.
  for (int i = -2; i <= 2; ++i) {
    cairo_move_to(cr, xb + 2, i * o.halfDepth(xb) * 0.3);
    cairo_line_to(cr, f.tailX - kMargin - o.length() * 0.05, i * f.tailSpan * 0.33);
  }
  cairo_stroke(cr);
}

void drawBodyDecoration(cairo_t* cr, const Outline& o, double width) {
  const FishLook& f = o.look;
  const std::string& id = f.id;
  // The clip keeps the decoration inside the body, so the shapes below may be larger than it. A
  // clip can only be narrowed, so the saved state is what brings the full area back.
  cairo_save(cr);
  bodyPath(cr, o);
  cairo_clip(cr);
  if (f.bands) {
    for (int i = 0; i < 5; ++i) {
      double x = o.start() + o.length() * kBodyShare * (0.28 + i * 0.13);
      setColour(cr, shade(f.back, 0.7), 0.35);
      // Far taller than the fish on purpose: the clip trims the band to the body's edge. The five
      // bands start at 0.28, 0.41, 0.54, 0.67 and 0.80 of the body.
      cairo_rectangle(cr, x, -f.pictureHeight, o.length() * 0.035, f.pictureHeight * 2);
      cairo_fill(cr);
    }
  }
  if (f.lateralStripe) {
    for (int i = 0; i < 3; ++i) {
      cairo_new_path(cr);
      for (int s = 0; s <= 40; ++s) {
        double x = o.start() + o.length() * kBodyShare * (0.22 + 0.78 * s / 40.0);
        // The stripes follow the body's taper at 0.15, 0.40 and 0.65 of the half depth below the
        // centre line.
        double y = o.centre(x) + o.halfDepth(x) * (0.15 + 0.25 * i);
        cairo_line_to(cr, x, y);
      }
      setColour(cr, f.accent, 0.8);
      cairo_set_line_width(cr, std::max(1.5, f.depth * 0.035));
      cairo_stroke(cr);
    }
  }
  if (f.spots) {
    for (int i = 0; i < 26; ++i) {
      // Spots are placed from the id and the index alone, since the fish is drawn anew for every
      // piece and a spot on a joint must match on both sides. The numbers 10 to 35, 40 to 65 and
      // 70 to 95 do not overlap, so place, height and size do not repeat each other's picks.
      double s = 0.25 + 0.75 * pick(id, 10 + i);
      double x = o.start() + o.length() * kBodyShare * s;
      double y = o.top(x) + (o.bottom(x) - o.top(x)) * (0.12 + 0.45 * pick(id, 40 + i));
      setColour(cr, shade(f.back, 0.45), 0.55);
      cairo_arc(cr, x, y, std::max(1.2, f.depth * (0.018 + 0.02 * pick(id, 70 + i))), 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
  // a soft shine along the back
  cairo_pattern_t* shine = cairo_pattern_create_linear(0, -f.depth / 2, 0, 0);
  cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.0);
  // White peaks a quarter of the depth above the axis and fades to nothing at the top and at the
  // axis, so painting the whole clip leaves the belly as it was.
  cairo_pattern_add_color_stop_rgba(shine, 0.5, 1, 1, 1, 0.28);
  cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0.0);
  cairo_set_source(cr, shine);
  cairo_paint(cr);
  cairo_pattern_destroy(shine);
  // lateral line
  cairo_new_path(cr);
  for (int s = 0; s <= 40; ++s) {
    double x = o.start() + o.length() * kBodyShare * (0.2 + 0.8 * s / 40.0);
    cairo_line_to(cr, x, o.centre(x) - o.halfDepth(x) * 0.25);
  }
  setColour(cr, shade(f.back, 0.6), 0.5);
  cairo_set_line_width(cr, std::max(1.0, width * 0.5));
  cairo_stroke(cr);
  // Without this the body's outline would lose its outer half and the whiskers would be cut off at
  // the belly.
  cairo_restore(cr);
}

void drawHead(cairo_t* cr, const Outline& o, Colour line, double width) {
  const FishLook& f = o.look;
  // gill cover
  double gillX = f.noseX + f.headWidth * 0.82;
  // The gill cover and the start of the pectoral fin scale with the half depth at this x, so they
  // fit slim and deep fish alike.
  double gh = o.halfDepth(gillX);
  cairo_new_path(cr);
  cairo_move_to(cr, gillX - gh * 0.25, o.centre(gillX) - gh * 0.8);
  cairo_curve_to(cr, gillX + gh * 0.2, o.centre(gillX) - gh * 0.3, gillX + gh * 0.2,
                 o.centre(gillX) + gh * 0.3, gillX - gh * 0.2, o.centre(gillX) + gh * 0.85);
  setColour(cr, line, 0.8);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  // pectoral fin, just behind the gill
  double px = gillX + gh * 0.1, py = o.centre(gillX) + gh * 0.25;
  // Limited by the depth and by two and a half segments, so a deep but short fish does not get a
  // fin along its whole side.
  double finLength = std::min(f.depth * 0.45, f.otherWidth * 2.5);
  cairo_new_path(cr);
  cairo_move_to(cr, px, py - finLength * 0.12);
  cairo_curve_to(cr, px + finLength * 0.6, py - finLength * 0.3, px + finLength, py + finLength * 0.1,
                 px + finLength * 0.9, py + finLength * 0.3);
  cairo_curve_to(cr, px + finLength * 0.5, py + finLength * 0.3, px + finLength * 0.2, py + finLength * 0.2,
                 px, py + finLength * 0.12);
  cairo_close_path(cr);
  fillAndOutline(cr, mix(f.fin, {1, 1, 1}, 0.2), line, width * 0.7);
  // lips: the line between the head and the jaw
  cairo_move_to(cr, o.start() + 1, f.mouthY);
  cairo_line_to(cr, f.mouthX - f.jawWidth * 0.1, f.mouthY);
  setColour(cr, line);
  cairo_set_line_width(cr, std::max(1.0, width * 0.8));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // eye
  double ex = o.start() + std::max(f.headWidth * 0.22, 5.0);
  // The eye sits 42% of the way from the centre line up to the back at that x.
  double ey = o.centre(ex) - o.halfDepth(ex) * 2 * f.backShare * 0.42;
  double er = std::clamp(f.depth * 0.075, 2.5, f.headWidth * 0.11);
  setColour(cr, {1, 1, 1});
  cairo_arc(cr, ex, ey, er, 0, 2 * kPi);
  fillAndOutline(cr, {1, 1, 1}, line, std::max(1.0, width * 0.6));
  setColour(cr, {0.05, 0.05, 0.1});
  // The pupil is shifted a little towards the nose, so the fish looks ahead.
  cairo_arc(cr, ex - er * 0.12, ey, er * 0.6, 0, 2 * kPi);
  cairo_fill(cr);
  setColour(cr, {1, 1, 1});
  cairo_arc(cr, ex - er * 0.32, ey - er * 0.25, er * 0.22, 0, 2 * kPi);
  cairo_fill(cr);
  if (f.whiskers) {
    setColour(cr, line);
    cairo_set_line_width(cr, std::max(1.0, width * 0.7));
    for (int i = 0; i < 2; ++i) {
      // The two whiskers start at 8% and 16% of the head behind the snout. They hang at most 0.42
      // of the depth below this point, and fishLook reserves 0.45 in the picture height, so a
      // longer whisker needs a larger reserve there.
      double sx = o.start() + f.headWidth * (0.08 + 0.08 * i), sy = f.mouthY + 1;
      cairo_move_to(cr, sx, sy);
      cairo_curve_to(cr, sx + f.headWidth * 0.1, sy + f.depth * 0.3, sx + f.headWidth * 0.4,
                     sy + f.depth * 0.35, sx + f.headWidth * (0.55 + 0.2 * i),
                     sy + f.depth * (0.42 - 0.05 * i));
      cairo_stroke(cr);
    }
  }
}

// The lower lip: hinged at (mouth_x, mouth_y), it runs forward under the
// snout and juts out a little in front of the nose. The scene turns it
// 10 degrees about the hinge and back, and its tip rises and falls there.
struct Lip {
  double hinge, tip, depth;
};

// Reads noseX, bill, mouthX, headWidth and depth, so these must be set first. With noseX -20,
// mouthX -5, no bill and depth 50, the snout is at -17, the lip 12 long, the jut 2, the tip at -19
// and the lip's depth 4.2.
Lip lipOf(const FishLook& f) {
  double snout = f.noseX + kMargin + f.bill;
  // Keeps the hinge at least a pixel behind the snout and within the head, so the lip has a
  // positive length even when the mouth's position is 0 or too far forward.
  double hinge = std::clamp(f.mouthX, snout + 1, f.headWidth / 2);
  double length = hinge - snout;
  double jut = std::clamp(0.15 * length, 2.0, kMargin + 2);
  return {hinge, snout - jut, std::clamp(0.35 * length, 3.0, f.depth * 0.2)};
}

// Drawn apart from drawFish because the lip is a piece of its own that turns about the hinge. The
// shape starts and ends exactly at that hinge.
void drawJaw(cairo_t* cr, const FishLook& f) {
  Lip lip = lipOf(f);
  double length = lip.hinge - lip.tip, y = f.mouthY;
  cairo_new_path(cr);
  cairo_move_to(cr, lip.hinge, y);
  cairo_line_to(cr, lip.tip, y + lip.depth * 0.1);
  cairo_curve_to(cr, lip.tip - 1, y + lip.depth * 0.7, lip.tip + length * 0.2, y + lip.depth,
                 lip.tip + length * 0.45, y + lip.depth);
  cairo_curve_to(cr, lip.tip + length * 0.75, y + lip.depth, lip.hinge, y + lip.depth * 0.5, lip.hinge, y);
  cairo_close_path(cr);
  Colour line = shade(f.back, 0.4);
  fillAndOutline(cr, mix(f.belly, f.accent, 0.3), line, std::clamp(f.depth * 0.02, 1.0, 2.5));
  // the dark of the open mouth along the lip's top
  cairo_move_to(cr, lip.hinge, y + 0.5);
  cairo_line_to(cr, lip.tip + 1, y + lip.depth * 0.1 + 0.5);
  setColour(cr, {0.45, 0.08, 0.12});
  cairo_set_line_width(cr, std::max(1.0, lip.depth * 0.25));
  cairo_stroke(cr);
}

// Paints from back to front: bill, fins, body, decoration, outline, head. The jaw is left out, so
// the head piece does not show a second, fixed lip.
void drawFish(cairo_t* cr, const FishLook& f) {
  Outline o{f};
  Colour line = shade(f.back, 0.4);
  double width = std::clamp(f.depth * 0.03, 1.5, 3.5);
  if (f.bill > 0) {
    // The bill's root lies behind the start of the body by 30% of the bill, where the body covers
    // it.
    double root = o.start() + f.bill * 0.3, thick = std::max(2.0, f.depth * 0.05);
    cairo_new_path(cr);
    cairo_move_to(cr, f.noseX + kMargin, f.mouthY - thick * 0.3);
    cairo_line_to(cr, root, f.mouthY - thick * 1.5);
    cairo_line_to(cr, root, f.mouthY + thick * 0.3);
    cairo_close_path(cr);
    fillAndOutline(cr, shade(f.back, 0.8), line, width * 0.6);
  }
  drawFins(cr, o, line, width);

  bodyPath(cr, o);
  // The colours run down the y axis and do not depend on x, so neighbouring segments meet in the
  // same shade.
  cairo_pattern_t* body = cairo_pattern_create_linear(0, -f.depth / 2, 0, f.depth / 2);
  cairo_pattern_add_color_stop_rgb(body, 0, f.back.r, f.back.g, f.back.b);
  cairo_pattern_add_color_stop_rgb(body, 0.45, f.accent.r, f.accent.g, f.accent.b);
  cairo_pattern_add_color_stop_rgb(body, 1, f.belly.r, f.belly.g, f.belly.b);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);

  drawBodyDecoration(cr, o, width);
  // The path is built again because the clip consumed it, and it is stroked after the decoration
  // so that bands and spots do not cover the line.
  bodyPath(cr, o);
  setColour(cr, line);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  drawHead(cr, o, line, width);
}

cairo_surface_t* drawWholeFish(const FishLook& look, double scale, int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  // The transforms apply to the drawing in reverse: the nose moves to 0, the fish is scaled, then
  // it is centred across the width with its axis at half height.
  cairo_translate(cr, (width - (look.tailX - look.noseX) * scale) / 2, height / 2.0);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -look.noseX, 0);
  // The jaw comes first, so the head overlaps its upper edge and the mouth looks closed.
  drawJaw(cr, look);
  drawFish(cr, look);
  cairo_destroy(cr);
  return surface;
}

constexpr int kThumbWidth = 480;
constexpr int kThumbPadding = 10;

int thumbHeight(const FishLook& look, double scale) {
  return static_cast<int>(std::ceil(look.pictureHeight * scale)) + 2 * kThumbPadding;
}

// Fits the length into the width between the paddings: a fish 230.5 long gets 460 / 230.5, about
// 2. With a pictureHeight of 80 thumbHeight then gives 160 + 20 = 180.
double thumbScale(const FishLook& look) {
  return (kThumbWidth - 2 * kThumbPadding) / (look.tailX - look.noseX);
}

// Three box blurs are close enough to a gaussian for a drop shadow.
void blur(cairo_surface_t* surface, int radius) {
  // Cairo must finish its pending drawing before the pixels are touched directly, and be told of
  // the change at the end, or it may work with stale data.
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface) / 4;
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
  std::vector<uint32_t> line;
  // Blurs count lines of the given length, with at(n, i) giving the address of pixel i on line n,
  // so the same code serves rows and columns.
  auto pass = [&](int count, int length, auto at) {
    for (int n = 0; n < count; ++n) {
      line.resize(length);
      // The line is copied first because the results overwrite it while later pixels still need
      // the old values.
      for (int i = 0; i < length; ++i) line[i] = *at(n, i);
      for (int i = 0; i < length; ++i) {
        uint32_t sum[4] = {0, 0, 0, 0};
        int taken = 0;
        for (int k = std::max(0, i - radius); k <= std::min(length - 1, i + radius); ++k, ++taken)
          for (int c = 0; c < 4; ++c) sum[c] += (line[k] >> (8 * c)) & 0xff;
        uint32_t out = 0;
        // The divisor is the full window even at the border, so what lies outside counts as
        // transparent and the edge fades: with radius 2 the first pixel of a row of 255s becomes
        // 255 * 3 / 5 = 153. Alpha is averaged like the colours, which suits premultiplied pixels.
        for (int c = 0; c < 4; ++c) out |= (sum[c] / (2 * radius + 1)) << (8 * c);
        *at(n, i) = out;
      }
    }
  };
  for (int round = 0; round < 3; ++round) {
    pass(h, w, [&](int y, int x) { return px + y * stride + x; });
    pass(w, h, [&](int x, int y) { return px + y * stride + x; });
  }
  cairo_surface_mark_dirty(surface);
}

}  // namespace

// The order of the steps matters: the plan and its colours come first, then the length, the depth
// and what is measured in depths, and last the lip and the picture height, which need all of
// these.
FishLook fishLook(const Species& fish) {
  std::string lowerName = fish.name_en;
  std::transform(lowerName.begin(), lowerName.end(), lowerName.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  BodyPlan plan = bodyPlanFor(lowerName, fish.flat);
  applyColourWords(lowerName, plan);

  FishLook f{};
  f.id = fish.id;
  f.headWidth = fish.head_width;
  f.otherWidth = fish.other_width;
  f.mouthX = fish.mouth_x;
  f.mouthY = fish.mouth_y;
  f.noseX = -fish.head_width / 2;
  f.tailX = fish.head_width / 2 + 10 * fish.other_width - 9.5;  // right edge of segment 10
  double length = f.tailX - f.noseX - 2 * kMargin;

  double depthRatio = plan.depthRatio;
  // The measured height is used when it is a believable share of the length: 60 on 224.5 gives
  // 0.27 and is taken, while an absent height of 0 falls back to the plan.
  if (fish.height / length > 0.04 && fish.height / length < 0.7) depthRatio = fish.height / length;
  f.depth = length * depthRatio;
  f.deepestAt = plan.deepestAt;
  f.frontRound = plan.frontRound;
  f.peduncle = plan.peduncle;
  f.backShare = plan.backShare;
  f.dorsalHeight = f.depth * plan.dorsalRatio * (0.85 + 0.3 * pick(fish.id, 1));
  f.dorsalStart = plan.dorsalStart;
  f.dorsalEnd = plan.dorsalEnd;
  f.analHeight = f.depth * plan.analRatio;
  // This is half the tail's height. It is at least 2 more than the half depth at the tail root, so
  // the tail stays wider than the body there; the next line caps it at 0.85 of the depth.
  f.tailSpan = std::max(f.depth / 2 * plan.tailSpanRatio * 0.35, f.depth / 2 * plan.peduncle + 2);
  f.tailSpan = std::min(f.tailSpan, f.depth * 0.85);
  f.tailFork = plan.tailFork;
  f.whiskers = plan.whiskers;
  // The bill takes 60% of the way from nose to mouth and leaves the rest for the lip: with the
  // mouth 30 behind the nose it is 18 long and, after the margin, 9 remain.
  if (nameHas(lowerName, {"marlin", "sailfish", "swordfish", "spearfish"}))
    f.bill = std::max(0.0, 0.6 * (fish.mouth_x - f.noseX));
  f.fringeFins = plan.fringeFins;
  f.spots = plan.spots;
  f.bands = plan.bands;
  f.lateralStripe = plan.lateralStripe;

  double hue = plan.hue + (pick(fish.id, 2) - 0.5) * 70;
  f.back = hsv(hue, plan.saturation, plan.value * 0.85);
  f.accent = hsv(hue + 12, plan.saturation * 0.6, std::min(1.0, plan.value * 1.05));
  f.belly = mix(hsv(hue + 20, plan.saturation * 0.25, 1.0), {1, 1, 1}, 0.35);
  f.fin = mix(hsv(hue - 15, plan.saturation, plan.value), {1, 0.85, 0.6}, 0.25);
  if (nameHas(lowerName, {"yellowfin", "yellowtail"})) f.fin = hsv(50, 0.85, 0.98);
  if (nameHas(lowerName, {"redtail"})) f.fin = hsv(5, 0.8, 0.9);
  // Words in the name can add spots or bands to those of the plan, but never take them away.
  if (nameHas(lowerName, {"spot", "speckled", "marbled", "mottled", "spangled"})) f.spots = true;
  if (nameHas(lowerName, {"stripe", "barred", "lined"})) f.bands = true;

  Lip lip = lipOf(f);
  // Spans from a pixel in front of the lip's tip to the hinge, rounded up to whole pixels.
  f.jawWidth = std::max(4, static_cast<int>(std::ceil(f.mouthX - lip.tip + 1)));
  f.jawHeight = static_cast<int>(std::ceil(lip.depth + 3));

  // The farthest any part gets from the axis, above or below. A part added to the drawing has to
  // be counted here too, or the pieces will cut it off.
  double reach = std::max({f.depth * f.backShare + f.dorsalHeight, f.depth * (1 - f.backShare) + f.analHeight,
                           f.tailSpan, std::fabs(f.mouthY) + f.jawHeight,
                           f.whiskers ? std::fabs(f.mouthY) + f.depth * 0.45 : 0.0});
  // Doubling a whole number keeps the axis at mid-height and the top edge on a whole pixel: a
  // reach of 36.2 gives 82, from -41 to 41.
  f.pictureHeight = 2 * static_cast<int>(std::ceil(reach + 4));
  return f;
}

std::vector<Piece> fishPieces(const FishLook& look) {
  std::vector<Piece> pieces;
  double top = -look.pictureHeight / 2.0;
  // The hinge is the top right corner of this piece.
  pieces.push_back({"00_mouth", look.mouthX - look.jawWidth, look.mouthY, look.jawWidth, look.jawHeight});
  // The rule lets the head overlap segment 1 by half a pixel only, which
  // scaling blurs open; a pixel more on each side closes the joint.
  int headWidth = static_cast<int>(std::lround(look.headWidth)) + 2;
  pieces.push_back({"00_head", -headWidth / 2.0, top, headWidth, look.pictureHeight});
  int segmentWidth = static_cast<int>(std::lround(look.otherWidth));
  for (int i = 1; i <= 10; ++i) {
    // Segments are placed otherWidth - 1 apart, so neighbours share a pixel. With a head of 40 and
    // segments of 20, the first covers 19.5 to 39.5 and the second starts at 38.5. The exact width
    // is used here, so rounding does not add up along the body.
    double centre = look.headWidth / 2 + (look.otherWidth - 1) * i - (look.otherWidth - 1) / 2;
    char name[3];
    std::snprintf(name, sizeof name, "%02d", i);
    pieces.push_back({name, centre - segmentWidth / 2.0, top, segmentWidth, look.pictureHeight});
  }
  return pieces;
}

cairo_surface_t* drawPiece(const FishLook& look, const Piece& piece) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, piece.width, piece.height);
  cairo_t* cr = cairo_create(surface);
  // Moves the piece's corner to the origin, and the surface's own bounds cut away the rest of the
  // fish.
  cairo_translate(cr, -piece.left, -piece.top);
  if (piece.name == "00_mouth")
    drawJaw(cr, look);
  else
    drawFish(cr, look);
  cairo_destroy(cr);
  return surface;
}

cairo_surface_t* drawThumb(const FishLook& look) {
  double scale = thumbScale(look);
  return drawWholeFish(look, scale, kThumbWidth, thumbHeight(look, scale));
}

cairo_surface_t* drawShadow(const FishLook& look) {
  double scale = thumbScale(look) / 2;
  // Halves the finished thumbnail height instead of computing it at half scale, so the padding is
  // halved too and both pictures keep the same proportions.
  int width = kThumbWidth / 2, height = thumbHeight(look, thumbScale(look)) / 2;
  cairo_surface_t* fish = drawWholeFish(look, scale, width, height);
  cairo_surface_t* shadow = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(shadow);
  cairo_set_source_rgba(cr, 0.02, 0.06, 0.16, 0.6);
  // Uses just the fish's alpha as a stencil for one dark colour, so its own colours do not show in
  // the shadow.
  cairo_mask_surface(cr, fish, 0, 0);
  cairo_destroy(cr);
  cairo_surface_destroy(fish);
  blur(shadow, 2);
  return shadow;
}

bool writeFishPictures(const Species& fish, const std::filesystem::path& fishDir,
                       const std::filesystem::path& thumbDir) {
  FishLook look = fishLook(fish);
  bool written = true;
  for (const Piece& piece : fishPieces(look)) {
    cairo_surface_t* surface = drawPiece(look, piece);
    // The write stands before the &&, so one failure is remembered but the remaining pictures are
    // still written.
    written = tools::writePng(surface, fishDir / (piece.name + ".png")) && written;
    cairo_surface_destroy(surface);
  }
  using Drawing = cairo_surface_t* (*)(const FishLook&);
  for (auto [name, draw] :
       {std::pair<const char*, Drawing>{"thumb.png", drawThumb}, {"shadow.png", drawShadow}}) {
    cairo_surface_t* surface = draw(look);
    written = tools::writePng(surface, thumbDir / name) && written;
    cairo_surface_destroy(surface);
  }
  return written;
}

}  // namespace materials
