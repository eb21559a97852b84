#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/device/fake_device.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/libs/dev.h"
#include "tests/support/temp_folder.h"

namespace game {

// The money as a save holds it, for a test to start from; the game itself
// only pays and credits (wallet).
inline void storeGold(std::int64_t gold) {
  db::change("UPDATE udb SET gold = ?", {gold});
}
inline void storeDiamond(std::int64_t diamond) {
  db::change("UPDATE udb SET diamond = ?", {diamond});
}

inline const std::filesystem::path kLibFixtures =
    std::filesystem::path(KELPRA_TEST_DIR) / "libs" / "fixtures";

// A fake device with empty documents and caches folders of the test's own, over the
// small item table of the fixtures (IT1001 to IT5001, a second rod and hook).
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data::load(kLibFixtures / "data");
    device.documents = kelpra_test::freshTempFolder("save");
    device.caches = kelpra_test::freshTempFolder("caches");
    device.language = "ja";
  }
  void TearDown() override {
    db::close();
    dev::reset();
  }

  std::filesystem::path savePath() const { return device.documents / "kelpra.db"; }

  // The shipped master data in place of the fixtures', and the save opened on it.
  void openShippedSave() {
    data::load(std::filesystem::path(KELPRA_SOURCE_DIR) / "data");
    db::load(device);
  }

  engine::device::FakeDevice device;
};

}  // namespace game
