#include "game/source/library.h"

#include <algorithm>

#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/data.h"
#include "game/libs/globals.h"
#include "game/libs/share.h"
#include "game/libs/sound.h"
#include "game/libs/utils.h"

namespace game::source {

namespace library {

const std::array<SpeciesClass, 5>& speciesClasses() {
  static const std::array<SpeciesClass, 5> classes{{
      {"xs", "images/library/size_xs.png", "images/class/cls_c.png", "X-Small"},
      {"s", "images/library/size_s.png", "images/class/cls_b.png", "Small"},
      {"m", "images/library/size_m.png", "images/class/cls_a.png", "Medium"},
      {"l", "images/library/size_l.png", "images/class/cls_s.png", "Large"},
      {"xl", "images/library/size_xl.png", "images/class/cls_ss.png", "X-Large"},
  }};
  return classes;
}

const SpeciesClass* speciesClass(std::string_view code) {
  for (const SpeciesClass& c : speciesClasses())
    if (c.code == code) return &c;
  return nullptr;
}

float countSqueeze(int num) {
  if (num < 10) return 1.0f;
  if (num < 100) return 0.9f;
  if (num < 1000) return 0.8f;
  if (num < 10000) return 0.7f;
  return 0.6f;
}

FightTime fightTime(double fin_sec) {
  if (fin_sec > 999) return {"999", utils::getLang("library", 100)};
  return {utils::numberText(fin_sec), utils::getLang("library", 90)};
}

std::optional<float> fitScale(engine::Point pictureSize, float width, float height) {
  if (pictureSize.x <= 0 || pictureSize.y <= 0) return std::nullopt;
  return std::min({1.0f, height / pictureSize.y, width / pictureSize.x});
}

namespace {

bool japanese() {
  return config::setting.lang == "jpn";
}

std::string localName(const data::Row* row) {
  if (!row) return "";
  return row->text(japanese() ? "name_jp" : "name_en");
}

std::string replaceAll(std::string text, std::string_view mark, const std::string& value) {
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
    text.replace(at, mark.size(), value);
  return text;
}

}  // namespace

std::string speciesName(std::string_view fish_id) {
  return localName(data::getFish(fish_id));
}

FirstPlace firstPlace(std::string_view area_id) {
  const data::Row* area = data::getArea(area_id);
  if (!area) return {};
  const std::string country_id = area->text("country_id");
  return {localName(area) + "/" + localName(data::getCountry(country_id)), country_id};
}

std::string fillGameDate(std::string text, int month, int week) {
  text = replaceAll(std::move(text), "#m", std::to_string(month));
  return replaceAll(std::move(text), "#w", std::to_string(week));
}

std::string fillDate(std::string text, int y, int m, int d) {
  text = replaceAll(std::move(text), "#y", std::to_string(y));
  text = replaceAll(std::move(text), "#m", std::to_string(m));
  return replaceAll(std::move(text), "#d", std::to_string(d));
}

}  // namespace library

namespace {

constexpr engine::Color kWhite{};
constexpr engine::Color kLightBlue = engine::Color::rgb(164, 196, 255);
constexpr engine::Color kYellow = engine::Color::rgb(255, 240, 0);
constexpr engine::Color kCountBlue = engine::Color::rgb(106, 146, 212);
constexpr engine::Color kPureBlue = engine::Color::rgb(0, 0, 255);

constexpr float kRowPitch = 230;
constexpr float kListBottomSpace = 260;  // lets the last row clear the back button
constexpr float kDetailDrop = 30;        // the detail window sits this much below the centre

std::shared_ptr<engine::Image> placeImage(engine::Group& group, const std::string& file, float width,
                                          float height, float x, float y) {
  auto image = engine::newImage(&group, file, width, height);
  image->x = x;
  image->y = y;
  return image;
}

// A shadowed label; `anchorX` 0 starts it at x, 1 ends it there.
utils::ShadowLabel label(engine::Group& group, const std::string& text, float x, float y,
                         const std::string& font, float size, float anchorX = 0.5f, float squeeze = 1) {
  utils::ShadowLabel shown;
  utils::trimFont(group, shown, text, x, y, font, size, 2);
  utils::anchorFont(shown, anchorX, 0.5f);
  utils::scaleFont(shown, squeeze, 1);
  return shown;
}

void colour(utils::ShadowLabel& shown, engine::Color c) {
  utils::colorFont(shown, c.r, c.g, c.b);
}

std::filesystem::path materialFolder() {
  return utils::dataFilepath();
}

// A downloaded picture's size; {0, 0} when it is missing or unreadable.
engine::Point materialSize(const std::string& file) {
  return engine::imageFileSize(materialFolder() / file);
}

std::shared_ptr<engine::Image> materialPicture(engine::Group& group, const std::string& file, float x, float y,
                                               float scale) {
  auto picture = engine::newImageIn(&group, materialFolder(), file);
  picture->x = x;
  picture->y = y;
  picture->xScale = picture->yScale = scale;
  return picture;
}

std::string thumbFile(const std::string& fish_id, const char* name) {
  return "materials/thumb/" + fish_id + "/" + name;
}

}  // namespace

void Library::create(const nlohmann::json&) {
  Page = "library";
  previous_ = App->scenes().current();
  const float cx = static_cast<float>(Screen.CENTER_X), cy = static_cast<float>(Screen.CENTER_Y);
  const float top = static_cast<float>(Screen.TOP);

  placeImage(view(), "images/library/background.jpg", 1080, 1280, cx, cy);
  label(view(), "My Library", cx, top + 130, FontNum, 60);
  placeImage(view(), "images/library/horizontal_line.png", static_cast<float>(Screen.WIDTH) - 20, 10, cx,
             top + 300);
  buildTabs();
  listLayer_ = engine::newGroup(&view());
  buildLibraryList("xs");
  buildBackButton();

  veil_ = share::newDim(view(), 96 / 255.0f);
  veil_->fill = {1, 1, 1, 96 / 255.0f};
  detailLayer_ = engine::newGroup(&view());
  detailLayer_->y = kDetailDrop;
  view().insert(share::header(std::string("My library")));

  sound::stopMusic("home", {.time = 500});
  sound::playMusic("library", {.time = 1600});
}

void Library::didShow(const nlohmann::json&) {
  if (!previous_.empty() && previous_ != "source.library") App->removeScene(previous_);
}

void Library::willHide() {
  utils::transitionCancelArray();
  utils::timerCancelArray();
}

void Library::buildTabs() {
  const float pitch = (static_cast<float>(Screen.WIDTH) - 20) / 5;
  const float y = static_cast<float>(Screen.TOP) + 240;
  float x = static_cast<float>(Screen.CENTER_X) - 2 * pitch;
  for (const library::SpeciesClass& c : library::speciesClasses()) {
    auto tab = placeImage(view(), std::string(c.tab), 160, 120, x, y);
    const std::string code(c.code);
    tab->id = "tab_" + code;
    tab->onTouch = share::buttonListener([this, code](engine::Node&) { if (!leaving_) buildLibraryList(code); },
                                         {.blue = true, .restingTint = [this, code] {
                                            return code == currentClass_ ? kLightBlue : kWhite;
                                          }});
    tabs_.emplace_back(code, tab);
    x += pitch;
  }
}

void Library::buildBackButton() {
  const float x = static_cast<float>(Screen.RIGHT) - 80, y = static_cast<float>(Screen.BOTTOM) - 80;
  auto back = placeImage(view(), "images/library/bt_back_aqua.png", 250, 250, x + 200, y + 200);
  back->id = "btn_back";
  back->alpha = 0;
  back->onTouch = share::buttonListener([this](engine::Node&) { leave(); });
  TranArr["btn_back"] = App->tweens().to(
      back, {.time = 200, .delay = 800, .easing = engine::Easing::OutBack, .x = x, .y = y, .alpha = 1.0f});
}

void Library::buildLibraryList(const std::string& code) {
  currentClass_ = code;
  for (const auto& [tabCode, tab] : tabs_) tab->fill = tabCode == code ? kLightBlue : kWhite;

  std::vector<db::Library> records = db::getLibraryList(code);
  listLayer_->removeAll();
  if (records.empty()) {
    label(*listLayer_, utils::getLang("library", 150), static_cast<float>(Screen.CENTER_X),
          static_cast<float>(Screen.CENTER_Y) - 50, Font, 35, 0.5f, 0.8f);
    return;
  }
  const float top = static_cast<float>(Screen.TOP) + 330;
  const float rowsHeight = kRowPitch * static_cast<float>(records.size()) + kListBottomSpace;
  auto list = App->newScrollView(listLayer_.get(), {.left = static_cast<float>(Screen.LEFT),
                                                    .top = top,
                                                    .width = static_cast<float>(Screen.WIDTH),
                                                    .height = static_cast<float>(Screen.BOTTOM) - top,
                                                    .scrollHeight = rowsHeight,
                                                    .horizontalScrollDisabled = true});
  list->id = "library_list";
  float y = kRowPitch / 2;
  for (const db::Library& record : records) {
    buildRow(*list, record, y);
    y += kRowPitch;
  }
}

//   row (centred on its panel)
//   ├── panel, class badge
//   ├── blue copy of the thumbnail, thumbnail
//   ├── name, length / weight, game date of the record
//   └── count bubble, count
void Library::buildRow(engine::ScrollView& list, const db::Library& record, float y) {
  auto row = engine::newGroup(nullptr);
  list.insert(row);
  row->x = static_cast<float>(Screen.WIDTH) / 2;
  row->y = y;
  row->id = "row_" + record.fish_id;

  placeImage(*row, "images/library/list_bg.png", 720, 235, 0, 0);
  if (const library::SpeciesClass* c = library::speciesClass(record.cls_size))
    placeImage(*row, std::string(c->badge), 100, 100, -290, 15)->alpha = 0.7f;

  const std::string thumb = thumbFile(record.fish_id, "thumb.png");
  if (std::optional<float> scale = library::fitScale(materialSize(thumb), 420, 215)) {
    auto tinted = materialPicture(*row, thumb, 5, 10, *scale * 0.95f);
    tinted->fill = kPureBlue;
    tinted->alpha = 0.3f;
    materialPicture(*row, thumb, 0, 0, *scale);
  }

  label(*row, library::speciesName(record.fish_id), -335, -82, Font, 35, 0, 0.8f);
  label(*row, utils::calcLength(record.max_length) + " / " + utils::calcWeight(record.max_weight), 335, -82,
        FontNum, 25, 1);
  label(*row, library::fillGameDate(utils::getLang("library", 140), record.gmonth, record.gweek), 335, -50,
        Font, 23, 1);

  placeImage(*row, "images/library/list_sd.png", 120, 80, 280, 45);
  auto count = engine::newText(row.get(), {.text = std::to_string(record.num), .font = FontNum, .size = 40});
  count->x = 280;
  count->y = 45;
  count->fill = kCountBlue;
  count->xScale = library::countSqueeze(record.num);

  std::weak_ptr<engine::Group> weakRow = row;
  row->onTouch = [this, weakRow, fish_id = record.fish_id](const engine::TouchEvent& event) {
    auto held = weakRow.lock();
    return held && onRowTouch(held, fish_id, event);
  };
}

// Rows grow under the finger; the list takes a touch that moves 5 px over.
bool Library::onRowTouch(const std::shared_ptr<engine::Group>& row, const std::string& fish_id,
                         const engine::TouchEvent& event) {
  if (leaving_) return true;
  engine::Touch& touch = App->touch();
  const bool held = touch.focus(event.id) == row.get();
  auto shrink = [&](engine::Easing easing) {
    TranArr["library_row"] =
        App->tweens().to(row, {.time = 500, .easing = easing, .xScale = 1.0f, .yScale = 1.0f});
  };
  switch (event.phase) {
    case engine::TouchPhase::Began:
      touch.setFocus(row, event.id);
      TranArr["library_row"] = App->tweens().to(
          row, {.time = 250, .easing = engine::Easing::OutBack, .xScale = 1.05f, .yScale = 1.05f});
      break;
    case engine::TouchPhase::Moved:
      if (held && !engine::inBounds(*row, event.x, event.y)) {
        shrink(engine::Easing::OutBack);
        touch.setFocus(nullptr, event.id);
      }
      break;
    case engine::TouchPhase::Ended:
      if (!held) break;
      touch.setFocus(nullptr, event.id);
      sound::playSound("click");
      shrink(engine::Easing::OutQuad);
      share::showDim(veil_, "library_veil");
      openLibraryDetail(fish_id);
      break;
    case engine::TouchPhase::Cancelled:  // the list took the touch, or the system did
      shrink(engine::Easing::OutBack);
      if (held) touch.setFocus(nullptr, event.id);
      break;
  }
  return true;
}

//   detail layer (30 below the centre)
//   ├── window, shadow, picture, class badge
//   ├── name(s)
//   ├── eight figures: label at the left, value ending at CENTER_X + 250
//   └── close button
void Library::openLibraryDetail(const std::string& fish_id) {
  detailLayer_->removeAll();
  detailLayer_->isVisible = true;
  std::optional<db::Library> record = db::getLibrary(fish_id);
  if (!record) return;
  const float cx = static_cast<float>(Screen.CENTER_X), cy = static_cast<float>(Screen.CENTER_Y);
  engine::Group& detail = *detailLayer_;

  auto window = placeImage(detail, "images/library/window.png", 720, 913, cx, cy);
  const float windowTop = cy - window->height / 2;

  const std::string thumb = thumbFile(fish_id, "thumb.png"), shadowFile = thumbFile(fish_id, "shadow.png");
  const float pictureY = cy - 230;
  if (std::optional<float> scale =
          library::fitScale(materialSize(thumb), static_cast<float>(Screen.WIDTH), 600)) {
    std::vector<std::shared_ptr<engine::Image>> pictures;
    if (materialSize(shadowFile).y > 0)
      pictures.push_back(materialPicture(detail, shadowFile, cx + 5, pictureY + 5, 2 * *scale));
    pictures.push_back(materialPicture(detail, thumb, cx, pictureY, *scale));
    for (const auto& picture : pictures) {
      picture->alpha = 0;
      App->tweens().to(picture, {.time = 500, .alpha = 1.0f});
    }
  }

  if (const library::SpeciesClass* c = library::speciesClass(record->cls_size))
    placeImage(detail, std::string(c->badge), 120, 120, cx - 290, windowTop + 70);

  const data::Row* fish = data::getFish(fish_id);
  const std::string name_en = fish ? fish->text("name_en") : "";
  if (config::setting.lang == "jpn") {
    auto name = label(detail, fish ? fish->text("name_jp") : "", cx, cy - 70, Font, 60, 0.5f, 0.8f);
    utils::fitFont(name, 600);
    auto english = label(detail, name_en, cx, cy - 20, FontNum, 35);
    colour(english, kYellow);
  } else {
    auto english = label(detail, name_en, cx, cy - 45, FontNum, 50, 0.5f, 0.8f);
    utils::fitFont(english, 600);
    colour(english, kYellow);
  }

  // One line per figure, the second 80 below the first and the rest 50 apart.
  const float labelX = cx - 310, valueX = cx + 250, unitX = cx + 258;
  float y = cy + 30;
  int line = 0;
  auto figure = [&](int labelText, const std::string& value, const std::string& unit = "", float size = 45) {
    label(detail, utils::getLang("library", labelText), labelX, y, Font, 30, 0, 0.8f);
    auto shown = label(detail, value, valueX, y, FontNum, size, 1);
    colour(shown, kLightBlue);
    if (!unit.empty()) label(detail, unit, unitX, y, Font, 30, 0, 0.8f);
    const float lineY = y;
    y += ++line == 1 ? 80 : 50;
    return std::pair{shown, lineY};
  };

  figure(10, utils::number_format(record->num), utils::getLang("library", 20), 60);
  figure(30, utils::calcLength(record->max_length));
  figure(40, utils::calcWeight(record->max_weight));
  const library::SpeciesClass* size = library::speciesClass(record->size);
  figure(50, size ? std::string(size->sizeText) : "");
  figure(60, library::fillGameDate(utils::getLang("library", 70), record->gmonth, record->gweek));
  library::FightTime time = library::fightTime(record->fin_sec);
  figure(80, time.value, time.unit);
  library::FirstPlace place = library::firstPlace(record->area_id);
  auto [placeLine, placeY] = figure(110, place.names);
  utils::fitFont(placeLine, 250);
  if (!place.country_id.empty())
    placeImage(detail, "images/flag/" + place.country_id + ".png", 40, 40, unitX + 20, placeY);
  figure(120, library::fillDate(utils::getLang("library", 130), record->y, record->m, record->d));

  auto close = placeImage(detail, "images/library/btn_close_small.png", 80, 80, cx + 320, windowTop + 36);
  close->id = "btn_detail_close";
  close->onTouch = share::buttonListener([this](engine::Node&) { closeLibraryDetail(); });
}

void Library::closeLibraryDetail() {
  share::hideDim(veil_, "library_veil");
  detailLayer_->isVisible = false;
}

void Library::leave() {
  if (leaving_) return;
  leaving_ = true;
  sound::stopMusic("library", {.time = 500});
  App->gotoScene("source.home", {.effect = engine::SceneEffect::CrossFade, .time = 300});
}

}  // namespace game::source
