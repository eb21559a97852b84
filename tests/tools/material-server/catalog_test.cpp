/*
 * Loads the catalog from the fixture and from a folder with faulty tables. The first test pins
 * values that the drawing code builds on, the second shows that a bad row or a missing table costs
 * only itself and is named in the log.
 */
#include "catalog.h"

#include <gtest/gtest.h>

#include <fstream>

#include "fixture_tree.h"

namespace materials {
namespace {

TEST(LoadCatalog, ReadsAreasSpeciesAndWhoLivesWhere) {
  Catalog catalog = fixtureCatalog();
  ASSERT_EQ(catalog.areas.size(), 4u);
  EXPECT_EQ(catalog.areas[3].id, "AR0004");
  EXPECT_EQ(catalog.areas[3].name_en, "Cedar River");
  EXPECT_EQ(catalog.areas[3].monthTemperatures.size(), 12u);

  const Species* tuna = catalog.findSpecies("FS0002");
  ASSERT_NE(tuna, nullptr);
  EXPECT_DOUBLE_EQ(tuna->scale, 1.5);
  EXPECT_DOUBLE_EQ(tuna->head_width, 110);
  EXPECT_DOUBLE_EQ(tuna->other_width, 36);
  // Negative, because the mouth lies left of the fish's origin, the centre of its head.
  EXPECT_DOUBLE_EQ(tuna->mouth_x, -38);
  EXPECT_DOUBLE_EQ(tuna->height, 110);
  EXPECT_TRUE(catalog.findSpecies("FS0006")->flat);
  EXPECT_DOUBLE_EQ(tuna->mouth_y, 6);

  // The order counts too: FS0005 comes before FS0004, so the list is not sorted by id.
  EXPECT_EQ(catalog.speciesByArea.at("AR0004"), (std::vector<std::string>{"FS0003", "FS0005", "FS0004"}));
  EXPECT_EQ(catalog.findArea("AR0099"), nullptr);
}

TEST(LoadCatalog, ReportsWhatItCannotUse) {
  auto dir = kelpra_test::freshTempFolder("catalog-bad");
  // The second row has empty widths and the third has letters for a number; both are dropped while
  // the first is kept.
  std::ofstream(dir / "fish.dat") << "id\tname_en\thead_width\tother_width\n"
                                     "FS0001\tGood\t100\t30\n"
                                     "FS0002\tNo widths\t\t\n"
                                     "FS0003\tLetters\tabc\t30\n";
  std::ostringstream log;
  Catalog catalog = loadCatalog(dir, log);
  ASSERT_EQ(catalog.species.size(), 1u);
  EXPECT_EQ(catalog.species[0].id, "FS0001");
  EXPECT_NE(log.str().find("FS0002"), std::string::npos);
  EXPECT_NE(log.str().find("FS0003"), std::string::npos);
  EXPECT_NE(log.str().find("area.dat"), std::string::npos);  // missing, and said so
  EXPECT_TRUE(catalog.areas.empty());
}

}  // namespace
}  // namespace materials
