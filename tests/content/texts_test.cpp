/*
 * Checks the shipped language table from two sides. A regular-expression scan of the game's
 * sources collects getLang calls that give a literal page and number, and each must find a filled
 * Japanese and English text holding the placeholders its statement replaces. The raw lang.dat is
 * also read as plain text, row by row, for what the loaded table cannot show. The fixture loads
 * the shipped data before its first test, and the lookups depend on that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/libs/init.h"
#include "shipped_data.h"

namespace {

namespace data = game::data;

const std::set<std::string> kPages = {"opening", "home",   "area",     "store", "library",
                                      "play",    "config", "tutorial", "share"};

// Collects distinct markers, so a text with "#s" twice gives one entry. Nothing is asked of what
// follows the letter: "#share" would also give "#s".
std::set<std::string> placeholdersIn(const std::string& text) {
  static const std::regex placeholder("#[smwydhi]");
  std::set<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
    found.insert(it->str());
  return found;
}

// One text the game's code asks for, with the placeholders the same statement
// replaces in it.
struct TextCall {
  std::string where;
  std::string page;
  double id;
  std::set<std::string> placeholders;
};

std::vector<TextCall> textCallsIn(const std::string& source, const std::string& file) {
  // The delimiter "re" is needed because the patterns contain a bracket followed by a quote, which
  // would end a plain raw string. The page must be a quoted literal and the id plain digits; a
  // call with a variable page is passed over.
  static const std::regex call(R"re(getLang\s*\(\s*"(\w+)"\s*,\s*(\d+)\s*\))re");
  static const std::regex placeholderLiteral(R"re("(#[smwydhi])")re");
  std::vector<TextCall> calls;
  for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
    const auto start = static_cast<std::size_t>(it->position());
    // The statement runs from the call to the next semicolon, so a placeholder literal counts when
    // it stands after getLang, not before it. With no semicolon left, substr takes the rest of the
    // source.
    const std::string statement = source.substr(start, source.find(';', start) - start);
    TextCall text{file, (*it)[1], std::stod((*it)[2]), {}};
    // The quotes are matched but lie outside the group, so the stored text is #s, the same form
    // that placeholdersIn returns.
    for (std::sregex_iterator p(statement.begin(), statement.end(), placeholderLiteral); p != end; ++p)
      text.placeholders.insert((*p)[1]);
    calls.push_back(text);
  }
  return calls;
}

std::vector<TextCall> textCallsOfTheGame(std::size_t& filesScanned) {
  std::vector<TextCall> calls;
  const auto root = std::filesystem::path(KELPRA_SOURCE_DIR) / "game";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const auto extension = entry.path().extension();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    std::ifstream file(entry.path());
    const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto found =
        textCallsIn(source, std::filesystem::relative(entry.path(), KELPRA_SOURCE_DIR).string());
    calls.insert(calls.end(), found.begin(), found.end());
    ++filesScanned;
  }
  return calls;
}

class Texts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { content::loadShippedData(); }
};

TEST_F(Texts, EveryTextTheCodeAsksForExistsInBothLanguagesWithItsPlaceholders) {
  std::size_t filesScanned = 0;
  const auto calls = textCallsOfTheGame(filesScanned);
  // Without this, a scan that met no source file would pass with nothing checked.
  ASSERT_GT(filesScanned, 0u);
  for (const TextCall& call : calls) {
    SCOPED_TRACE(call.where + ": page \"" + call.page + "\" text " +
                 std::to_string(static_cast<int>(call.id)));
    const auto page = data::Langs.find(call.page);
    // ASSERT, not EXPECT: the next lines dereference the iterator. The first missing page or text
    // therefore ends the whole test.
    ASSERT_NE(page, data::Langs.end());
    const auto text = page->second.find(call.id);
    ASSERT_NE(text, page->second.end());
    EXPECT_FALSE(text->second.lang_jp.empty());
    EXPECT_FALSE(text->second.lang_en.empty());
    for (const std::string& placeholder : call.placeholders) {
      // A set holds no repeats, so a count of 1 means that the placeholder occurs at least once.
      EXPECT_EQ(placeholdersIn(text->second.lang_jp).count(placeholder), 1u) << placeholder;
      EXPECT_EQ(placeholdersIn(text->second.lang_en).count(placeholder), 1u) << placeholder;
    }
  }
}

TEST_F(Texts, ScannerFindsCallsAndTheirPlaceholders) {
  const auto calls = textCallsIn(
      "auto a = replace(utils::getLang(\"home\", 180), \"#s\", gold);\n"
      "auto b = getLang( \"library\" , 130 ); auto c = getLang(Page, 90);",
      "sample.cpp");
  // Three calls are in the sample, but the one whose page is the variable Page does not match.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].page, "home");
  EXPECT_EQ(calls[0].id, 180);
  EXPECT_EQ(calls[0].placeholders, std::set<std::string>{"#s"});
  EXPECT_EQ(calls[1].page, "library");
  EXPECT_TRUE(calls[1].placeholders.empty());
}

// The loader drops a row whose id is not a number without a word, and a second
// row of the same page and id silently replaces the first.
TEST_F(Texts, EveryRowOfTheTextFileIsKeptAndComplete) {
  std::set<std::pair<std::string, std::string>> seen;
  for (const data::Row& row : content::rawFile("lang.dat")) {
    const std::string page = row.text("page");
    const std::string id = row.text("id");
    SCOPED_TRACE("page \"" + page + "\" text " + id);
    EXPECT_TRUE(kPages.count(page));
    EXPECT_TRUE(data::toNumber(id).has_value());
    EXPECT_TRUE(seen.insert({page, id}).second);
    EXPECT_FALSE(row.text("lang_jp").empty());
    EXPECT_FALSE(row.text("lang_en").empty());
    // Whole sets are compared, so a placeholder that stands in just one language fails, whichever
    // language it is.
    EXPECT_EQ(placeholdersIn(row.text("lang_jp")), placeholdersIn(row.text("lang_en")));
  }
  EXPECT_FALSE(seen.empty());
}

// The tutorial's word on the calendar against what the game does: each trip
// and each flight is one step, and a week is defaultWeekStep of them.
TEST_F(Texts, TheTutorialSaysHowManyTripsMakeAWeek) {
  // The phrases below are worded for two steps. If the constant changes, the test stops here, and
  // the tutorial's text has to change with it.
  ASSERT_EQ(game::init::defaultWeekStep, 2);
  const data::LangText& calendar = data::Langs.at("tutorial").at(130);
  EXPECT_NE(calendar.lang_en.find("every two trips or flights"), std::string::npos) << calendar.lang_en;
  EXPECT_NE(calendar.lang_jp.find("2回するごとに1週"), std::string::npos) << calendar.lang_jp;
}

}  // namespace
