#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small operations that every scene uses. utils keeps no state: it reads the
// player's settings (config::setting) at each call, so a change of units or
// language shows on the next call.
namespace game::utils {

// Numbers in display form: at most 14 significant digits, no trailing zeros.
std::string numberText(double value);

// Rounds half up, as every game value is rounded.
double round(double value);

// Length in millimetres, weight in grams, distance in metres, temperature in
// degrees Celsius, as display texts in the player's units.
std::string calcLength(double mm);
std::string calcWeight(double g);
std::string calcDistance(double m);
std::string calcTempereture(double c);

// Puts a comma before every group of three digits of the leading whole part.
std::string number_format(std::string_view value);
std::string number_format(double value);

// Removes one trailing line ending (LF, LF CR, CR, LF, each once, in that order).
std::string chomp(std::string_view text);

// Splits a data line at a one-character separator. A leading separator gives no
// empty first field and a trailing one no empty last field; empty fields
// between two separators stay.
std::vector<std::string> split(std::string_view text, char separator);

// The text of page and number in the player's language, empty when missing.
std::string getLang(std::string_view page, double id);

struct FishSize {
  std::string size;
  std::string size_text;
};
// The size class of a hooked fish from its size fraction (0 to 1).
FishSize getFishSize(double fraction);

// A taught control may act when its tutorial step is current and the step's
// window is closed.
bool checkTutorialProcess(int id);

// Writes a line to the debug log.
void log(std::string_view message);

}  // namespace game::utils
