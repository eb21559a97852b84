/*
 * Turns a running session into script text. Input, replies and network answers gather in one
 * in-memory block, which goes out under a single `at` line when the frame ends. The wrapper device
 * feeds the network answers in as the game asks for them. The head must be written before the
 * first frame ends, because blocks are appended straight after it; lines gathered earlier simply
 * wait.
 */
#include "engine/runtime/recorder.h"

#include "engine/runtime/options.h"
#include "engine/runtime/script.h"

namespace engine {
namespace {

// The device as it is, but each answer about the network is written down.
class NetworkWatch final : public device::Device {
 public:
  NetworkWatch(std::unique_ptr<device::Device> device, Recorder& recorder)
      : device_(std::move(device)), recorder_(recorder) {}

  std::string platformName() const override { return device_->platformName(); }
  std::string languageCode() const override { return device_->languageCode(); }
  bool hasGyroscope() const override { return device_->hasGyroscope(); }
  bool isNetworkOn() const override {
    // Asked once and passed on, so the game acts on the very answer that is recorded.
    bool on = device_->isNetworkOn();
    recorder_.networkAnswered(on);
    return on;
  }
  void setNetworkOn(bool on) override { device_->setNetworkOn(on); }
  std::filesystem::path resourceFolder() const override { return device_->resourceFolder(); }
  std::filesystem::path documentsFolder() const override { return device_->documentsFolder(); }
  std::filesystem::path cachesFolder() const override { return device_->cachesFolder(); }
  void vibrate(int ms) override { device_->vibrate(ms); }
  void requestExit() override { device_->requestExit(); }
  bool exitRequested() const override { return device_->exitRequested(); }

 private:
  std::unique_ptr<device::Device> device_;
  // Not owned: the recorder must outlive the wrapped device.
  Recorder& recorder_;
};

ScriptCommand command(ScriptCommand::Kind kind) { return ScriptCommand{kind}; }

}  // namespace

// An existing file is emptied here; a failed open does not throw and shows only through ok().
Recorder::Recorder(const std::filesystem::path& file) : out_(file, std::ios::trunc) {}

void Recorder::begin(const RecordingHead& head, const device::Device& device) {
  out_ << "# A session recorded by kelpra; `kelpra --headless --script FILE` plays it again.\n";
  out_ << "seed " << head.seed << "\n";
  out_ << "size " << head.pixelWidth << "x" << head.pixelHeight << "\n";
  // An empty language or platform gets no line, so the head leaves it unset.
  if (!device.languageCode().empty()) out_ << "lang " << device.languageCode() << "\n";
  if (!device.platformName().empty()) out_ << "platform " << device.platformName() << "\n";
  out_ << "gyroscope " << (device.hasGyroscope() ? "yes" : "no") << "\n";
  if (head.startDate) out_ << "date " << dateText(*head.startDate) << "\n";
  for (const auto& [name, value] : head.dev) out_ << "dev " << name << "=" << value << "\n";
  out_ << "replies recorded\n";
  out_.flush();
}

void Recorder::line(const std::string& text, bool first) {
  block_.insert(first ? block_.begin() : block_.end(), text);
}

void Recorder::input(const ScriptCommand& c) { line(scriptLine(c)); }

void Recorder::networkAnswered(bool on) {
  // Only changes are written. The first answer always is, since network_ starts unset and equals
  // neither true nor false.
  if (network_ == on) return;
  network_ = on;
  ScriptCommand c = command(ScriptCommand::Kind::Network);
  c.on = on;
  line(scriptLine(c), true);
}

void Recorder::replyDelivered(int request) {
  ScriptCommand c = command(ScriptCommand::Kind::Reply);
  c.count = request;
  line(scriptLine(c));
}

void Recorder::flush() {
  // A frame in which nothing happened leaves no `at` line.
  if (block_.empty()) return;
  ScriptCommand at = command(ScriptCommand::Kind::At);
  at.ms = frameTime_;
  out_ << scriptLine(at) << "\n";
  for (const std::string& text : block_) out_ << text << "\n";
  block_.clear();
  // Kept on disk frame by frame, so a session that ends in a crash is there to replay.
  out_.flush();
}

void Recorder::frameEnded(double clock) {
  // Flushed before the time moves on, so the block carries the clock from before this frame: after
  // frameEnded(4000), a press written by frameEnded(4016.667) stands under `at 4000`.
  flush();
  frameTime_ = clock;
}

void Recorder::finish() {
  // Lines still waiting since the last frame come out ahead of `quit`, in the same block.
  line("quit");
  flush();
}

std::unique_ptr<device::Device> Recorder::watchNetwork(std::unique_ptr<device::Device> device) {
  return std::make_unique<NetworkWatch>(std::move(device), *this);
}

}  // namespace engine
