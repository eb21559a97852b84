#pragma once

#include <filesystem>

namespace engine::device {

enum class FileLock {
  Held,           // this process holds it now, until it ends
  HeldElsewhere,  // another process holds it
  Unavailable,    // the file cannot be made or opened: nothing to hold
};

// Takes an advisory lock on the file, made when missing, and keeps it for the
// rest of the process's life: the kernel lets go of it when the process ends,
// however it ends, so a killed process never blocks the next one. Taking the
// same file again in the same process finds it held. In the browser there is
// nothing to lock and it is always held.
FileLock holdForLife(const std::filesystem::path& file);

}  // namespace engine::device
