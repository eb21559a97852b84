#pragma once

#include <filesystem>
#include <string>

#include "synth.h"

namespace soundgen {

// Writes 16-bit PCM at kSampleRate. Returns an error message, empty on success.
std::string writeWav(const std::filesystem::path& path, const Samples& mono);
std::string writeWav(const std::filesystem::path& path, const Stereo& stereo);

}  // namespace soundgen
