/*
 * Simulates particles as child images of the emitter. start() resets the clock and the per-kind
 * counts; each update() then moves the living particles, emits those that have fallen due and
 * removes the expired ones. The caller supplies the time in milliseconds, and one clock should
 * serve start() and update(), since ages and amounts due are differences between their values.
 */
#include "engine/widget/emitter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// A value spread evenly over base ± variation / 2.
float vary(Random& random, float base, float variation) {
  // With base 80 and variation 360 the result lies between -100 and 260, so callers clamp where a
  // negative makes no sense.
  return base + static_cast<float>((random.unit() - 0.5) * variation);
}

}  // namespace

// The counts are sized from the member kinds_, since the parameter has already been moved from.
Emitter::Emitter(Random& random, std::vector<ParticleKind> kinds)
    : random_(random), kinds_(std::move(kinds)), emitted_(kinds_.size(), 0) {}

void Emitter::start(double now) {
  emitting_ = true;
  started_ = now;
  last_ = now;
  std::fill(emitted_.begin(), emitted_.end(), 0);
}

void Emitter::stop() {
  emitting_ = false;
}

void Emitter::clear() {
  for (auto& p : particles_) p.image->removeSelf();
  particles_.clear();
}

size_t Emitter::particleCount() const {
  return particles_.size();
}

void Emitter::emit(size_t kindIndex, double now) {
  const ParticleKind& kind = kinds_[kindIndex];
  Particle p;
  p.kind = kindIndex;
  p.born = now;
  p.image = newImage({.width = kind.imageWidth, .height = kind.imageHeight, .parent = this}, kind.image);
  p.image->blendMode = kind.blend;
  // Screen y grows downwards, so -90 degrees is up: with no variation the direction is (0, -1).
  float angle = (vary(random_, 0, kind.directionVariation) - 90) * kPi / 180;
  // The square root spreads particles evenly over the circle's area; without it they would crowd
  // the centre. A draw of 0.25 lands at half the radius.
  float radius = kind.radius * static_cast<float>(std::sqrt(random_.unit()));
  float place = static_cast<float>(random_.unit()) * 2 * kPi;
  p.image->x = radius * std::cos(place);
  p.image->y = radius * std::sin(place);
  p.speed = std::max(0.0f, vary(random_, kind.speed, kind.speedVariation));
  p.vx = std::cos(angle);
  p.vy = std::sin(angle);
  // The emitter's rotation is added once at birth; turning it later does not change this
  // particle's own start angle.
  p.image->rotation = vary(random_, 0, kind.rotationVariation) + (kind.rotateWithEmitter ? rotation : 0);
  p.spin = kind.rotationChange;
  p.alpha = std::clamp(vary(random_, kind.alphaStart, kind.alphaVariation), 0.0f, 1.0f);
  p.scale = std::max(0.0f, vary(random_, kind.scaleStart, kind.scaleVariation));
  p.color = fill;
  particles_.push_back(std::move(p));
  // A step of zero time copies the starting alpha, scale and colour to the image before it is
  // first drawn.
  step(particles_.back(), now, 0);
}

void Emitter::step(Particle& p, double now, float dt) {
  const ParticleKind& kind = kinds_[p.kind];
  double age = now - p.born;
  p.speed = std::max(0.0f, p.speed + kind.speedChange * dt);
  p.image->x += p.vx * p.speed * dt;
  p.image->y += p.vy * p.speed * dt;
  p.image->rotation += p.spin * dt;
  // Fading in stops at the fade-out age, so the two never act in the same step.
  if (kind.fadeIn > 0 && age < kind.fadeOutAfter) p.alpha = std::min(1.0f, p.alpha + kind.fadeIn * dt);
  if (age >= kind.fadeOutAfter) p.alpha = std::max(0.0f, p.alpha + kind.fadeOut * dt);
  p.scale = std::max(0.0f, p.scale + kind.scaleGrowth * dt);
  if (age >= kind.shrinkAfter && kind.scaleShrink != 0)
    p.scale = std::max(0.0f, p.scale + kind.scaleShrink * dt);
  float life = static_cast<float>(std::clamp(age / kind.life, 0.0, 1.0));
  Color c = p.color;
  // The shift is applied to the birth colour, not to the last result, so it does not build up: a
  // shift of -0.5 at half life takes off 0.25.
  c.r = std::clamp(c.r + kind.colorShift.r * life, 0.0f, 1.0f);
  c.g = std::clamp(c.g + kind.colorShift.g * life, 0.0f, 1.0f);
  c.b = std::clamp(c.b + kind.colorShift.b * life, 0.0f, 1.0f);
  p.image->fill = c;
  p.image->alpha = p.alpha;
  p.image->xScale = p.image->yScale = p.scale;
}

void Emitter::update(double now) {
  // Seconds, because the rates are per second; a clock that runs backwards gives 0.
  float dt = static_cast<float>(std::max(0.0, now - last_) / 1000);
  // Done before emission, so new particles are not moved by time that passed before their birth.
  for (auto& p : particles_) step(p, now, dt);
  if (emitting_) {
    for (size_t k = 0; k < kinds_.size(); ++k) {
      const ParticleKind& kind = kinds_[k];
      double active = now - started_ - kind.delay;
      if (active < 0) continue;
      if (kind.duration > 0) active = std::min(active, kind.duration);
      // The total due since the start, not since the last update, so fractions are not lost: 30
      // per second gives 3 after 100 ms and 4 after 150 ms.
      double owed = std::floor(active / 1000 * kind.rate);
      while (emitted_[k] < owed) {
        emit(k, now);
        emitted_[k] += 1;
      }
    }
    // A kind with duration 0 keeps the emitter going until stop().
    bool finished = std::all_of(kinds_.begin(), kinds_.end(), [&](const ParticleKind& kind) {
      return kind.duration > 0 && now - started_ >= kind.delay + kind.duration;
    });
    if (finished) emitting_ = false;
  }
  std::erase_if(particles_, [&](const Particle& p) {
    bool dead = now - p.born >= kinds_[p.kind].life;
    if (dead) p.image->removeSelf();
    return dead;
  });
  last_ = now;
}

std::shared_ptr<Emitter> newEmitter(Group* parent, Random& random, std::vector<ParticleKind> kinds) {
  auto emitter = std::make_shared<Emitter>(random, std::move(kinds));
  if (parent) parent->insert(emitter);
  return emitter;
}

}  // namespace engine
