#pragma once

#include <cairo.h>

#include <string>

#include "paint.h"

// The game's recurring little drawings. Each one is drawn into the square
// of side `size` centred on (cx, cy) and stays inside it.
namespace artgen {

struct FishLook {
  Colour body = palette::sea;
  Colour belly = palette::foam;
  Colour fin = palette::deepSea;
  int stripes = 0;
  bool faceLeft = false;
};

void fish(cairo_t* cr, double cx, double cy, double size, const FishLook& look);
void coin(cairo_t* cr, double cx, double cy, double size);
void diamond(cairo_t* cr, double cx, double cy, double size);
void gear(cairo_t* cr, double cx, double cy, double size, Colour colour);
void speaker(cairo_t* cr, double cx, double cy, double size, bool muted);
// A chunky arrow pointing at `degrees` (0 = right, 90 = down).
void arrow(cairo_t* cr, double cx, double cy, double size, double degrees, Colour colour);
void hook(cairo_t* cr, double cx, double cy, double size, Colour colour);
void reel(cairo_t* cr, double cx, double cy, double size, Colour colour);
void rod(cairo_t* cr, double cx, double cy, double size, Colour colour);
void spool(cairo_t* cr, double cx, double cy, double size, Colour colour);
void worm(cairo_t* cr, double cx, double cy, double size, Colour colour);
void shrimp(cairo_t* cr, double cx, double cy, double size, Colour colour);
void lure(cairo_t* cr, double cx, double cy, double size, Colour colour);
void charm(cairo_t* cr, double cx, double cy, double size, Colour colour);
void pasteBall(cairo_t* cr, double cx, double cy, double size, Colour colour);
void sonar(cairo_t* cr, double cx, double cy, double size, Colour colour);
void binoculars(cairo_t* cr, double cx, double cy, double size, Colour colour);
void radio(cairo_t* cr, double cx, double cy, double size, Colour colour);
void bolt(cairo_t* cr, double cx, double cy, double size);
void sunWithRays(cairo_t* cr, double cx, double cy, double size);
void cloud(cairo_t* cr, double cx, double cy, double size, Colour colour);
void thermometer(cairo_t* cr, double cx, double cy, double size);
void house(cairo_t* cr, double cx, double cy, double size, Colour colour);
void book(cairo_t* cr, double cx, double cy, double size, Colour colour);
void globe(cairo_t* cr, double cx, double cy, double size);
void shop(cairo_t* cr, double cx, double cy, double size);
void tackleBox(cairo_t* cr, double cx, double cy, double size, Colour colour);
void magnifier(cairo_t* cr, double cx, double cy, double size, const std::string& sign);
void bug(cairo_t* cr, double cx, double cy, double size);
void lightbulb(cairo_t* cr, double cx, double cy, double size);
void phoneTilt(cairo_t* cr, double cx, double cy, double size);
void fingerTap(cairo_t* cr, double cx, double cy, double size);

// Flying things of the sky, all heading left.
void airliner(cairo_t* cr, double cx, double cy, double size, double climbDegrees);
void airship(cairo_t* cr, double cx, double cy, double size);
void biplane(cairo_t* cr, double cx, double cy, double size);
void gull(cairo_t* cr, double cx, double cy, double size);

// A round rank badge: its letters, its colour, and an optional plus ribbon.
void rankBadge(cairo_t* cr, double cx, double cy, double size, const std::string& letters, Colour colour,
               bool plus);

// A row of rounded wave crests along y, filled down to `bottom`.
void waves(cairo_t* cr, double x0, double x1, double y, double bottom, double amplitude, double period,
           Colour colour);

}  // namespace artgen
