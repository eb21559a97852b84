#pragma once

// Particle emitters: a group that sends out particles of one or more kinds.
//
//   engine::ParticleKind slow{.image = "images/particle/fireball_red.png", .imageWidth = 512,
//       .imageHeight = 512, .speed = 80, .speedVariation = 360, .speedChange = 0.3f, ...};
//   auto sparks = runtime.newEmitter(&view(), {slow, bright});   // updated every frame
//   sparks->x = 360; sparks->y = 830;
//   sparks->start(runtime.now());
//
// Rates of change are per second; times are ms; angles degrees.

#include <memory>
#include <string>
#include <vector>

#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/random/random.h"

namespace engine {

struct ParticleKind {
  std::string image{};  // below the resource folder
  float imageWidth = 0, imageHeight = 0;
  float speed = 0, speedVariation = 0;  // content units per second
  float speedChange = 0;                // per second
  float directionVariation = 360;       // spread around "up", degrees
  float rotationVariation = 0;          // start rotation spread
  float rotationChange = 0;             // degrees per second
  bool rotateWithEmitter = false;
  float alphaStart = 1, alphaVariation = 0;
  float fadeIn = 0;         // alpha per second until 1
  float fadeOut = 0;        // alpha per second (negative fades) ...
  double fadeOutAfter = 0;  // ... from this age, ms
  float scaleStart = 1, scaleVariation = 0;
  float scaleGrowth = 0;   // per second
  float scaleShrink = 0;   // per second (negative shrinks) ...
  double shrinkAfter = 0;  // ... from this age, ms
  float radius = 0;        // emission circle
  BlendMode blend = BlendMode::Add;
  double life = 1000;            // ms
  Color colorShift{0, 0, 0, 0};  // added to the colour over a whole life (components -1..1)
  float rate = 30;               // particles per second
  double duration = 0;           // ms of emission; 0 = until stop()
  double delay = 0;              // ms before emission begins
};

class Emitter : public Group {
 public:
  Emitter(Random& random, std::vector<ParticleKind> kinds);

  void start(double now);
  void stop();   // no new particles; the living ones play out
  void clear();  // removes every particle
  bool isEmitting() const { return emitting_; }
  size_t particleCount() const;

  // Moves the particles on to `now` (ms) and emits the due ones.
  void update(double now);

 private:
  struct Particle {
    std::shared_ptr<Image> image{};
    size_t kind{};
    double born{};
    float vx{}, vy{}, speed{}, spin{};
    float alpha{}, scale{};
    Color color{};
  };
  void emit(size_t kind, double now);
  void step(Particle& p, double now, float dt);

  Random& random_;
  std::vector<ParticleKind> kinds_;
  std::vector<Particle> particles_;
  std::vector<double> emitted_;  // particles owed per kind since start
  bool emitting_ = false;
  double started_ = 0;
  double last_ = 0;
};

std::shared_ptr<Emitter> newEmitter(Group* parent, Random& random, std::vector<ParticleKind> kinds);

}  // namespace engine
