/*
 * Draws a cartoon world chart and a small globe from one table of coastlines, and tells whether a
 * chart point is on or close to land. mapX and mapY are the single link from degrees to chart
 * pixels: the land, the grid, the sea marks and the hit test go through them, so a change there
 * moves everything together. landPath only builds the path; its callers fill, stroke or test it,
 * and rebuild it whenever a stroke has used it up. On the chart later layers cover earlier ones,
 * so the order of drawing is part of the picture.
 */
#include "world_map.h"

#include <cmath>
#include <vector>

#include "motifs.h"
#include "paint.h"

namespace artgen {
namespace {

using namespace palette;

// In degrees, longitude first; east and north are positive.
struct Place {
  double lon, lat;
};
using Coast = std::vector<Place>;

// Coarse coastlines, enough for a cartoon chart. Longitudes run from -180
// to 190; each outline is also drawn a turn further east so that the
// Americas land east of the Pacific.
const std::vector<Coast>& coasts() {
  // Built on the first call and then shared read-only; the language makes that first build happen
  // once even if several threads arrive together. The outlines are not closed in the table:
  // landPath joins the last point to the first.
  static const std::vector<Coast> all = {
      // North and Central America.
      {{-166, 68.5},   {-156, 71.3},   {-141, 69.7},   {-125, 70},     {-110, 68},     {-95, 69},
       {-85, 70},      {-82, 64},      {-90, 62},      {-94, 59},      {-88, 56},      {-80, 55},
       {-78, 62},      {-70, 61},      {-64, 60},      {-60, 55},      {-56, 52},      {-60, 47},
       {-66, 44},      {-70, 42},      {-74, 40},      {-76, 35},      {-81, 31},      {-80, 26},
       {-81, 25},      {-83, 29},      {-88, 30},      {-94, 29.5},    {-97, 27},      {-97, 22},
       {-95, 19},      {-91, 19},      {-87, 21.5},    {-88, 16},      {-83, 15},      {-83, 10},
       {-79, 9},       {-77, 8},       {-80, 7},       {-85, 11},      {-88, 13.5},    {-92, 14.5},
       {-96, 16},      {-105, 20},     {-106, 23},     {-109, 26},     {-112.5, 29.5}, {-114.7, 31.5},
       {-112.5, 28},   {-110.3, 24},   {-109.9, 22.9}, {-112, 24.8},   {-114, 27.5},   {-115.8, 30},
       {-117.1, 32.5}, {-120.6, 34.5}, {-122.5, 37.8}, {-124.2, 40.4}, {-124, 46},     {-124.7, 48.4},
       {-127, 50.5},   {-130, 54.5},   {-134, 58},     {-140, 59.8},   {-146, 60.8},   {-151.5, 59.2},
       {-154, 57.5},   {-158, 56.5},   {-163, 54.8},   {-160, 58.5},   {-164.5, 60.5}, {-166, 62.5},
       {-164.8, 64.5}, {-168, 65.6}},
      // Greenland and Iceland.
      {{-55, 60},
       {-43, 60},
       {-40, 65},
       {-22, 70},
       {-18, 77},
       {-20, 81},
       {-40, 83},
       {-60, 82},
       {-70, 78},
       {-58, 75},
       {-54, 70},
       {-53, 66}},
      {{-24, 65.5}, {-22, 66.4}, {-15, 66.5}, {-13.5, 65}, {-18.8, 63.4}, {-22.7, 63.8}},
      // Caribbean islands.
      {{-85, 21.9}, {-80.5, 23.2}, {-74.2, 20.2}, {-77.8, 19.9}, {-81, 21.8}},
      {{-74.4, 18.5}, {-68.5, 18.5}, {-70, 19.9}, {-72.8, 19.9}},
      // South America.
      {{-77, 8.5},  {-72, 12},  {-64, 10.5},  {-60, 8.5}, {-52, 5},     {-50, 0},     {-44, -2.5},
       {-35, -5.5}, {-35, -9},  {-39, -15},   {-41, -22}, {-48, -26},   {-53, -34},   {-58, -38.5},
       {-62, -39},  {-65, -41}, {-65, -45},   {-68, -50}, {-69, -52},   {-68.5, -55}, {-72, -54},
       {-74, -50},  {-75, -45}, {-73.5, -40}, {-73, -33}, {-71.5, -28}, {-70.3, -18}, {-76, -14},
       {-81, -5.5}, {-80, -1},  {-79, 1.5},   {-77.5, 4}},
      // Europe and Asia.
      {{-9, 39},      {-9, 43},      {-1.5, 43.5},  {-4.5, 48},    {1.5, 50.5},   {5, 53.5},
       {8.5, 54},     {8, 57},       {10.5, 57.7},  {12.5, 56},    {11, 59},      {5, 58.5},
       {5, 62},       {13, 66},      {15, 68.3},    {18, 69.5},    {25, 71},      {31, 70},
       {40, 67},      {44, 68.5},    {54, 68.5},    {60, 69.8},    {68, 68.5},    {73, 71},
       {80, 73},      {90, 75.5},    {100, 77.8},   {112, 74},     {127, 73},     {140, 72.5},
       {160, 70},     {170, 70},     {180, 68.8},   {190, 65.5},   {188, 64.5},   {180, 62},
       {175, 65},     {170, 60},     {163, 59.5},   {162, 56},     {156, 51},     {155, 59.3},
       {143, 59.3},   {137, 54},     {140, 48},     {135, 43},     {131, 42.5},   {129.5, 40.5},
       {127.5, 39.5}, {129.4, 36},   {126.5, 34.5}, {126, 37.7},   {124.7, 39.6}, {121.5, 39},
       {122, 40.5},   {117.8, 39},   {119, 37},     {122.5, 37},   {120.5, 34},   {122, 30.5},
       {121.5, 28},   {119.5, 25.5}, {116.5, 23},   {113.5, 22.2}, {110, 21},     {108.5, 21.5},
       {106.5, 20},   {106, 18},     {108.5, 15},   {109, 11.5},   {106.5, 9.5},  {104.8, 8.6},
       {105, 10.5},   {103, 10.5},   {100.5, 13.5}, {100, 9},      {101, 6.8},    {103.5, 4},
       {104.2, 1.3},  {101, 2.5},    {100.2, 6},    {98.3, 8},     {98.5, 11},    {97.5, 16},
       {94.3, 16},    {94, 19},      {92, 21},      {90.5, 22},    {88, 21.7},    {87, 21},
       {86.5, 20},    {84.5, 18.5},  {82, 16.5},    {80.2, 13},    {80, 10},      {77.5, 8},
       {76.5, 8.8},   {74.5, 14},    {73, 19},      {72.7, 21.2},  {70, 21},      {68.5, 23.5},
       {67, 24.8},    {62, 25},      {57, 25.8},    {56.3, 26.2},  {56, 24},      {59.8, 22.4},
       {57.8, 19},    {55, 17},      {52, 15.5},    {48, 14},      {45, 13},      {43.5, 12.7},
       {42.7, 15.5},  {39, 21.5},    {35, 28},      {34.5, 31.5},  {36, 34.5},    {36, 36.8},
       {30, 36.3},    {27, 37},      {26.3, 40},    {22.8, 40.5},  {23, 36.5},    {21.5, 37},
       {19.5, 40},    {19, 42},      {13.6, 45.7},  {12.3, 44.2},  {16, 41.5},    {18.5, 40},
       {16, 38},      {15.6, 38},    {12, 41.5},    {10, 44},      {7.5, 43.8},   {3, 43.2},
       {3.2, 41.9},   {0, 39.5},     {-0.8, 37.6},  {-2.2, 36.7},  {-5.4, 36},    {-6.5, 36.9},
       {-8.9, 37}},
      // Great Britain and Ireland.
      {{-5.7, 50.1},
       {1.4, 51.2},
       {1.7, 52.7},
       {0, 53.5},
       {-1.6, 55.5},
       {-2, 57.7},
       {-3, 58.6},
       {-5, 58.6},
       {-6.2, 56.8},
       {-4.8, 54.8},
       {-3, 53.4},
       {-4.5, 52.8},
       {-5.2, 51.7},
       {-3.5, 51.4}},
      {{-6, 52.2}, {-6, 54.2}, {-7.5, 55.3}, {-10, 54.2}, {-10.3, 51.8}},
      // Africa and Madagascar.
      {{-17, 14.7},  {-16.5, 19.5}, {-17, 21},    {-13, 27.5}, {-9.5, 30.5},  {-6, 35.8},   {-2, 35.1},
       {3, 36.8},    {10, 37.3},    {11, 35},     {10, 33.8},  {15, 32.3},    {20, 30.8},   {20, 32.2},
       {25, 31.8},   {32.3, 31.3},  {32.5, 29.8}, {35, 24},    {37.3, 19},    {38.5, 17.5}, {41.5, 13.5},
       {43.3, 11.6}, {44.3, 10.5},  {51.2, 11.8}, {51, 10.4},  {47.5, 5},     {41.5, -1.5}, {39.5, -5},
       {39.3, -8},   {40.5, -10.5}, {40.5, -15},  {35, -20},   {35.5, -24},   {32.8, -26},  {32.5, -28.5},
       {30, -31.3},  {25.5, -34},   {20, -34.8},  {18.4, -34}, {17.9, -31.5}, {15, -27},    {14.5, -22.5},
       {11.8, -17},  {13.5, -11.5}, {12.2, -5.5}, {9, -0.7},   {9.8, 3},      {8.5, 4.5},   {5, 6},
       {1.5, 6.2},   {-2, 4.8},     {-7.5, 4.4},  {-11, 6.8},  {-13, 8.3},    {-15, 11},    {-16.8, 12.5}},
      {{44, -25}, {47, -25}, {50.5, -15.5}, {49.3, -12}, {47, -15.5}, {44.3, -20}},
      {{79.8, 6}, {80, 9.8}, {81.9, 7.5}, {81.2, 6.2}},
      // South-east Asia and the western Pacific.
      {{95.3, 5.6}, {98, 4}, {104.5, -3}, {106, -6}, {102, -4}, {97.5, 1.5}},
      {{109, 1.7}, {111.5, -3}, {116.5, -4}, {119, 1}, {117.5, 7}, {115, 5}, {111, 1.5}},
      {{105.3, -6.8}, {114.5, -8.7}, {112, -6.7}, {106, -5.9}},
      {{119.5, -5.5}, {123, -4.5}, {121.5, -1}, {125, 1.4}, {120.5, 0.5}},
      {{131, -1.3}, {141, -2.6}, {148, -6}, {150, -10.5}, {143, -9}, {138, -8}, {133, -4}},
      {{120, 18.5}, {122.5, 18.3}, {124, 12.5}, {121, 14}, {120, 16}},
      {{122, 7}, {126.5, 7}, {126, 9.7}, {123.5, 8.7}},
      {{120.1, 23}, {121.9, 25}, {121, 22}},
      // Japan.
      {{129.7, 33.4}, {131, 33.9}, {131.7, 32.5}, {130.6, 31}, {130.2, 32.2}},
      {{130.9, 34.4},
       {132.5, 35.4},
       {135.5, 35.7},
       {136.8, 37.3},
       {139.5, 38.5},
       {140, 40.5},
       {141.5, 41.4},
       {142, 39.5},
       {141, 37},
       {140.8, 35.7},
       {139.8, 35},
       {138.8, 34.6},
       {136.9, 34.3},
       {135, 33.5},
       {135.1, 34.6},
       {132.5, 34.2}},
      {{140, 41.4},
       {141.2, 43.2},
       {141.8, 45.4},
       {143.5, 44.2},
       {145.3, 44.3},
       {145.6, 43.3},
       {143.2, 42},
       {141.2, 42.4}},
      {{127.6, 26.1}, {128.3, 26.9}, {127.9, 26.9}},
      // Australia, Tasmania and New Zealand.
      {{114, -22},     {113.5, -26},   {115, -34},     {117.8, -35}, {123, -33.8},   {131, -31.5},
       {135, -34.7},   {138, -35.6},   {140, -38},     {146.3, -39}, {150, -37.5},   {153.5, -28.5},
       {153, -25},     {149.5, -22.4}, {146, -18.8},   {145.3, -15}, {143.5, -14},   {142.5, -10.7},
       {141.5, -13.5}, {141.6, -17},   {140.8, -17.5}, {139, -17},   {136, -15},     {137, -12},
       {132, -11.3},   {130, -13},     {129, -15},     {126, -14},   {122.2, -17.5}, {121, -19.5}},
      {{144.6, -40.7}, {148.3, -40.9}, {147.3, -43.3}, {145.2, -42.2}},
      {{172.7, -34.4},
       {174.3, -35.3},
       {175.8, -37},
       {178.5, -37.7},
       {177, -39.5},
       {176.8, -40.3},
       {175.2, -41.6},
       {174.6, -39.8},
       {173.8, -39.2},
       {174.6, -37.2}},
      {{172.6, -40.5},
       {174.3, -41.7},
       {172.8, -43.6},
       {171.2, -44.5},
       {169, -46.6},
       {166.5, -46},
       {168.3, -44},
       {170.5, -42.8}},
      // Hawaii.
      {{-156.1, 19.0}, {-154.8, 19.5}, {-155.9, 20.3}},
  };
  return all;
}

// The chart the areas' pins are placed on: 6.04 px a degree both ways,
// 150° E down the middle, the equator 80 px above the middle.
constexpr double kPixelsPerDegree = 6.04;
// Changing the centre also moves kWestEdge, but the meridian range in grid is written out
// separately and has to follow by hand.
constexpr double kCentreLongitude = 150;
// Subtracted because y grows downwards.
constexpr double kEquatorY = kWorldMapHeight / 2.0 - 80;
// Evaluates to -30, half a turn west of the centre. Longitudes below it appear on the right of the
// chart, one turn further on.
constexpr double kWestEdge = kCentreLongitude - 180;

// Leaves the outlines as the current path, without painting. A point at 100° W lies 250 degrees
// left of the centre, 1510 px away, on the first turn; the second turn puts it at 260, only 110
// degrees or 664.4 px to the right. Copies that fall outside the picture are simply cut off by it.
void landPath(cairo_t* cr) {
  cairo_new_path(cr);
  for (const auto& coast : coasts()) {
    for (double turn : {0.0, 360.0}) {
      cairo_new_sub_path(cr);
      for (const auto& place : coast) cairo_line_to(cr, mapX(place.lon + turn), mapY(place.lat));
      cairo_close_path(cr);
    }
  }
}

// Kept apart from landPath, so it gets no shallow water or sandy rim and does not count as land in
// nearLand.
void antarctica(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, kWorldMapHeight);
  // Going up to 60 px past the right edge makes the coast reach that edge even when the width is
  // not a multiple of the step. Two sines of different wavelengths, about 942 and 295 px, keep the
  // shore from looking regular; together they move it by at most 28 px.
  for (double x = 0; x <= kWorldMapWidth + 60; x += 60)
    cairo_line_to(cr, x, mapY(-74) + 18 * std::sin(x / 150) + 10 * std::sin(x / 47));
  cairo_line_to(cr, kWorldMapWidth, kWorldMapHeight);
  cairo_close_path(cr);
  // The gradient starts two degrees, about 12 px, below the middle line of the shore, and anything
  // above that stays plain white.
  verticalGradient(cr, mapY(-76), kWorldMapHeight, white, rgb(0xd6eef8));
  cairo_fill(cr);
}

// Adds its lines to the current path, so the caller must have painted or cleared any earlier one.
void grid(cairo_t* cr) {
  setColour(cr, withAlpha(white, 0.16));
  cairo_set_line_width(cr, 2);
  // Thirteen meridians from kWestEdge through one full turn, so the first and the last are the
  // same line on the globe.
  for (int lon = -30; lon <= 330; lon += 30) {
    cairo_move_to(cr, mapX(lon), 0);
    cairo_line_to(cr, mapX(lon), kWorldMapHeight);
  }
  for (int lat = -60; lat <= 60; lat += 30) {
    cairo_move_to(cr, 0, mapY(lat));
    cairo_line_to(cr, kWorldMapWidth, mapY(lat));
  }
  // One stroke for the whole grid: the translucent white is laid down once, and the crossings come
  // out no brighter than the lines.
  cairo_stroke(cr);
}

// Little wave marks scattered over the open sea.
void seaMarks(cairo_t* cr) {
  const Place marks[] = {{-160, 35}, {-140, 5}, {-120, -25}, {-100, -45}, {170, 25}, {165, -10},
                         {75, -20},  {60, -45}, {-30, 30},   {-25, -20},  {0, -40},  {95, -40}};
  // Width and cap stay set on the context after this function. The coast strokes that follow set
  // their own width, and closed outlines have no ends for a cap to show on.
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, withAlpha(white, 0.55));
  for (const auto& mark : marks) {
    // Moves marks from the Americas' side into the visible turn: -160 becomes 200, which is 50
    // degrees or 302 px right of the centre. A mark at exactly -30 stays where it is, on the west
    // edge.
    double lon = mark.lon < kWestEdge ? mark.lon + 360 : mark.lon;
    double x = mapX(lon), y = mapY(mark.lat);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 30, y);
    // Two humps side by side, 60 px in total. Control points 12 px up give crests 9 px high, since
    // a curve reaches only three quarters of the way to them.
    cairo_curve_to(cr, x - 20, y - 12, x - 10, y - 12, x, y);
    cairo_curve_to(cr, x + 10, y - 12, x + 20, y - 12, x + 30, y);
    cairo_stroke(cr);
  }
}

}  // namespace

// Does no wrapping: 180 gives 181.2 px right of the middle, while -180 gives a point far off to
// the left. Callers add 360 themselves when they want the eastern copy.
double mapX(double longitude) {
  return kWorldMapWidth / 2.0 + (longitude - kCentreLongitude) * kPixelsPerDegree;
}
// A plain linear scale without any stretching towards the poles; 30° N lies 181.2 px above the
// equator line.
double mapY(double latitude) {
  return kEquatorY - latitude * kPixelsPerDegree;
}

// Grid and sea marks go in before the land so that the land hides whatever runs beneath it.
void drawWorldMap(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, kWorldMapWidth, kWorldMapHeight);
  verticalGradient(cr, 0, kWorldMapHeight, rgb(0x4fc3f7), rgb(0x0288d1));
  cairo_fill(cr);
  grid(cr);
  seaMarks(cr);
  // Shallow water, a sandy rim, then the land.
  landPath(cr);
  // The coarse outlines have sharp corners, which would grow long spikes under wide strokes with
  // mitred joins.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColour(cr, withAlpha(foam, 0.45));
  // Only the seaward half of each stroke stays visible once the land is filled: 17 px of shallow
  // water here, and 5 px of sand from the narrower stroke below.
  cairo_set_line_width(cr, 34);
  cairo_stroke(cr);
  landPath(cr);
  setColour(cr, sand);
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  landPath(cr);
  verticalGradient(cr, 0, kWorldMapHeight, rgb(0xaed581), rgb(0x43a047));
  cairo_fill(cr);
  antarctica(cr);
  // A compass rose in the Indian Ocean.
  double x = mapX(80), y = mapY(-35);
  // Four long points aimed up, right, down and left; the smaller coral star sits on the same
  // centre, leaving a white border.
  star(cr, x, y, 70, 16, 4);
  setColour(cr, withAlpha(white, 0.9));
  cairo_fill(cr);
  star(cr, x, y, 40, 10, 4);
  setColour(cr, coral);
  cairo_fill(cr);
}

// Shows a round crop of the flat chart centred on the given longitude and 10° N, not a true
// projection of a sphere.
void drawGlobe(cairo_t* cr, double cx, double cy, double radius, double longitude) {
  glossyCircle(cr, cx, cy, radius, {rgb(0x4fc3f7), sea, white, radius * 0.04, radius * 0.04});
  cairo_save(cr);
  // The rim occupies the outer 4 % of the radius, so this clip keeps the land off it.
  ellipse(cr, cx, cy, radius * 0.96, radius * 0.96);
  cairo_clip(cr);
  // A hundred degrees of longitude and latitude across the disc.
  double scale = radius * 2 / (100 * kPixelsPerDegree);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, scale, scale);
  // Cairo applies the last transform first: the chosen chart point moves to the origin, is scaled
  // there, and then lands on the centre of the disc. Another order would shift the land off the
  // disc.
  cairo_translate(cr, -mapX(longitude), -mapY(10));
  landPath(cr);
  // Restoring before the stroke keeps the path in place but returns to picture units, so the sand
  // line is 3 % of the radius and the gradient below can use cy.
  cairo_restore(cr);
  setColour(cr, sand);
  cairo_set_line_width(cr, radius * 0.03);
  cairo_stroke_preserve(cr);
  verticalGradient(cr, cy - radius, cy + radius, rgb(0xaed581), rgb(0x43a047));
  cairo_fill(cr);
  // The night side, for roundness.
  radialGlow(cr, cx - radius * 0.35, cy - radius * 0.35, radius * 1.6, withAlpha(white, 0.15),
             withAlpha(ink, 0.3));
  // Paints without a path; the clip from above confines it to the disc, and the last restore
  // removes that clip.
  cairo_paint(cr);
  cairo_restore(cr);
}

// Takes chart pixels, as mapX and mapY give them, with the margin in the same unit. The path is
// rebuilt from the table on each call, which matters when testing many points.
bool nearLand(double x, double y, double margin) {
  // The hit tests look only at the geometry and ignore the surface's size, so a single pixel is
  // enough to obtain a context.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  landPath(cr);
  // A stroke reaches half its width to either side, so a margin of 20 needs a width of 40. Round
  // joins make the reach the same around corners.
  cairo_set_line_width(cr, 2 * margin);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The fill test covers points inland and the stroke test those just off the coast. With a margin
  // of zero only the land itself counts.
  bool near = cairo_in_fill(cr, x, y) || (margin > 0 && cairo_in_stroke(cr, x, y));
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  return near;
}

}  // namespace artgen
