/*
 * Draws small scenes with the software renderer and reads back pixels, counters or a saved file to
 * check the result. A scene is a tree of nodes under a root group, handed to drawFrame; its
 * positions are in content units, 720 x 1280, which the target's size scales to pixels. Tests of
 * pictures write their own PNGs to a scratch folder first, in colours that tell one half or one
 * variant from another. What the renderer holds of pictures is brought up to date by drawing, so
 * these tests draw between a change and its check.
 */
#include "engine/render/renderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/touch.h"
#include "engine/motion/tween.h"
#include "engine/widget/scroll_view.h"
#include "tests/support/build_resources.h"

using namespace engine;

namespace {

// One folder per test process: ctest runs the tests side by side.
std::filesystem::path scratchFolder() {
  // Gives the path without creating it; halvesPicture, for one, creates the folder before it
  // writes.
  return std::filesystem::temp_directory_path() / ("kelpra-renderer-test-" + std::to_string(getpid()));
}

}  // namespace

namespace {

constexpr Color kWhite{1, 1, 1, 1};

// A 20 x 10 picture: red on the left half, blue on the right.
std::filesystem::path halvesPicture() {
  auto folder = scratchFolder();
  std::filesystem::create_directories(folder);
  auto file = folder / "halves.png";
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect left{0, 0, 10, 10}, right{10, 0, 10, 10};
  SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  return file;
}

// Allows 3 steps per channel, so that rounding does not matter: a half is 127.5 of 255 and may
// come out as 127 or 128. Alpha is not compared.
void expectColor(SDL_Color c, int r, int g, int b, const char* what) {
  EXPECT_NEAR(c.r, r, 3) << what;
  EXPECT_NEAR(c.g, g, 3) << what;
  EXPECT_NEAR(c.b, b, 3) << what;
}

// Draws at half scale: 360 x 640 pixels for the 720 x 1280 content.
struct Drawing : ::testing::Test {
  kelpra_test::BuildResources resources;
  std::unique_ptr<Renderer> renderer = Renderer::software(360, 640);
  std::shared_ptr<Group> root = newGroup(nullptr);
  // Takes content units and reads the pixel at half of each: at(310, 640) is pixel (155, 320).
  // This holds only while the target keeps the content's shape, with no band before the content to
  // add.
  SDL_Color at(float contentX, float contentY) {
    return renderer->pixel(static_cast<int>(contentX / 2), static_cast<int>(contentY / 2));
  }
  void draw() { renderer->drawFrame(*root, kWhite); }
};

}  // namespace

TEST_F(Drawing, ShapesTintsAndAlpha) {
  // Positions are centres: this square covers 50 to 150 both ways, which leaves (20, 20) as
  // background.
  newRect({.x = 100, .y = 100, .width = 100, .height = 100, .parent = root.get()})->setFillColor(255, 0, 0);
  auto dim = newRect({.x = 400, .y = 100, .width = 100, .height = 100, .parent = root.get()});
  dim->fill = {0, 0, 0, 1};
  dim->alpha = 0.5f;
  // The stroke runs along the radius of 50, so (650, 600) lies in the middle of its 10 units. The
  // fill is made transparent so that the centre shows the white behind it.
  auto ring = newCircle({.x = 600, .y = 600, .parent = root.get()}, 50);
  ring->fill.a = 0;
  ring->strokeColor = {0, 0.5f, 0, 1};
  ring->strokeWidth = 10;
  // The corner at (300, 900) joins the two segments. The last sample, (200, 1000), is 100 units
  // from both, far beyond half the stroke width of 8, and would be blue if the shape were filled
  // or closed.
  auto line = newLine({.parent = root.get()}, {{100, 900}, {300, 900}, {300, 1100}});
  line->strokeColor = {0, 0, 1, 1};
  line->strokeWidth = 8;
  draw();
  expectColor(at(100, 100), 255, 0, 0, "rect");
  expectColor(at(20, 20), 255, 255, 255, "background");
  expectColor(at(400, 100), 128, 128, 128, "half-transparent black");
  expectColor(at(650, 600), 0, 128, 0, "ring");
  expectColor(at(600, 600), 255, 255, 255, "inside the ring");
  expectColor(at(200, 900), 0, 0, 255, "first segment");
  expectColor(at(300, 1000), 0, 0, 255, "second segment");
  expectColor(at(200, 1000), 255, 255, 255, "beside the line");
}

TEST_F(Drawing, AMirroredRotatedGroupDrawsItsPicturesRight) {
  auto file = halvesPicture();
  auto group = newGroup(root.get());
  group->x = 360;
  group->y = 640;
  // The picture is stretched ten times to 200 x 100 and sits at the group's origin, so it covers x
  // 260 to 460. The samples at 310 and 410 are the middles of its halves, away from the blended
  // edge between them.
  auto picture = newImageIn({.width = 200, .height = 100, .parent = group.get()}, file.parent_path(),
                            file.filename().string());
  draw();
  expectColor(at(310, 640), 255, 0, 0, "left half");
  expectColor(at(410, 640), 0, 0, 255, "right half");

  // A negative scale turns the corners' order round as well as the picture; it must still be
  // drawn, with its halves swapped.
  group->xScale = -1;
  draw();
  expectColor(at(310, 640), 0, 0, 255, "mirrored: blue on the left");
  expectColor(at(410, 640), 255, 0, 0, "mirrored: red on the right");

  // Turned, the picture is 100 wide and 200 high, so it covers y 540 to 740 and the samples move
  // to 590 and 690.
  picture->rotation = 90;  // the picture's left half turns up, and mirroring x leaves it there
  draw();
  expectColor(at(360, 590), 255, 0, 0, "turned: top");
  expectColor(at(360, 690), 0, 0, 255, "turned: bottom");
  // The fill multiplies the picture's colours channel by channel: blue (0, 0, 1) times green (0,
  // 1, 0) leaves black.
  picture->fill = {0, 1, 0, 1};
  draw();
  expectColor(at(360, 690), 0, 0, 0, "green tint on blue");
}

// A missing picture given a size keeps its node and leaves the background alone; one given no size
// has no file to take it from and gets a width of 0.
TEST_F(Drawing, MissingPicturesDrawNothing) {
  auto missing = newImage({.width = 100, .height = 100, .parent = root.get()}, "no/such/picture.png");
  missing->x = 100;
  missing->y = 100;
  EXPECT_FLOAT_EQ(newImage({.parent = root.get()}, "no/such/picture.png")->width, 0);
  draw();
  expectColor(at(100, 100), 255, 255, 255, "nothing drawn");
}

// The added square covers x 310 to 410 and the base 260 to 460, so 360 has both and 300 the base
// alone. Adding gives (0.5, 0, 0) + (0, 0.5, 0), about (128, 128, 0); plain blending at full alpha
// would have left no red.
TEST_F(Drawing, BlendModes) {
  auto base = newRect({.x = 360, .y = 640, .width = 200, .height = 200, .parent = root.get()});
  base->fill = {0.5f, 0, 0, 1};
  auto added = newRect({.x = 360, .y = 640, .width = 100, .height = 100, .parent = root.get()});
  added->fill = {0, 0.5f, 0, 1};
  added->blendMode = BlendMode::Add;
  draw();
  expectColor(at(360, 640), 128, 128, 0, "added");
  expectColor(at(300, 640), 128, 0, 0, "base only");
}

TEST_F(Drawing, TextIsDrawnInItsFillColour) {
  auto text = newText({.x = 360, .y = 640, .parent = root.get()}, {.text = "HHHH", .size = 80});
  text->fill = {1, 0, 0, 1};
  draw();
  Bounds b = text->contentBounds();
  int red = 0;
  // Steps one pixel at a time, 2 content units at half scale, along a line through the text's
  // middle. The limits on red and green count only pixels almost wholly covered by a letter, not
  // softened edges or the white background.
  for (float x = b.xMin; x < b.xMax; x += 2) {
    SDL_Color c = at(x, 640);
    if (c.r > 200 && c.g < 60) ++red;
  }
  EXPECT_GT(red, 5);
}

TEST_F(Drawing, AScrollViewHidesWhatLiesOutsideIt) {
  Touch touch(*root);
  TweenManager tweens;
  auto view =
      newScrollView(root.get(), touch, tweens, {.left = 100, .top = 100, .width = 200, .height = 200});
  // The square is far larger than the view, which covers 100 to 300 both ways. It reaches under
  // both outside samples, so only clipping can leave them white.
  view->insert(newRect({.x = 100, .y = 100, .width = 600, .height = 600}))->setFillColor(0, 0, 0);
  draw();
  expectColor(at(200, 200), 0, 0, 0, "inside");
  expectColor(at(350, 200), 255, 255, 255, "right of the view");
  expectColor(at(200, 80), 255, 255, 255, "above the view");
}

// The pictures are shifted and turned differently, which must not split the batch. They make 100 x
// 2 triangles and the rectangle 4 more, 204 in all; the rectangle has no picture to share and so
// needs the second batch.
TEST_F(Drawing, PicturesThatShareATextureGoToSdlInOneCall) {
  auto file = halvesPicture();
  for (int i = 0; i < 100; ++i) {
    auto p = newImageIn({.width = 20, .height = 10, .parent = root.get()}, file.parent_path(),
                        file.filename().string());
    p->x = static_cast<float>(i * 7);
    p->rotation = i * 0.5f;
  }
  newRect({.width = 10, .height = 10, .parent = root.get()});
  draw();
  EXPECT_EQ(renderer->trianglesThisFrame(), 204);  // a rectangle is four triangles around its centre
  EXPECT_EQ(renderer->batchesThisFrame(), 2);
}

// The height fits at scale 1 and leaves 800 - 720 = 80 pixels of width, 40 on each side. The
// window's left edge is therefore at content x -40, and content x 0 falls on pixel 40.
TEST(Letterbox, ExtraWidthLiesOutsideTheContent) {
  auto renderer = Renderer::software(800, 1280);
  auto root = newGroup(nullptr);
  newRect({.y = 640, .width = 2, .height = 2, .parent = root.get()})
      ->setFillColor(255, 0, 0);  // at the content's left edge
  renderer->drawFrame(*root, kWhite);
  EXPECT_FLOAT_EQ(renderer->area().originX, -40);
  expectColor(renderer->pixel(40, 640), 255, 0, 0, "content x 0 is 40 px in");
}

// A window beyond the content's shape: the bands take the content's edge
// colours (as the frame before drew them), and art that reaches into them
// stays as drawn.
TEST(Letterbox, BandsTakeTheContentsEdgeColours) {
  struct Case {
    int width, height;
    int bandX, bandY;        // a pixel in the band before the content
    int farX, farY;          // one in the band after it
    int beyondX, beyondY;    // one under the art drawn beyond the content
  };
  // Both sizes give scale 1. The tall window has bands of (1600 - 1280) / 2 = 160 pixels above and
  // below, the wide one bands of (900 - 720) / 2 = 90 at the sides.
  for (const Case& c : {Case{720, 1600, 400, 10, 400, 1590, 50, 10}, Case{900, 1280, 10, 300, 890, 1000, 10, 50}}) {
    auto renderer = Renderer::software(c.width, c.height);
    auto root = newGroup(nullptr);
    bool tall = c.height > 1280;
    // Red on the content's first half, blue on its second, along the long side.
    newRect({.x = tall ? 360.f : 180.f, .y = tall ? 320.f : 640.f, .width = tall ? 720.f : 360.f,
             .height = tall ? 640.f : 1280.f, .parent = root.get()})->setFillColor(255, 0, 0);
    newRect({.x = tall ? 360.f : 540.f, .y = tall ? 960.f : 640.f, .width = tall ? 720.f : 360.f,
             .height = tall ? 640.f : 1280.f, .parent = root.get()})->setFillColor(0, 0, 255);
    // The content coordinate of the window's edge, where the first band starts. The green art lies
    // 20 units further in and is 40 thick, so it covers the band's first 40 pixels, and the sample
    // at 10 is inside it.
    const float before = tall ? -160 : -90;
    newRect({.x = tall ? 50.f : before + 20, .y = tall ? before + 20 : 50.f, .width = tall ? 100.f : 40.f,
             .height = tall ? 40.f : 100.f, .parent = root.get()})->setFillColor(0, 255, 0);
    // Two frames are needed: the bands are coloured from the frame before, so the first one only
    // lays down the edge colours that the second one uses.
    renderer->drawFrame(*root, kWhite);
    renderer->drawFrame(*root, kWhite);
    std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    expectColor(renderer->pixel(c.bandX, c.bandY), 255, 0, 0, ("first band of " + size).c_str());
    expectColor(renderer->pixel(c.farX, c.farY), 0, 0, 255, ("second band of " + size).c_str());
    expectColor(renderer->pixel(c.beyondX, c.beyondY), 0, 255, 0, ("art beyond the content of " + size).c_str());
  }
}

// The target is a tenth of the content's size. The file is loaded again to prove that it is a
// readable picture of the target's size; its colours are not compared.
TEST(Screenshot, WritesThePixelsAsPng) {
  auto renderer = Renderer::software(72, 128);
  auto root = newGroup(nullptr);
  newRect({.x = 360, .y = 640, .width = 720, .height = 1280, .parent = root.get()})->setFillColor(0, 0, 255);
  renderer->drawFrame(*root, kWhite);
  auto file = scratchFolder() / "shot.png";
  ASSERT_TRUE(renderer->saveScreenshot(file));
  SDL_Surface* shot = IMG_Load(file.c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 72);
  EXPECT_EQ(shot->h, 128);
  SDL_FreeSurface(shot);
}

// A scene's pictures are ready before they are first shown (the success
// screen's at a catch), stay while the scene holds them, and go with it.
TEST_F(Drawing, APictureLoadsWithItsNodeAndGoesWithTheLastNodeThatShowsIt) {
  auto file = halvesPicture();
  auto hidden = newImageIn({.x = 360, .y = 640, .width = 200, .height = 100, .parent = root.get()},
                           file.parent_path(), file.filename().string());
  // Hidden from the first frame on, so that the load counted below cannot come from showing it.
  hidden->isVisible = false;
  // Decoded off the frame: it arrives within a few frames.
  for (int frame = 0; frame < 2000 && renderer->loadedPictures() == 0; ++frame) {
    // The pause gives the decoding time to finish. The loop's limit of 2000 frames makes a picture
    // that never arrives fail the test instead of hanging it.
    draw();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(renderer->loadedPictures(), 1u) << "loaded before it is shown";
  // Many frames without the picture being shown: it must not be dropped for going unused while its
  // node is still there.
  for (int frame = 0; frame < 700; ++frame) draw();
  // Names the same folder and file as the hidden node, so the count has to stay at 1.
  auto twin = newImageIn({.parent = root.get()}, file.parent_path(), file.filename().string());
  draw();
  EXPECT_EQ(renderer->loadedPictures(), 1u) << "kept while unseen, and shared";
  hidden->isVisible = true;
  draw();
  expectColor(at(310, 640), 255, 0, 0, "shown");
  // Both steps are needed to end the node: removeSelf takes it out of the tree, and reset gives up
  // the test's own pointer to it.
  hidden->removeSelf();
  hidden.reset();
  draw();
  EXPECT_EQ(renderer->loadedPictures(), 1u) << "the twin still shows it";
  twin->removeSelf();
  twin.reset();
  draw();
  EXPECT_EQ(renderer->loadedPictures(), 0u);
}

// A missing picture is not looked for on every frame; the next node that asks
// for it (a scene built after the download) finds the file.
TEST_F(Drawing, AMissingPictureIsLookedForAgainOnlyByANewNode) {
  auto folder = scratchFolder();
  // A copy left in the folder by an earlier run would be found at once and spoil the first check.
  std::filesystem::remove(folder / "late.png");
  auto early = newImageIn({.x = 360, .y = 640, .width = 200, .height = 100, .parent = root.get()}, folder,
                          "late.png");
  draw();
  expectColor(at(310, 640), 255, 255, 255, "nothing in its place");
  // The file now exists, but the same node asks again, so the next frame must still be blank.
  std::filesystem::copy_file(halvesPicture(), folder / "late.png");
  draw();
  expectColor(at(310, 640), 255, 255, 255, "still remembered as missing");
  // The old node goes first, so the red seen at the end can only be drawn by the new one.
  early->removeSelf();
  early.reset();
  newImageIn({.x = 360, .y = 640, .width = 200, .height = 100, .parent = root.get()}, folder, "late.png");
  draw();
  expectColor(at(310, 640), 255, 0, 0, "found by the new node");
}

// A file that is there but is no picture goes to the handler each time a node
// draws it; a file that is not there does not.
TEST_F(Drawing, APictureThatDoesNotDecodeGoesToTheHandler) {
  auto folder = scratchFolder();
  std::filesystem::create_directories(folder);
  // Text under a picture's name, such as a network's sign-in page saved in place of the download:
  // the file exists but cannot be decoded.
  std::ofstream(folder / "portal.png") << "<html>Sign in to the hotel network</html>";
  std::filesystem::remove(folder / "absent.png");
  std::vector<std::filesystem::path> handed;
  // The handler writes to a local vector, so it has to be taken out again before the test returns.
  setUndecodablePictureHandler([&](const std::filesystem::path& file) { handed.push_back(file); });
  auto broken = newImageIn({.width = 100, .height = 100, .parent = root.get()}, folder, "portal.png");
  newImageIn({.width = 100, .height = 100, .parent = root.get()}, folder, "absent.png");
  draw();
  draw();
  // Two frames and two bad nodes give a single entry: the broken file is reported once for its
  // node, not once per frame, and the absent one not at all.
  EXPECT_EQ(handed, std::vector<std::filesystem::path>{folder / "portal.png"});
  broken->removeSelf();
  broken.reset();
  draw();
  // A new node for the same file is a new request, which brings the second and last entry.
  newImageIn({.width = 100, .height = 100, .parent = root.get()}, folder, "portal.png");
  draw();
  setUndecodablePictureHandler(nullptr);
  EXPECT_EQ(handed.size(), 2u);
}

namespace {

// A plain picture and its @2x variant in another colour, so that a pixel tells
// which one was drawn.
std::filesystem::path pictureWithDoubleVariant() {
  // The variant has twice the side, 20 against 10, and the same name with @2x before the
  // extension. The base file's path is returned, since nodes ask for that name and the renderer
  // picks the variant.
  auto folder = scratchFolder();
  std::filesystem::create_directories(folder);
  auto write = [&](const char* name, int size, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    IMG_SavePNG(s, (folder / name).c_str());
    SDL_FreeSurface(s);
  };
  write("buoy.png", 10, 255, 0, 0);
  write("buoy@2x.png", 20, 0, 160, 0);
  return folder / "buoy.png";
}

// The scale is the smaller of width / 720 and height / 1280: 800 x 600 gives 600 / 1280 = 0.46875,
// and 2560 x 1440 gives 1440 / 1280 = 1.125. A scale of 1.5 still takes the base picture.
TEST(PictureDensity, TheWindowsPixelSizeChoosesTheVariant) {
  struct Case {
    int width, height;
    float deviceScale;
    int density;
  } cases[] = {
      {720, 1280, 1, 1},     {1440, 2560, 2, 2}, {1080, 1920, 1.5f, 1},
      {800, 600, 0.46875f, 1}, {2160, 3840, 3, 3}, {2560, 1440, 1.125f, 1},
  };
  for (const auto& c : cases) {
    float scale = letterbox(c.width, c.height).scale;
    EXPECT_FLOAT_EQ(scale, c.deviceScale) << c.width << "x" << c.height;
    EXPECT_EQ(pictureDensity(scale), c.density) << c.width << "x" << c.height;
  }
}

TEST(PictureDensity, AResizedTargetDrawsThePicturesOfItsNewDensity) {
  auto file = pictureWithDoubleVariant();
  auto root = newGroup(nullptr);
  auto buoy = newImageIn({.x = 360, .y = 640, .width = 100, .height = 100, .parent = root.get()},
                         file.parent_path(), file.filename().string());
  auto renderer = Renderer::software(720, 1280);
  // Draws a new frame before reading, so a call after resize shows the new target. The node sits
  // at the content's centre, which is the middle pixel at whatever size.
  auto centre = [&] {
    renderer->drawFrame(*root, kWhite);
    return renderer->pixel(renderer->area().pixelWidth / 2, renderer->area().pixelHeight / 2);
  };
  expectColor(centre(), 255, 0, 0, "720x1280");
  // The renderer and the node stay the same through the resizes, so the picture already in use has
  // to be exchanged for the other variant, and later back.
  ASSERT_TRUE(renderer->resize(1440, 2560));
  expectColor(centre(), 0, 160, 0, "1440x2560: @2x");
  ASSERT_TRUE(renderer->resize(1080, 1920));
  expectColor(centre(), 255, 0, 0, "1080x1920: the base picture");
  ASSERT_TRUE(renderer->resize(800, 600));
  expectColor(centre(), 255, 0, 0, "800x600");
  EXPECT_EQ(renderer->area().pixelWidth, 800);
  // At scale 0.46875 the content is 337.5 pixels wide, which leaves over 230 pixels on either side
  // of it.
  EXPECT_LT(renderer->area().originX, 0) << "the content is letterboxed between bars";
}

}  // namespace

// SDL's software renderer works a turned triangle's texture coordinates out
// in 32 bits, which overflow once the triangle is large against its texture
// (a 512-pixel spark grown past the screen).
TEST(SoftwareDrawing, ATurnedPictureFarLargerThanTheScreenDrawsRight) {
  kelpra_test::BuildResources resources;
  auto folder = scratchFolder();
  std::filesystem::create_directories(folder);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect left{0, 0, 256, 512}, right{256, 0, 256, 512};
  SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  IMG_SavePNG(s, (folder / "spark.png").c_str());
  SDL_FreeSurface(s);
  auto renderer = Renderer::software(720, 1280);
  auto root = newGroup(nullptr);
  auto spark = newImageIn({.x = 360, .y = 640, .width = 512, .height = 512, .parent = root.get()}, folder,
                          "spark.png");
  spark->rotation = 30;
  // The target is drawn at scale 1, so the picture grows from 512 to 20480 pixels across, far past
  // the 720 x 1280 screen. The turn keeps it off the path for upright pictures.
  for (float scale : {1.0f, 4.0f, 12.0f, 40.0f}) {
    spark->xScale = spark->yScale = scale;
    renderer->drawFrame(*root, kWhite);
    SCOPED_TRACE(scale);
    // The samples are 60 pixels from the centre, about 52 from the tilted edge between the halves.
    // Even at scale 40 that is more than one pixel of the picture, so the two colours do not blend
    // there.
    expectColor(renderer->pixel(300, 640), 255, 0, 0, "left of the centre");
    expectColor(renderer->pixel(420, 640), 0, 0, 255, "right of the centre");
  }
  // Upright it is a blit: drawn whole, without a seam across the screen.
  spark->rotation = 0;
  spark->xScale = spark->yScale = 12;
  renderer->drawFrame(*root, kWhite);
  // At scale 12 the column at x 300 lies 5 picture pixels left of the middle and must be red from
  // top to bottom. Every row is checked, because a seam could be a single pixel high.
  for (int y = 0; y < 1280; ++y) {
    SDL_Color c = renderer->pixel(300, y);
    if (c.r < 250 || c.b > 5) ADD_FAILURE() << "not the picture's red at (300, " << y << ")";
  }
}
