#include "game/libs/utils.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/globals.h"

namespace game::utils {

namespace {

bool isMetric() {
  return config::setting.unitname == "cm_kg";
}

std::string fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

double hundredths(double value) {
  return round(value * 100) / 100;
}

}  // namespace

std::string numberText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14g", value);
  return buffer;
}

double round(double value) {
  return std::floor(value + 0.5);
}

std::string calcLength(double mm) {
  if (isMetric()) {
    if (mm > 1000) return numberText(round(mm / 10) / 100) + " m";
    return numberText(mm / 10) + " cm";
  }
  double inches = mm / 10 * 0.3937008;
  if (inches >= 12) return number_format(hundredths(inches * 0.0833333)) + " ft";
  return number_format(hundredths(inches)) + " in";
}

std::string calcWeight(double g) {
  if (isMetric()) {
    if (g > 1000) return numberText(round(g / 10) / 100) + " kg";
    return numberText(g) + " g";
  }
  double ounces = g * 0.0352734;
  if (ounces >= 16) return number_format(hundredths(g * 0.0022045)) + " lb";
  return number_format(hundredths(ounces)) + " oz";
}

std::string calcDistance(double m) {
  return fixed(isMetric() ? m : m * 1.09361, 2);
}

std::string calcTempereture(double c) {
  return fixed(isMetric() ? c : c * 1.8 + 32, 1);
}

std::string number_format(std::string_view value) {
  std::string text(value);
  std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  for (;;) {
    std::size_t end = start;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end - start <= 3) return text;
    text.insert(end - 3, 1, ',');
  }
}

std::string number_format(double value) {
  return number_format(numberText(value));
}

std::string chomp(std::string_view text) {
  auto removeEnding = [&text](std::string_view ending) {
    if (text.ends_with(ending)) text.remove_suffix(ending.size());
  };
  removeEnding("\n");
  removeEnding("\n\r");
  removeEnding("\r");
  removeEnding("\n");
  return std::string(text);
}

std::vector<std::string> split(std::string_view text, char separator) {
  std::string line = chomp(text);
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t at = line.find(separator); at != std::string::npos; at = line.find(separator, start)) {
    if (!(start == 0 && at == 0)) fields.push_back(line.substr(start, at - start));
    start = at + 1;
  }
  if (start < line.size()) fields.push_back(line.substr(start));
  return fields;
}

std::string getLang(std::string_view page, double id) {
  auto texts = data::Langs.find(page);
  if (texts == data::Langs.end()) return "";
  auto text = texts->second.find(id);
  if (text == texts->second.end()) return "";
  return config::setting.lang == "jpn" ? text->second.lang_jp : text->second.lang_en;
}

FishSize getFishSize(double fraction) {
  if (fraction > 0.9) return {"xl", "X-Large"};
  if (fraction > 0.7) return {"l", "Large"};
  if (fraction > 0.4) return {"m", "Medium"};
  return {"s", "Small"};
}

bool checkTutorialProcess(int id) {
  return NowTutorialID == id && !isTutorialOpen;
}

void log(std::string_view message) {
  std::clog << "kelpra: " << message << '\n';
}

}  // namespace game::utils
