// kelpra-balance [--data DIR] [--area AR0001] [--fights N] [--seed S] [--tackle ID,ID,...]
//                [--trips K] [--casts C] [--csv FILE] [--plot FILE.svg]
// Per species of the area (all species without --area): land, snap and escape
// rates, fight seconds and score over N seeded fights, with suited tackle (and
// the "xl" species again on the weakest line) unless --tackle names the items;
// then a new player's trips, buying the tackle the advice asks for.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/libs/data.h"
#include "game/libs/init.h"
#include "tools/balance/economy.h"
#include "tools/balance/fight_sim.h"

namespace {

namespace gb = game::balance;
namespace data = game::data;

struct Options {
  std::string dataDir = KELPRA_DATA_DIR;
  std::string area, tackle, csv, plot;
  int fights = 200, trips = 10, casts = 30;
  unsigned long long seed = 1;
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    try {
      if (flag == "--data") options.dataDir = value;
      else if (flag == "--area") options.area = value;
      else if (flag == "--tackle") options.tackle = value;
      else if (flag == "--csv") options.csv = value;
      else if (flag == "--plot") options.plot = value;
      else if (flag == "--fights") options.fights = std::stoi(value);
      else if (flag == "--trips") options.trips = std::stoi(value);
      else if (flag == "--casts") options.casts = std::stoi(value);
      else if (flag == "--seed") options.seed = std::stoull(value);
      else return false;
    } catch (const std::exception&) {
      return false;
    }
  }
  return true;
}

std::vector<const data::Row*> speciesOf(const std::string& area) {
  std::vector<const data::Row*> species;
  if (area.empty()) {
    for (const data::Row& fish : data::Fishes) species.push_back(&fish);
    return species;
  }
  for (const data::Row* link : data::getFishArea(area)) {
    if (const data::Row* fish = data::getFish(link->text("fish_id"))) species.push_back(fish);
  }
  return species;
}

void printTable(const std::vector<gb::SpeciesFigures>& rows) {
  std::printf("%-8s %6s %6s %6s %6s %8s %8s %10s  %s\n", "fish", "fights", "land", "snap", "escape", "mean_s",
              "p90_s", "mean_score", "tackle");
  for (const gb::SpeciesFigures& r : rows) {
    std::printf("%-8s %6d %6.3f %6.3f %6.3f %8.1f %8.1f %10.1f  %s\n", r.fish_id.c_str(), r.fights, r.land_rate,
                r.snap_rate, r.escape_rate, r.mean_seconds, r.p90_seconds, r.mean_score, r.tackle.c_str());
  }
}

bool writeCsv(const std::string& path, const std::vector<gb::SpeciesFigures>& rows) {
  std::ofstream out(path);
  out << "fish,tackle,fights,land_rate,snap_rate,escape_rate,mean_seconds,p90_seconds,mean_score\n";
  for (const gb::SpeciesFigures& r : rows) {
    out << r.fish_id << ',' << r.tackle << ',' << r.fights << ',' << r.land_rate << ',' << r.snap_rate << ','
        << r.escape_rate << ',' << r.mean_seconds << ',' << r.p90_seconds << ',' << r.mean_score << '\n';
  }
  return static_cast<bool>(out);
}

// Two charts side by side: land rate per species as bars, gold after each trip as a line.
bool writePlot(const std::string& path, const std::vector<gb::SpeciesFigures>& rows, const gb::EconomyRun& run) {
  constexpr int kHeight = 300, kChart = 260, kTop = 20;
  const int barWidth = 14, barsWidth = static_cast<int>(rows.size()) * barWidth + 40;
  const int curveLeft = barsWidth + 60, curveWidth = 400;
  std::ofstream out(path);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << curveLeft + curveWidth + 20 << "\" height=\""
      << kHeight + 60 << "\" font-family=\"sans-serif\" font-size=\"10\">\n";
  out << "<text x=\"20\" y=\"14\">land rate per species</text>\n";
  for (double mark : {0.6, 0.95}) {
    const double y = kTop + kChart * (1 - mark);
    out << "<line x1=\"20\" x2=\"" << barsWidth << "\" y1=\"" << y << "\" y2=\"" << y
        << "\" stroke=\"#c33\" stroke-dasharray=\"4 3\"/>\n";
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const double h = kChart * rows[i].land_rate, x = 20 + static_cast<double>(i) * barWidth;
    out << "<rect x=\"" << x << "\" y=\"" << kTop + kChart - h << "\" width=\"" << barWidth - 2 << "\" height=\"" << h
        << "\" fill=\"#3a7bd5\"><title>" << rows[i].fish_id << ' ' << rows[i].land_rate << "</title></rect>\n";
    out << "<text transform=\"translate(" << x + 9 << ',' << kTop + kChart + 4 << ") rotate(90)\">" << rows[i].fish_id
        << "</text>\n";
  }
  out << "<text x=\"" << curveLeft << "\" y=\"14\">gold after each trip</text>\n";
  std::int64_t most = 1;
  for (const gb::TripFigures& trip : run.trips) most = std::max(most, trip.gold);
  out << "<polyline fill=\"none\" stroke=\"#2a2\" stroke-width=\"2\" points=\"";
  for (size_t i = 0; i < run.trips.size(); ++i) {
    const double x = curveLeft + curveWidth * static_cast<double>(i + 1) / static_cast<double>(run.trips.size());
    out << x << ',' << kTop + kChart * (1 - static_cast<double>(run.trips[i].gold) / static_cast<double>(most)) << ' ';
  }
  out << "\"/>\n</svg>\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::cerr << "usage: kelpra-balance [--data DIR] [--area ID] [--fights N] [--seed S] [--tackle ID,ID,...]"
                 " [--trips K] [--casts C] [--csv FILE] [--plot FILE.svg]\n";
    return 2;
  }
  data::load(options.dataDir);
  if (data::Fishes.empty()) {
    std::cerr << "no fish in " << options.dataDir << "/fish.dat\n";
    return 1;
  }
  std::vector<gb::SpeciesFigures> rows;
  for (const data::Row* fish : speciesOf(options.area)) {
    const gb::Tackle tackle =
        options.tackle.empty() ? gb::suitedTackle(fish->text("size")) : gb::namedTackle(options.tackle);
    rows.push_back(gb::measureSpecies(*fish, tackle, options.fights, options.seed));
  }
  printTable(rows);
  if (options.tackle.empty()) {
    std::vector<gb::SpeciesFigures> mismatched;
    for (const data::Row* fish : speciesOf(options.area)) {
      if (fish->text("size") == "xl")
        mismatched.push_back(gb::measureSpecies(*fish, gb::mismatchedTackle(), options.fights, options.seed));
    }
    if (!mismatched.empty()) {
      std::printf("\n\"xl\" species on the weakest line:\n");
      printTable(mismatched);
    }
  }
  if (const data::Row* tutorialFish = data::getFish(game::init::tutorialFishID)) {
    const gb::SpeciesFigures tutorial = gb::measureSpecies(
        *tutorialFish, gb::namedTackle(gb::startingTackleIds()), options.fights, options.seed, false);
    std::printf("tutorial fish %s: landed in %.0f of %d tutorial runs\n", tutorial.fish_id.c_str(),
                tutorial.land_rate * tutorial.fights, tutorial.fights);
  }
  const gb::EconomyRun run = gb::runEconomy(options.trips, options.casts, options.seed);
  std::printf("\n%5s %8s %8s %6s  %-9s %s\n", "trip", "gold", "diamonds", "areas", "next area", "tackle");
  for (const gb::TripFigures& trip : run.trips) {
    std::printf("%5d %8lld %8lld %6d  %-9s %s\n", trip.trip, static_cast<long long>(trip.gold),
                static_cast<long long>(trip.diamonds), trip.areasReached, trip.area_id.c_str(),
                trip.tackle.c_str());
  }
  if (!run.stalledAt.empty()) std::printf("stalled: the fee of %s could not be paid\n", run.stalledAt.c_str());
  if (run.tripsToSecondArea > 0) {
    std::printf("trips to the second area: %d\n", run.tripsToSecondArea);
  } else {
    std::printf("trips to the second area: not within %d trips\n", options.trips);
  }
  if (!options.csv.empty() && !writeCsv(options.csv, rows)) {
    std::cerr << "could not write " << options.csv << "\n";
    return 1;
  }
  if (!options.plot.empty() && !writePlot(options.plot, rows, run)) {
    std::cerr << "could not write " << options.plot << "\n";
    return 1;
  }
  return 0;
}
