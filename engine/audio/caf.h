#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::audio {

// SDL_mixer cannot read Core Audio files, which iPhone and Mac builds ship.
// Theirs hold linear PCM, so the samples are only moved into a WAV file's
// layout: integers of 8, 16, 24 or 32 bits and 32-bit floats, either byte
// order. Nothing, with the reason in `problem`, for anything else.
std::optional<std::string> wavFromCaf(std::string_view caf, std::string& problem);

bool looksLikeCaf(std::string_view bytes);

}  // namespace engine::audio
