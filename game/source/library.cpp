/*
 * Builds the record-book scene: class tabs, a scrolling list of caught species and a detail window
 * over it. onCreate() lays out the fixed parts once. After that a tab press runs
 * buildLibraryList(), which reads that class's records and replaces the content of the list layer,
 * and a row press runs openLibraryDetail(), which reads one record again by its fish id and
 * refills the detail layer. The chosen class links the tabs' colours to the list. The free
 * functions at the top turn codes, counts, dates and picture sizes into what is drawn.
 */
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

// The table is a static, so the pointers speciesClass() hands out and the string views inside stay
// valid for the whole run. Its order is the left-to-right order of the tabs, and buildTabs()
// divides the width by the same five.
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

// The result points into the static table and must not be deleted. Callers test it for null and
// then leave out the badge or show an empty size.
const SpeciesClass* speciesClass(std::string_view code) {
  for (const SpeciesClass& c : speciesClasses())
    if (c.code == code) return &c;
  return nullptr;
}

// Each further digit costs a tenth of the width, down to 0.6: 9 gives 1.0, 10 gives 0.9, 999 gives
// 0.8 and 12345 gives 0.6.
float countSqueeze(int num) {
  if (num < 10) return 1.0f;
  if (num < 100) return 0.9f;
  if (num < 1000) return 0.8f;
  if (num < 10000) return 0.7f;
  return 0.6f;
}

// The limit itself still counts as a plain time: 999 keeps the ordinary unit, while 999.5 already
// becomes "999" with the other one.
FightTime fightTime(double fin_sec) {
  if (fin_sec > 999) return {"999", utils::getLang("library", 100)};
  return {utils::numberText(fin_sec), utils::getLang("library", 90)};
}

// The size test comes first because both sides are divisors. The tightest of the three limits
// wins: 840 x 300 in 420 x 215 gives min(1, 0.72, 0.5) = 0.5, and a 100 x 100 picture stays at 1.
std::optional<float> fitScale(engine::Point pictureSize, float width, float height) {
  if (pictureSize.x <= 0 || pictureSize.y <= 0) return std::nullopt;
  return std::min({1.0f, height / pictureSize.y, width / pictureSize.x});
}

namespace {

// Every language other than "jpn" gets the English names.
bool japanese() {
  return config::setting.lang == "jpn";
}

// Takes a null row, so the result of a master data lookup can be passed straight in.
std::string localName(const data::Row* row) {
  if (!row) return "";
  return row->text(japanese() ? "name_jp" : "name_en");
}

// The search goes on behind the inserted value, so a value that contains the mark is not replaced
// again. The mark must not be empty: an empty one is found at every position and the loop would
// not end.
std::string replaceAll(std::string text, std::string_view mark, const std::string& value) {
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
    text.replace(at, mark.size(), value);
  return text;
}

}  // namespace

std::string speciesName(std::string_view fish_id) {
  return localName(data::getFish(fish_id));
}

// An unknown area gives two empty strings; openLibraryDetail() takes the empty country_id as the
// sign to draw no flag.
FirstPlace firstPlace(std::string_view area_id) {
  const data::Row* area = data::getArea(area_id);
  if (!area) return {};
  const std::string country_id = area->text("country_id");
  return {localName(area) + "/" + localName(data::getCountry(country_id)), country_id};
}

// The values are plain digits, so the second pass cannot hit a mark brought in by the first.
// "#m-#w" with 4 and 2 becomes "4-2".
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

// Slightly less than the panel's height of 235, so neighbouring panels overlap by 5 and leave no
// gap.
constexpr float kRowPitch = 230;
constexpr float kListBottomSpace = 260;  // lets the last row clear the back button

// A row's parts, from the row's centre.
const engine::Placement kRowPanel{.width = 720, .height = 235};
const engine::Placement kRowBadge{.x = -290, .y = 15, .width = 100, .height = 100};
const engine::Placement kRowThumb{};
// Off the thumbnail's centre to the right and down, so the blue copy shows past its edge like a
// shadow.
const engine::Placement kRowThumbTint{.x = 5, .y = 10};
const engine::Placement kRowName{.x = -335, .y = -82, .anchorX = 0};
const engine::Placement kRowFigures{.x = 335, .y = -82, .anchorX = 1};
const engine::Placement kRowGameDate{.x = 335, .y = -50, .anchorX = 1};
const engine::Placement kRowBubble{.x = 280, .y = 45, .width = 120, .height = 80};
const engine::Placement kRowCount{.x = 280, .y = 45};

// The detail's parts, from the screen's centre; the detail layer sits 30 lower.
constexpr float kDetailDrop = 30;
const engine::Placement kDetailWindow{.width = 720, .height = 913};
const engine::Placement kDetailPicture{.y = -230};
const engine::Placement kDetailShadow{.x = 5, .y = -225};
const engine::Placement kDetailBadge{.x = -290, .y = -386, .width = 120, .height = 120};
const engine::Placement kDetailName{.y = -70};
const engine::Placement kDetailEnglishName{.y = -20};
// Halfway between the two name lines at -70 and -20, for the languages that show one name.
const engine::Placement kDetailOnlyName{.y = -45};
const engine::Placement kDetailClose{.x = 320, .y = -420, .width = 80, .height = 80, .id = "btn_detail_close"};
// Figure lines: the label starts at the left, the value ends at 250 and a
// unit or flag follows it. The second line is 80 below the first, the rest 50.
constexpr float kFigureLabelX = -310, kFigureValueX = 250, kFigureUnitX = 258, kFirstFigureY = 30;
constexpr float kFigureRightEdge = 330;  // inside the window's rim
// Has no y of its own; openLibraryDetail() sets it to the line of the place once that line is
// drawn.
const engine::Placement kFlag{.x = kFigureUnitX + 20, .width = 40, .height = 40};

// A shadowed label at a placement; its anchor starts (0) or ends (1) it there.
utils::ShadowLabel label(const engine::Placement& at, const std::string& text, const std::string& font,
                         float size, float squeeze = 1) {
  // The parent is dereferenced here, so the placement must have one, through in() or its .parent
  // field. The squeeze narrows the text in width and leaves its height alone.
  utils::ShadowLabel shown;
  utils::trimFont(*at.parent, shown, text, at.x, at.y, font, size, 2);
  utils::anchorFont(shown, at.anchorX, at.anchorY);
  utils::scaleFont(shown, squeeze, 1);
  return shown;
}

void colour(utils::ShadowLabel& shown, engine::Color c) {
  utils::colorFont(shown, c.r, c.g, c.b);
}

// A downloaded picture's size; {0, 0} when it is missing or unreadable.
engine::Point materialSize(const std::string& file) {
  return engine::imageFileSize(utils::dataFilepath() / file);
}

// Does not check the file itself. Callers first measure it with materialSize() and come here only
// when it has a size.
std::shared_ptr<engine::Image> materialPicture(const engine::Placement& at, const std::string& file,
                                               float scale) {
  auto picture = engine::newImageIn(at, utils::dataFilepath(), file);
  picture->xScale = picture->yScale = scale;
  return picture;
}

std::string thumbFile(const std::string& fish_id, const char* name) {
  return "materials/thumb/" + fish_id + "/" + name;
}

}  // namespace

Library::Library() : GameScene("library") {}

// The order of the steps matters. The tabs and the list layer must exist before
// buildLibraryList("xs") colours the one and fills the other, and the veil is added after the list
// but before the detail layer, so that it covers the rows and leaves the detail window free.
void Library::onCreate(const nlohmann::json&) {
  const engine::Placement background{.x = Screen.CENTER_X, .y = Screen.CENTER_Y, .width = 1080, .height = 1280};
  const engine::Placement title{.x = Screen.CENTER_X, .y = Screen.TOP + 130};
  const engine::Placement divider{
      .x = Screen.CENTER_X, .y = Screen.TOP + 300, .width = Screen.WIDTH - 20, .height = 10};

  engine::newImage(background.in(&view()), "images/library/background.jpg");
  label(title.in(&view()), "My Library", FontNum, 60);
  engine::newImage(divider.in(&view()), "images/library/horizontal_line.png");
  buildTabs();
  listLayer_ = engine::newGroup(&view());
  buildLibraryList("xs");
  buildBackButton();

  veil_ = share::newDim(view(), 96 / 255.0f);
  // Replaces the dim's own fill with white of the same strength, 96 of 255 or about 0.38.
  veil_->fill = {1, 1, 1, 96 / 255.0f};
  detailLayer_ = engine::newGroup(&view());
  detailLayer_->x = Screen.CENTER_X;
  detailLayer_->y = Screen.CENTER_Y + kDetailDrop;
  view().insert(share::header(std::string("My library")));

  sound::stopMusic("home", {.time = 500});
  sound::playMusic("library", {.time = 1600});
}

void Library::buildTabs() {
  // On a screen 720 wide the pitch is 140, which puts the tabs at -280, -140, 0, 140 and 280 from
  // the centre. The pictures are 160 wide, so neighbours overlap by 20.
  const float pitch = (Screen.WIDTH - 20) / 5;
  engine::Placement at{.x = Screen.CENTER_X - 2 * pitch, .y = Screen.TOP + 240, .width = 160, .height = 120};
  for (const library::SpeciesClass& c : library::speciesClasses()) {
    // An owned copy, since the two listeners below capture it by value and run long after this
    // loop.
    const std::string code(c.code);
    at.id = "tab_" + code;
    auto tab = engine::newImage(at.in(&view()), std::string(c.tab));
    // Let go, a tab returns to light blue when it is the chosen one.
    tab->onTouch = share::buttonListener(
        [this, code](engine::Node&) { buildLibraryList(code); },
        {.look = [this, code](const std::shared_ptr<engine::Node>& button, share::Press press) {
          utils::buttonActiveBlue(button, press == share::Press::Down,
                                  code == currentClass_ ? kLightBlue : kWhite);
        }});
    // Kept with its code so that buildLibraryList() can recolour every tab when the choice
    // changes.
    tabs_.emplace_back(code, tab);
    at.x += pitch;
  }
}

// Waits off its place, then comes in with a small overshoot.
void Library::buildBackButton() {
  // The resting place of the button's centre. The picture is made 200 further right and down and
  // fully transparent; the tween brings it here after a delay of 800 ms.
  const float x = Screen.RIGHT - 80, y = Screen.BOTTOM - 80;
  auto back = engine::newImage(
      {.x = x + 200, .y = y + 200, .width = 250, .height = 250, .id = "btn_back", .parent = &view()},
      "images/library/bt_back_aqua.png");
  back->alpha = 0;
  back->onTouch = share::buttonListener([this](engine::Node&) { leave(); });
  TranArr["btn_back"] = App->tweens().to(
      back, {.time = 200, .delay = 800, .easing = engine::Easing::OutBack, .x = x, .y = y, .alpha = 1.0f});
}

// Runs on entry and at every tab press, the tab already chosen included, and reads the records
// anew each time. currentClass_ is set first because the tabs' look reads it when a finger lifts.
void Library::buildLibraryList(const std::string& code) {
  currentClass_ = code;
  for (const auto& [tabCode, tab] : tabs_) tab->fill = tabCode == code ? kLightBlue : kWhite;

  std::vector<db::Library> records = db::getLibraryList(code);
  // Takes away the former scroll view or the "nothing yet" text, so the layer holds one of them at
  // a time.
  listLayer_->removeAll();
  if (records.empty()) {
    label({.x = Screen.CENTER_X, .y = Screen.CENTER_Y - 50, .parent = listLayer_.get()},
          utils::getLang("library", 150), Font, 35, 0.8f);
    return;
  }
  // The list starts below the divider and fills the rest of the screen. Its scroll height follows
  // the number of rows: three records give 3 * 230 + 260 = 950.
  const float top = Screen.TOP + 330;
  auto list = App->newScrollView(
      listLayer_.get(), {.left = Screen.LEFT,
                         .top = top,
                         .width = Screen.WIDTH,
                         .height = Screen.BOTTOM - top,
                         .scrollHeight = kRowPitch * static_cast<float>(records.size()) + kListBottomSpace,
                         .horizontalScrollDisabled = true});
  list->id = "library_list";
  // Rows are placed by their centre, so the first lies half a pitch down: 115, then 345, 575 and
  // so on.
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
  // Made without a parent and then handed to the list, so that it becomes part of the scrolled
  // content. Its x and y count from the list's own corner, hence half the width rather than the
  // screen's centre.
  auto row = list.insert(engine::newGroup(nullptr));
  row->x = Screen.WIDTH / 2;
  row->y = y;
  row->id = "row_" + record.fish_id;
  engine::Group* in = row.get();

  engine::newImage(kRowPanel.in(in), "images/library/list_bg.png");
  if (const library::SpeciesClass* c = library::speciesClass(record.cls_size))
    engine::newImage(kRowBadge.in(in), std::string(c->badge))->alpha = 0.7f;

  const std::string thumb = thumbFile(record.fish_id, "thumb.png");
  // Without a readable thumbnail the row is still built, just without a picture. The blue copy is
  // made first so that it lies under the thumbnail, and a little smaller at 0.95 of its scale.
  if (std::optional<float> scale = library::fitScale(materialSize(thumb), 420, 215)) {
    auto tinted = materialPicture(kRowThumbTint.in(in), thumb, *scale * 0.95f);
    tinted->fill = kPureBlue;
    tinted->alpha = 0.3f;
    materialPicture(kRowThumb.in(in), thumb, *scale);
  }

  label(kRowName.in(in), library::speciesName(record.fish_id), Font, 35, 0.8f);
  label(kRowFigures.in(in), utils::calcLength(record.max_length) + " / " + utils::calcWeight(record.max_weight),
        FontNum, 25);
  label(kRowGameDate.in(in), library::fillGameDate(utils::getLang("library", 140), record.gmonth, record.gweek),
        Font, 23);

  engine::newImage(kRowBubble.in(in), "images/library/list_sd.png");
  auto count = engine::newText(kRowCount.in(in), {.text = std::to_string(record.num), .font = FontNum, .size = 40});
  count->fill = kCountBlue;
  count->xScale = library::countSqueeze(record.num);

  // Rows grow under the finger; the list takes a touch that moves 5 px over.
  row->onTouch = share::buttonListener(
      [this, fish_id = record.fish_id](engine::Node&) {
        // The veil goes up before the detail is filled, so the list beneath takes no further
        // touch. The fish id is captured by copy because the records belong to buildLibraryList()
        // and are gone once it returns.
        share::showDim(veil_, "library_veil");
        openLibraryDetail(fish_id);
      },
      {.look = share::cardLook(row, {.key = "library_row"})});
}

//   detail layer (30 below the centre)
//   ├── window, shadow, picture, class badge
//   ├── name(s)
//   ├── eight figures
//   └── close button
void Library::openLibraryDetail(const std::string& fish_id) {
  // Closing merely hides the layer, so what an earlier detail left behind is cleared here.
  detailLayer_->removeAll();
  detailLayer_->isVisible = true;
  std::optional<db::Library> record = db::getLibrary(fish_id);
  if (!record) return;
  engine::Group* in = detailLayer_.get();

  engine::newImage(kDetailWindow.in(in), "images/library/window.png");
  const std::string thumb = thumbFile(fish_id, "thumb.png"), shadow = thumbFile(fish_id, "shadow.png");
  // The thumbnail decides for both pictures: without it no shadow is drawn either. The shadow goes
  // in first, to lie underneath, at twice the thumbnail's scale, so 0.5 for the one means 1.0 for
  // the other.
  if (std::optional<float> scale = library::fitScale(materialSize(thumb), Screen.WIDTH, 600)) {
    std::vector<std::shared_ptr<engine::Image>> pictures;
    if (materialSize(shadow).y > 0) pictures.push_back(materialPicture(kDetailShadow.in(in), shadow, 2 * *scale));
    pictures.push_back(materialPicture(kDetailPicture.in(in), thumb, *scale));
    for (const auto& picture : pictures) {
      picture->alpha = 0;
      App->tweens().to(picture, {.time = 500, .alpha = 1.0f});
    }
  }
  if (const library::SpeciesClass* c = library::speciesClass(record->cls_size))
    engine::newImage(kDetailBadge.in(in), std::string(c->badge));

  // A species without master data still gets its window and figures; its names are then blank.
  const data::Row* fish = data::getFish(fish_id);
  const std::string name_en = fish ? fish->text("name_en") : "";
  if (config::setting.lang == "jpn") {
    auto name = label(kDetailName.in(in), fish ? fish->text("name_jp") : "", Font, 60, 0.8f);
    utils::fitFont(name, 600);
    auto english = label(kDetailEnglishName.in(in), name_en, FontNum, 35);
    colour(english, kYellow);
  } else {
    auto english = label(kDetailOnlyName.in(in), name_en, FontNum, 50, 0.8f);
    utils::fitFont(english, 600);
    colour(english, kYellow);
  }

  float y = kFirstFigureY;
  int line = 0;
  // Draws one figure line and moves y on for the next, so the order of the calls below is the
  // order on the screen. The eight lines land at 30, 110, 160, 210, 260, 310, 360 and 410, within
  // the window's half height of about 456.
  auto figure = [&](int labelText, const std::string& value, const std::string& unit = "", float size = 45) {
    label({.x = kFigureLabelX, .y = y, .anchorX = 0, .parent = in}, utils::getLang("library", labelText), Font,
          30, 0.8f);
    auto shown = label({.x = kFigureValueX, .y = y, .anchorX = 1, .parent = in}, value, FontNum, size);
    colour(shown, kLightBlue);
    if (!unit.empty()) {
      auto after = label({.x = kFigureUnitX, .y = y, .anchorX = 0, .parent = in}, unit, Font, 30, 0.8f);
      // A long unit ("sec or more") takes its value left with it rather than pass the window's edge.
      const float over = kFigureUnitX + utils::widthFont(after) - kFigureRightEdge;
      // Value and unit move by the same amount and keep their gap of 8. A unit 100 wide would end
      // at 358, 28 too far, so the value ends at 222 and the unit starts at 230.
      if (over > 0) {
        utils::pointFont(shown, kFigureValueX - over, y);
        utils::pointFont(after, kFigureUnitX - over, y);
      }
    }
    // Remembered before y moves on, since the caller needs the height of the line just drawn to
    // put the flag beside it.
    const float lineY = y;
    y += ++line == 1 ? 80 : 50;
    return std::pair{shown, lineY};
  };
  figure(10, utils::number_format(record->num), utils::getLang("library", 20), 60);
  figure(30, utils::calcLength(record->max_length));
  figure(40, utils::calcWeight(record->max_weight));
  // The size line goes by record->size, while the badge above goes by record->cls_size; both codes
  // are looked up in the same table.
  const library::SpeciesClass* size = library::speciesClass(record->size);
  figure(50, size ? std::string(size->sizeText) : "");
  figure(60, library::fillGameDate(utils::getLang("library", 70), record->gmonth, record->gweek));
  library::FightTime time = library::fightTime(record->fin_sec);
  figure(80, time.value, time.unit);
  library::FirstPlace place = library::firstPlace(record->area_id);
  auto [placeLine, placeY] = figure(110, place.names);
  utils::fitFont(placeLine, 250);
  if (!place.country_id.empty()) {
    engine::Placement flag = kFlag.in(in);
    flag.y = placeY;
    engine::newImage(flag, "images/flag/" + place.country_id + ".png");
  }
  figure(120, library::fillDate(utils::getLang("library", 130), record->y, record->m, record->d));

  auto close = engine::newImage(kDetailClose.in(in), "images/library/btn_close_small.png");
  close->onTouch = share::buttonListener([this](engine::Node&) { closeLibraryDetail(); });
}

// Nothing is deleted here, so the close button still exists while its own listener runs. The
// veil's key must be the one the row used to show it.
void Library::closeLibraryDetail() {
  share::hideDim(veil_, "library_veil");
  detailLayer_->isVisible = false;
}

void Library::leave() {
  sound::stopMusic("library", {.time = 500});
  App->gotoScene("source.home", {.effect = engine::SceneEffect::CrossFade, .time = 300});
}

}  // namespace game::source
