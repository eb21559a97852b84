/*
 * Checks how a file in a folder is turned into an HTTP reply: ranges, validators, compressed
 * copies and which names are refused. get() builds a Request directly, without parsing or a
 * socket, and passes it to fileReply() with a descriptor of the folder. Headers are given in lower
 * case, and bodyOf() reads the body from the reply. tag() and lastModified() ask for the file once
 * to learn the validators that later requests send back.
 */
#include "file_reply.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "http_server.h"
#include "reply_body.h"
#include "tests/support/temp_folder.h"

namespace materials {
namespace {

// A folder holding "data.bin": the 40 bytes "0123456789" four times.
class FileReplyTest : public ::testing::Test {
 protected:
  FileReplyTest() : folder(kelpra_test::freshTempFolder("file-reply")) {
    std::ofstream(folder / "data.bin") << "0123456789012345678901234567890123456789";
    // O_PATH gives a descriptor that names the folder without opening it for reading, enough to
    // look files up from. The folder has to exist by then, so this comes after `folder` is set.
    open = FileDescriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  }

  Response get(std::vector<std::pair<std::string, std::string>> headers, const std::string& file = "data.bin",
               FileServing serving = {}) {
    Request request;
    request.method = "GET";
    request.target = "/" + file;
    request.headers = std::move(headers);
    return fileReply(request, open.get(), file, serving);
  }

  // Relies on a plain GET carrying the header: the pointer is followed without a check.
  std::string tag() { return *get({}).header("ETag"); }
  std::string lastModified() { return *get({}).header("Last-Modified"); }

  std::filesystem::path folder;
  FileDescriptor open;
};

TEST_F(FileReplyTest, OneRangeIsAnsweredWith206AndARangeOutsideWith416) {
  struct Case {
    const char* range;
    int status;
    const char* contentRange;  // nullptr: none
    const char* body;
  };
  // With 40 bytes the last offset is 39, so "35-" gives five bytes and "-3" starts at 37. An end
  // or suffix past the file is cut to fit and still answered with 206, but a start at 40 has
  // nothing to give. An unknown unit such as items is ignored and the whole file sent.
  const Case cases[] = {
      {"bytes=0-9", 206, "bytes 0-9/40", "0123456789"},
      {"bytes=35-", 206, "bytes 35-39/40", "56789"},
      {"bytes=-3", 206, "bytes 37-39/40", "789"},
      {"bytes=-100", 206, "bytes 0-39/40", "0123456789012345678901234567890123456789"},
      {"bytes=30-99", 206, "bytes 30-39/40", "0123456789"},
      {"bytes=40-", 416, "bytes */40", nullptr},
      {"bytes=9-0", 416, "bytes */40", nullptr},
      {"bytes=-0", 416, "bytes */40", nullptr},
      {"bytes=abc", 416, "bytes */40", nullptr},
      {"items=0-9", 200, nullptr, "0123456789012345678901234567890123456789"},
      {"bytes=0-1,5-6", 200, nullptr, "0123456789012345678901234567890123456789"},  // several: the whole file
  };
  for (const Case& c : cases) {
    Response reply = get({{"range", c.range}});
    EXPECT_EQ(reply.status, c.status) << c.range;
    const std::string* contentRange = reply.header("Content-Range");
    // A missing header and an expected nullptr both become an empty string, so one comparison
    // covers both.
    EXPECT_EQ(contentRange ? *contentRange : "", c.contentRange ? c.contentRange : "") << c.range;
    if (c.body) EXPECT_EQ(bodyOf(reply), c.body) << c.range;
  }
  // The range holds only while the client's copy is current. A tag that doesn't match brings the
  // whole file with 200, so old and new bytes are not joined.
  EXPECT_EQ(get({{"range", "bytes=0-9"}, {"if-range", tag()}}).status, 206);
  EXPECT_EQ(get({{"range", "bytes=0-9"}, {"if-range", "\"other\""}}).status, 200);
  EXPECT_EQ(get({{"range", "bytes=0-9"}, {"if-range", lastModified()}}).status, 206);
}

TEST_F(FileReplyTest, ACopyTheClientHoldsIsAnswered304) {
  const std::string etag = tag();
  struct Case {
    std::vector<std::pair<std::string, std::string>> headers;
    int status;
  };
  // A tag matches alone, within a list, with the weak prefix W/, or through *. A date that can't
  // be read, such as "yesterday", is ignored and the file is sent.
  const Case cases[] = {
      {{}, 200},
      {{{"if-none-match", etag}}, 304},
      {{{"if-none-match", "\"a\", " + etag}}, 304},
      {{{"if-none-match", "W/" + etag}}, 304},
      {{{"if-none-match", "*"}}, 304},
      {{{"if-none-match", "\"stale\""}}, 200},
      {{{"if-modified-since", lastModified()}}, 304},
      {{{"if-modified-since", "Thu, 01 Jan 1970 00:00:00 GMT"}}, 200},
      {{{"if-modified-since", "yesterday"}}, 200},
      // A tag that no longer matches wins over a date that does.
      {{{"if-none-match", "\"stale\""}, {"if-modified-since", lastModified()}}, 200},
  };
  for (const Case& c : cases) {
    Response reply = get(c.headers);
    EXPECT_EQ(reply.status, c.status) << (c.headers.empty() ? "" : c.headers[0].second);
    // The tag goes out with 304 as well as 200.
    EXPECT_EQ(*reply.header("ETag"), etag);
    if (c.status == 304) EXPECT_EQ(bodyOf(reply), "");
  }
  EXPECT_EQ(etag.front(), '"');
  // 40 bytes are 28 in hex, so the last four characters are the dash, 28 and the closing quote.
  EXPECT_EQ(etag.substr(etag.size() - 4), "-28\"");  // nginx's form: mtime and size in hex
}

TEST_F(FileReplyTest, APrecompressedCopyGoesToAClientThatTakesIt) {
  // Each copy has a text of its own, so the body shows which file was chosen.
  std::ofstream(folder / "kelpra.wasm") << "plain";
  std::ofstream(folder / "kelpra.wasm.gz") << "gzip";
  std::ofstream(folder / "kelpra.wasm.br") << "brotli";
  std::ofstream(folder / "index.html") << "page";
  std::ofstream(folder / "index.html.gz") << "gzip page";
  struct Case {
    const char* file;
    const char* accepts;  // nullptr: no Accept-Encoding
    const char* body;
    const char* encoding;  // nullptr: none
  };
  // br is preferred to gzip wherever it stands in the list, but q=0 rules it out. index.html has
  // no .br copy, so a client that takes both gets gzip.
  const Case cases[] = {
      {"kelpra.wasm", nullptr, "plain", nullptr},    {"kelpra.wasm", "gzip, deflate, br", "brotli", "br"},
      {"kelpra.wasm", "gzip", "gzip", "gzip"},       {"kelpra.wasm", "br;q=0, gzip", "gzip", "gzip"},
      {"kelpra.wasm", "identity", "plain", nullptr}, {"index.html", "gzip, br", "gzip page", "gzip"},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> headers;
    if (c.accepts) headers.emplace_back("accept-encoding", c.accepts);
    Response reply = get(headers, c.file, {.cacheControl = "no-cache", .precompressed = true});
    EXPECT_EQ(bodyOf(reply), c.body) << c.file << " " << (c.accepts ? c.accepts : "");
    const std::string* encoding = reply.header("Content-Encoding");
    EXPECT_EQ(encoding ? *encoding : "", c.encoding ? c.encoding : "") << c.file;
    // The plain reply needs Vary too: without it a shared cache could give one client's encoding
    // to another that can't read it.
    EXPECT_EQ(*reply.header("Vary"), "Accept-Encoding");
    // The type comes from the name asked for, not from the .gz or .br file that is sent.
    EXPECT_EQ(reply.contentType, contentTypeOf(c.file));
  }
  // With the default FileServing the .br copy is left alone, though it exists and the client takes
  // it.
  EXPECT_EQ(get({{"accept-encoding", "br"}}, "kelpra.wasm").header("Content-Encoding"), nullptr);
}

TEST_F(FileReplyTest, NoLinkIsFollowedAndNothingOutsideIsOpened) {
  std::filesystem::path outside = kelpra_test::freshTempFolder("file-reply-outside");
  std::ofstream(outside / "secret.txt") << "secret";
  std::filesystem::create_directories(folder / "area");
  std::filesystem::create_symlink(outside / "secret.txt", folder / "area" / "out.txt");
  // This link stays inside the folder and is still refused, so being a link is what counts, not
  // where it leads.
  std::filesystem::create_symlink(folder / "data.bin", folder / "area" / "in.bin");
  std::filesystem::create_directory_symlink(outside, folder / "linked");
  for (const char* file : {"area/out.txt", "area/in.bin", "linked/secret.txt",
                           "../file-reply-outside/secret.txt", "/etc/passwd", "area"})
    EXPECT_EQ(get({}, file).status, 404) << file;
}

TEST(HashedNames, AreThoseWithEightHexDigitsBeforeTheExtension) {
  struct Case {
    const char* name;
    bool hashed;
  };
  const Case cases[] = {
      {"kelpra.3fa9c2d1.wasm", true},
      {"kelpra.3FA9C2D1e0.data", true},
      {"kelpra.3fa9c2d1.data.js", true},
      {"3fa9c2d1.js", true},
      {"index.html", false},
      {"sw.js", false},
      {"manifest.webmanifest", false},
      {"icon-192.png", false},
      {"kelpra.3fa9c2d.wasm", false},
      {"kelpra.3fa9c2dx.wasm", false},
      {"kelpra.wasm.3fa9c2d1", false},
      {"icons/kelpra.0123abcd.png", true},
  };
  for (const Case& c : cases) EXPECT_EQ(hasHashedName(c.name), c.hashed) << c.name;
}

}  // namespace
}  // namespace materials
