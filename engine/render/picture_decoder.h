#pragma once

// Decodes picture files on threads of its own, so that the pictures of a
// scene being built are ready by the time they are first drawn, without the
// frame waiting for them.
//
//   decoder.request(key, "materials/fish/FS0001/01.png");
//   ...
//   for (auto [key, surface] : decoder.takeFinished()) upload(key, surface);
//   SDL_Surface* now = decoder.take(key);  // waits when it is being decoded
//
// Keys name the requests (the renderer uses its pictures' addresses). The
// caller owns every surface it takes; a file that cannot be read gives null.

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

class PictureDecoder {
 public:
  PictureDecoder();
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  void request(const void* key, std::filesystem::path file);
  bool requested(const void* key) const;
  // The surface for `key`, waiting for it; null when it was never asked for.
  SDL_Surface* take(const void* key);
  // Every surface decoded and not yet taken.
  std::vector<std::pair<const void*, SDL_Surface*>> takeFinished();

 private:
  static constexpr int kThreads = 2;
  void run();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  using Request = std::pair<const void*, std::filesystem::path>;
  std::deque<Request> queue_;
  std::unordered_set<const void*> waiting_;  // queued or being decoded
  std::unordered_map<const void*, SDL_Surface*> done_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
