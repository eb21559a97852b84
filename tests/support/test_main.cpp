// The main of every test program: tests never reach a real sound card or
// display, however they are started (ctest, or the program run by hand).
#include <gtest/gtest.h>

#include <cstdlib>

// SDL, fontconfig and the sound libraries keep caches for the life of the
// process that the leak checker would report; the address checks stay on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
