#include "effects.h"

#include <algorithm>
#include <cmath>

#include "instruments.h"

namespace soundgen {

namespace {

// Loudness of something passing by: greatest at `middle` seconds, half as
// loud `spread` seconds either side.
float passBy(double t, double middle, double spread) {
  double x = (t - middle) / spread;
  return static_cast<float>(1.0 / (1.0 + x * x));
}

// A chirp of a sine from `fromHz` to `toHz` over `seconds`, falling away by `tau`.
Samples chirp(double fromHz, double toHz, double seconds, double tau) {
  Phase phase;
  Samples out = synthesize(seconds, [&](double t) {
    double hz = fromHz + (toHz - fromHz) * std::min(1.0, t / seconds);
    return percussive(t, 0.001, tau) * sine(phase.advance(hz));
  });
  fadeEdges(out, 0.0, seconds / 4);
  return out;
}

// Filtered noise that strikes and dies away: a latch, a clip, a cymbal.
Samples noiseBurst(std::uint32_t seed, Filter filter, double seconds, double attack, double tau) {
  Noise noise(seed);
  return synthesize(seconds,
                    [&](double t) { return percussive(t, attack, tau) * filter.process(noise.next()); });
}

// A run of notes, one every `every` seconds.
Samples notes(Instrument instrument, const std::vector<int>& pitches, double every, double held,
              float velocity) {
  Samples out;
  for (std::size_t i = 0; i < pitches.size(); ++i)
    mixInto(out, playNote(instrument, pitches[i], held, velocity), samplesFor(i * every));
  return out;
}

Samples click() {
  Noise noise(11);
  Filter edge(FilterMode::kHighPass, 3000.0);
  return synthesize(0.05, [&](double t) {
    return 0.7f * percussive(t, 0.0003, 0.006) * sine(1900.0 * t) +
           percussive(t, 0.0002, 0.0015) * edge.process(noise.next());
  });
}

Samples start() {
  Samples out = notes(Instrument::kBell, {72, 76, 79, 84}, 0.07, 0.4, 0.8f);
  mixInto(out, playNote(Instrument::kBell, 91, 0.5, 0.35f), samplesFor(0.28));
  return out;
}

// A creaking hinge (stick-slip pulses ringing a wooden panel), then the thud
// of the door closing and the latch.
Samples door() {
  Noise noise(23);
  Filter panel(FilterMode::kBandPass, 750.0, 7.0);
  Filter grain(FilterMode::kBandPass, 1500.0, 5.0);
  Phase slip;
  Samples creak = synthesize(0.5, [&](double t) {
    double rate = 55.0 + 40.0 * t + 12.0 * std::sin(2 * kPi * 3.0 * t) + 6.0 * noise.next();
    double before = slip.advance(rate);
    float pulse = before + rate / kSampleRate >= 1.0 ? 1.0f : 0.0f;
    float level = static_cast<float>(std::sin(kPi * t / 0.5));
    return level * (panel.process(pulse) + 0.6f * grain.process(pulse));
  });
  Filter thump(FilterMode::kLowPass, 300.0);
  Phase body;
  Samples shut = synthesize(0.45, [&](double t) {
    float low = percussive(t, 0.002, 0.08) * sine(body.advance(70.0 + 50.0 * std::exp(-t / 0.02)));
    return low + 0.5f * percussive(t, 0.001, 0.03) * thump.process(noise.next());
  });
  Samples out;
  mixInto(out, creak, 0, 0.8f);
  mixInto(out, shut, samplesFor(0.5), 1.0f);
  mixInto(out, noiseBurst(24, Filter(FilterMode::kBandPass, 3500.0, 4.0), 0.03, 0.0002, 0.004),
          samplesFor(0.56), 1.5f);
  return out;
}

// The announcement chime, heard across a wide terminal hall.
Samples airport() {
  Samples chime = notes(Instrument::kBell, {76, 72, 67}, 0.45, 0.6, 1.0f);
  Reverb hall(1.0, 0.4, 0);
  for (float& s : chime) s += 0.6f * hall.process(s);
  return chime;
}

// A jet taking off and climbing away: roar and turbine whine swelling, then
// falling in pitch as it leaves.
Samples airplaneTrip() {
  Noise noise(31);
  Filter roar(FilterMode::kBandPass, 800.0, 0.8);
  Filter rumble(FilterMode::kLowPass, 160.0);
  Phase whine;
  return synthesize(3.6, [&](double t) {
    float level =
        t < 1.4 ? static_cast<float>(std::pow(t / 1.4, 1.5)) : static_cast<float>(std::exp(-(t - 1.4) / 0.8));
    double doppler = t < 1.4 ? 1.0 : 1.0 - 0.25 * std::min(1.0, (t - 1.4) / 1.2);
    roar.setCutoff(500.0 + 1400.0 * level * doppler);
    float n = noise.next();
    return level * (roar.process(n) + 1.2f * rumble.process(n) +
                    0.12f * sine(whine.advance((1800.0 + 600.0 * std::min(1.0, t / 1.4)) * doppler)));
  });
}

// A till's bell and a little spill of coins.
Samples thanks() {
  Samples out = notes(Instrument::kBell, {88, 91}, 0.09, 0.3, 0.7f);
  Noise noise(37);
  for (int coin = 0; coin < 6; ++coin) {
    double hz = 3200.0 + 1800.0 * (noise.next() + 1.0);
    Samples ping = synthesize(0.12, [hz](double t) {
      return percussive(t, 0.0005, 0.03) * (sine(hz * t) + 0.5f * sine(hz * 1.47 * t));
    });
    mixInto(out, ping, samplesFor(0.16 + 0.05 * coin + 0.02 * noise.next()), 0.35f);
  }
  return out;
}

Samples hint() {
  return notes(Instrument::kMarimba, {84, 91}, 0.08, 0.15, 1.0f);
}

Samples advice() {
  return notes(Instrument::kKeys, {76, 79, 84}, 0.09, 0.35, 1.0f);
}

// The lure landing: a rising plop, the splash, and a few droplets falling back.
Samples drop() {
  Noise noise(41);
  Filter spray(FilterMode::kLowPass, 4000.0);
  Samples splash = synthesize(0.6, [&](double t) {
    spray.setCutoff(600.0 + 4000.0 * std::exp(-t / 0.08));
    return percussive(t, 0.003, 0.12) * spray.process(noise.next());
  });
  Samples out;
  mixInto(out, chirp(250.0, 1000.0, 0.05, 0.04), 0, 0.9f);
  mixInto(out, splash, samplesFor(0.01), 0.9f);
  for (int droplet = 0; droplet < 4; ++droplet) {
    double from = 900.0 + 400.0 * droplet + 300.0 * noise.next();
    mixInto(out, chirp(from, from * 1.8, 0.03, 0.015),
            samplesFor(0.18 + 0.09 * droplet + 0.03 * noise.next()), 0.3f);
  }
  return out;
}

// The rod whipping through the air, with the line singing off the spool.
Samples throwLine() {
  Noise noise(43);
  Filter air(FilterMode::kBandPass, 500.0, 1.5);
  Phase line;
  return synthesize(0.65, [&](double t) {
    double x = t / 0.65;
    air.setCutoff(400.0 + 2400.0 * std::sin(kPi * std::min(1.0, x * 1.3)));
    float level = static_cast<float>(std::pow(std::sin(kPi * x), 2.0));
    return level * (air.process(noise.next()) + 0.08f * sine(line.advance(2600.0 - 1200.0 * x)));
  });
}

// One turn of the handle's ratchet: two pawl clicks. The fishing scene plays it
// every 60 ms while the player reels, so it must end well within that.
Samples reel() {
  Noise noise(47);
  Filter pawl(FilterMode::kBandPass, 3200.0, 6.0);
  Filter spring(FilterMode::kBandPass, 5200.0, 8.0);
  return synthesize(0.045, [&](double t) {
    float excite = (percussive(t, 0.0002, 0.0012) + percussive(t - 0.022, 0.0002, 0.0012)) * noise.next();
    return pawl.process(excite) + 0.5f * spring.process(excite);
  });
}

// The strike: a heavy pull on the rod, the fish thrashing the surface, the line going tight.
Samples hit() {
  Noise noise(53);
  Phase body;
  Filter thrash(FilterMode::kLowPass, 2500.0);
  Phase line;
  return synthesize(0.7, [&](double t) {
    float thump = percussive(t, 0.001, 0.09) * sine(body.advance(55.0 + 90.0 * std::exp(-t / 0.03)));
    float splash = percussive(t, 0.004, 0.15) * thrash.process(noise.next());
    float taut =
        0.25f * percussive(t, 0.01, 0.2) * triangle(line.advance(300.0 + 900.0 * std::min(1.0, t / 0.3)));
    return thump + 0.7f * splash + taut;
  });
}

Samples success() {
  Samples out = notes(Instrument::kBrass, {72, 76, 79}, 0.1, 0.08, 0.8f);
  for (int note : {72, 76, 79, 84})
    mixInto(out, playNote(Instrument::kBrass, note, 0.8, 0.6f), samplesFor(0.3));
  mixInto(out, notes(Instrument::kBell, {96, 100, 103}, 0.06, 0.2, 0.3f), samplesFor(0.32));
  return out;
}

// A big fish: a tom roll, a full horn chord and a cymbal crash.
Samples big() {
  Samples out;
  for (int roll = 0; roll < 4; ++roll)
    mixInto(out, hitDrum(Drum::kTom, 0.6f + 0.1f * roll), samplesFor(0.07 * roll));
  for (int note : {48, 60, 64, 67, 72, 76})
    mixInto(out, playNote(Instrument::kBrass, note, 1.1, 0.45f), samplesFor(0.3));
  mixInto(out, noiseBurst(59, Filter(FilterMode::kHighPass, 5000.0), 1.6, 0.001, 0.45), samplesFor(0.3),
          0.5f);
  return out;
}

// The line parting: a sharp crack, then the slack line whipping back.
Samples lineBroken() {
  Noise noise(61);
  Filter crack(FilterMode::kHighPass, 2000.0);
  Phase whip;
  return synthesize(0.6, [&](double t) {
    float snap = percussive(t, 0.0002, 0.006) * crack.process(noise.next());
    float recoil =
        0.5f * percussive(t, 0.002, 0.12) * sine(whip.advance(200.0 + 1100.0 * std::exp(-t / 0.08)));
    return 1.3f * snap + recoil;
  });
}

// A clip snapping shut: a dull catch, then a short metal ring.
Samples equip() {
  Samples out = noiseBurst(67, Filter(FilterMode::kBandPass, 1500.0, 3.0), 0.02, 0.0002, 0.004);
  Samples ring = synthesize(0.25, [](double t) {
    return percussive(t, 0.0005, 0.07) *
           (sine(2400.0 * t) + 0.6f * sine(3710.0 * t) + 0.4f * sine(5130.0 * t));
  });
  mixInto(out, ring, samplesFor(0.06), 0.5f);
  return out;
}

// The tackle box sliding up, settling with a soft tick.
Samples equipWindow() {
  Noise noise(71);
  Filter air(FilterMode::kBandPass, 500.0, 2.0);
  Samples out = synthesize(0.28, [&](double t) {
    double x = t / 0.28;
    air.setCutoff(500.0 + 2500.0 * x);
    return static_cast<float>(std::sin(kPi * x)) * air.process(noise.next());
  });
  Samples tick = synthesize(0.06, [](double t) { return percussive(t, 0.0005, 0.012) * sine(2100.0 * t); });
  mixInto(out, tick, samplesFor(0.26), 0.3f);
  return out;
}

// A rising run of glassy notes, each with a twinkle above it.
Samples getDiamond() {
  Samples out = notes(Instrument::kBell, {84, 86, 88, 91, 93, 96, 98, 100}, 0.05, 0.15, 0.6f);
  Noise noise(73);
  for (int twinkle = 0; twinkle < 10; ++twinkle) {
    double hz = 5000.0 + 2000.0 * (noise.next() + 1.0);
    Samples spark = synthesize(0.08, [hz](double t) { return percussive(t, 0.001, 0.02) * sine(hz * t); });
    mixInto(out, spark, samplesFor(0.05 + 0.07 * twinkle), 0.3f);
  }
  return out;
}

// A small bird passing: quick falling whistles, then a trill.
Samples bird() {
  auto syllable = [](double fromHz, double toHz, double seconds) {
    Phase phase;
    return synthesize(seconds, [&](double t) {
      double x = t / seconds;
      double hz = fromHz * std::pow(toHz / fromHz, x);
      double p = phase.advance(hz);
      return static_cast<float>(std::sin(kPi * x)) * (sine(p) + 0.15f * sine(2 * p));
    });
  };
  Samples out;
  for (int call = 0; call < 3; ++call)
    mixInto(out, syllable(4800.0 - 300.0 * call, 2700.0, 0.05), samplesFor(0.07 * call));
  for (int note = 0; note < 6; ++note)
    mixInto(out, syllable(note % 2 ? 4300.0 : 3500.0, note % 2 ? 3900.0 : 3700.0, 0.022),
            samplesFor(0.26 + 0.028 * note), 0.8f);
  return out;
}

// A jet crossing the sky: roar and whine loudest overhead, the pitch
// dropping as it passes.
Samples flyBy() {
  Noise noise(79);
  Filter roar(FilterMode::kBandPass, 1500.0, 0.9);
  Phase whine;
  return synthesize(3.2, [&](double t) {
    double approach = 0.5 - 0.5 * std::tanh((t - 1.6) / 0.35);  // 1 coming, 0 going
    roar.setCutoff(600.0 + 1200.0 * approach);
    float whineLevel = 0.15f * static_cast<float>(0.3 + 0.7 * approach);
    return passBy(t, 1.6, 0.5) *
           (roar.process(noise.next()) + whineLevel * sine(whine.advance(1500.0 + 700.0 * approach)));
  });
}

// Something wonderful on the line: a fast glittering run up to a ringing chord.
Samples miracleHit() {
  Samples out = notes(Instrument::kBell, {72, 74, 76, 79, 81, 84, 86, 88, 91, 93}, 0.04, 0.1, 0.5f);
  for (int note : {96, 100, 103})
    mixInto(out, playNote(Instrument::kBell, note, 0.8, 0.45f), samplesFor(0.42));
  Noise noise(83);
  Filter sheen(FilterMode::kHighPass, 6000.0);
  Samples riser =
      synthesize(0.5, [&](double t) { return static_cast<float>(t / 0.5) * sheen.process(noise.next()); });
  mixInto(out, riser, 0, 0.25f);
  return out;
}

// An old propeller aircraft droning past: a buzzing engine beaten by the blades.
Samples oldPlane() {
  Phase engine, blades;
  Filter cowl(FilterMode::kLowPass, 900.0, 0.8);
  Noise noise(89);
  return synthesize(3.6, [&](double t) {
    double approach = 0.5 - 0.5 * std::tanh((t - 1.8) / 0.5);
    double hz = 78.0 + 14.0 * approach;
    float chop = 0.6f + 0.4f * sine(blades.advance(hz / 4.0));
    float buzz = cowl.process(saw(engine.advance(hz)) + 0.2f * noise.next());
    return passBy(t, 1.8, 0.7) * chop * buzz;
  });
}

// Ringing notes leave long tails far below hearing; the file ends where the sound does.
void trimQuietTail(Samples& sound) {
  float inaudible = 0.003f * *std::max_element(sound.begin(), sound.end());  // -50 dB under the peak
  auto last =
      std::find_if(sound.rbegin(), sound.rend(), [inaudible](float s) { return std::fabs(s) > inaudible; });
  sound.resize(static_cast<std::size_t>(sound.rend() - last));
}

}  // namespace

const std::vector<Effect>& soundEffects() {
  static const std::vector<Effect> effects = {{"click", click, 0.6f},
                                              {"start", start, 0.85f},
                                              {"door", door, 0.85f},
                                              {"airport", airport, 0.8f},
                                              {"airplane_trip", airplaneTrip, 0.85f},
                                              {"thanks", thanks, 0.8f},
                                              {"hint", hint, 0.7f},
                                              {"advice", advice, 0.7f},
                                              {"drop", drop, 0.85f},
                                              {"throw", throwLine, 0.8f},
                                              {"reel", reel, 0.55f},
                                              {"hit", hit, 0.89f},
                                              {"success", success, 0.85f},
                                              {"big", big, 0.89f},
                                              {"line_broken", lineBroken, 0.89f},
                                              {"equip", equip, 0.75f},
                                              {"equip_window", equipWindow, 0.7f},
                                              {"get_diamond", getDiamond, 0.8f},
                                              {"bird", bird, 0.7f},
                                              {"fly_by", flyBy, 0.85f},
                                              {"miracle_hit", miracleHit, 0.85f},
                                              {"old_plane", oldPlane, 0.85f}};
  return effects;
}

Samples renderEffect(const Effect& effect) {
  Samples sound = effect.make();
  trimQuietTail(sound);
  fadeEdges(sound, 0.0005, 0.01);
  normalize(sound, effect.peak);
  return sound;
}

}  // namespace soundgen
