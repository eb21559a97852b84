#include "engine/render/picture_decoder.h"

#include <SDL_image.h>

#include <algorithm>

namespace engine {

#ifdef __EMSCRIPTEN__
// The page has no threads: each request is decoded on the spot.
PictureDecoder::PictureDecoder() = default;
#else
// Two threads: a scene's first frame waits for all its pictures, and the
// main thread has nothing else to do meanwhile.
PictureDecoder::PictureDecoder() {
  for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { run(); });
}
#endif

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  for (auto& [key, surface] : done_) SDL_FreeSurface(surface);
}

void PictureDecoder::request(const void* key, std::filesystem::path file) {
  {
    std::lock_guard lock(mutex_);
    if (waiting_.contains(key) || done_.contains(key)) return;
#ifdef __EMSCRIPTEN__
    done_[key] = IMG_Load(file.c_str());
    return;
#endif
    waiting_.insert(key);
    queue_.emplace_back(key, std::move(file));
  }
  changed_.notify_all();
}

bool PictureDecoder::requested(const void* key) const {
  std::lock_guard lock(mutex_);
  return waiting_.contains(key) || done_.contains(key);
}

SDL_Surface* PictureDecoder::take(const void* key) {
  std::unique_lock lock(mutex_);
  // Wanted before its turn came: decoded here and now, not after every
  // picture queued ahead of it.
  // (std::find_if: the browser build's library has no std::ranges::find)
  auto queued = std::find_if(queue_.begin(), queue_.end(), [key](const Request& r) { return r.first == key; });
  if (queued != queue_.end()) {
    std::filesystem::path file = std::move(queued->second);
    queue_.erase(queued);
    waiting_.erase(key);
    lock.unlock();
    return IMG_Load(file.c_str());
  }
  changed_.wait(lock, [&] { return !waiting_.contains(key); });
  auto found = done_.find(key);
  if (found == done_.end()) return nullptr;
  SDL_Surface* surface = found->second;
  done_.erase(found);
  return surface;
}

std::vector<std::pair<const void*, SDL_Surface*>> PictureDecoder::takeFinished() {
  std::lock_guard lock(mutex_);
  std::vector<std::pair<const void*, SDL_Surface*>> finished(done_.begin(), done_.end());
  done_.clear();
  return finished;
}

void PictureDecoder::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) break;
    auto [key, file] = std::move(queue_.front());
    queue_.pop_front();
    // Decoding runs unlocked so that callers need not wait for it; the key stays in waiting_, so a
    // repeated request is still ignored.
    lock.unlock();
    SDL_Surface* surface = IMG_Load(file.c_str());
    lock.lock();
    done_[key] = surface;
    waiting_.erase(key);
    changed_.notify_all();
  }
  // SDL keeps its error text per thread; a thread SDL did not start frees it itself.
  SDL_TLSCleanup();
}

}  // namespace engine
