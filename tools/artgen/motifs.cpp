/*
 * Draws small vector motifs such as fish, tackle, weather signs and aircraft with cairo. Every
 * public function except waves opens a Local, which moves and scales the context so that shapes
 * can be written in fixed units around the origin, and which puts the context back on return.
 * Parts are painted back to front, so the order of the blocks decides what hides what. Filling or
 * stroking clears cairo's path, so outlines needed more than once are kept as functions and traced
 * again. waves works directly in the caller's coordinates.
 */
#include "motifs.h"

#include <cmath>

namespace artgen {
namespace {

// Draws in a box of 100 × 100 units centred on the origin.
class Local {
 public:
  // The save here pairs with the restore in the destructor, so the object must be a named variable
  // that lives until the drawing ends. Translating before scaling keeps cx and cy in the caller's
  // units. With size 200 one unit becomes 2, so a point at x 46 lands 92 right of cx, and line
  // widths grow alike. A size of 0 would give a matrix that cairo rejects, putting the context
  // into an error state.
  Local(cairo_t* cr, double cx, double cy, double size) : cr_(cr) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size / 100, size / 100);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  }
  ~Local() { cairo_restore(cr_); }
  // A copy would restore a second time for a single save.
  Local(const Local&) = delete;
  Local& operator=(const Local&) = delete;

 private:
  cairo_t* cr_;
};

// Clears the current path, so a shape that is needed again has to be retraced. The width is in the
// units of the transform in force at the stroke, and the round caps set by Local add half of it at
// each open end.
void strokeWith(cairo_t* cr, Colour c, double width) {
  setColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Clears the path as well; where a rim follows on the same path, callers use cairo_fill_preserve
// instead.
void fillWith(cairo_t* cr, Colour c) {
  setColour(cr, c);
  cairo_fill(cr);
}

// Because y grows downwards, positive angles turn clockwise on the picture: rad(90) points down
// and rad(-90) up.
double rad(double degrees) {
  return degrees * M_PI / 180;
}

// A stroked line with a dark edge and a soft drop under it.
void outlinedStroke(cairo_t* cr, const PathFn& shape, Colour colour, double width, double outer,
                    double drop) {
  // Each stroke clears the path, hence three calls of shape. outer must exceed width, since the
  // rim is what the last stroke leaves uncovered: 9 and 5, as hook passes, show 2 units on each
  // side. The save and restore confine the shift to the shadow.
  cairo_save(cr);
  cairo_translate(cr, drop * 0.6, drop);
  shape(cr);
  strokeWith(cr, withAlpha(palette::ink, 0.25), outer);
  cairo_restore(cr);
  shape(cr);
  strokeWith(cr, shade(colour, -0.3), outer);
  shape(cr);
  strokeWith(cr, colour, width);
}

// The nose is at x = -46 and the tail tips are at x = 47, so the path as written faces left. It
// begins with a new path and can therefore be replayed at any stage of the drawing.
void fishBodyPath(cairo_t* c) {
  cairo_new_path(c);
  cairo_move_to(c, -46, 0);
  cairo_curve_to(c, -36, -26, 10, -30, 30, -6);
  cairo_line_to(c, 47, -22);
  cairo_curve_to(c, 43, -8, 43, 8, 47, 22);
  cairo_line_to(c, 30, 6);
  cairo_curve_to(c, 10, 30, -36, 26, -46, 0);
  cairo_close_path(c);
}

}  // namespace

void fish(cairo_t* cr, double cx, double cy, double size, const FishLook& look) {
  Local local(cr, cx, cy, size);
  // The coordinates describe a fish that faces left, so facing right means mirroring x. This must
  // come before the first path is built, or that part would stay unmirrored.
  if (!look.faceLeft) cairo_scale(cr, -1, 1);
  // Dorsal and belly fins sit behind the body.
  cairo_new_path(cr);
  cairo_move_to(cr, -18, -16);
  cairo_curve_to(cr, -8, -34, 10, -32, 16, -14);
  cairo_close_path(cr);
  cairo_move_to(cr, -6, 15);
  cairo_curve_to(cr, 0, 26, 10, 24, 14, 12);
  cairo_close_path(cr);
  fillWith(cr, look.fin);
  fishBodyPath(cr);
  verticalGradient(cr, -24, 22, shade(look.body, 0.1), look.belly);
  cairo_fill_preserve(cr);
  // The preserved body path becomes the clip, so the stripes, drawn from y -30 to 30, end at the
  // body's edge. The clip has to go before the outline is stroked, because half of that line lies
  // outside the body. cairo_clip also uses up the path, which is why fishBodyPath is called again.
  cairo_save(cr);
  cairo_clip(cr);
  for (int i = 0; i < look.stripes; ++i) {
    // Three stripes stand at x = -14, -2 and 10; a count of 0 draws none. Counts much above 4 run
    // into the tail, as the fifth stripe is already at x = 34.
    double x = -14 + i * 12;
    cairo_new_path(cr);
    cairo_move_to(cr, x, -30);
    cairo_curve_to(cr, x - 4, -10, x - 4, 10, x, 30);
    strokeWith(cr, withAlpha(look.fin, 0.55), 4);
  }
  cairo_restore(cr);
  fishBodyPath(cr);
  // The test uses size in the caller's units, not in final pixels. The icon painter passes 0.66
  // from its unit square and so gets the 2.5 line even on its 512 pixel picture.
  strokeWith(cr, shade(look.fin, -0.2), size > 300 ? 1.4 : 2.5);
  // Gill line, eye and its glint.
  cairo_new_path(cr);
  // The arc bulges towards the tail and reaches x = -40 + 18 = -22 at mid-height.
  cairo_arc(cr, -40, 0, 18, rad(-40), rad(40));
  strokeWith(cr, withAlpha(shade(look.fin, -0.2), 0.6), 2);
  ellipse(cr, -33, -5, 6, 6);
  fillWith(cr, palette::white);
  ellipse(cr, -34, -5, 3.6, 3.6);
  fillWith(cr, palette::ink);
  ellipse(cr, -35, -6.5, 1.3, 1.3);
  fillWith(cr, palette::white);
}

void coin(cairo_t* cr, double cx, double cy, double size) {
  Local local(cr, cx, cy, size);
  // Disc, inner ring and star share the centre (0, -1), so moving one means moving all three.
  glossyCircle(cr, 0, -1, 46, {rgb(0xffe082), rgb(0xf9a825), rgb(0xc17900), 4, 3});
  ellipse(cr, 0, -1, 33, 33);
  strokeWith(cr, withAlpha(rgb(0xc17900), 0.7), 3);
  star(cr, 0, -1, 20, 9, 5);
  fillWith(cr, rgb(0xfff3c4));
}

void diamond(cairo_t* cr, double cx, double cy, double size) {
  Local local(cr, cx, cy, size);
  // Traced three times: for the shadow, for the gradient fill and for the rim.
  auto outline = [](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, -30, -32);
    cairo_line_to(c, 30, -32);
    cairo_line_to(c, 46, -12);
    cairo_line_to(c, 0, 42);
    cairo_line_to(c, -46, -12);
    cairo_close_path(c);
  };
  softShadow(cr, outline, 3, 4);
  outline(cr);
  verticalGradient(cr, -32, 42, rgb(0xb3f5ff), rgb(0x1e9bd7));
  cairo_fill(cr);
  // Facets.
  cairo_new_path(cr);
  // These lines reuse outline's corners: the first joins its widest points at y = -12, and the
  // others run from the top edge to the tip at (0, 42). A change to the outline has to be repeated
  // here.
  cairo_move_to(cr, -46, -12);
  cairo_line_to(cr, 46, -12);
  cairo_move_to(cr, -14, -32);
  cairo_line_to(cr, -20, -12);
  cairo_line_to(cr, 0, 42);
  cairo_line_to(cr, 20, -12);
  cairo_line_to(cr, 14, -32);
  strokeWith(cr, withAlpha(palette::white, 0.75), 2.5);
  // The rim comes after the facets so that it covers the ends of the white lines.
  outline(cr);
  strokeWith(cr, rgb(0x0a6aa1), 3);
  cairo_new_path(cr);
  cairo_move_to(cr, -30, -26);
  cairo_line_to(cr, -16, -26);
  strokeWith(cr, withAlpha(palette::white, 0.9), 4);
}

void gear(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  auto outline = [](cairo_t* c) {
    cairo_new_path(c);
    const int teeth = 8;
    // Each tooth takes four of the 32 steps, 11.25 degrees apart: steps 0 and 1 lie at radius 44
    // and form the tip, steps 2 and 3 at 34 form the gap. With no current point after
    // cairo_new_path, the first cairo_line_to acts as a move.
    for (int i = 0; i < teeth * 4; ++i) {
      double angle = 2 * M_PI * i / (teeth * 4);
      double r = (i % 4 == 0 || i % 4 == 1) ? 44 : 34;
      cairo_line_to(c, r * std::cos(angle), r * std::sin(angle));
    }
    cairo_close_path(c);
    // Without a new sub-path a line would join the rim to the hole. The arc runs against the
    // direction of the teeth, so under cairo's default winding rule the centre stays unfilled.
    cairo_new_sub_path(c);
    cairo_arc_negative(c, 0, 0, 14, 0, -2 * M_PI);
  };
  glossy(cr, outline, -44, 44, {shade(colour, 0.3), shade(colour, -0.1), palette::white, 0, 2});
}

void speaker(cairo_t* cr, double cx, double cy, double size, bool muted) {
  Local local(cr, cx, cy, size);
  cairo_new_path(cr);
  cairo_move_to(cr, -40, -12);
  cairo_line_to(cr, -22, -12);
  cairo_line_to(cr, 0, -32);
  cairo_line_to(cr, 0, 32);
  cairo_line_to(cr, -22, 12);
  cairo_line_to(cr, -40, 12);
  cairo_close_path(cr);
  fillWith(cr, palette::navy);
  // The cross takes the place of the sound arcs, hence the early return; Local still restores the
  // context.
  if (muted) {
    cairo_new_path(cr);
    cairo_move_to(cr, 12, -14);
    cairo_line_to(cr, 38, 14);
    cairo_move_to(cr, 38, -14);
    cairo_line_to(cr, 12, 14);
    strokeWith(cr, palette::red, 8);
    return;
  }
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    // The radii are 14, 27 and 40, so with half the line width the outermost arc ends at x = 2 +
    // 40 + 3 = 45, inside the box.
    cairo_arc(cr, 2, 0, 14 + i * 13, rad(-45), rad(45));
    strokeWith(cr, palette::navy, 6);
  }
}

void arrow(cairo_t* cr, double cx, double cy, double size, double degrees, Colour colour) {
  Local local(cr, cx, cy, size);
  // The outline points right at 0 degrees; 90 turns it down and -90 up.
  cairo_rotate(cr, rad(degrees));
  auto outline = [](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, 44, 0);
    cairo_line_to(c, 4, -38);
    cairo_line_to(c, 4, -16);
    cairo_line_to(c, -42, -16);
    cairo_line_to(c, -42, 16);
    cairo_line_to(c, 4, 16);
    cairo_line_to(c, 4, 38);
    cairo_close_path(c);
  };
  glossy(cr, outline, -38, 38, {shade(colour, 0.2), shade(colour, -0.15), palette::white, 5, 3});
}

void hook(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  // The shank ends at (8, 14), exactly where the arc around (-8, 14) with radius 16 begins. The
  // arc passes the bottom at y = 30 and ends at (-24, 14), from where the line rises to the point.
  // Moving one of these numbers alone would put a kink in the bend.
  auto shape = [](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, 8, -36);
    cairo_line_to(c, 8, 14);
    cairo_arc(c, -8, 14, 16, 0, M_PI);
    cairo_line_to(c, -24, 2);
  };
  outlinedStroke(cr, shape, colour, 5, 9, 3);
  // Eye of the hook and the barb.
  ellipse(cr, 8, -40, 6, 6);
  strokeWith(cr, shade(colour, -0.3), 4);
  cairo_new_path(cr);
  cairo_move_to(cr, -24, 0);
  cairo_line_to(cr, -16, 8);
  strokeWith(cr, shade(colour, -0.3), 5);
}

void reel(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  // The foot is drawn first because the disc, whose top is at 6 - 38 = -32, covers its lower end.
  cairo_rectangle(cr, -8, -44, 16, 20);
  fillWith(cr, palette::grey);
  glossyCircle(cr, 0, 6, 38, {shade(colour, 0.3), shade(colour, -0.2), palette::white, 3, 3});
  ellipse(cr, 0, 6, 22, 22);
  fillWith(cr, shade(colour, -0.35));
  ellipse(cr, 0, 6, 8, 8);
  fillWith(cr, palette::silver);
  cairo_new_path(cr);
  // The crank starts at the hub's centre (0, 6), and the knob drawn next hides its outer end.
  cairo_move_to(cr, 0, 6);
  cairo_line_to(cr, 30, 30);
  strokeWith(cr, palette::silver, 6);
  ellipse(cr, 32, 32, 9, 9);
  fillWith(cr, palette::ink);
}

void rod(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  cairo_new_path(cr);
  // The shadow lies about 2 units below the rod and is wider, 9 against 5, so it must be stroked
  // before it.
  cairo_move_to(cr, -38, 42);
  cairo_line_to(cr, 42, -42);
  strokeWith(cr, withAlpha(palette::ink, 0.25), 9);
  cairo_new_path(cr);
  cairo_move_to(cr, -38, 40);
  cairo_line_to(cr, 40, -44);
  strokeWith(cr, colour, 5);
  // Cork grip and reel seat.
  cairo_new_path(cr);
  cairo_move_to(cr, -40, 42);
  cairo_line_to(cr, -20, 21);
  strokeWith(cr, palette::wood, 11);
  ellipse(cr, -13, 13, 7, 7);
  fillWith(cr, palette::silver);
  for (double t : {0.2, 0.45, 0.7}) {
    // Steps from the top of the grip at (-20, 21) towards the tip: t = 0.2 gives (-8, 8.2) and t =
    // 0.7 gives (22, -23.8). A t of 1 would reach (40, -43), next to the tip, so the factors 60
    // and 64 follow the slope of the rod.
    ellipse(cr, -20 + 60 * t, 21 - 64 * t, 3, 3);
    strokeWith(cr, palette::silver, 2);
  }
  cairo_new_path(cr);
  // The line hangs from the rod's tip, so its start has to match the end of the blank at (40,
  // -44).
  cairo_move_to(cr, 40, -44);
  cairo_curve_to(cr, 46, -20, 44, 0, 38, 16);
  strokeWith(cr, withAlpha(palette::white, 0.9), 1.5);
}

void spool(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  glossyRoundedRect(cr, -40, -40, 80, 14, 6, glossOf(palette::silver));
  glossyRoundedRect(cr, -40, 26, 80, 14, 6, glossOf(palette::silver));
  cairo_rectangle(cr, -30, -26, 60, 52);
  verticalGradient(cr, -26, 26, shade(colour, 0.3), shade(colour, -0.2));
  cairo_fill(cr);
  for (int i = 0; i < 7; ++i) {
    // The right end of each turn is 3 lower than the left, which gives the slant of wound line.
    // The last turn runs from y = 20 to 23 and stays within the block that ends at 26.
    cairo_new_path(cr);
    cairo_move_to(cr, -30, -22 + i * 7);
    cairo_line_to(cr, 30, -19 + i * 7);
    strokeWith(cr, withAlpha(palette::white, 0.35), 1.5);
  }
  cairo_new_path(cr);
  // The loose end leaves from the right edge of the wound block at x = 30.
  cairo_move_to(cr, 30, 10);
  cairo_curve_to(cr, 40, 14, 44, 24, 46, 40);
  strokeWith(cr, colour, 2.5);
}

void worm(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  auto body = [](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, -38, 20);
    cairo_curve_to(c, -30, -30, 0, 30, 10, -10);
    cairo_curve_to(c, 16, -24, 32, -30, 38, -14);
  };
  outlinedStroke(cr, body, colour, 13, 18, 4);
  // outlinedStroke has used up its path, so the body is traced again for the dashed pass.
  body(cr);
  const double rings[] = {2, 7};
  cairo_set_dash(cr, rings, 2, 0);
  strokeWith(cr, shade(colour, -0.25), 13);
  // cairo keeps a dash pattern for later strokes until it is replaced; a null array with count 0
  // brings back solid lines.
  cairo_set_dash(cr, nullptr, 0, 0);
  ellipse(cr, 36, -17, 2.5, 2.5);
  fillWith(cr, palette::ink);
}

void shrimp(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  for (int i = 0; i < 6; ++i) {
    // The angles fall from 200 to 40 degrees in steps of 32. With y downwards this leads from the
    // head at about (-23, -4), round the bottom, to the last segment at about (18, 19). The radii
    // shrink meanwhile from 14 by 12 to 9 by 7, and each segment overlaps the one before.
    double angle = rad(200 - i * 32);
    double r = 24;
    double x = std::cos(angle) * r, y = std::sin(angle) * r + 4;
    ellipse(cr, x, y, 14 - i, 12 - i);
    setColour(cr, shade(colour, i % 2 ? 0.1 : -0.05));
    cairo_fill_preserve(cr);
    strokeWith(cr, shade(colour, -0.35), 2);
  }
  // Tail fan, whiskers and eye.
  cairo_new_path(cr);
  // The fan starts beside the last segment and the eye below sits on the first, so a change to the
  // angles or to r has to move both.
  cairo_move_to(cr, 14, 20);
  cairo_line_to(cr, 34, 36);
  cairo_line_to(cr, 20, 40);
  cairo_close_path(cr);
  fillWith(cr, shade(colour, -0.1));
  cairo_new_path(cr);
  cairo_move_to(cr, -26, -6);
  cairo_curve_to(cr, -20, -34, 10, -44, 40, -36);
  cairo_move_to(cr, -26, -4);
  cairo_curve_to(cr, -14, -26, 20, -30, 44, -20);
  strokeWith(cr, shade(colour, -0.35), 2);
  ellipse(cr, -22, -4, 3, 3);
  fillWith(cr, palette::ink);
}

void lure(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  // A negative angle turns anticlockwise, which lowers the end with the lip and eye. The turn
  // comes first so that body, lip and hooks tilt together.
  cairo_rotate(cr, rad(-20));
  auto body = [](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, -36, 0);
    cairo_curve_to(c, -30, -20, 20, -20, 32, 0);
    cairo_curve_to(c, 20, 18, -30, 18, -36, 0);
    cairo_close_path(c);
  };
  glossy(cr, body, -16, 16, {shade(colour, 0.35), shade(colour, -0.2), palette::white, 2.5, 2});
  // The lip, eye and two treble hooks.
  cairo_new_path(cr);
  cairo_move_to(cr, -34, 2);
  cairo_line_to(cr, -46, 10);
  strokeWith(cr, withAlpha(palette::white, 0.8), 5);
  ellipse(cr, -22, -3, 4, 4);
  fillWith(cr, palette::ink);
  for (double x : {-8.0, 20.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, 14);
    cairo_line_to(cr, x, 24);
    cairo_arc_negative(cr, x - 5, 24, 5, 0, M_PI);
    strokeWith(cr, palette::grey, 2.5);
  }
}

void charm(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  cairo_new_path(cr);
  // The two cords end at y = -18, inside the disc that starts at -26, so they go first and seem to
  // come from behind it.
  cairo_move_to(cr, -16, -44);
  cairo_line_to(cr, -4, -18);
  cairo_move_to(cr, 16, -44);
  cairo_line_to(cr, 4, -18);
  strokeWith(cr, palette::red, 8);
  glossyCircle(cr, 0, 8, 34, {shade(colour, 0.35), shade(colour, -0.15), palette::white, 4, 3});
  star(cr, 0, 8, 20, 9, 5);
  fillWith(cr, palette::white);
}

void pasteBall(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  for (int i = 0; i < 3; ++i) {
    // The centres are (-20, 10), (0, -12) and (20, 10). They are closer together than two radii of
    // 22, so each ball partly covers the one before it.
    double x = -20 + i * 20, y = i == 1 ? -12 : 10;
    glossyCircle(cr, x, y, 22, {shade(colour, 0.35), shade(colour, -0.15), shade(colour, -0.35), 2.5, 3});
  }
  for (double x : {-26.0, 2.0, 18.0}) {
    // The height follows from x, giving specks at about (-26, -8.7), (2, 0.7) and (18, 6), all
    // inside the balls.
    ellipse(cr, x, x / 3, 2.5, 2);
    fillWith(cr, withAlpha(shade(colour, -0.5), 0.6));
  }
}

void sonar(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  glossyRoundedRect(cr, -44, -36, 88, 72, 12, glossOf(colour));
  roundedRect(cr, -34, -26, 68, 52, 6);
  verticalGradient(cr, -26, 26, rgb(0x0b3d5c), rgb(0x021b2e));
  cairo_fill(cr);
  for (int i = 1; i <= 3; ++i) {
    cairo_new_path(cr);
    // The radii are 14, 28 and 42 around the bottom centre of the screen. From 200 to 340 degrees
    // the arcs pass over the top, and their opacity drops from 0.75 to 0.5 and 0.25 with distance.
    cairo_arc(cr, 0, 26, i * 14, rad(200), rad(340));
    strokeWith(cr, withAlpha(rgb(0x69f0ae), 1.0 - i * 0.25), 2.5);
  }
  // The nested Local adds to this one, so 22 is in units of this box: with a sonar of size 200 the
  // fish is drawn at size 44.
  fish(cr, 12, -6, 22, {palette::sun, palette::sun, palette::orange, 0, true});
}

void binoculars(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  for (int side : {-1, 1}) {
    // side mirrors the barrels, which span -38 to -6 and 6 to 38. The glint below is always 4 left
    // of its lens centre, so both lenses look lit from the same side.
    glossyRoundedRect(cr, side * 22 - 16, -30, 32, 52, 10, glossOf(colour));
    glossyCircle(cr, side * 22, 26, 18, {rgb(0x546e7a), palette::ink, palette::silver, 3, 2});
    ellipse(cr, side * 22 - 4, 22, 5, 5);
    fillWith(cr, withAlpha(palette::sky, 0.8));
  }
  // The bridge spans -8 to 8 and overlaps each barrel by 2, closing the gap of 12 between them.
  roundedRect(cr, -8, -20, 16, 24, 4);
  fillWith(cr, palette::grey);
}

void radio(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  cairo_new_path(cr);
  // The aerial starts at y = -18, just below the top of the case at -20, and is drawn first so
  // that the case hides its foot.
  cairo_move_to(cr, 22, -18);
  cairo_line_to(cr, 36, -46);
  strokeWith(cr, palette::grey, 4);
  glossyRoundedRect(cr, -40, -20, 80, 58, 12, glossOf(colour));
  ellipse(cr, -14, 9, 16, 16);
  fillWith(cr, shade(colour, -0.4));
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    // Lines at y = 3, 9 and 15 are centred on the speaker at y = 9.
    cairo_move_to(cr, -26, 3 + i * 6);
    cairo_line_to(cr, -2, 3 + i * 6);
    strokeWith(cr, withAlpha(palette::white, 0.4), 2);
  }
  roundedRect(cr, 8, -6, 24, 12, 3);
  fillWith(cr, rgb(0xb9f6ca));
  ellipse(cr, 20, 20, 7, 7);
  fillWith(cr, palette::white);
}

void bolt(cairo_t* cr, double cx, double cy, double size) {
  Local local(cr, cx, cy, size);
  cairo_new_path(cr);
  cairo_move_to(cr, 8, -46);
  cairo_line_to(cr, -26, 6);
  cairo_line_to(cr, -2, 6);
  cairo_line_to(cr, -10, 46);
  cairo_line_to(cr, 26, -10);
  cairo_line_to(cr, 2, -10);
  cairo_close_path(cr);
  setColour(cr, palette::sun);
  // Keeping the path lets the rim follow the fill without tracing the bolt again.
  cairo_fill_preserve(cr);
  strokeWith(cr, shade(palette::orange, -0.2), 4);
}

void sunWithRays(cairo_t* cr, double cx, double cy, double size) {
  Local local(cr, cx, cy, size);
  for (int i = 0; i < 12; ++i) {
    // Twelve rays stand 30 degrees apart; i = 3 points straight down and ends at (0, 44).
    double angle = 2 * M_PI * i / 12;
    cairo_new_path(cr);
    cairo_move_to(cr, 30 * std::cos(angle), 30 * std::sin(angle));
    cairo_line_to(cr, 44 * std::cos(angle), 44 * std::sin(angle));
    strokeWith(cr, palette::orange, 6);
  }
  glossyCircle(cr, 0, 0, 25, {rgb(0xfff176), palette::sun, palette::orange, 3, 0});
}

void cloud(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  // Puffs of one colour: the rim is stroked first and the fill covers its
  // inner half, so only the outer edge of the whole cloud shows.
  auto whole = [](cairo_t* c) {
    roundedRect(c, -38, 4, 76, 20, 10);
    // Each arc needs its own sub-path, or cairo would draw a line from the previous puff to its
    // start, which the rim stroke would show.
    cairo_new_sub_path(c);
    cairo_arc(c, -24, 8, 16, 0, 2 * M_PI);
    cairo_new_sub_path(c);
    cairo_arc(c, -4, -6, 22, 0, 2 * M_PI);
    cairo_new_sub_path(c);
    cairo_arc(c, 20, 2, 19, 0, 2 * M_PI);
  };
  softShadow(cr, whole, 3, 4, 0.2);
  whole(cr);
  strokeWith(cr, shade(colour, -0.18), 5);
  whole(cr);
  verticalGradient(cr, -28, 24, shade(colour, 0.5), colour);
  cairo_fill(cr);
}

void thermometer(cairo_t* cr, double cx, double cy, double size) {
  Local local(cr, cx, cy, size);
  roundedRect(cr, -10, -44, 20, 70, 10);
  fillWith(cr, palette::white);
  ellipse(cr, 0, 30, 16, 16);
  fillWith(cr, palette::white);
  // The red column is 5 units narrower than the white tube on each side, and the red bulb has the
  // same margin, 16 against 11. The column runs down to y = 30, the bulb's centre, so the two
  // merge without a seam.
  roundedRect(cr, -5, -10, 10, 40, 5);
  fillWith(cr, palette::red);
  ellipse(cr, 0, 30, 11, 11);
  fillWith(cr, palette::red);
}

void house(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  // Roof and walls are one path, so no line is drawn between them. The eaves at 44 overhang the
  // walls at 32 by 12 on each side.
  auto outline = [](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, 0, -42);
    cairo_line_to(c, 44, 0);
    cairo_line_to(c, 32, 0);
    cairo_line_to(c, 32, 38);
    cairo_line_to(c, -32, 38);
    cairo_line_to(c, -32, 0);
    cairo_line_to(c, -44, 0);
    cairo_close_path(c);
  };
  glossy(cr, outline, -42, 38, {shade(colour, 0.3), colour, palette::white, 4, 3});
  // The door ends at 12 + 26 = 38, level with the foot of the walls.
  roundedRect(cr, -9, 12, 18, 26, 4);
  fillWith(cr, shade(colour, -0.4));
}

void book(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  glossyRoundedRect(cr, -40, -36, 80, 72, 8, glossOf(colour));
  roundedRect(cr, -32, -28, 64, 56, 4);
  fillWith(cr, palette::cream);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -28);
  cairo_line_to(cr, 0, 28);
  strokeWith(cr, shade(colour, -0.2), 3);
  // At size 26 a fish is about 24 units long, so each stays on its own page. One faces right and
  // the other left, towards the spine.
  fish(cr, -16, 0, 26, {palette::coral, palette::sand, shade(palette::coral, -0.3), 0, false});
  fish(cr, 16, 0, 26, {palette::aqua, palette::foam, palette::deepSea, 2, true});
}

void globe(cairo_t* cr, double cx, double cy, double size) {
  Local local(cr, cx, cy, size);
  glossyCircle(cr, 0, 0, 46, {rgb(0x4fc3f7), palette::sea, palette::white, 4, 4});
  // The clip keeps the land within radius 42. It is dropped before the grid is stroked, because
  // the outer circle follows that same edge and half of its line lies outside.
  cairo_save(cr);
  ellipse(cr, 0, 0, 42, 42);
  cairo_clip(cr);
  setColour(cr, palette::leaf);
  ellipse(cr, -18, -14, 18, 14);
  cairo_fill(cr);
  ellipse(cr, -10, 18, 10, 16);
  cairo_fill(cr);
  ellipse(cr, 22, -8, 16, 20);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 42, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  ellipse(cr, 0, 0, 18, 42);
  cairo_move_to(cr, -42, 0);
  cairo_line_to(cr, 42, 0);
  strokeWith(cr, withAlpha(palette::white, 0.5), 2);
}

void shop(cairo_t* cr, double cx, double cy, double size) {
  Local local(cr, cx, cy, size);
  glossyRoundedRect(cr, -38, -10, 76, 52, 4, glossOf(palette::cream));
  roundedRect(cr, -26, 4, 22, 38, 3);
  fillWith(cr, palette::wood);
  roundedRect(cr, 4, 4, 24, 20, 3);
  fillWith(cr, palette::sky);
  // The striped awning.
  for (int i = 0; i < 6; ++i) {
    cairo_new_path(cr);
    // Six stripes of about 14.7 units fill -44 to 44. Each is closed at the bottom by a half
    // circle of half that width, which starts at the right edge where the line ended and comes
    // back to the left one.
    double x = -44 + i * 88.0 / 6;
    cairo_move_to(cr, x, -34);
    cairo_line_to(cr, x + 88.0 / 6, -34);
    cairo_line_to(cr, x + 88.0 / 6, -12);
    cairo_arc(cr, x + 44.0 / 6, -12, 44.0 / 6, 0, M_PI);
    cairo_close_path(cr);
    fillWith(cr, i % 2 ? palette::white : palette::coral);
  }
  // The bar reaches down to y = -32 and covers the top edge of the stripes at -34, so it is
  // painted after them.
  roundedRect(cr, -46, -44, 92, 12, 6);
  fillWith(cr, shade(palette::coral, -0.2));
}

void tackleBox(cairo_t* cr, double cx, double cy, double size, Colour colour) {
  Local local(cr, cx, cy, size);
  // The handle reaches down to y = -22, below the top of the box at -26, so the box painted
  // afterwards hides its lower edge.
  roundedRect(cr, -16, -38, 32, 16, 6);
  strokeWith(cr, shade(colour, -0.3), 6);
  glossyRoundedRect(cr, -44, -26, 88, 62, 10, glossOf(colour));
  cairo_new_path(cr);
  cairo_move_to(cr, -40, -4);
  cairo_line_to(cr, 40, -4);
  strokeWith(cr, shade(colour, -0.3), 3);
  // The latch spans -10 to 2 and so sits across the lid seam at y = -4.
  roundedRect(cr, -8, -10, 16, 12, 3);
  fillWith(cr, palette::sun);
}

// "+" draws both bars and "=" draws an open ring; any other text, including an empty one, gives
// the single horizontal bar.
void magnifier(cairo_t* cr, double cx, double cy, double size, const std::string& sign) {
  Local local(cr, cx, cy, size);
  cairo_new_path(cr);
  cairo_move_to(cr, 14, 14);
  cairo_line_to(cr, 40, 40);
  strokeWith(cr, palette::navy, 12);
  ellipse(cr, -8, -8, 30, 30);
  setColour(cr, withAlpha(palette::white, 0.9));
  cairo_fill_preserve(cr);
  strokeWith(cr, palette::navy, 7);
  cairo_new_path(cr);
  cairo_move_to(cr, -22, -8);
  cairo_line_to(cr, 6, -8);
  if (sign == "+") {
    cairo_move_to(cr, -8, -22);
    cairo_line_to(cr, -8, 6);
  }
  if (sign != "=") strokeWith(cr, palette::navy, 7);
  if (sign == "=") {
    // For "=" the horizontal bar is still waiting in the path without having been stroked;
    // starting a new path drops it.
    cairo_new_path(cr);
    // The arc sweeps 270 degrees, from 200 round to 470, which is the same direction as 110, and
    // leaves a quarter open.
    cairo_arc(cr, -8, -8, 13, rad(200), rad(470));
    strokeWith(cr, palette::navy, 6);
  }
}

void bug(cairo_t* cr, double cx, double cy, double size) {
  Local local(cr, cx, cy, size);
  for (int side : {-1, 1}) {
    for (int i = 0; i < 3; ++i) {
      cairo_new_path(cr);
      // The legs start on the centre line and are drawn before the body, which covers their inner
      // ends. They fan out: the front pair rises by 8, the middle pair by 4 and the rear pair
      // stays level.
      cairo_move_to(cr, 0, -6 + i * 16);
      cairo_line_to(cr, side * 38, -14 + i * 20);
      strokeWith(cr, palette::ink, 5);
    }
  }
  ellipse(cr, 0, 8, 24, 32);
  fillWith(cr, palette::red);
  ellipse(cr, 0, -30, 14, 12);
  fillWith(cr, palette::ink);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -22);
  cairo_line_to(cr, 0, 40);
  strokeWith(cr, palette::ink, 3);
}

void lightbulb(cairo_t* cr, double cx, double cy, double size) {
  Local local(cr, cx, cy, size);
  radialGlow(cr, 0, -10, 46, withAlpha(palette::sun, 0.6), withAlpha(palette::sun, 0));
  // cairo_paint covers the whole clip area and not just a circle, so the glow's outer colour needs
  // alpha 0 to leave the surroundings as they are.
  cairo_paint(cr);
  glossyCircle(cr, 0, -10, 28, {rgb(0xfff59d), palette::sun, palette::orange, 3, 2});
  roundedRect(cr, -13, 18, 26, 20, 5);
  fillWith(cr, palette::grey);
  cairo_new_path(cr);
  cairo_move_to(cr, -13, 25);
  cairo_line_to(cr, 13, 25);
  cairo_move_to(cr, -13, 31);
  cairo_line_to(cr, 13, 31);
  strokeWith(cr, palette::silver, 2);
}

void phoneTilt(cairo_t* cr, double cx, double cy, double size) {
  Local local(cr, cx, cy, size);
  for (int side : {-1, 1}) {
    cairo_new_path(cr);
    // The left arc, 200 to 240 degrees, mirrors the right one, -60 to -20.
    cairo_arc(cr, 0, 0, 42, side > 0 ? rad(-60) : rad(200), side > 0 ? rad(-20) : rad(240));
    strokeWith(cr, palette::sun, 6);
  }
  // This inner save limits the turn to the phone; the motion arcs above stay level.
  cairo_save(cr);
  cairo_rotate(cr, rad(-18));
  glossyRoundedRect(cr, -20, -36, 40, 72, 8, {shade(palette::navy, 0.2), palette::ink, palette::white, 3, 2});
  roundedRect(cr, -14, -28, 28, 52, 3);
  verticalGradient(cr, -28, 24, palette::sky, palette::sea);
  cairo_fill(cr);
  cairo_restore(cr);
}

void fingerTap(cairo_t* cr, double cx, double cy, double size) {
  Local local(cr, cx, cy, size);
  for (int i = 1; i <= 2; ++i) {
    // The ripples have radii 14 and 22 around (-8, -24), which is also the centre of the
    // fingertip's arc, so both have to move together. The hand is painted over them.
    ellipse(cr, -8, -24, 6 + i * 8, 6 + i * 8);
    strokeWith(cr, withAlpha(palette::sun, 1.0 - i * 0.3), 4);
  }
  auto hand = [](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, -16, -24);
    // With y downwards the half turn from M_PI to 2 * M_PI passes over the top and rounds the
    // fingertip, from (-16, -24) to (0, -24).
    cairo_arc(c, -8, -24, 8, M_PI, 2 * M_PI);
    cairo_line_to(c, 0, 0);
    cairo_curve_to(c, 20, -6, 34, 0, 32, 16);
    cairo_line_to(c, 28, 42);
    cairo_line_to(c, -10, 42);
    cairo_line_to(c, -26, 14);
    cairo_curve_to(c, -30, 6, -20, 0, -16, 8);
    cairo_close_path(c);
  };
  glossy(cr, hand, -32, 42, {rgb(0xffe0c2), rgb(0xf4b98a), palette::ink, 3, 2});
}

void airliner(cairo_t* cr, double cx, double cy, double size, double climbDegrees) {
  Local local(cr, cx, cy, size);
  // The nose is on the left, so a positive, clockwise angle lifts it.
  cairo_rotate(cr, rad(climbDegrees));
  // A climbing plane is shrunk so that its tilted length still fits.
  double fit = 1 / (std::fabs(std::cos(rad(climbDegrees))) + 0.3 * std::fabs(std::sin(rad(climbDegrees))));
  // The divisor is the horizontal extent of a tilted box 1 long and 0.3 high. At 0 degrees it is
  // 1; at 15 degrees it is 0.966 + 0.078 = 1.044, which scales the plane to about 0.96. The
  // absolute values make a dive scale like a climb.
  cairo_scale(cr, fit, fit);
  // Far wing, tail fin, body, near wing, windows.
  cairo_new_path(cr);
  cairo_move_to(cr, -2, -4);
  cairo_line_to(cr, 14, -18);
  cairo_line_to(cr, 22, -18);
  cairo_line_to(cr, 14, -4);
  fillWith(cr, palette::silver);
  cairo_new_path(cr);
  cairo_move_to(cr, 30, -4);
  cairo_line_to(cr, 42, -22);
  cairo_line_to(cr, 48, -22);
  cairo_line_to(cr, 46, -2);
  fillWith(cr, palette::coral);
  auto body = [](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, -48, 2);
    cairo_curve_to(c, -46, -8, -36, -8, -30, -8);
    cairo_line_to(c, 44, -6);
    cairo_line_to(c, 48, 2);
    cairo_curve_to(c, 40, 6, 0, 8, -40, 8);
    cairo_curve_to(c, -46, 8, -48, 6, -48, 2);
    cairo_close_path(c);
  };
  glossy(cr, body, -8, 8, {palette::white, rgb(0xcfd8dc), palette::grey, 1.2, 0});
  // The near wing goes over the body, while the far wing and the fin were painted before it.
  cairo_new_path(cr);
  cairo_move_to(cr, -6, 2);
  cairo_line_to(cr, 16, 22);
  cairo_line_to(cr, 24, 22);
  cairo_line_to(cr, 14, 2);
  fillWith(cr, shade(palette::silver, -0.1));
  for (int i = 0; i < 9; ++i) {
    ellipse(cr, -30 + i * 7, -2, 1.6, 1.8);
    fillWith(cr, palette::sea);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, -48, 4);
  cairo_line_to(cr, 46, 3);
  strokeWith(cr, palette::coral, 1.5);
}

void airship(cairo_t* cr, double cx, double cy, double size) {
  Local local(cr, cx, cy, size);
  cairo_new_path(cr);
  // The fins start at x = 32, inside the envelope that reaches -4 + 42 = 38, so the envelope hides
  // their roots.
  cairo_move_to(cr, 32, -8);
  cairo_line_to(cr, 48, -22);
  cairo_line_to(cr, 48, 22);
  cairo_line_to(cr, 32, 8);
  fillWith(cr, palette::coral);
  auto envelope = [](cairo_t* c) { ellipse(c, -4, -4, 42, 17); };
  glossy(cr, envelope, -21, 13, {rgb(0xfff3e0), rgb(0xffcc80), shade(palette::orange, -0.2), 1.5, 0});
  for (int i = -2; i <= 2; ++i) {
    cairo_new_path(cr);
    cairo_move_to(cr, -4 + i * 14, -20);
    // The factor 16 against 14 bows the seams outwards: the middle one is straight at x = -4,
    // while for i = 2 the ends are at 24 and the control points at 28.
    cairo_curve_to(cr, -4 + i * 16, -4, -4 + i * 16, -4, -4 + i * 14, 12);
    strokeWith(cr, withAlpha(shade(palette::orange, -0.2), 0.5), 1);
  }
  roundedRect(cr, -16, 14, 24, 9, 3);
  fillWith(cr, palette::wood);
  cairo_new_path(cr);
  cairo_move_to(cr, -12, 13);
  cairo_line_to(cr, -12, 15);
  cairo_move_to(cr, 4, 13);
  cairo_line_to(cr, 4, 15);
  strokeWith(cr, palette::ink, 1);
}

void biplane(cairo_t* cr, double cx, double cy, double size) {
  Local local(cr, cx, cy, size);
  roundedRect(cr, -14, -22, 34, 6, 3);
  fillWith(cr, palette::red);
  cairo_new_path(cr);
  // The struts join the upper wing's lower edge at y = -16 to the lower wing's top at y = 2. The
  // body is painted over their middle.
  cairo_move_to(cr, -6, -16);
  cairo_line_to(cr, -6, 2);
  cairo_move_to(cr, 12, -16);
  cairo_line_to(cr, 12, 2);
  strokeWith(cr, palette::ink, 1.5);
  auto body = [](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, -36, -6);
    cairo_line_to(c, 34, -4);
    cairo_line_to(c, 44, -16);
    cairo_line_to(c, 46, 4);
    cairo_line_to(c, -36, 8);
    cairo_close_path(c);
  };
  glossy(cr, body, -16, 8, {rgb(0xfff176), palette::gold, shade(palette::gold, -0.3), 1.5, 0});
  roundedRect(cr, -18, 2, 40, 6, 3);
  fillWith(cr, palette::red);
  cairo_new_path(cr);
  cairo_move_to(cr, -40, -14);
  cairo_line_to(cr, -40, 16);
  strokeWith(cr, withAlpha(palette::ink, 0.6), 2);
  cairo_new_path(cr);
  cairo_move_to(cr, -8, 8);
  cairo_line_to(cr, -12, 20);
  cairo_move_to(cr, 4, 8);
  cairo_line_to(cr, 8, 20);
  strokeWith(cr, palette::ink, 1.5);
  // The wheels are gathered into one path and filled together, each centred 1 unit below the end
  // of its leg.
  ellipse(cr, -12, 21, 3, 3);
  ellipse(cr, 8, 21, 3, 3);
  fillWith(cr, palette::ink);
}

void gull(cairo_t* cr, double cx, double cy, double size) {
  Local local(cr, cx, cy, size);
  auto shape = [](cairo_t* c) {
    cairo_new_path(c);
    // The path follows the upper edge from the left wing tip to the right one and returns along
    // the lower edge. Both halves mirror each other in x, so an edit to one side needs its twin.
    cairo_move_to(c, -46, -4);
    cairo_curve_to(c, -30, -30, -10, -24, 0, 4);
    cairo_curve_to(c, 10, -24, 30, -30, 46, -4);
    cairo_curve_to(c, 28, -16, 14, -10, 4, 12);
    cairo_line_to(c, -4, 12);
    cairo_curve_to(c, -14, -10, -28, -16, -46, -4);
    cairo_close_path(c);
  };
  glossy(cr, shape, -26, 12, {palette::white, rgb(0xe0e0e0), rgb(0x37474f), 2, 0});
  cairo_new_path(cr);
  cairo_move_to(cr, -6, 8);
  cairo_line_to(cr, -14, 10);
  strokeWith(cr, palette::orange, 3);
}

void rankBadge(cairo_t* cr, double cx, double cy, double size, const std::string& letters, Colour colour,
               bool plus) {
  Local local(cr, cx, cy, size);
  // A rosette: scalloped ring, glossy disc, letters.
  auto rosette = [](cairo_t* c) {
    cairo_new_path(c);
    const int bumps = 16;
    for (int i = 0; i <= bumps * 8; ++i) {
      double angle = 2 * M_PI * i / (bumps * 8);
      // The radius swings between 39 and 45, once for each of the 16 bumps, with 8 points per
      // bump. The 45 is also the extent passed to glossy below, so the two belong together.
      double r = 42 + 3 * std::cos(angle * bumps);
      cairo_line_to(c, r * std::cos(angle), r * std::sin(angle));
    }
    cairo_close_path(c);
  };
  glossy(cr, rosette, -45, 45, {palette::white, rgb(0xe3f2fd), palette::white, 0, 2});
  glossyCircle(cr, 0, 0, 37, {shade(colour, 0.3), shade(colour, -0.2), shade(colour, -0.4), 3, 0});
  TextStyle style;
  // The length is counted in bytes: "S" gets 52 and "SS" gets 40, but a single letter outside
  // ASCII would also count as longer.
  style.size = letters.size() > 1 ? 40 : 52;
  style.outlineWidth = 4;
  style.outline = shade(colour, -0.5);
  style.maxWidth = 64;
  text(cr, letters, 0, 2, style);
  if (plus) {
    glossyCircle(cr, 30, -30, 15, {rgb(0xfff176), palette::gold, palette::white, 3, 2});
    // Copied so that the plus keeps the settings of the letters that are not overridden here.
    TextStyle mark = style;
    mark.size = 28;
    mark.outlineWidth = 2.5;
    mark.outline = shade(palette::orange, -0.4);
    mark.shadow = false;
    text(cr, "+", 30, -30, mark);
  }
}

// Uses the caller's units without a save, so the source colour stays changed afterwards. period
// must be positive, or the loop would not end.
void waves(cairo_t* cr, double x0, double x1, double y, double bottom, double amplitude, double period,
           Colour colour) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, bottom);
  cairo_line_to(cr, x0, y);
  // Draws whole humps and may pass x1: from 0 to 1 with period 0.3 they start at 0, 0.3, 0.6 and
  // 0.9 and end at 1.2. Callers that need a sharp edge must clip.
  for (double x = x0; x < x1; x += period) {
    // Both control points lie at the full amplitude, so the crest rises only three quarters of it:
    // 0.04 gives a crest of 0.03.
    cairo_curve_to(cr, x + period * 0.25, y - amplitude, x + period * 0.75, y - amplitude, x + period, y);
  }
  // The last hump starts before x1, so this corner is never left of its end and the slanted side
  // stays beyond x1.
  cairo_line_to(cr, x1 + period, bottom);
  cairo_close_path(cr);
  setColour(cr, colour);
  cairo_fill(cr);
}

}  // namespace artgen
