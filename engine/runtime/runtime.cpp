#include "engine/runtime/runtime.h"

#include <SDL.h>

#include <cstdio>

namespace engine {

int runMain(int argc, char** argv, const BootFn& boot) {
  ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "kelpra: %s\n%s", parsed.error.c_str(), usage().c_str());
    return 2;
  }
  Runtime runtime(parsed.options);
  boot(runtime);
  if (runtime.options().headless) return 0;

  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "kelpra: no display: %s\n", SDL_GetError());
    return 1;
  }
  int width = parsed.options.width > 0 ? parsed.options.width : 405;
  int height = parsed.options.height > 0 ? parsed.options.height : 720;
  SDL_Window* window = SDL_CreateWindow("Kelpra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  for (bool running = true; running;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
    }
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_Delay(16);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace engine
