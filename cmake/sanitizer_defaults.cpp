// Built into the game and the test programs of sanitizer builds only. The font libraries (fontconfig is
// only the drawing tools', under Pango), and our own cache of open fonts, live
// as long as the process, which the leak checker would report at every exit;
// any other leak is still reported. The suppressions are matched
// against whole stacks, which the fast unwinder cannot take through the
// libraries' frames.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libharfbuzz.so\n"
         "leak:libfreetype.so\n"
         "leak:TTF_OpenFontIndexDPIRW\n"
         // ALSA keeps its configuration for the process's life; SDL unloads
         // the library when its sound stops, so that memory looks lost.
         "leak:ALSA_OpenDevice\n"
         // A thread still starting when the check runs (a second copy of the
         // game ends within milliseconds, while SDL's threads start) holds the
         // attributes the sanitizer itself asked for, not yet reachable.
         "leak:__sanitizer::GetThreadStackTopAndBottom\n";
}
