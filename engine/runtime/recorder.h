#pragma once

// `kelpra --record FILE`: the session written as a script that plays it again.
//
//   # A session recorded by kelpra ...
//   seed 1
//   size 720x1280
//   lang en
//   platform Linux
//   gyroscope no
//   date 2026-12-23 19:30:00
//   replies recorded
//   at 4000
//   press 360 710
//   at 4016.667
//   release 360 710
//   reply 1
//   ...
//   at 61000
//   quit
//
// Everything is stamped with the frame it happened in: input given between
// two frames, and what happens while the next frame runs (the replies handed
// over, the network's state asked), belong to the same `at` block, and the
// replay runs that block before that same frame. The network's state goes to
// the top of its block, so that the replay knows it before anything asks.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/device.h"

namespace engine {

struct ScriptCommand;

// What the replay must start from, besides what the device answers.
struct RecordingHead {
  std::uint64_t seed = 0;
  int pixelWidth = 0, pixelHeight = 0;
  std::optional<std::tm> startDate{};
  std::vector<std::pair<std::string, std::string>> dev{};  // the developer switches, in order
};

class Recorder {
 public:
  explicit Recorder(const std::filesystem::path& file);
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The file could be opened for writing.
  bool ok() const { return static_cast<bool>(out_); }

  // Writes the head: what the replay must start from.
  void begin(const RecordingHead& head, const device::Device& device);

  void input(const ScriptCommand& command);
  void networkAnswered(bool on);
  void replyDelivered(int request);
  // A frame has run and the clock reads `clock`.
  void frameEnded(double clock);
  // The session is over: the time it lasted, then quit.
  void finish();

  // `device`, with its network answers written down here.
  std::unique_ptr<device::Device> watchNetwork(std::unique_ptr<device::Device> device);

 private:
  void line(const std::string& text, bool first = false);
  void flush();

  std::ofstream out_;
  double frameTime_ = 0;
  std::vector<std::string> block_;  // this frame's lines, not yet written
  std::optional<bool> network_;     // the last answer written
};

}  // namespace engine
