/*
 * Runs the loading screen from its parameters to the next scene. onCreate builds the texts and the
 * busy bar from params_, and willShow then starts the sweep and takes one of two paths. Without
 * load_data, timers step through the texts and leave. With it, the area's list is asked for, read
 * and compared with the device, and a MaterialDownload fetches what is missing before the screen
 * leaves. A list that cannot be had leads to goOnWithoutServer, which either goes on or returns to
 * the title; a download that gives up leads straight to the title.
 */
#include "game/source/indicate.h"

#include "engine/runtime/runtime.h"
#include "game/libs/config.h"
#include "game/libs/globals.h"
#include "game/libs/share.h"
#include "game/libs/sound.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"
#include "game/source/indicate/material_cache.h"

namespace game::source {

namespace {

constexpr engine::Color kMessageColour = engine::Color::rgb(128, 32, 0);
constexpr double kGlideMs = 500;

// Around the screen's centre, which is (360, 640) under any letterbox.
const engine::Placement kBackground{.x = 360, .y = 640, .width = 1080, .height = 1280};
const engine::Placement kMessage{.x = 360, .y = 570};
const engine::Placement kProgress{.x = 360, .y = 630};
const engine::Placement kTrack{.x = 360, .y = 660, .width = 224, .height = 17};
const engine::Placement kMarker{.x = 250, .y = 660, .width = 5, .height = 15};
constexpr float kMarkerLeft = 250, kMarkerRight = 470, kFirstGlideEnd = 480;

}  // namespace

LoadingParams LoadingParams::from(const nlohmann::json& params) {
  LoadingParams loading;
  if (!params.is_object()) return loading;
  loading.page = valueOr<std::string>(params, "page", "");
  // One string or a list of strings is taken; anything else in the list is skipped, so ["a", 3,
  // "b"] gives two texts. The number of texts matters later, because it sets how long the screen
  // stays.
  if (auto texts = params.find("text"); texts != params.end()) {
    if (texts->is_string()) loading.text.push_back(texts->get<std::string>());
    if (texts->is_array()) {
      for (const nlohmann::json& text : *texts)
        if (text.is_string()) loading.text.push_back(text.get<std::string>());
    }
  }
  loading.showtime = valueOr<double>(params, "showtime", 0);
  loading.effecttime = valueOr<double>(params, "effecttime", 300);
  loading.stopMusicName = valueOr<std::string>(params, "stopMusicName", "");
  loading.load_data = valueOr<bool>(params, "load_data", false);
  loading.remove_fish = valueOr<bool>(params, "remove_fish", false);
  // Left unset when the key is absent, so that the next scene can tell "not given" from false. The
  // value is carried as raw JSON, whatever its type.
  if (auto skip = params.find("skipBrand"); skip != params.end()) loading.skipBrand = *skip;
  return loading;
}

void openLoadingScreen(const LoadingParams& loading) {
  nlohmann::json params = {{"page", loading.page},
                           {"text", loading.text},
                           {"showtime", loading.showtime},
                           {"effecttime", loading.effecttime},
                           {"stopMusicName", loading.stopMusicName}};
  // The two flags travel only when set, because LoadingParams::from reads a missing one as false.
  if (loading.load_data) params["load_data"] = true;
  if (loading.remove_fish) params["remove_fish"] = true;
  if (loading.skipBrand) params["skipBrand"] = *loading.skipBrand;
  App->gotoScene("source.indicate",
                 {.effect = engine::SceneEffect::CrossFade, .time = 300, .params = std::move(params)});
}

void Indicate::onCreate(const nlohmann::json& params) {
  config::loadConfig();
  if (params.is_object() && !params.empty()) page_params = params;
  // Read from page_params rather than from the argument, so that a fresh opening and a repeated
  // one take the same path.
  params_ = LoadingParams::from(page_params);

  engine::newImage(kBackground.in(&view()), "images/indicate/background.jpg");

  const std::string& font = config::setting.lang == "jpn" ? Font : FontNum;
  // The first text is on the label from the start, which is why showTexts only has to schedule the
  // others. The empty check is needed because front() must not be called on an empty vector.
  messageLabel_ =
      engine::newText(kMessage.in(&view()),
                      {.text = params_.text.empty() ? "" : params_.text.front(), .font = font, .size = 40});
  messageLabel_->xScale = 0.8f;
  messageLabel_->fill = kMessageColour;

  progressLabel_ = engine::newText(kProgress.in(&view()), {.text = "0 %", .font = FontNum, .size = 30});
  progressLabel_->xScale = 0.8f;
  progressLabel_->fill = kMessageColour;
  // Stays hidden unless onMaterialList finds files to fetch; a screen that only shows texts has no
  // percentage.
  progressLabel_->isVisible = false;

  buildBusyBar();
  view().insert(share::header(std::string(), true));
}

// The sweep and the texts or the download start as the screen comes on.
void Indicate::willShow(const nlohmann::json&) {
  glide(kFirstGlideEnd);
  if (params_.load_data) {
    loadMaterials();
  } else {
    showTexts();
  }
}

void Indicate::onWillHide() {
  // Dropping the download destroys it, which cancels its waiting retries. Answers still on their
  // way then find no object to report to, so no event reaches a screen that has been left.
  download_.reset();
}

void Indicate::buildBusyBar() {
  busyBar_ = engine::newGroup(&view());
  engine::newImage(kTrack.in(busyBar_.get()), "images/indicate/indicator_bg.png");
  marker_ = engine::newImage(kMarker.in(busyBar_.get()), "images/indicate/indicator.png");
}

// The first glide runs a little past the track's right end; after that the
// marker swings between its two ends.
void Indicate::glide(float target) {
  // Each finished glide starts the next, and the marker's place relative to the track's middle
  // (360) picks the end: 480 is right of it, so the marker goes to 250; 250 is left of it, so it
  // goes to 470, then back to 250, and so on.
  TranArr["indicator"] = App->tweens().to(
      marker_, {.time = kGlideMs,
                .easing = engine::Easing::InOutQuad,
                .x = target,
                .onComplete = guard([this] { glide(marker_->x > kTrack.x ? kMarkerLeft : kMarkerRight); })});
}

void Indicate::showTexts() {
  // The timer runs once per text after the first. Three texts with a showtime of 2000 change at
  // 2000 and 4000 ms, and leaveAfterTexts leaves at 6000, so the last one gets its full time too.
  if (params_.text.size() > 1) {
    TimerArr["indicate_text"] = startTimer(
        params_.showtime,
        [this](const engine::TimerEvent& event) {
          messageLabel_->setText(params_.text[static_cast<std::size_t>(event.count)]);
        },
        static_cast<int>(params_.text.size()) - 1);
  }
  leaveAfterTexts();
}

void Indicate::leaveAfterTexts() {
  // Counted from the moment of the call, which after a list request is when the answer is dealt
  // with. Without texts the stay is 0.
  const double stay = params_.showtime * static_cast<double>(params_.text.size());
  TimerArr["indicate_leave"] = startTimer(stay, [this](const engine::TimerEvent&) { leaveLoadingScreen(); });
}

void Indicate::loadMaterials() {
  if (!utils::isNetworkOn()) {
    goOnWithoutServer("no network");
    return;
  }
  // Comes after the network check, so an offline device keeps the fish pictures its last known
  // list may need, and before the comparison, so that the removed ones are found missing and
  // fetched again.
  if (params_.remove_fish) indicate::removeFishMaterials(utils::dataFilepath());
  listAsked_ = std::chrono::steady_clock::now();
  App->http().get(indicate::materialListRequest(user::profile.area_id),
                  guard([this](const engine::net::Response& response) { onMaterialList(response); }));
}

void Indicate::onMaterialList(const engine::net::Response& response) {
  if (!response.ok()) {
    goOnWithoutServer(response.failed ? response.error : "status " + std::to_string(response.status));
    return;
  }
  std::string problem;
  std::optional<indicate::MaterialList> list = indicate::readMaterialList(response.body, problem);
  if (!list) {
    goOnWithoutServer(problem);
    return;
  }
  // Kept before the files are there. That is enough, because whoever reads the list back checks
  // each file on the device as well.
  indicate::keepMaterialList(indicate::deviceFolders(), user::profile.area_id, response.body);
  download_ = indicate::MaterialDownload::create(
      App->http(), App->timers(), utils::dataFilepath(),
      {.progress = [this](int percent) { progressLabel_->setText(std::to_string(percent) + " %"); },
       .done =
           [this] {
             logDownload();
             progressLabel_->isVisible = false;
             leaveLoadingScreen();
           },
       .failed = [this] { returnToOpening(); }});
  // The comparison fills the queue that fetch works through, so it has to come first. With nothing
  // to fetch no file ever finishes and done would not be called, so the screen leaves from here.
  if (download_->compareWithDevice(*list) == 0) {
    logDownload();
    leaveAfterTexts();
    return;
  }
  // The label stays blank until the first file finishes. With 50 of 100 files already present, the
  // first number shown is 51 %.
  progressLabel_->setText("");
  progressLabel_->isVisible = true;
  download_->fetch();
}

void Indicate::leaveLoadingScreen() {
  messageLabel_->isVisible = false;
  busyBar_->isVisible = false;
  if (!params_.stopMusicName.empty()) sound::stopMusic(params_.stopMusicName, {.time = 2000});
  // An empty object unless skipBrand was given, so the next scene sees no such key rather than a
  // null.
  nlohmann::json next = nlohmann::json::object();
  if (params_.skipBrand) next["skipBrand"] = *params_.skipBrand;
  App->gotoScene(
      params_.page,
      {.effect = engine::SceneEffect::CrossFade, .time = params_.effecttime, .params = std::move(next)});
}

// One line per area's download, for telling how long the player waited:
// "download area=AR0001 files=179 bytes=1400000 ms=168", from the list
// request to the last file stored.
void Indicate::logDownload() const {
  // Needs download_, so it may be called only after onMaterialList has created it. Files that were
  // already on the device are not counted.
  auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - listAsked_);
  utils::log("download area=" + user::profile.area_id +
             " files=" + std::to_string(download_->fetchedCount()) +
             " bytes=" + std::to_string(download_->bytesFetched()) + " ms=" + std::to_string(ms.count()));
}

// Without a list from the server, an area whose last known list is all on
// the device has nothing left to fetch; only then does the player go on.
void Indicate::goOnWithoutServer(const std::string& problem) {
  const indicate::MaterialFolders folders = indicate::deviceFolders();
  std::optional<indicate::KnownList> known = indicate::lastKnownList(folders, user::profile.area_id);
  // For a list the server once sent, this copies nothing and only checks the files; for the
  // shipped list it first puts the missing pictures in place.
  if (known && indicate::installShipped(folders, *known)) {
    utils::log("material list: " + problem + "; every file of " + user::profile.area_id +
               "'s last known list is on the device, going on without the server");
    leaveAfterTexts();
    return;
  }
  utils::log("material list: " + problem);
  returnToOpening();
}

// The title then says why the player is back: the device is offline, or the
// server did not answer.
void Indicate::returnToOpening() {
  TimerArr["indicate_return"] = startTimer(kReturnToOpeningMs, [](const engine::TimerEvent&) {
    // Asked when the pause ends, not when the failure happened, so the title names the state of
    // the network at that later moment.
    const char* unreachable = utils::isNetworkOn() ? "server" : "network";
    App->gotoScene("source.opening", {.effect = engine::SceneEffect::CrossFade,
                                      .time = 300,
                                      .params = {{"unreachable", unreachable}}});
  });
}

}  // namespace game::source
