// kelpra-balance [--data DIR] [--area AR0001] [--fights N] [--seed S] [--tackle ID,ID,...]
//                [--trips K] [--casts C] [--csv FILE] [--plot FILE.svg]
// Per species of the area (all species without --area): land, snap and escape
// rates, fight seconds and score over N seeded fights, with suited tackle (and
// the "xl" species again on the weakest line) unless --tackle names the items;
// then a new player's trips, buying the tackle the advice asks for.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "game/libs/data.h"
#include "game/libs/init.h"
#include "game/source/play/bite.h"
#include "tools/balance/calibrate.h"
#include "tools/balance/economy.h"
#include "tools/balance/fight_sim.h"

namespace {

namespace gb = game::balance;
namespace data = game::data;

// Main's choice of mode hangs on these defaults: an empty string, a false flag or a zero stands
// for an option that was not given, so a new option needs a default that leaves the ordinary
// species table and trips unchanged.
struct Options {
  std::string dataDir = KELPRA_DATA_DIR;
  std::string area, tackle, csv, plot;
  std::string calibrate;  // the game's program
  std::string fish;       // species ids, comma-separated
  std::string work;       // where the game's runs are kept (and read again)
  bool areas = false;     // the per-area summary instead of the species table
  bool byDistance = false;  // with --calibrate: score per minute by cast distance per area
  bool progression = false;  // new players' gold over minutes, seeds 1 to --seeds
  bool holdStyle = false;    // --style hold: the reel-holder beside autoplay on "l" and "xl" fish
  // seedsUpTo sets how many seeds progression and the calibration go through, counting from 1.
  // They take no notice of `seed` below, which feeds the species table, the area summary and the
  // single trip run.
  int seedsUpTo = 10, jobs = 4;
  // With casts at 0 the calibration jobs fall back to 30 casts, while the trip runs are handed the
  // 0 as it is.
  int fights = 200, trips = 10, casts = 0;
  unsigned long long seed = 1;
  gb::CastDistances distances;
};

// Reads flags in pairs of name and value, and a later flag overwrites an earlier one. An unknown
// flag, a missing value or a value that cannot be read gives false, on which main prints the usage
// and exits with 2.
bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // This flag stands alone, so it has to be handled before the step below that takes the next
    // argument as a value. Any further flag without a value belongs here too.
    if (flag == "--progression") {
      options.progression = true;
      continue;
    }
    // Without this test a flag at the end of the line would read past the last argument.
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
      else if (flag == "--calibrate") options.calibrate = value;
      else if (flag == "--fish") options.fish = value;
      else if (flag == "--work") options.work = value;
      else if (flag == "--report") {
        // Both switches are set from the one value, so the last --report given wins. "distances"
        // takes effect inside calibrate() and "areas" in main, after the calibration has had its
        // turn.
        if (value != "areas" && value != "distances") return false;
        options.areas = value == "areas";
        options.byDistance = value == "distances";
      }
      else if (flag == "--style") {
        // "watch" is the default already; naming it undoes an earlier "hold".
        if (value != "hold" && value != "watch") return false;
        options.holdStyle = value == "hold";
      }
      else if (flag == "--seeds") options.seedsUpTo = std::stoi(value);
      else if (flag == "--jobs") options.jobs = std::max(1, std::stoi(value));
      else if (flag == "--distance") {
        if (!gb::parseDistances(value, options.distances)) return false;
      } else return false;
    } catch (const std::exception&) {
      // std::stoi and std::stoull throw when the text does not begin with a number or the number
      // does not fit the type. Catching that here turns a bad number into the usage message rather
      // than an abort.
      return false;
    }
  }
  return true;
}

// An empty area id means the whole fish table. The result points into the loaded data tables, so
// it stays usable after the vector is gone but not after the tables are loaded again.
std::vector<const data::Row*> speciesOf(const std::string& area) {
  std::vector<const data::Row*> species;
  if (area.empty()) {
    for (const data::Row& fish : data::Fishes) species.push_back(&fish);
    return species;
  }
  for (const data::Row* link : data::getFishArea(area)) {
    // A link to a fish id the fish table does not have is dropped, so callers can use the pointers
    // without a null check.
    if (const data::Row* fish = data::getFish(link->text("fish_id"))) species.push_back(fish);
  }
  return species;
}

// The first area the species lives in.
std::string areaOf(const std::string& fish_id) {
  // Scans the links in table order, so for a species in several areas the order of the table
  // decides. An id with no link gives "", which calibrationJobs takes as a reason to leave the
  // species out.
  for (const data::Row& link : data::FishAreas) {
    if (link.text("fish_id") == fish_id) return link.text("area_id");
  }
  return "";
}

// Rates are printed as fractions from 0 to 1, unlike the area and calibration reports, which print
// percentages. The widths in the heading and in the rows have to be changed together.
void printTable(const std::vector<gb::SpeciesFigures>& rows) {
  std::printf("%-8s %6s %6s %6s %6s %8s %8s %10s  %s\n", "fish", "fights", "land", "snap", "escape", "mean_s",
              "p90_s", "mean_score", "tackle");
  for (const gb::SpeciesFigures& r : rows) {
    std::printf("%-8s %6d %6.3f %6.3f %6.3f %8.1f %8.1f %10.1f  %s\n", r.fish_id.c_str(), r.fights, r.land_rate,
                r.snap_rate, r.escape_rate, r.mean_seconds, r.p90_seconds, r.mean_score, r.tackle.c_str());
  }
}

// Returns the state of the stream: a path that cannot be opened leaves it failed, the writes then
// do nothing, and the one test at the end reports it. The column order in the heading must match
// the order of the values below.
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
  // The bar chart widens with the number of species and pushes the gold curve to the right: 30
  // species take 30 * 14 + 40 = 460 units, the curve starts at 520 and the picture is 940 wide.
  constexpr int kHeight = 300, kChart = 260, kTop = 20;
  const int barWidth = 14, barsWidth = static_cast<int>(rows.size()) * barWidth + 40;
  const int curveLeft = barsWidth + 60, curveWidth = 400;
  std::ofstream out(path);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << curveLeft + curveWidth + 20 << "\" height=\""
      << kHeight + 60 << "\" font-family=\"sans-serif\" font-size=\"10\">\n";
  out << "<text x=\"20\" y=\"14\">land rate per species</text>\n";
  // Dashed marks at land rates of 0.6 and 0.95. SVG's y axis points down, hence the 1 - mark: 0.6
  // is drawn at 20 + 260 * 0.4 = 124 and 0.95 at 33.
  for (double mark : {0.6, 0.95}) {
    const double y = kTop + kChart * (1 - mark);
    out << "<line x1=\"20\" x2=\"" << barsWidth << "\" y1=\"" << y << "\" y2=\"" << y
        << "\" stroke=\"#c33\" stroke-dasharray=\"4 3\"/>\n";
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    // A rectangle is placed by its top edge, so the bar's height is taken off the baseline at 280:
    // a land rate of 0.5 gives a height of 130 starting at y = 150.
    const double h = kChart * rows[i].land_rate, x = 20 + static_cast<double>(i) * barWidth;
    out << "<rect x=\"" << x << "\" y=\"" << kTop + kChart - h << "\" width=\"" << barWidth - 2 << "\" height=\"" << h
        << "\" fill=\"#3a7bd5\"><title>" << rows[i].fish_id << ' ' << rows[i].land_rate << "</title></rect>\n";
    // The translation comes first, so the text turns about its own start and the id reads
    // downwards below its bar.
    out << "<text transform=\"translate(" << x + 9 << ',' << kTop + kChart + 4 << ") rotate(90)\">" << rows[i].fish_id
        << "</text>\n";
  }
  out << "<text x=\"" << curveLeft << "\" y=\"14\">gold after each trip</text>\n";
  // Starting from 1 rather than 0 keeps the division below defined when no trip ends with any
  // gold.
  std::int64_t most = 1;
  for (const gb::TripFigures& trip : run.trips) most = std::max(most, trip.gold);
  out << "<polyline fill=\"none\" stroke=\"#2a2\" stroke-width=\"2\" points=\"";
  for (size_t i = 0; i < run.trips.size(); ++i) {
    // Counting from i + 1 puts the last trip on the right edge: with 10 trips the first point lies
    // 40 units into the curve's 400. With no trips the loop does not run, so nothing is divided by
    // zero.
    const double x = curveLeft + curveWidth * static_cast<double>(i + 1) / static_cast<double>(run.trips.size());
    out << x << ',' << kTop + kChart * (1 - static_cast<double>(run.trips[i].gold) / static_cast<double>(most)) << ' ';
  }
  out << "\"/>\n</svg>\n";
  return static_cast<bool>(out);
}

// Wrapping both the list and the id in commas makes whole ids match: "ab" is not found in "abc,d".
// A space after a comma in the list would stop the id behind it from matching. An empty list lets
// every species through.
bool wanted(const Options& options, const data::Row& fish) {
  return options.fish.empty() || ("," + options.fish + ",").find("," + fish.text("id") + ",") != std::string::npos;
}

// For the last area in the table nextCost and tripsToNext stay 0, since nothing follows it.
struct MidKitTrips {
  double netGold = 0, goldPerMinute = 0;  // a trip's, after its fee, bait and hooks
  std::int64_t nextCost = 0;              // the fare to the next area and its fee
  double tripsToNext = 0;
};

// A null row or a cell without a number counts as 0, so lookups can be passed straight in without
// checking whether they found anything. Fractions are cut off.
std::int64_t goldOf(const data::Row* row, const char* column = "gold") {
  return row ? static_cast<std::int64_t>(row->number(column).value_or(0)) : 0;
}

// Trips in the area with its store's mid-priced kit, over twelve months.
MidKitTrips midKitTrips(const std::string& area_id, const Options& options) {
  MidKitTrips figures;
  // One random source runs through all twelve months, so a month's draws depend on how many the
  // months before it used. The same seed gives the same figures again.
  engine::Random random(options.seed);
  const gb::Kit bought = gb::midPricedKit(area_id);
  // Bait and hook are the two items charged as they are used up; the price of the rest of the kit
  // does not enter the net gold. Either pointer may be null, which perPiece turns into a cost of
  // 0.
  const data::Row* bait = bought.inCategory("IC0002");
  const data::Row* hook = bought.inCategory("IC0005");
  // Gold for one piece of an item sold in packs: a pack of 20 for 100 gold costs 5 a piece. The
  // lower bound of 1 keeps a missing or zero "num" from dividing by zero.
  auto perPiece = [](const data::Row* item) {
    return static_cast<double>(goldOf(item)) / std::max(1.0, item ? item->number("num").value_or(1) : 1);
  };
  const double fee = static_cast<double>(goldOf(data::getArea(area_id), "play_gold"));
  double net = 0, minutes = 0;
  for (int month = 1; month <= 12; ++month) {
    // Each month starts from a fresh copy of the kit, so nothing used in one month is missing in
    // the next. The bought quantities are replaced by 1000 because consumption is paid for below,
    // piece by piece, and not through the stock.
    gb::Kit kit = bought;
    for (auto& [id, units] : kit.held) units = 1000;
    const gb::TripTake take = gb::fishTrip(area_id, month, {}, kit, random);
    // One bait is charged per fight and one hook per snapped line. A take of 500 gold with a fee
    // of 100, 20 fights on bait at 2 and 3 snaps with hooks at 5 nets 500 - 100 - 40 - 15 = 345.
    net += static_cast<double>(take.gold) - fee - take.fights * perPiece(bait) - take.snapped * perPiece(hook);
    minutes += take.seconds / 60;
  }
  figures.netGold = net / 12;
  // Total gold over total minutes, not the mean of twelve monthly rates, so a longer trip counts
  // for more.
  figures.goldPerMinute = net / minutes;
  // The order of the area table is taken as the order of travel. The loop stops one row short so
  // that row i + 1 exists.
  for (size_t i = 0; i + 1 < data::Areas.size(); ++i) {
    if (data::Areas[i].text("area_id") != area_id) continue;
    const std::string next = data::Areas[i + 1].text("area_id");
    figures.nextCost = goldOf(data::getTripCost(area_id, next)) + goldOf(data::getArea(next), "play_gold");
    // 1200 gold to move on at 300 net a trip is 4 trips. When the trips earn nothing or lose gold
    // no number of them would do, and 99 is shown instead.
    figures.tripsToNext = figures.netGold > 0 ? static_cast<double>(figures.nextCost) / figures.netGold : 99;
  }
  return figures;
}

// Per area, with each species' suited tackle and autoplay's casts: the land
// rates, the mean fight by size class, the share a player who holds the reel
// lands of what autoplay lands on "l" and "xl" fish, and the score per minute
// of play by cast distance.
void reportAreas(const Options& options) {
  // The order matters: the index into classes also selects the slots of fight and count, and c >=
  // 3 below means "l" and "xl". The bands have to stay in a form parseDistances accepts and in
  // step with the heading.
  const char* classes[] = {"xs", "s", "m", "l", "xl"};
  const char* bands[] = {"6-10", "10-15", "15-20"};
  std::printf("%-6s %2s %11s  %-34s %9s  %-26s %6s %6s %6s %5s\n", "area", "n", "landed %",
              "mean fight s: xs s m l xl", "hold/auto", "score/min 6-10/10-15/15-20", "trip", "g/min", "next", "trips");
  for (const data::Row& area : data::Areas) {
    const std::string id = area.text("area_id");
    if (!options.area.empty() && id != options.area) continue;
    // low starts at the highest possible rate and high at the lowest, so the first species sets
    // both.
    double low = 1, high = 0, held = 0, autoplayed = 0;
    double fight[5] = {}, count[5] = {}, perMinute[3] = {};
    const std::vector<const data::Row*> species = speciesOf(id);
    for (const data::Row* fish : species) {
      const gb::Tackle tackle = gb::suitedTackle(fish->text("size"));
      const gb::SpeciesFigures f = gb::measureSpecies(*fish, tackle, options.fights, options.seed);
      low = std::min(low, f.land_rate);
      high = std::max(high, f.land_rate);
      for (int c = 0; c < 5; ++c) {
        if (fish->text("size") != classes[c]) continue;
        // Sums the species' own means, to be divided by count when printed, so each species weighs
        // the same within its class.
        fight[c] += f.mean_seconds;
        count[c] += 1;
        if (c >= 3) {
          // The holder gets the same tackle, number of fights and seed as autoplay had above,
          // which leaves the way of playing as the one setting that differs.
          held += gb::measureSpecies(*fish, tackle, options.fights, options.seed, {.holdReel = true}).land_rate;
          autoplayed += f.land_rate;
        }
      }
      for (int b = 0; b < 3; ++b) {
        gb::CastDistances distances;
        gb::parseDistances(bands[b], distances);
        const gb::SpeciesFigures at = gb::measureSpecies(*fish, tackle, options.fights, options.seed, {.distances = distances});
        // Score per cast over the seconds per cast, averaged over the species. A mean score of 50
        // at a land rate of 0.8 has 0.8 * 17.6 + 0.2 * 11.2 = 16.32 s around the fight; with a
        // mean fight of 13.68 s that is 30 s, so 100 a minute. In an area of four species it adds
        // 25 to the band.
        perMinute[b] +=
            60 * at.mean_score / (gb::secondsAroundAFight(at.land_rate) + at.mean_seconds) / species.size();
      }
    }
    std::string fights;
    for (int c = 0; c < 5; ++c) {
      char cell[16];
      // A class with no species in the area shows a dash, since its mean would be 0 / 0. Both
      // branches fill six characters to keep the columns aligned.
      if (count[c]) {
        std::snprintf(cell, sizeof cell, "%6.1f", fight[c] / count[c]);
      } else {
        std::snprintf(cell, sizeof cell, "%6s", "-");
      }
      fights += cell;
    }
    // The dash stays when the area has no "l" or "xl" species, or when autoplay landed none of
    // them and there is nothing to divide by.
    char ratio[16] = "-";
    if (autoplayed > 0) std::snprintf(ratio, sizeof ratio, "%.2f", held / autoplayed);
    const MidKitTrips trips = midKitTrips(id, options);
    std::printf("%-6s %2zu %5.1f-%5.1f  %-34s %9s  %6.1f / %6.1f / %6.1f %6.0f %6.1f %6lld %5.1f\n", id.c_str(),
                species.size(), 100 * low, 100 * high, fights.c_str(), ratio, perMinute[0], perMinute[1],
                perMinute[2], trips.netGold, trips.goldPerMinute, static_cast<long long>(trips.nextCost),
                trips.tripsToNext);
  }
}

// New players' gold over the minutes of play, one line per seed, each
// arrival in a new area marked; and the minutes to each area.
bool writeProgressionPlot(const std::string& path, const std::vector<gb::EconomyRun>& runs) {
  constexpr double kLeft = 70, kTop = 30, kWidth = 820, kHeight = 420;
  // Both maxima are taken over all runs, so the lines share one scale and can be compared.
  // Starting from 1 keeps x and y from dividing by zero when there are no trips or no gold.
  double lastMinute = 1;
  std::int64_t most = 1;
  for (const gb::EconomyRun& run : runs) {
    for (const gb::TripFigures& trip : run.trips) {
      lastMinute = std::max(lastMinute, trip.minutes);
      most = std::max(most, trip.gold);
    }
  }
  // These map play to picture coordinates: minute 0 falls on x = 70 and the last minute on 890,
  // while no gold falls on y = 450 and the most gold on 30. The 160 units added to the width leave
  // room for the seed labels on the right.
  auto x = [&](double minutes) { return kLeft + kWidth * minutes / lastMinute; };
  auto y = [&](double gold) { return kTop + kHeight * (1 - gold / static_cast<double>(most)); };
  std::ofstream out(path);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kLeft + kWidth + 160 << "\" height=\""
      << kTop + kHeight + 60 << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << kLeft << "\" y=\"18\">gold after each trip over minutes of play, a new player per seed;"
      << " dots: arrival in the next area</text>\n"
      << "<line x1=\"" << kLeft << "\" y1=\"" << kTop + kHeight << "\" x2=\"" << kLeft + kWidth << "\" y2=\""
      << kTop + kHeight << "\" stroke=\"black\"/>\n<line x1=\"" << kLeft << "\" y1=\"" << kTop << "\" x2=\"" << kLeft
      << "\" y2=\"" << kTop + kHeight << "\" stroke=\"black\"/>\n";
  for (int tick = 0; tick <= 5; ++tick) {
    const double minutes = lastMinute * tick / 5, gold = static_cast<double>(most) * tick / 5;
    out << "<text x=\"" << x(minutes) - 10 << "\" y=\"" << kTop + kHeight + 16 << "\">" << std::lround(minutes)
        << "</text>\n<text x=\"4\" y=\"" << y(gold) + 4 << "\">" << std::llround(gold) << "</text>\n";
  }
  out << "<text x=\"" << kLeft + kWidth / 2 - 40 << "\" y=\"" << kTop + kHeight + 34 << "\">minutes of play</text>\n";
  const char* colours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                           "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
  for (size_t r = 0; r < runs.size(); ++r) {
    // The 10 must equal the number of colours above. Beyond ten runs the colours repeat, so seed
    // 11 looks like seed 1.
    const char* colour = colours[r % 10];
    // The line begins at minute 0 with no gold, ahead of the first trip's point, so even a run
    // without trips yields a valid polyline.
    out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.5\" points=\"" << x(0) << ','
        << y(0);
    for (const gb::TripFigures& trip : runs[r].trips) out << ' ' << x(trip.minutes) << ',' << y(static_cast<double>(trip.gold));
    out << "\"/>\n";
    // An arrival carries no gold figure here, so the height of its dot is looked up from the trip
    // with the same number. If no trip matches, the dot sits on the zero line.
    for (const gb::Arrival& arrival : runs[r].arrivals) {
      double gold = 0;
      for (const gb::TripFigures& trip : runs[r].trips)
        if (trip.trip == arrival.trip) gold = static_cast<double>(trip.gold);
      out << "<circle cx=\"" << x(arrival.minutes) << "\" cy=\"" << y(gold) << "\" r=\"3\" fill=\"" << colour
          << "\"><title>seed " << r + 1 << ": " << arrival.area_id << "</title></circle>\n";
    }
    // The label is the run's position plus one, which is its true seed because progression()
    // appends the runs in order from seed 1. The dots' titles and the stall messages count on the
    // same order.
    out << "<text x=\"" << kLeft + kWidth + 10 << "\" y=\"" << kTop + 14 * static_cast<double>(r + 1) << "\" fill=\""
        << colour << "\">seed " << r + 1 << "</text>\n";
  }
  out << "</svg>\n";
  return static_cast<bool>(out);
}

// Plays one whole economy run per seed first, then gathers the arrivals area by area. A stalled
// seed is reported but does not change the exit code; a plot that cannot be written does.
int progression(const Options& options) {
  std::vector<gb::EconomyRun> runs;
  for (int seed = 1; seed <= options.seedsUpTo; ++seed)
    runs.push_back(gb::runEconomy(options.trips, {.distances = options.distances, .casts = options.casts},
                                  static_cast<std::uint64_t>(seed)));
  std::printf("minutes of play to reach each area (a new player from no gold, seeds 1-%d)\n", options.seedsUpTo);
  std::printf("%-6s %8s %8s %8s %8s  %s\n", "area", "reached", "fastest", "median", "slowest", "median trips");
  // Starts at the second area, as the first is where a new player begins.
  for (size_t a = 1; a < data::Areas.size(); ++a) {
    const std::string id = data::Areas[a].text("area_id");
    std::vector<double> minutes;
    std::vector<int> trips;
    for (const gb::EconomyRun& run : runs) {
      for (const gb::Arrival& arrival : run.arrivals) {
        if (arrival.area_id != id) continue;
        minutes.push_back(arrival.minutes);
        trips.push_back(arrival.trip);
      }
    }
    // Areas that no seed reached must leave the loop here: front(), back() and the median index
    // below need at least one value.
    if (minutes.empty()) {
      std::printf("%-6s %8s\n", id.c_str(), "0");
      continue;
    }
    // The two lists are sorted apart from each other, so the median minutes and the median trips
    // may come from different seeds.
    std::sort(minutes.begin(), minutes.end());
    std::sort(trips.begin(), trips.end());
    // "Reached" reads as 7/10 for seven of ten seeds, and the other figures cover those seven
    // alone. With an even count the median is the upper of the two middle values: of 10 it is the
    // sixth.
    std::printf("%-6s %5zu/%-2zu %8.0f %8.0f %8.0f  %d\n", id.c_str(), minutes.size(), runs.size(), minutes.front(),
                minutes[minutes.size() / 2], minutes.back(), trips[trips.size() / 2]);
  }
  for (size_t r = 0; r < runs.size(); ++r) {
    if (!runs[r].stalledAt.empty()) std::printf("seed %zu stalled: the fee of %s could not be paid\n", r + 1, runs[r].stalledAt.c_str());
  }
  if (!options.plot.empty() && !writeProgressionPlot(options.plot, runs)) {
    std::cerr << "could not write " << options.plot << "\n";
    return 1;
  }
  return 0;
}

// Every job's seeds played in the game, `jobs` runs at a time.
std::vector<gb::GameRuns> playInGame(const std::vector<gb::CalibrationJob>& jobs, int seeds, int parallel) {
  // One slot per job and seed, laid out job by job: with 3 seeds, slot 7 is job 7 / 3 = 2 and seed
  // 7 % 3 + 1 = 2. The vector gets its full size before the threads start, so each writes to its
  // own slot without a lock and nothing is moved in memory.
  std::vector<gb::GameRuns> runs(jobs.size() * static_cast<size_t>(seeds));
  // The workers draw their slots from this shared counter. Its increment is atomic, so no slot is
  // handed out twice, and a worker held up by a long run does not keep the others waiting.
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < parallel; ++w) {
    // The lambda refers to this function's locals, so the threads have to be joined before it
    // returns. With no workers at all the results would stay blank, which is why --jobs is held to
    // at least 1.
    workers.emplace_back([&] {
      for (size_t i = next++; i < runs.size(); i = next++)
        gb::playSeed(jobs[i / static_cast<size_t>(seeds)], static_cast<int>(i % static_cast<size_t>(seeds)) + 1, runs[i]);
    });
  }
  // The merging below reads what the threads wrote, so it has to wait for all of them.
  for (std::thread& worker : workers) worker.join();
  std::vector<gb::GameRuns> perJob(jobs.size());
  // Merging in slot order, not in order of finishing, keeps a job's fights in seed order however
  // the threads were scheduled.
  for (size_t i = 0; i < runs.size(); ++i) {
    gb::GameRuns& job = perJob[i / static_cast<size_t>(seeds)];
    job.fights.insert(job.fights.end(), runs[i].fights.begin(), runs[i].fights.end());
    job.secondsAround += runs[i].secondsAround;
    job.timedCasts += runs[i].timedCasts;
    job.playSeconds += runs[i].playSeconds;
  }
  return perJob;
}

// The game's traced fights played again in the simulator.
struct Replayed {
  gb::PlayFigures game, figures;  // the traced fights in the game and played again
  int traced = 0, same = 0;
};

// Feeds the draws recorded in each game fight to the simulator and counts the fights that come out
// the same. Game and replay figures are gathered over the same fights, so verdictOn can compare
// them directly.
Replayed replayAll(const gb::CalibrationJob& job, const std::vector<gb::GameFight>& fights) {
  Replayed replayed;
  gb::FightSetup setup = gb::setupFor(job.tackle);
  // The replay must play in the style the game was run in; with another way of winding, the
  // recorded draws would meet different decisions.
  setup.holdReel = job.style == gb::Style::Hold;
  for (const gb::GameFight& fight : fights) {
    // A fight logged without its draws cannot be replayed. It is left out of both sets of figures,
    // so they still cover the same fights.
    if (fight.draws.empty()) continue;
    const gb::FightOutcome outcome = gb::replay(fight, setup);
    ++replayed.traced;
    replayed.same += gb::sameFight(fight, outcome);
    // The simulator's side uses fightSeconds, the whole seconds the game's log counts, because its
    // exact seconds would differ from the log by the rounding alone.
    replayed.game.add(fight.ending, fight.seconds, fight.cast);
    replayed.figures.add(outcome.ending, outcome.fightSeconds, fight.cast);
  }
  return replayed;
}

// One job per species that passes --fish and the size filter, where an empty filter lets all sizes
// through. Calls that differ in style alone give the same species in the same order, which
// compareStyles needs to pair its results.
std::vector<gb::CalibrationJob> calibrationJobs(const Options& options, const std::string& work, gb::Style style,
                                                const std::vector<std::string>& classes = {}) {
  std::vector<gb::CalibrationJob> jobs;
  for (const data::Row* fish : speciesOf(options.area)) {
    if (!wanted(options, *fish)) continue;
    if (!classes.empty() && std::find(classes.begin(), classes.end(), fish->text("size")) == classes.end()) continue;
    // Without --area a species is fished in the first area it is linked to; one linked to no area
    // cannot be fished and is skipped.
    const std::string area = options.area.empty() ? areaOf(fish->text("id")) : options.area;
    if (area.empty()) continue;
    // Earlier runs are reused only when --work names a folder, as the default folder belongs to
    // this process and is deleted at the end.
    jobs.push_back({.game = options.calibrate, .work = work, .label = fish->text("id"), .area_id = area, .fish = {fish},
                    .tackle = options.tackle.empty() ? gb::suitedTackle(fish->text("size"))
                                                     : gb::namedTackle(options.tackle),
                    .style = style, .casts = options.casts > 0 ? options.casts : 30,
                    .reuse = !options.work.empty()});
  }
  return jobs;
}

// The process id in the default name keeps two calibrations running side by side out of each
// other's files, and gives the same folder on each call within one process. Callers delete the
// folder only when --work was not given, so a folder the user named is kept.
std::string workFolder(const Options& options) {
  return !options.work.empty()
             ? options.work
             : (std::filesystem::temp_directory_path() / ("kelpra-calibrate-" + std::to_string(getpid()))).string();
}

// Autoplay and a player who holds the reel throughout, on each "l" and "xl"
// species in the game and in the simulator: their land rates, and per area
// the holder's share of what autoplay lands (summed over the species).
int compareStyles(const Options& options) {
  const std::string work = workFolder(options);
  const std::vector<std::string> large = {"l", "xl"};
  const std::vector<gb::CalibrationJob> watching = calibrationJobs(options, work, gb::Style::Watch, large);
  const std::vector<gb::CalibrationJob> holding = calibrationJobs(options, work, gb::Style::Hold, large);
  std::vector<gb::CalibrationJob> both = watching;
  // The holder's jobs follow autoplay's in one list so that both share the worker threads. With 12
  // species, the results for species 0 are at 0 for autoplay and at 12 for the holder.
  both.insert(both.end(), holding.begin(), holding.end());
  const std::vector<gb::GameRuns> played = playInGame(both, options.seedsUpTo, options.jobs);
  std::printf("%-8s %-6s %-4s %6s %7s %7s %6s %7s %7s %6s %9s\n", "fish", "area", "size", "game_n", "auto%", "hold%",
              "ratio", "sim_a%", "sim_h%", "ratio", "same");
  struct AreaSums {
    double game[2] = {}, simulated[2] = {};
  };
  std::map<std::string, AreaSums> areas;
  int traced = 0, same = 0;
  // Where autoplay landed nothing the ratio is 0 rather than a division by zero, and 0 passes the
  // two-thirds test below.
  auto ratio = [](double held, double autoplayed) { return autoplayed > 0 ? held / autoplayed : 0; };
  for (size_t i = 0; i < watching.size(); ++i) {
    const gb::PlayFigures gameAuto = gb::figuresOf(played[i]);
    const gb::PlayFigures gameHold = gb::figuresOf(played[watching.size() + i]);
    const gb::PlayFigures simAuto = gb::playInSimulator(watching[i], options.seedsUpTo, 300);
    const gb::PlayFigures simHold = gb::playInSimulator(holding[i], options.seedsUpTo, 300);
    const Replayed replayed = replayAll(holding[i], played[watching.size() + i].fights);
    traced += replayed.traced;
    same += replayed.same;
    // The map creates an area's sums at zero on first use and later lists the areas sorted by id.
    // Index 0 is autoplay and 1 the holder.
    AreaSums& sums = areas[watching[i].area_id];
    // Rates are added, not landed fish, so a species with few fights weighs as much as one with
    // many. Two species at 0.9 and 0.6 for autoplay and 0.5 and 0.4 for the holder give 0.9 / 1.5
    // = 0.6.
    sums.game[0] += gameAuto.landRate();
    sums.game[1] += gameHold.landRate();
    sums.simulated[0] += simAuto.landRate();
    sums.simulated[1] += simHold.landRate();
    char sameCell[24];
    std::snprintf(sameCell, sizeof sameCell, "%d/%d", replayed.same, replayed.traced);
    std::printf("%-8s %-6s %-4s %6d %7.1f %7.1f %6.2f %7.1f %7.1f %6.2f %9s\n", watching[i].label.c_str(),
                watching[i].area_id.c_str(), watching[i].fish.front()->text("size").c_str(), gameHold.fights,
                100 * gameAuto.landRate(), 100 * gameHold.landRate(), ratio(gameHold.landRate(), gameAuto.landRate()),
                100 * simAuto.landRate(), 100 * simHold.landRate(), ratio(simHold.landRate(), simAuto.landRate()),
                sameCell);
  }
  std::printf("\nthe reel-holder's land rate over autoplay's, \"l\" and \"xl\" species summed per area:\n");
  std::printf("%-6s %6s %6s  %s\n", "area", "game", "sim", "at most two thirds in the game");
  int over = 0;
  for (const auto& [area, sums] : areas) {
    const double inGame = ratio(sums.game[1], sums.game[0]);
    // The game's figures alone decide; the simulator's ratio is printed beside them for
    // comparison. The 2.0 matters, since 2 / 3 in whole numbers is 0.
    over += inGame > 2.0 / 3;
    std::printf("%-6s %6.2f %6.2f  %s\n", area.c_str(), inGame, ratio(sums.simulated[1], sums.simulated[0]),
                inGame <= 2.0 / 3 ? "yes" : "NO");
  }
  std::printf("held fights played again the same in the simulator: %d of %d\n", same, traced);
  // The string built for the second case lives until the end of the whole printf statement, so its
  // c_str() is still valid when printed. Taking the pointer into a variable first would leave it
  // dangling.
  std::printf("reel-holder: %s\n", over == 0 ? "at most two thirds of autoplay's land rate in every area"
                                             : (std::to_string(over) + " areas above two thirds").c_str());
  if (options.work.empty()) std::filesystem::remove_all(work);
  return over == 0 ? 0 : 1;
}

// Score per minute by cast distance per area, in the game and in the
// simulator: for each size class living in the area, autoplay on the class's
// suited tackle hooks the class's species in turn, casting at distances spread
// evenly over the band, one run of each.
int distanceReport(const Options& options) {
  const char* bands[] = {"6-10", "10-15", "15-20"};
  const std::string work = workFolder(options);
  // At least one run per band, because the spacing of the casts below divides by this number.
  const int runs = std::max(1, options.seedsUpTo);
  std::vector<gb::CalibrationJob> jobs;
  // Entry i gives the area and band of jobs[i], so the two lists have to grow together in the
  // innermost loop.
  std::vector<std::pair<std::string, int>> areaBand;  // of each job
  for (const data::Row& area : data::Areas) {
    const std::string id = area.text("area_id");
    if (!options.area.empty() && id != options.area) continue;
    for (const char* size : {"xs", "s", "m", "l", "xl"}) {
      std::vector<const data::Row*> fish;
      for (const data::Row* species : speciesOf(id))
        if (species->text("size") == size) fish.push_back(species);
      if (fish.empty()) continue;
      for (int b = 0; b < 3; ++b) {
        gb::CastDistances band;
        gb::parseDistances(bands[b], band);
        // How many cast steps the band spans: from 6 to 10 m in steps of 25 cm that is 400 / 25 =
        // 16.
        const int steps = (band.high - band.low) / game::play::kCastStep;
        for (int run = 0; run < runs; ++run) {
          // Each run casts at the middle of its equal share of the band, rounded to a step. With
          // 16 steps and 4 runs the steps are 2, 6, 10 and 14, so 6.5, 7.5, 8.5 and 9.5 m. The
          // result stays between 0 and steps - 1, so the upper edge is left to the next band and a
          // 10 m cast counts only in 10-15.
          const game::play::Centimetres cast =
              band.low + game::play::kCastStep * static_cast<int>(std::lround(steps * (run + 0.5) / runs - 0.5));
          // The job takes a hold time, not a distance, so the distance is turned into the hold
          // that produces it. The hold also goes into the label, which tells the runs of one area
          // and size apart.
          const int hold = gb::holdForDistance(cast);
          jobs.push_back({.game = options.calibrate, .work = work,
                          .label = id + "-" + size + "-" + std::to_string(hold) + "ms", .area_id = id, .fish = fish,
                          .tackle = gb::suitedTackle(size), .casts = options.casts > 0 ? options.casts : 30,
                          .castHoldMs = hold, .reuse = !options.work.empty()});
          areaBand.emplace_back(id, b);
        }
      }
    }
  }
  // One seed per job: the runs of a band differ by their cast distance instead.
  const std::vector<gb::GameRuns> played = playInGame(jobs, 1, options.jobs);
  std::map<std::string, std::array<gb::PlayFigures, 3>> game, simulated;
  for (size_t i = 0; i < jobs.size(); ++i) {
    // Runs of all size classes and distances of a band are added up in one place per area. Both
    // maps are filled with the same keys, so the lookup in `simulated` when printing finds an
    // entry for each area in `game`.
    game[areaBand[i].first][areaBand[i].second].add(gb::figuresOf(played[i]));
    simulated[areaBand[i].first][areaBand[i].second].add(gb::playInSimulator(jobs[i], 3, 100));
  }
  std::printf("score per minute of casting by cast distance (each size class of the area on its suited tackle)\n");
  std::printf("%-6s  %-24s  %-24s  %s\n", "area", "game 6-10/10-15/15-20 m", "sim 6-10/10-15/15-20 m", "game casts");
  for (const auto& [area, figures] : game) {
    const auto& sim = simulated[area];
    std::printf("%-6s  %6.1f / %6.1f / %6.1f  %6.1f / %6.1f / %6.1f  %d\n", area.c_str(), figures[0].scorePerMinute(),
                figures[1].scorePerMinute(), figures[2].scorePerMinute(), sim[0].scorePerMinute(),
                sim[1].scorePerMinute(), sim[2].scorePerMinute(),
                figures[0].fights + figures[1].fights + figures[2].fights);
  }
  if (options.work.empty()) std::filesystem::remove_all(work);
  return 0;
}

// The verdict on one species: the game's traced fights played again must be
// the same fights, and the simulator on its own draws must be within the
// tolerances or within its sampling error of them.
struct SpeciesVerdict {
  std::string text;
  bool differs = false;
};

// The checks go from strict to lenient. A replay uses the game's own draws, so chance cannot
// excuse a difference there and it is reported first; sampling error is allowed for only when the
// simulator rolled its own draws.
SpeciesVerdict verdictOn(const gb::PlayFigures& game, const Replayed& replayed, const gb::PlayFigures& simulated) {
  if (game.fights == 0) return {"differs: no fights in the game", true};
  // With no traced fights there is nothing to replay, and the verdict rests on the sampled figures
  // alone.
  if (replayed.traced > 0) {
    const std::string replay = gb::disagreement(replayed.game, replayed.figures);
    if (!replay.empty()) return {"differs: played again, " + replay, true};
  }
  const gb::SampledVerdict sampled = gb::sampledDisagreement(game, simulated);
  if (sampled.outside.empty()) return {"agrees", false};
  if (!sampled.beyondSampling) return {"agrees within sampling error (" + sampled.outside + ")", false};
  return {"differs: " + sampled.outside, true};
}

// Each species of the area (or of --fish) in the game and in the simulator,
// side by side; exit 1 when any differs.
int calibrate(const Options& options) {
  // The two special reports take over the whole run. If both are asked for, the style comparison
  // wins.
  if (options.holdStyle) return compareStyles(options);
  if (options.byDistance) return distanceReport(options);
  const std::string work = workFolder(options);
  const std::vector<gb::CalibrationJob> jobs = calibrationJobs(options, work, gb::Style::Watch);
  const std::vector<gb::GameRuns> played = playInGame(jobs, options.seedsUpTo, options.jobs);
  std::printf("%-8s %-6s %-4s %6s %6s %5s %6s %7s %5s %7s %6s %6s %7s %9s  %s\n", "fish", "area", "size", "game_n",
              "game%", "±", "sim%", "game_s", "±", "sim_s", "cast_g", "cast_s", "around", "same", "verdict");
  int differing = 0, timed = 0, traced = 0, same = 0;
  double around = 0;
  gb::PlayFigures allGame, allSimulated;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const gb::PlayFigures game = gb::figuresOf(played[i]);
    const Replayed replayed = replayAll(jobs[i], played[i].fights);
    const gb::PlayFigures simulated = gb::playInSimulator(jobs[i], options.seedsUpTo, 300);
    const SpeciesVerdict verdict = verdictOn(game, replayed, simulated);
    // The verdict's bool adds 0 or 1, so this counts the species that differ; the exit code below
    // depends on it.
    differing += verdict.differs;
    around += played[i].secondsAround;
    timed += played[i].timedCasts;
    traced += replayed.traced;
    same += replayed.same;
    allGame.add(game);
    allSimulated.add(simulated);
    char sameCell[24];
    std::snprintf(sameCell, sizeof sameCell, "%d/%d", replayed.same, replayed.traced);
    // Land rates and their errors are fractions, so 200 makes two standard errors in percent: an
    // error of 0.02 is shown as ±4.0. Fight times are in seconds already and take a plain 2. A
    // species without timed casts shows 0 for the seconds around the fight.
    std::printf("%-8s %-6s %-4s %6d %6.1f %5.1f %6.1f %7.2f %5.2f %7.2f %6.2f %6.2f %7.1f %9s  %s\n",
                jobs[i].label.c_str(), jobs[i].area_id.c_str(), jobs[i].fish.front()->text("size").c_str(),
                game.fights, 100 * game.landRate(), 200 * game.landError(), 100 * simulated.landRate(),
                game.meanFight(), 2 * game.fightError(), simulated.meanFight(), game.meanCast(), simulated.meanCast(),
                played[i].timedCasts ? played[i].secondsAround / played[i].timedCasts : 0, sameCell,
                verdict.text.c_str());
  }
  std::printf("(±: twice the standard error of the game's figure at its number of fights)\n");
  // Total seconds over total casts, so each timed cast weighs the same whichever species it was
  // for.
  std::printf("seconds of a cast besides the fight in the game: %.1f (over %d casts)\n", timed ? around / timed : 0,
              timed);
  std::printf("all species together: land %.1f %% (±%.1f) in the game, %.1f %% in the simulator; mean fight %.2f s "
              "(±%.2f) in the game, %.2f s in the simulator; cast %.2f m in the game, %.2f m in the simulator\n",
              100 * allGame.landRate(), 200 * allGame.landError(), 100 * allSimulated.landRate(), allGame.meanFight(),
              2 * allGame.fightError(), allSimulated.meanFight(), allGame.meanCast(), allSimulated.meanCast());
  std::printf("traced fights played again the same in the simulator: %d of %d\n", same, traced);
  std::printf("%s\n", differing == 0 ? "calibration: the simulator agrees with the game"
                                      : ("calibration: " + std::to_string(differing) + " of " +
                                         std::to_string(jobs.size()) + " species differ").c_str());
  if (options.work.empty()) std::filesystem::remove_all(work);
  return differing == 0 ? 0 : 1;
}

}  // namespace

// The options are read before the data because they name its folder, and the data is loaded before
// any mode runs because they all look up the tables. Exit codes are 2 for bad usage and 1 for
// missing data, an output that cannot be written or a calibration that fails.
int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::cerr << "usage: kelpra-balance [--data DIR] [--area ID] [--fights N] [--seed S] [--tackle ID,ID,...]"
                 " [--trips K] [--casts C] [--distance M|M-M] [--csv FILE] [--plot FILE.svg]\n"
                 "       kelpra-balance --calibrate GAME [--area ID] [--fish ID,ID] [--tackle ID,...] [--seeds N]"
                 " [--casts C] [--jobs J] [--work DIR] [--style hold | --report distances]\n"
                 "       kelpra-balance --report areas [--area ID] [--fights N] [--seed S]\n"
                 "       kelpra-balance --progression [--seeds N] [--trips K] [--casts C] [--distance M|M-M]"
                 " [--plot FILE.svg]\n";
    return 2;
  }
  data::load(options.dataDir);
  // An empty fish table is taken as the sign that the data was not found; without this check the
  // reports would come out empty.
  if (data::Fishes.empty()) {
    std::cerr << "no fish in " << options.dataDir << "/fish.dat\n";
    return 1;
  }
  // The modes exclude one another and the first match wins: calibration, then the area summary,
  // then progression, and otherwise the species table with the trips.
  if (!options.calibrate.empty()) return calibrate(options);
  if (options.areas) {
    reportAreas(options);
    return 0;
  }
  if (options.progression) return progression(options);
  std::vector<gb::SpeciesFigures> rows;
  for (const data::Row* fish : speciesOf(options.area)) {
    if (!wanted(options, *fish)) continue;
    const gb::Tackle tackle =
        options.tackle.empty() ? gb::suitedTackle(fish->text("size")) : gb::namedTackle(options.tackle);
    rows.push_back(gb::measureSpecies(*fish, tackle, options.fights, options.seed, {.distances = options.distances}));
  }
  printTable(rows);
  // Returning here also passes over the tutorial check, the trips and the writing of the --csv and
  // --plot files.
  if (!options.fish.empty()) return 0;  // those species alone
  // With --tackle the user has chosen the items, so the comparison on poor tackle is left out.
  if (options.tackle.empty()) {
    std::vector<gb::SpeciesFigures> mismatched;
    for (const data::Row* fish : speciesOf(options.area)) {
      if (fish->text("size") == "xl")
        mismatched.push_back(
            gb::measureSpecies(*fish, gb::mismatchedTackle(), options.fights, options.seed, {.distances = options.distances}));
    }
    if (!mismatched.empty()) {
      std::printf("\n\"xl\" species on the weakest line:\n");
      printTable(mismatched);
    }
  }
  // The tutorial fish is fought with the starting tackle under the tutorial's rules. --distance is
  // not passed on, so this check uses autoplay's casts whatever was asked for above.
  if (const data::Row* tutorialFish = data::getFish(game::init::tutorialFishID)) {
    const gb::SpeciesFigures tutorial = gb::measureSpecies(
        *tutorialFish, gb::namedTackle(gb::startingTackleIds()), options.fights, options.seed, {.tutorialDone = false});
    // Multiplying the rate by the number of fights gives back the count of landings: 0.985 of 200
    // is 197.
    std::printf("tutorial fish %s: landed in %.0f of %d tutorial runs\n", tutorial.fish_id.c_str(),
                tutorial.land_rate * tutorial.fights, tutorial.fights);
  }
  const gb::EconomyRun run = gb::runEconomy(options.trips, {.distances = options.distances, .casts = options.casts}, options.seed);
  std::printf("\n%5s %8s %8s %6s  %-9s %s\n", "trip", "gold", "diamonds", "areas", "next area", "tackle");
  for (const gb::TripFigures& trip : run.trips) {
    // The casts to long long match %lld on platforms where std::int64_t is a plain long.
    std::printf("%5d %8lld %8lld %6d  %-9s %s\n", trip.trip, static_cast<long long>(trip.gold),
                static_cast<long long>(trip.diamonds), trip.areasReached, trip.area_id.c_str(),
                trip.tackle.c_str());
  }
  if (!run.stalledAt.empty()) std::printf("stalled: the fee of %s could not be paid\n", run.stalledAt.c_str());
  // A count of 0 stands for the second area not having been reached in the trips played.
  if (run.tripsToSecondArea > 0) {
    std::printf("trips to the second area: %d\n", run.tripsToSecondArea);
  } else {
    std::printf("trips to the second area: not within %d trips\n", options.trips);
  }
  // The file holds the main table's rows, without the "xl" species on the weakest line. If it
  // cannot be written the plot is not attempted either.
  if (!options.csv.empty() && !writeCsv(options.csv, rows)) {
    std::cerr << "could not write " << options.csv << "\n";
    return 1;
  }
  // The plot comes last because it draws on both the species rows and the finished trip run.
  if (!options.plot.empty() && !writePlot(options.plot, rows, run)) {
    std::cerr << "could not write " << options.plot << "\n";
    return 1;
  }
  return 0;
}
