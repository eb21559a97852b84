#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Turns our WAVs into the shipped formats with Debian's encoders: oggenc for
// .ogg, sox for .caf, lame for .mp3. The format follows the output's extension.
namespace soundgen {

// The command line, program first; empty for an extension we do not ship.
std::vector<std::string> encoderCommand(const std::filesystem::path& wav, const std::filesystem::path& out);
// Runs the encoder without a shell. Returns an error message, empty on success.
std::string encode(const std::filesystem::path& wav, const std::filesystem::path& out);

}  // namespace soundgen
