/*
 * Checks how a material list reply is read, how files are compared with it, how fish pictures are
 * removed, and how the download fetches what the device lacks. List tests build a reply as JSON,
 * dump it to text and hand it to readMaterialList, so they go through the parser as a real reply
 * would. Download tests call compareWithDevice before fetch, since the comparison decides what is
 * queued, and then poll the client and advance a clock by hand. One fixture talks to a real server
 * process through curl; the other answers a fake client, so that retries and pauses take no real
 * time.
 */
#include "game/source/indicate/material_download.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/sha256.h"
#include "engine/net/curl_http_client.h"
#include "engine/net/fake_http_client.h"
#include "game/libs/init.h"
#include "tests/game/indicate/material_fixture.h"
#include "tests/game/indicate/test_server.h"

namespace game::source::indicate {
namespace {

using testing::eventually;
using testing::filesBelow;
using testing::pictureBytes;
using testing::readFile;

// Leaves out size and sha256, which turns both checks off for this file; tests that need them use
// checked() or with().
nlohmann::json entry(const std::string& dir, const std::string& name, const std::string& url) {
  return {{"DIR", dir}, {"NAME", name}, {"URL", url}};
}

// An entry that gives the size and digest of `bytes`, as the server's lists do.
nlohmann::json checked(const std::string& dir, const std::string& name, const std::string& url,
                       const std::string& bytes) {
  nlohmann::json listed = entry(dir, name, url);
  listed["size"] = bytes.size();
  listed["sha256"] = engine::sha256Hex(bytes);
  return listed;
}

// Takes the entry by value and returns it, so calls can be nested inside listOf() and the caller's
// entry stays as it was.
nlohmann::json with(nlohmann::json listed, const char* field, nlohmann::json value) {
  listed[field] = std::move(value);
  return listed;
}

using Entries = std::vector<nlohmann::json>;

// TOTAL is computed from the three lists, so a test that wants a wrong total has to overwrite it
// afterwards.
nlohmann::json listOf(const Entries& area, const Entries& thumb = {}, const Entries& fish = {}) {
  return {{"error", "SUCCESS"},
          {"RESULT",
           {{"TOTAL", area.size() + thumb.size() + fish.size()},
            {"AREA", nlohmann::json(area)},
            {"THUMB", nlohmann::json(thumb)},
            {"FISH", nlohmann::json(fish)}}}};
}

// The stored name comes from NAME and not from the address: t.png is kept as thumb.png. The same
// DIR in THUMB and FISH does not clash, because each list has its own folder. A scheme in capitals
// is accepted, and the address is kept as written, query included.
TEST(MaterialListTest, EntriesComeInListOrderWithTheirFolder) {
  std::string problem;
  auto list = readMaterialList(listOf({entry("AR0001", "sky.jpg", "http://h/dl/area/AR0001/sky.jpg")},
                                      {entry("FS0001", "thumb.png", "https://h/t.png")},
                                      {entry("FS0001", "01.png", "HTTP://h/f.png?v=2")})
                                   .dump(),
                               problem);
  // ASSERT and not EXPECT, because the lines below dereference the optional.
  ASSERT_TRUE(list) << problem;
  ASSERT_EQ(list->entries.size(), 3u);
  EXPECT_EQ(list->entries[0].storagePath(), "materials/area/AR0001/sky.jpg");
  EXPECT_EQ(list->entries[1].storagePath(), "materials/thumb/FS0001/thumb.png");
  EXPECT_EQ(list->entries[2].storagePath(), "materials/fish/FS0001/01.png");
  EXPECT_EQ(list->entries[2].URL, "HTTP://h/f.png?v=2");
}

TEST(MaterialListTest, AReplyThatIsNoUsableListIsRefused) {
  // A good address, so that the cases using it are refused for the field they spoil and not for
  // the URL.
  const std::string url = "http://h/x.png";
  struct Case {
    const char* what;
    std::string body;
  };
  // One bad entry refuses the whole list, even after good ones. The deeply nested case has
  // balanced brackets, so it is not a plain syntax error, and reading it must end in a refusal and
  // not in an exhausted stack. The last case is one entry over materialListMaxEntries.
  const Case cases[] = {
      {"not JSON", "<html>502 Bad Gateway</html>"},
      {"an error", nlohmann::json{{"error", "UNKNOWN_AREA"}}.dump()},
      {"no RESULT", nlohmann::json{{"error", "SUCCESS"}}.dump()},
      {"AREA not a list", nlohmann::json{{"error", "SUCCESS"}, {"RESULT", {{"AREA", "x"}}}}.dump()},
      {"an entry not a record", listOf({"x"}).dump()},
      {"a climbing folder", listOf({entry("../x", "a.png", url)}).dump()},
      {"the parent folder", listOf({entry("..", "a.png", url)}).dump()},
      {"this folder", listOf({entry(".", "a.png", url)}).dump()},
      {"an empty folder", listOf({entry("", "a.png", url)}).dump()},
      {"no folder at all", listOf({{{"NAME", "a.png"}, {"URL", url}}}).dump()},
      {"an absolute name", listOf({entry("AR0001", "/etc/passwd", url)}).dump()},
      {"a name with a folder", listOf({entry("AR0001", "sub/a.png", url)}).dump()},
      {"a backslash", listOf({entry("AR0001", "..\\a.png", url)}).dump()},
      {"a file address", listOf({entry("AR0001", "a.png", "file:///etc/passwd")}).dump()},
      {"an ftp address", listOf({entry("AR0001", "a.png", "ftp://h/a.png")}).dump()},
      {"no address", listOf({entry("AR0001", "a.png", "")}).dump()},
      {"a bad entry after good ones",
       listOf({entry("AR0001", "a.png", url)}, {entry("FS0001", "..", url)}).dump()},
      {"nested far too deep",
       R"({"error": "SUCCESS", "RESULT": )" + std::string(60000, '[') + std::string(60000, ']') + "}"},
      {"a negative size", listOf({with(entry("AR0001", "a.png", url), "size", -5)}).dump()},
      {"a size in text", listOf({with(entry("AR0001", "a.png", url), "size", "40357")}).dump()},
      {"a size in part", listOf({with(entry("AR0001", "a.png", url), "size", 2.5)}).dump()},
      {"a short digest", listOf({with(entry("AR0001", "a.png", url), "sha256", "ba7816bf")}).dump()},
      {"a digest not in hexadecimal",
       listOf({with(entry("AR0001", "a.png", url), "sha256", std::string(64, 'g'))}).dump()},
      {"a digest as a number", listOf({with(entry("AR0001", "a.png", url), "sha256", 7)}).dump()},
      {"more entries than an area has",
       listOf(std::vector<nlohmann::json>(init::materialListMaxEntries + 1, entry("AR0001", "a.png", url)))
           .dump()},
  };
  for (const Case& c : cases) {
    // Fresh for each case; a message left over from the case before would satisfy the check that a
    // reason was given.
    std::string problem;
    EXPECT_FALSE(readMaterialList(c.body, problem)) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
  }
}

TEST(MaterialListTest, EachEntryCarriesTheFilesSizeAndDigest) {
  nlohmann::json upper = checked("AR0001", "sky.jpg", "http://h/sky.jpg", "abc");
  // The same digest in capitals. The reader has to accept it and bring it to the form sha256Hex
  // returns, which the last expectation compares as text.
  upper["sha256"] = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
  std::string problem;
  auto list = readMaterialList(listOf({upper}).dump(), problem);
  ASSERT_TRUE(list) << problem;
  EXPECT_EQ(list->entries[0].size, 3u);
  EXPECT_EQ(list->entries[0].sha256, engine::sha256Hex("abc"));
}

// A list from a server of before the check still serves; the log says once
// that its files go unchecked.
TEST(MaterialListTest, AListWithoutSizesIsReadAndSaysSoOnce) {
  ::testing::internal::CaptureStderr();
  std::string problem;
  auto list = readMaterialList(
      listOf({entry("AR0001", "a.png", "http://h/a.png"), entry("AR0001", "b.png", "http://h/b.png")}).dump(),
      problem);
  // The capture ends before the first ASSERT, since an early return from the test would otherwise
  // leave stderr captured.
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(list) << problem;
  // An absent size is an empty optional and so differs from a listed size of 0; an absent digest
  // is an empty string.
  EXPECT_FALSE(list->entries[0].size);
  EXPECT_TRUE(list->entries[1].sha256.empty());
  EXPECT_NE(log.find("2 of 2 entries give no size or sha256"), std::string::npos) << log;
  // The first and the last place of the prefix are the same, so there is one log line for the list
  // and not one for each entry.
  EXPECT_EQ(log.find("kelpra:"), log.rfind("kelpra:")) << log;
}

TEST(MaterialListTest, AFileDiffersFromItsEntryBySizeOrDigest) {
  const auto folder = kelpra_test::freshTempFolder("difference");
  // The file stays the same through all cases; what varies is the entry it is held against.
  testing::writeFile(folder / "f", "abc");
  struct Case {
    const char* what;
    nlohmann::json listed;
    bool differs;
  };
  // Fields the entry does not give are not compared. "abd" is as long as "abc", so in that case
  // the digest alone can tell them apart.
  const Case cases[] = {
      {"the listed bytes", checked("AR0001", "f", "http://h/f", "abc"), false},
      {"a list that says nothing", entry("AR0001", "f", "http://h/f"), false},
      {"a short text", checked("AR0001", "f", "http://h/f", "the whole picture"), true},
      {"right size, wrong bytes", checked("AR0001", "f", "http://h/f", "abd"), true},
      {"only a size, and it is right", with(entry("AR0001", "f", "http://h/f"), "size", 3), false},
      {"only a digest, and it is wrong",
       with(entry("AR0001", "f", "http://h/f"), "sha256", engine::sha256Hex("xyz")), true},
  };
  for (const Case& c : cases) {
    std::string problem;
    auto list = readMaterialList(listOf({c.listed}).dump(), problem);
    ASSERT_TRUE(list) << c.what << ": " << problem;
    // differenceFromList returns a text that is empty when the file fits its entry, hence the
    // negation.
    EXPECT_EQ(!differenceFromList(list->entries[0], folder / "f").empty(), c.differs) << c.what;
  }
}

TEST(MaterialListTest, AWrongTotalCountsTheEntries) {
  nlohmann::json reply = listOf({entry("AR0001", "a.png", "http://h/a.png")});
  // The reply claims 7 but carries one entry. The mismatch is no reason to refuse it, and the
  // entries that are there are what counts.
  reply["RESULT"]["TOTAL"] = 7;
  std::string problem;
  auto list = readMaterialList(reply.dump(), problem);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->entries.size(), 1u);
}

TEST(MaterialListTest, TheListRequestAsksForTheAreaInJapaneseAndGivesUpLikeAFile) {
  // A global that other tests read too. The checks below are EXPECT, so a failure still reaches
  // the line that puts the default back.
  init::apiStgUrl = "http://stg.example/api/";
  engine::net::Request request = materialListRequest("AR0002");
  EXPECT_EQ(request.url, "http://stg.example/api/material_list/?area_id=AR0002&im=.jpg");
  EXPECT_EQ(request.timeoutMs, 15000);
  // Vectors compare in order, so this fixes the sequence and spelling of the headers and rules out
  // extra ones.
  EXPECT_EQ(request.headers,
            (std::vector<std::pair<std::string, std::string>>{
                {"Content-Type", "application/json; charset=utf-8"}, {"ACCEPT-LANGUAGE", "ja"}}));
  init::apiStgUrl = std::string(init::defaultServer) + "/api/";
}

TEST(RemoveFishTest, DeletesTheFishPicturesAndNothingOutsideTheirFolder) {
  namespace fs = std::filesystem;
  fs::path data = kelpra_test::freshTempFolder("remove-fish");
  fs::path fish = data / "materials" / "fish";
  testing::writeFile(fish / "FS0001" / "01.png", "a");
  testing::writeFile(fish / "FS0001" / "00_head.png", "b");
  testing::writeFile(fish / "FS0002" / "02.png", "c");
  // A folder directly under fish whose name does not look like a fish's must survive, files and
  // all.
  testing::writeFile(fish / "abc" / "01.png", "short folder names are not fish");
  testing::writeFile(data / "materials" / "thumb" / "FS0001" / "thumb.png", "d");
  testing::writeFile(data / "elsewhere" / "keep.png", "the player's");
  // A link named like a fish folder. Deleting through it would take the player's file in
  // elsewhere.
  fs::create_directory_symlink(data / "elsewhere", fish / "FS0009");
  // Written and removed again just to get the FS0003 folder: writeFile makes the parent folders,
  // and create_symlink fails if the name is already taken.
  testing::writeFile(fish / "FS0003" / "link.png", "");
  fs::remove(fish / "FS0003" / "link.png");
  fs::create_symlink(data / "elsewhere" / "keep.png", fish / "FS0003" / "link.png");

  removeFishMaterials(data);

  EXPECT_FALSE(fs::exists(fish / "FS0001"));
  EXPECT_FALSE(fs::exists(fish / "FS0002"));
  // The folder goes together with the link inside it, while the check below shows that the link's
  // target stays.
  EXPECT_FALSE(fs::exists(fish / "FS0003"));
  // readFile gives an empty string for a missing file, so this comparison also proves that the
  // file still exists.
  EXPECT_EQ(readFile(data / "elsewhere" / "keep.png"), "the player's");
  EXPECT_EQ(readFile(fish / "abc" / "01.png"), "short folder names are not fish");
  // Thumbnails stay even for a fish whose pictures were deleted.
  EXPECT_TRUE(fs::exists(data / "materials" / "thumb" / "FS0001" / "thumb.png"));
}

TEST(RemoveFishTest, AFishFolderThatIsALinkIsLeftAlone) {
  namespace fs = std::filesystem;
  fs::path data = kelpra_test::freshTempFolder("remove-fish-link");
  testing::writeFile(data / "outside" / "FS0001" / "01.png", "not ours");
  // create_directory_symlink does not make parent folders, so materials has to exist first.
  fs::create_directories(data / "materials");
  fs::create_directory_symlink(data / "outside", data / "materials" / "fish");

  removeFishMaterials(data);

  // FS0001/01.png is a path the test above expects to be deleted; here it survives because fish
  // itself is a link.
  EXPECT_EQ(readFile(data / "outside" / "FS0001" / "01.png"), "not ours");
}

// The whole download end to end, against the material server on 127.0.0.1,
// driven as the frame loop would: the client is polled and the clock moves on
// 10 ms at a time.
class MaterialDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override { data = kelpra_test::freshTempFolder("download"); }

  void start(const MaterialList& list) {
    download = MaterialDownload::create(http, timers, data,
                                        {.progress = [this](int p) { percents.push_back(p); },
                                         .done = [this] { ++doneCount; },
                                         .failed = [this] { ++failedCount; }});
    // The return value is the number of files to fetch, which leaves out those already on the
    // device.
    queued = download->compareWithDevice(list);
    download->fetch();
  }
  bool runUntil(const std::function<bool()>& condition, int limitMs = 10000) {
    return eventually(
        [&] {
          // Replies are delivered before the timers run, so a timer due in this frame sees what
          // they changed. Each pass adds 10 ms to the virtual clock but sleeps about 1 ms, so
          // pauses between tries pass faster than real time; limitMs is wall-clock time.
          http.poll();
          now += 10;
          timers.update(now);
          return condition();
        },
        limitMs);
  }
  MaterialList readList(const std::string& body) {
    std::string problem;
    auto list = readMaterialList(body, problem);
    // ASSERT cannot be used in a function that returns a value, so a failed read is recorded here
    // and the test goes on with an empty list.
    EXPECT_TRUE(list) << problem;
    return list.value_or(MaterialList{});
  }

  std::filesystem::path data;
  engine::net::CurlHttpClient http;
  engine::TimerManager timers;
  double now = 0;
  // Declared after the client and the timers it is created with, so it is destroyed before them.
  std::shared_ptr<MaterialDownload> download;
  std::size_t queued = 0;
  std::vector<int> percents;
  int doneCount = 0;
  int failedCount = 0;
};

TEST_F(MaterialDownloadTest, FetchesTheMissingFilesFromTheMaterialServer) {
  std::filesystem::path server_folder = kelpra_test::freshTempFolder("server");
  testing::writeAreaFiles(server_folder / "tree", 10);
  testing::MaterialServerProcess server(testing::kMaterialData, server_folder / "tree",
                                        server_folder / "requests.log");
  ASSERT_FALSE(server.base().empty()) << "kelpra-material-server did not start from " KELPRA_BINARY_DIR;
  // The first three of the ten pictures, with the same bytes as on the server, so their sizes
  // match the list and they are not fetched again.
  testing::writeAreaFiles(data / "materials", 3);

  engine::net::CurlHttpClient lister;
  // Has to be set before materialListRequest builds the address; it is put back once the reply is
  // in.
  init::apiStgUrl = server.base() + "/api/";
  std::optional<engine::net::Response> reply;
  lister.get(materialListRequest("AR0001"), [&](const engine::net::Response& r) { reply = r; });
  ASSERT_TRUE(eventually([&] {
    lister.poll();
    return reply.has_value();
  }));
  init::apiStgUrl = std::string(init::defaultServer) + "/api/";
  ASSERT_TRUE(reply->ok()) << reply->error;

  start(readList(reply->body));
  EXPECT_EQ(queued, 7u);
  EXPECT_EQ(download->presentCount(), 3);
  ASSERT_TRUE(runUntil([&] { return doneCount > 0; }));

  // Files already present count towards the percentage: with 3 of 10 there, the first fetched file
  // gives 4 of 10, which is 40. The starting 30 is not reported.
  EXPECT_EQ(percents, (std::vector<int>{40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(failedCount, 0);
  // Covers all ten files, fetched or not. The picture bytes contain a zero byte, so a body cut off
  // as a C string would show.
  for (const std::string& name : testing::kAreaFiles)
    EXPECT_EQ(readFile(data / "materials" / "area" / "AR0001" / name), pictureBytes(name)) << name;
}

// The download's logic on the fake client, answered by hand in virtual time.
//
//   pending requests -> reply(i, status, body) -> the next step delivers it
class DownloadLogicTest : public ::testing::Test {
 protected:
  void SetUp() override { data = kelpra_test::freshTempFolder("download-logic"); }

  void start(const Entries& area) {
    std::string problem;
    // The entries go through text and the reader, so the download gets them in the form a server's
    // reply would give.
    auto list = readMaterialList(listOf(area).dump(), problem);
    ASSERT_TRUE(list) << problem;
    download = MaterialDownload::create(http, timers, data,
                                        {.progress = [this](int p) { percents.push_back(p); },
                                         .done = [this] { ++doneCount; },
                                         .failed = [this] { ++failedCount; }});
    download->compareWithDevice(*list);
    download->fetch();
  }
  // One frame: replies are delivered and the clock moves on.
  void step(double ms = 10) {
    // Runs whole frames, so a time that is no multiple of 10 is rounded up: 15 gives two frames,
    // 20 ms in all. A reply given before the call is delivered in the first frame.
    for (double passed = 0; passed < ms; passed += 10) {
      http.poll();
      now += 10;
      timers.update(now);
    }
  }
  std::vector<std::string> pendingUrls() const {
    std::vector<std::string> urls;
    for (const auto& p : http.pending) urls.push_back(p.request.url);
    return urls;
  }

  std::filesystem::path data;
  engine::net::FakeHttpClient http;
  engine::TimerManager timers;
  double now = 0;
  std::shared_ptr<MaterialDownload> download;
  std::vector<int> percents;
  int doneCount = 0;
  int failedCount = 0;
};

TEST_F(DownloadLogicTest, NeverMoreThanFiveFetchesAreInFlight) {
  Entries area;
  // Twelve files are more than two full rounds of five, so freed places have to be filled again
  // several times.
  for (int i = 1; i <= 12; ++i) {
    std::string name = std::to_string(i) + ".png";
    area.push_back(entry("AR0001", name, "http://h/dl/" + name));
  }
  start(area);
  EXPECT_EQ(http.pending.size(), 5u);
  step(200);  // more time gives no sixth fetch while the five are held
  EXPECT_EQ(http.pending.size(), 5u);

  for (int released = 1; released <= 12; ++released) {
    // The body names the address it was asked under, so the last check can tell that the bytes
    // went to the right file.
    http.reply(0, 200, "bytes of " + http.pending[0].request.url);
    step();
    EXPECT_EQ(download->fetchedCount(), released);
    EXPECT_LE(http.pending.size(), 5u);
  }
  EXPECT_EQ(doneCount, 1);
  EXPECT_EQ(readFile(data / "materials" / "area" / "AR0001" / "12.png"), "bytes of http://h/dl/12.png");
}

TEST_F(DownloadLogicTest, AFailedFileIsAskedForAgainWithoutItsQuery) {
  start({entry("AR0001", "sky.jpg", "http://h/dl/sky.jpg?v=3")});
  ASSERT_EQ(pendingUrls(), std::vector<std::string>{"http://h/dl/sky.jpg?v=3"});
  http.reply(0, 503, "<html>busy</html>");
  // Long enough to pass the first pause of 250 ms, but not the 500 ms one after it.
  step(300);
  ASSERT_EQ(pendingUrls(), std::vector<std::string>{"http://h/dl/sky.jpg"});
  http.reply(0, 200, "the real picture");
  step();

  EXPECT_EQ(doneCount, 1);
  EXPECT_EQ(readFile(data / "materials" / "area" / "AR0001" / "sky.jpg"), "the real picture");
  // The failed try reports no progress; the one entry comes from the try that succeeded.
  EXPECT_EQ(percents, std::vector<int>{100});
}

TEST_F(DownloadLogicTest, AFilePastItsCapIsAFailedFetchThatStoresNothing) {
  start({entry("AR0001", "sky.jpg", "http://h/dl/sky.jpg")});
  // The entry lists no size, so the cap alone is what refuses this body.
  http.reply(0, 200, std::string(init::materialFileMaxBytes + 1, 'x'));
  step(300);
  EXPECT_TRUE(filesBelow(data).empty());
  ASSERT_EQ(pendingUrls(), std::vector<std::string>{"http://h/dl/sky.jpg"});
  // The cap itself is still allowed: exactly materialFileMaxBytes is stored, one byte more is not.
  http.reply(0, 200, std::string(init::materialFileMaxBytes, 'x'));
  step();

  EXPECT_EQ(doneCount, 1);
  EXPECT_EQ(std::filesystem::file_size(data / "materials" / "area" / "AR0001" / "sky.jpg"),
            init::materialFileMaxBytes);
}

// A server (or a network's sign-in page) that answers 200 with something
// else: the file is not kept, and it is asked for again like any failed fetch.
TEST_F(DownloadLogicTest, AFileThatIsNotTheListedOneIsAFailedFetchThatStoresNothing) {
  const std::string picture = "the real picture";
  struct Case {
    const char* what;
    std::string answer;
  };
  const Case cases[] = {
      {"a short text", "Sign in first"},
      {"the right size, wrong bytes", "the real pictur!"},
  };
  for (const Case& c : cases) {
    // The framework calls SetUp once for the whole test, so each case calls it again for a folder
    // of its own. The counters and the client carry over, which is why doneCount is cleared at the
    // end of the loop.
    SetUp();
    start({checked("AR0001", "sky.jpg", "http://h/dl/sky.jpg?v=3", picture)});
    http.reply(0, 200, c.answer);
    step(300);
    // Holds for any file below the folder, so a leftover temporary or partial file would fail this
    // too.
    EXPECT_TRUE(filesBelow(data).empty()) << c.what;
    EXPECT_EQ(download->fetchedCount(), 0) << c.what;
    ASSERT_EQ(pendingUrls(), std::vector<std::string>{"http://h/dl/sky.jpg"}) << c.what;
    http.reply(0, 200, picture);
    step();
    EXPECT_EQ(doneCount, 1) << c.what;
    EXPECT_EQ(filesBelow(data), std::vector<std::string>{"materials/area/AR0001/sky.jpg"}) << c.what;
    doneCount = 0;
  }
}

TEST_F(DownloadLogicTest, RetriesOfOneFileAreBoundedAndStoreNothing) {
  start({entry("AR0001", "good.png", "http://h/dl/good.png"),
         entry("AR0001", "bad.png", "http://h/dl/bad.png")});
  int badAsked = 0;
  // The time limit ends the loop if the download never gives up; the checks after it then fail
  // instead of the test hanging.
  while (failedCount == 0 && now < 60000) {
    // Goes from the last request to the first, so that taking an answered one out of pending does
    // not shift those still to be answered. With two pending, i is 1 and then 0.
    for (std::size_t i = http.pending.size(); i-- > 0;) {
      const bool bad = http.pending[i].request.url == "http://h/dl/bad.png";
      badAsked += bad;
      http.reply(i, bad ? 404 : 200, bad ? "Not Found" : "fine");
    }
    step();
  }
  // Taken before the extra 300 ms, which are there to show that no further request and no second
  // failure follow.
  const double gaveUpAt = now;
  step(300);

  EXPECT_EQ(failedCount, 1);
  // The first request is not a retry, hence one more than the limit.
  EXPECT_EQ(badAsked, 1 + MaterialDownload::kMaxRetries);
  EXPECT_TRUE(http.pending.empty());
  EXPECT_EQ(doneCount, 0);
  // The file that did arrive is kept although the download as a whole failed.
  EXPECT_EQ(filesBelow(data), std::vector<std::string>{"materials/area/AR0001/good.png"});
  // The pauses between tries grow: 250 + 500 + 1000 + 2000 + 4000 ms.
  EXPECT_GE(gaveUpAt, 7750);
}

// A file on the device counts as there only at the listed size; one of
// another size stays until the listed one replaces it.
TEST_F(DownloadLogicTest, AFileOfAnotherSizeIsFetchedAgain) {
  testing::writeFile(data / "materials" / "area" / "AR0001" / "sky.jpg", "the sky");
  // This is 20 bytes where the list says 7, so the size gives it away; sky.jpg has its listed 7
  // bytes and counts as present.
  testing::writeFile(data / "materials" / "area" / "AR0001" / "sea.png", "<html>Sign in</html>");
  start({checked("AR0001", "sky.jpg", "http://h/dl/sky.jpg", "the sky"),
         checked("AR0001", "sea.png", "http://h/dl/sea.png", "the sea")});
  EXPECT_EQ(download->presentCount(), 1);
  ASSERT_EQ(pendingUrls(), std::vector<std::string>{"http://h/dl/sea.png"});
  // The old file is still there while the request is out: it is replaced on success, not deleted
  // beforehand.
  EXPECT_EQ(readFile(data / "materials" / "area" / "AR0001" / "sea.png"), "<html>Sign in</html>");
  http.reply(0, 200, "the sea");
  step();
  EXPECT_EQ(doneCount, 1);
  EXPECT_EQ(readFile(data / "materials" / "area" / "AR0001" / "sea.png"), "the sea");
}

// A late file is kept as any other would be: whole and the listed one, or not at all.
TEST_F(DownloadLogicTest, ALateReplyAfterTheScreenWentIsIgnored) {
  struct Case {
    const char* answer;
    std::vector<std::string> kept;
  };
  // "late" is exactly what the entry lists, so it is stored even with no one waiting; the other
  // answer fails the check and leaves nothing behind.
  const Case cases[] = {{"late", {"materials/area/AR0001/a.png"}}, {"a sign-in page", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    SetUp();
    start({checked("AR0001", "a.png", "http://h/dl/a.png", "late")});
    // Drops the fixture's hold on the download while its request is still pending, as when a
    // screen closes in the middle of a fetch.
    download.reset();
    http.reply(0, 200, c.answer);
    step();

    // Neither callback may run: they belong to the screen, which by then is gone. Storing the file
    // does not depend on them.
    EXPECT_EQ(doneCount, 0);
    EXPECT_TRUE(percents.empty());
    EXPECT_EQ(filesBelow(data), c.kept);
  }
}

}  // namespace
}  // namespace game::source::indicate
