#pragma once

#include <filesystem>

#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/db.h"
#include "game/libs/user.h"
#include "tests/game/libs/save_fixture.h"

namespace game {

// A fresh save over a small table of two species (FS0001 "xs" rank "c",
// FS0044 "xl" rank "s") and tackle of every kind: IT2001 and IT5001 never
// run out, IT2002 (bait) and IT5002 (hook) are counted.
class CatchTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    data::load(std::filesystem::path(KELPRA_TEST_DIR) / "play" / "fixtures" / "catch");
    db::load(device);
    config::loadConfig();
    user::loadUdb();
  }

  std::optional<db::MyItem> held(std::string_view item_id) const {
    for (const db::MyItem& item : db::getMyItemAll()) {
      if (item.item_id == item_id) return item;
    }
    return std::nullopt;
  }

  void useLanguage(std::string_view lang, std::string_view units) {
    db::setSettingLang(lang);
    db::setSettingUnitname(units);
    config::loadConfig();
  }
};

}  // namespace game
