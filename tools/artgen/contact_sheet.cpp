/*
 * Lays pictures out on one sheet, ten to a row below a title band. contactSheet sizes the sheet
 * from the number of pictures and passes each one, with its square from sheetCell, to cell, which
 * renders it, fits it over a checkerboard and prints two caption lines. Sheet height and cell
 * positions are worked out separately from the same constants, so both must keep the same row
 * step.
 */
#include "contact_sheet.h"

#include <algorithm>

#include "paint.h"

namespace artgen {
namespace {

constexpr int kColumns = 10;
constexpr double kCell = 220;
constexpr double kThumb = 190;
constexpr double kCaption = 44;
constexpr double kTitle = 90;

void checkerboard(cairo_t* cr, double x, double y, double size) {
  const double square = 10;
  for (int row = 0; row * square < size; ++row)
    for (int col = 0; col * square < size; ++col) {
      cairo_rectangle(cr, x + col * square, y + row * square, square, square);
      double grey = (row + col) % 2 ? 0.86 : 0.96;
      cairo_set_source_rgb(cr, grey, grey, grey);
      cairo_fill(cr);
    }
}

void cell(cairo_t* cr, const Picture& picture, const SheetCell& at) {
  checkerboard(cr, at.x, at.y, at.size);
  cairo_surface_t* image = render(picture, 1);
  // The 2.0 caps enlargement: a 64 by 64 picture is drawn at 128, while one 380 wide shrinks to
  // 190.
  double scale = std::min({2.0, at.size / picture.width, at.size / picture.height});
  cairo_save(cr);
  cairo_translate(cr, at.x + (at.size - picture.width * scale) / 2,
                  at.y + (at.size - picture.height * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);

  TextStyle caption;
  caption.size = 13;
  caption.fill = palette::ink;
  caption.shadow = false;
  caption.maxWidth = kCell - 8;
  double middle = at.x + at.size / 2, below = at.y + at.size + (kCell - kThumb) / 2;
  text(cr, picture.path, middle, below + 8, caption);
  caption.bold = false;
  caption.fill = palette::grey;
  text(cr, std::to_string(picture.width) + " × " + std::to_string(picture.height), middle, below + 26,
       caption);
}

}  // namespace

SheetCell sheetCell(std::size_t index) {
  double inset = (kCell - kThumb) / 2;
  // Index 12 is column 2 of row 1: x is 2 * 220 + 15 = 455 and y is 90 + 264 + 15 = 369.
  return {static_cast<double>(index % kColumns) * kCell + inset,
          kTitle + static_cast<double>(index / kColumns) * (kCell + kCaption) + inset, kThumb};
}

cairo_surface_t* contactSheet(const std::vector<Picture>& pictures) {
  // Rounds up: 23 pictures give 3 rows, and an empty list gives 0, leaving just the title band.
  int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
  int width = static_cast<int>(kColumns * kCell);
  int height = static_cast<int>(kTitle + rows * (kCell + kCaption));
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  TextStyle title;
  title.size = 40;
  title.fill = palette::navy;
  title.shadow = false;
  text(cr, "Kelpra pictures: " + std::to_string(pictures.size()), width / 2.0, kTitle / 2, title);
  for (std::size_t i = 0; i < pictures.size(); ++i) cell(cr, pictures[i], sheetCell(i));
  cairo_destroy(cr);
  cairo_surface_flush(sheet);
  // The caller owns the sheet and must destroy it.
  return sheet;
}

}  // namespace artgen
