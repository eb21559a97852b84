#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalog.h"
#include "paint.h"

// A species drawn as the fishing scene assembles it: a head centred on the
// fish's origin, a lower lip under it hinged at its top right corner at
// (mouth_x, mouth_y), and ten body segments other_width wide whose centres
// stand other_width - 1 apart, so neighbours overlap by a pixel. The head and
// segments are windows onto one continuous drawing, which is why they join
// seamlessly.
namespace materials {

// Everything about a species' picture, in fish coordinates (origin at the
// head's centre, x towards the tail, y down).
struct FishLook {
  std::string id;  // varies the colours and spots between species of one family
  double headWidth, otherWidth;
  double mouthX, mouthY;
  double noseX, tailX;  // the fish spans noseX..tailX
  double bill;          // a marlin's spear in front of the snout; 0 for most
  double depth;         // body depth at its deepest
  int pictureHeight;    // every piece but the jaw is this tall, centred on y = 0
  int jawWidth, jawHeight;

  double deepestAt;   // fraction of the body length
  double frontRound;  // 2 is an ellipse; larger is blunter
  double peduncle;    // depth just before the tail, as a fraction of depth
  double backShare;   // share of the depth above the centre line
  double dorsalHeight, dorsalStart, dorsalEnd;
  double analHeight;
  double tailSpan;  // half the tail's height
  double tailFork;  // depth of the fork as a fraction of the tail length
  bool whiskers, fringeFins, spots, bands, lateralStripe;
  Colour back, belly, fin, accent;
};

FishLook fishLook(const Species& fish);

// Where a piece's picture sits in fish coordinates (its top left corner).
struct Piece {
  std::string name;  // file name without ".png"
  double left, top;
  int width, height;
};

// 00_mouth, 00_head, then 01..10, in the scene's drawing order.
std::vector<Piece> fishPieces(const FishLook& look);

// The piece's picture; the caller destroys the surface.
cairo_surface_t* drawPiece(const FishLook& look, const Piece& piece);

// thumb.png: the whole fish 480 px wide. shadow.png: its soft dark
// silhouette at half that size, for drawing behind it at twice the scale.
cairo_surface_t* drawThumb(const FishLook& look);
cairo_surface_t* drawShadow(const FishLook& look);

// Writes the pieces to fishDir and the thumbnail and shadow to thumbDir.
bool writeFishPictures(const Species& fish, const std::filesystem::path& fishDir,
                       const std::filesystem::path& thumbDir);

}  // namespace materials
