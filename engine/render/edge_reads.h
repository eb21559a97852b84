#pragma once

// When a window's renderer reads the content's edges back for the bands
// beyond them. Each read waits for the GPU to finish the frame (tens of
// milliseconds in a browser's software WebGL), so reads come soon after the
// scenes on the stage change, while a fade settles, and then ever less often;
// edges that keep changing within a scene (a bobbing sea) do not bring them
// back.
//
//   EdgeReads reads;
//   if (reads.due(scenesChanged)) readTheEdges();

namespace engine {

class EdgeReads {
 public:
  // Frames between reads at the most.
  static constexpr int kQuiet = 240;

  // Whether this frame reads; a change of scenes makes it read now and then
  // after 1, 2, 4, ... frames, up to kQuiet.
  bool due(bool scenesChanged);

 private:
  int framesToRead_ = 0;
  int gap_ = 1;
};

}  // namespace engine
