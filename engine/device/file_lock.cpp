#include "engine/device/file_lock.h"

#include <set>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace engine::device {

FileLock holdForLife(const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
  (void)file;
  return FileLock::Held;
#else
  // flock belongs to the open file: a second descriptor in this process would
  // be refused as another process is, so each file is opened once.
  static std::set<std::filesystem::path> held;
  const std::filesystem::path key = std::filesystem::absolute(file).lexically_normal();
  if (held.contains(key)) return FileLock::Held;
  int descriptor = ::open(key.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor < 0) descriptor = ::open(key.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return FileLock::Unavailable;
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const bool elsewhere = errno == EWOULDBLOCK;
    ::close(descriptor);
    return elsewhere ? FileLock::HeldElsewhere : FileLock::Unavailable;
  }
  // The descriptor stays open, and the lock with it, until the process ends.
  held.insert(key);
  return FileLock::Held;
#endif
}

}  // namespace engine::device
