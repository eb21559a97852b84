/*
 * Renders effects and tracks, writes them as WAVs in the work folder and encodes those into the
 * game's folders. makeAll() turns the two catalogues into a list of jobs that a team of threads
 * empties, each job being one makeEffect() or makeTrack(). Faults travel as text in the Outcome,
 * so a sound that fails to encode does not stop the others.
 */
#include "generate.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "encode.h"
#include "levels.h"
#include "wav.h"

namespace soundgen {

namespace {

namespace fs = std::filesystem;

std::string makeFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  return error ? "cannot create " + folder.string() + ": " + error.message() : "";
}

// Writes the WAV, then encodes it into each of `outputs`, stopping at the first fault.
template <typename Audio>
std::string ship(const Audio& audio, const fs::path& wav, const std::vector<fs::path>& outputs) {
  std::string error = makeFolder(wav.parent_path());
  if (error.empty()) error = writeWav(wav, audio);
  // Once `error` is set the remaining steps are skipped, so the first fault is the one reported.
  for (const fs::path& out : outputs) {
    if (error.empty()) error = makeFolder(out.parent_path());
    if (error.empty()) error = encode(wav, out);
  }
  return error;
}

}  // namespace

Outcome makeEffect(const Effect& effect, const Folders& folders) {
  Samples sound = renderEffect(effect);
  fs::path sounds = folders.resources / "sounds";
  std::string error =
      ship(sound, folders.work / "sounds" / (effect.name + ".wav"),
           {sounds / "ogg" / (effect.name + ".ogg"), sounds / "caf" / (effect.name + ".caf")});
  return {describe(effect.name, measure(sound)), error};
}

Outcome makeTrack(const Track& track, const Folders& folders) {
  Score score = arrange(track.song);
  if (!score.error.empty()) return {"", "music " + track.key + ": " + score.error};
  Stereo loop = perform(score, track.song);
  std::string error = ship(loop, folders.work / "music" / (track.key + ".wav"),
                           {folders.resources / "music" / (track.key + ".mp3")});
  return {describe("music " + track.key, measure(loop.left)), error};
}

std::vector<Outcome> makeAll(const Folders& folders, unsigned workers) {
  std::vector<std::function<Outcome()>> jobs;
  // The long tracks go first so that no worker is left with one at the end.
  for (const Track& track : musicTracks())
    jobs.push_back([&track, &folders] { return makeTrack(track, folders); });
  for (const Effect& effect : soundEffects())
    jobs.push_back([&effect, &folders] { return makeEffect(effect, folders); });
  std::vector<Outcome> outcomes(jobs.size());
  std::atomic<std::size_t> next = 0;
  auto work = [&] {
    // next++ hands a job number to a single worker, which writes just the slot of that job, so
    // `outcomes` needs no lock and keeps the order of `jobs`.
    for (std::size_t job = next++; job < jobs.size(); job = next++) outcomes[job] = jobs[job]();
  };
  std::vector<std::jthread> team;
  // hardware_concurrency() may return 0; one worker still runs then.
  for (unsigned i = 0; i < std::max(1u, workers); ++i) team.emplace_back(work);
  // Destroying a jthread joins it, so all slots are filled before the return.
  team.clear();
  return outcomes;
}

}  // namespace soundgen
