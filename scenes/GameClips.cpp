#include "scenes/GameClips.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/SynthKit.h"

namespace rx {
namespace {

using namespace synth;

// ---- Buttons -------------------------------------------------------------------------------------

// A short bright tick with a slight downward chirp.
AudioClipPtr ButtonClick() {
  Track t(0.08);
  Noise noise(101);
  Biquad hp = Biquad::HighPass(3000.0);
  Fall chirp(0.01), overtone(0.005), onset(0.0008), body(0.012), snap(0.002);
  double phase = 0.0;
  for (int i = 0; i < t.size(); ++i) {
    double s = Seconds(i);
    phase += (1500.0 + 900.0 * chirp()) / kSynthRate;
    float tone = 0.8f * Sine(phase) + 0.25f * Sine(2.7 * phase) * overtone();
    float env = (1.0f - onset()) * body();
    t[i] = tone * env + 0.3f * hp(noise.White()) * snap() * Attack(s, 0.0005);
  }
  t.FadeOut(0.01);
  return ToClip(ClipNames::kButtonClick, t, 0.7f, ClipShape::OneShot);
}

// A soft rising two-note blip.
AudioClipPtr ButtonClick2() {
  Track t(0.14);
  auto blip = [](double hz, double seconds) {
    std::vector<float> out(static_cast<size_t>(SamplesFor(seconds)));
    Fall decay(0.025);
    for (size_t i = 0; i < out.size(); ++i) {
      double s = Seconds(static_cast<int>(i));
      float v = Sine(hz * s) + 0.3f * Sine(2.0 * hz * s);
      out[i] = v * Attack(s, 0.002) * decay() * Release(s, seconds, 0.01);
    }
    return out;
  };
  t.Mix(blip(660.0, 0.07), 0.0, 0.8f, false);
  t.Mix(blip(990.0, 0.09), 0.05, 0.8f, false);
  t.FadeOut(0.01);
  return ToClip(ClipNames::kButtonClick2, t, 0.7f, ClipShape::OneShot);
}

// ---- Jingles -------------------------------------------------------------------------------------

// Level complete: a quick rising C major arpeggio, then the full chord over a bass note.
AudioClipPtr LevelComplete() {
  Track t(2.4);
  static constexpr Note kRun[] = {{0.00, 72, 0.14}, {0.12, 76, 0.14}, {0.24, 79, 0.14}, {0.36, 84, 0.22}};
  static constexpr Note kChord[] = {{0.6, 72, 1.3}, {0.6, 76, 1.3}, {0.6, 79, 1.3}, {0.6, 84, 1.3}};
  static constexpr Note kSparkle[] = {{0.6, 91, 0.1}, {0.7, 96, 0.1}, {0.8, 100, 0.1}, {0.9, 103, 0.3}};
  auto bell = [](double hz, double s) { return Bell(hz, s, 1.0f); };
  auto lead = [](double hz, double s) { return Lead(hz, s, 0.35); };
  MixNotes(t, kRun, 1.0, bell, 0.5f, false);
  MixNotes(t, kRun, 1.0, lead, 0.18f, false);
  MixNotes(t, kChord, 1.0, bell, 0.3f, false);
  MixNotes(t, kChord, 1.0, lead, 0.07f, false);
  MixNotes(t, kSparkle, 1.0, bell, 0.08f, false);
  t.Mix(PluckBass(MidiHz(48), 1.3), 0.6, 0.5f, false);
  t.Mix(Kick(0.9f), 0.6, 0.5f, false);
  t.FadeOut(0.15);
  t.Saturate(1.1f);
  return ToClip(ClipNames::kLevelComplete, t, 0.85f, ClipShape::OneShot);
}

// Level failed: the sad descending trombone, the last note wavering.
AudioClipPtr LevelFailed() {
  Track t(2.0);
  static constexpr Note kFall[] = {{0.00, 67, 0.28}, {0.33, 66, 0.28}, {0.66, 65, 0.28}};
  auto brass = [](double hz, double s) { return Brass(hz, s, 0.0); };
  MixNotes(t, kFall, 1.0, brass, 0.6f, false);
  t.Mix(Brass(MidiHz(64), 0.85, 0.012), 0.99, 0.6f, false);
  // The same line an octave below, quieter, for body.
  for (const Note& n : kFall) t.Mix(Brass(MidiHz(n.midi - 12), 0.28, 0.0), n.beat, 0.25f, false);
  t.Mix(Brass(MidiHz(52), 0.85, 0.012), 0.99, 0.25f, false);
  t.FadeOut(0.1);
  return ToClip(ClipNames::kLevelFailed, t, 0.85f, ClipShape::OneShot);
}

// ---- The station -----------------------------------------------------------------------------------

// A platform full of people: a bed of murmur and a few talkers saying syllables at random.
AudioClipPtr TrainCrowd() {
  constexpr double kLoop = 4.0;
  Noise noise(303);
  Track t = NoiseBed(kLoop, noise, Biquad::BandPass(450.0, 0.8));
  Track upper = NoiseBed(kLoop, noise, Biquad::BandPass(1300.0, 1.0));
  for (int i = 0; i < t.size(); ++i) {
    double s = Seconds(i);
    // Whole cycles per loop: 1 and 3 over 4 s.
    float swell = 0.8f + 0.12f * Sine(0.25 * s) + 0.08f * Sine(0.75 * s + 0.3);
    t[i] = 0.35f * (t[i] + 0.6f * upper[i]) * swell;
  }
  static constexpr double kVowels[][2] = {{730, 1090}, {530, 1840}, {270, 2290}, {570, 840}, {300, 870}, {660, 1720}};
  for (int talker = 0; talker < 8; ++talker) {
    const double pitch = noise.Range(95.0f, 240.0f);
    const float gain = noise.Range(0.25f, 1.0f);
    double at = noise.Range(0.0f, 0.5f);
    while (at < kLoop) {
      const double length = noise.Range(0.09f, 0.26f);
      const auto& vowel = kVowels[noise.Next() % 6];
      auto syllable = Syllable(pitch * noise.Range(0.9f, 1.12f), vowel[0], vowel[1], length, noise.Range(-0.15f, 0.15f));
      t.Mix(syllable, at, gain, true);  // the last syllable runs on into the start of the loop
      at += length + (noise.Unit() < 0.25f ? noise.Range(0.3f, 0.9f) : noise.Range(0.02f, 0.12f));
    }
  }
  t.Filter(Biquad::LowPass(3500.0), true);
  return ToClip(ClipNames::kTrainCrowd, t, 0.6f, ClipShape::Loop);
}

// ---- Engine loops ----------------------------------------------------------------------------------

// A diesel engine note: harmonics of `hz`, loudness pulsed by the firing strokes. Both rates must
// give whole cycles over the loop.
float EngineNote(double t, double hz, const std::vector<float>& weights, double firingHz, float pulseDepth) {
  return Harmonics(hz * t, weights) * ((1.0f - pulseDepth) + pulseDepth * Pulse(firingHz * t));
}

// Low speed: a slow engine beat, rumble and one pair of wheel clacks a second.
AudioClipPtr TrainSlow() {
  constexpr double kLoop = 2.0;
  Noise noise(404);
  Track t = NoiseBed(kLoop, noise, Biquad::LowPass(140.0, 0.9));
  Track hum = NoiseBed(kLoop, noise, Biquad::BandPass(700.0, 1.2));
  const std::vector<float> note = Falling(10, 1.0);
  for (int i = 0; i < t.size(); ++i) {
    double s = Seconds(i);
    t[i] = 1.6f * t[i] + 0.25f * hum[i] + 0.45f * EngineNote(s, 40.0, note, 8.0, 0.5f);
  }
  for (double bogie : {0.10, 1.10}) {
    t.Mix(RailClack(noise, 0.8f), bogie, 0.7f, true);
    t.Mix(RailClack(noise, 0.8f), bogie + 0.17, 0.6f, true);
  }
  t.Saturate(1.2f);
  return ToClip(ClipNames::kTrainSlow, t, 0.75f, ClipShape::Loop);
}

// High speed: a higher, busier engine, wind and rolling roar, clacks four times as often.
AudioClipPtr TrainSpeed() {
  constexpr double kLoop = 2.0;
  Noise noise(505);
  Track t = NoiseBed(kLoop, noise, Biquad::BandPass(550.0, 0.9));
  Track roar = NoiseBed(kLoop, noise, Biquad::BandPass(1400.0, 1.0));
  Track wind = NoiseBed(kLoop, noise, Biquad::HighPass(1800.0));
  Track rumble = NoiseBed(kLoop, noise, Biquad::LowPass(160.0, 0.9));
  const std::vector<float> note = Falling(12, 1.0);
  for (int i = 0; i < t.size(); ++i) {
    double s = Seconds(i);
    float gust = 0.8f + 0.2f * Sine(0.5 * s);  // one swell per loop
    t[i] = 0.55f * t[i] + 0.25f * roar[i] + 0.18f * gust * wind[i] + 1.2f * rumble[i] +
           0.4f * EngineNote(s, 62.0, note, 15.5, 0.35f);
  }
  for (double bogie : {0.05, 0.55, 1.05, 1.55}) {
    t.Mix(RailClack(noise, 0.6f), bogie, 0.55f, true);
    t.Mix(RailClack(noise, 0.6f), bogie + 0.09, 0.5f, true);
  }
  t.Saturate(1.3f);
  return ToClip(ClipNames::kTrainSpeed, t, 0.75f, ClipShape::Loop);
}

// Standing still. The game plays this clip at pitch 0.2, so it is made five times faster and higher
// than it is heard: a 150 Hz note with 40 firing pulses a second becomes a deep 30 Hz idle throbbing
// 8 times a second, and the one-second loop lasts five.
AudioClipPtr Trainidle() {
  constexpr double kLoop = 1.0;
  Noise noise(606);
  Track t = NoiseBed(kLoop, noise, Biquad::LowPass(900.0, 0.8));
  Track clatter = NoiseBed(kLoop, noise, Biquad::BandPass(3000.0, 1.5));
  const std::vector<float> note = Falling(12, 0.8);
  for (int i = 0; i < t.size(); ++i) {
    double s = Seconds(i);
    float firing = Pulse(40.0 * s);
    t[i] = 0.5f * t[i] + 0.12f * clatter[i] * firing + 0.5f * EngineNote(s, 150.0, note, 40.0, 0.5f);
  }
  t.Saturate(1.2f);
  return ToClip(ClipNames::kTrainidle, t, 0.75f, ClipShape::Loop);
}

// ---- Horn, brake, crash ------------------------------------------------------------------------------

// Two reed tones a minor third apart, rich in harmonics with a resonance near 1.2 kHz; the pitch
// rises into tune as the air pressure builds, with a slight waver while it is held.
AudioClipPtr Horn() {
  constexpr double kLength = 2.5;
  static constexpr double kTones[] = {277.18, 329.63};  // C#4, E4
  Track t(kLength);
  Noise noise(707);
  Biquad breath = Biquad::BandPass(1400.0, 1.2);
  for (int tone = 0; tone < 2; ++tone) {
    const double hz = kTones[tone];
    const int harmonics = static_cast<int>(4500.0 / hz);
    std::vector<float> weight(static_cast<size_t>(harmonics + 1), 0.0f);
    for (int k = 1; k <= harmonics; ++k) {
      double centre = (k * hz - 1200.0) / 450.0;
      weight[static_cast<size_t>(k)] = static_cast<float>(std::pow(k, -0.9) * (1.0 + 1.5 * std::exp(-centre * centre)));
    }
    Fall bend(0.05);
    double phase = 0.0;
    for (int i = 0; i < t.size(); ++i) {
      double s = Seconds(i);
      double waver = 1.0 + 0.003 * Sine(5.8 * s + 0.4 * tone);
      phase += hz * (1.0 - 0.03 * bend()) * waver / kSynthRate;
      t[i] += 0.5f * Harmonics(phase, weight);
    }
  }
  Fall onset(0.025);
  for (int i = 0; i < t.size(); ++i) {
    double s = Seconds(i);
    float env = (1.0f - onset()) * Release(s, kLength, 0.3);
    t[i] = (t[i] + 0.4f * breath(noise.White())) * env;
  }
  t.Saturate(1.6f);
  return ToClip(ClipNames::kHorn, t, 0.9f, ClipShape::OneShot);
}

// Brake blocks on the wheels: a wavering high squeal that jumps to a second mode and back, over hiss
// and a low grind.
AudioClipPtr Break() {
  constexpr double kLength = 2.5;
  Track t(kLength);
  Noise noise(808);
  Biquad hiss = Biquad::BandPass(4200.0, 1.0);
  Biquad grind = Biquad::LowPass(350.0, 0.8);
  Biquad rough = Biquad::LowPass(25.0, 0.7);
  Fall onset(0.12);
  double phase1 = 0.0, phase2 = 0.0;
  for (int i = 0; i < t.size(); ++i) {
    double s = Seconds(i);
    phase1 += 2850.0 * (1.0 + 0.012 * Sine(2.7 * s) + 0.005 * Sine(7.9 * s + 0.3)) / kSynthRate;
    phase2 += 3420.0 * (1.0 + 0.008 * Sine(3.3 * s)) / kSynthRate;
    auto tone = [](double p) {  // partials 1, 2, 3 by the recurrence of Harmonics
      float s1 = Sine(p), twoCos = 2.0f * Sine(p + 0.25), s2 = twoCos * s1;
      return s1 + 0.35f * s2 + 0.12f * (twoCos * s2 - s1);
    };
    float second = Attack(std::max(0.0, s - 1.1), 0.1) * Release(s, 1.7, 0.1);
    float squeal = (1.0f - second) * tone(phase1) + second * tone(phase2);
    float roughness = std::clamp(0.7f + 12.0f * rough(noise.White()), 0.2f, 1.0f);
    float squealEnv = Attack(std::max(0.0, s - 0.05), 0.3) * roughness;
    float env = (1.0f - onset()) * Release(s, kLength, 0.5);
    t[i] = env * (0.45f * squeal * squealEnv + 0.3f * hiss(noise.White()) + 1.2f * grind(noise.White()));
  }
  return ToClip(ClipNames::kBreak, t, 0.8f, ClipShape::OneShot);
}

// A heavy impact: a low thump, a burst of noise that darkens as it dies, metal clangs and debris.
AudioClipPtr TrainCrash() {
  constexpr double kLength = 2.0;
  Track t(kLength);
  Noise noise(909);
  Biquad burst = Biquad::LowPass(6000.0, 0.7);
  Fall sweep(0.15), darken(0.3), thumpFall(0.25), burstFall(0.35);
  double thump = 0.0;
  for (int i = 0; i < t.size(); ++i) {
    double s = Seconds(i);
    thump += (35.0 + 55.0 * sweep()) / kSynthRate;
    float cutoff = darken();
    if (i % 32 == 0) burst.Retune(Biquad::LowPass(500.0 + 5500.0 * cutoff, 0.7));
    t[i] = (Sine(thump) * thumpFall() + 0.8f * burst(noise.White()) * burstFall()) * Attack(s, 0.003);
  }
  // Clangs: inharmonic partials of a struck plate.
  static constexpr double kPartials[] = {1.0, 2.76, 5.40, 8.93};
  static constexpr double kClangs[][3] = {{0.0, 180, 0.5}, {0.28, 240, 0.35}, {0.62, 310, 0.25}, {1.05, 205, 0.2}};
  for (const auto& clang : kClangs) {
    std::vector<float> ring(static_cast<size_t>(SamplesFor(0.9)));
    Fall fall[] = {Fall(0.4), Fall(0.2), Fall(0.4 / 3), Fall(0.1)};
    for (size_t i = 0; i < ring.size(); ++i) {
      double s = Seconds(static_cast<int>(i));
      float v = 0.0f;
      for (int p = 0; p < 4; ++p) v += Sine(clang[1] * kPartials[p] * s) * fall[p]() / static_cast<float>(1 + p);
      ring[i] = v * Attack(s, 0.002) * Release(s, 0.9, 0.1);
    }
    t.Mix(ring, clang[0], static_cast<float>(clang[2]), false);
  }
  // Debris: short rattles, thinning out.
  for (int k = 0; k < 40; ++k) {
    double at = 0.1 + 1.7 * std::pow(noise.Unit(), 1.8);
    Biquad bp = Biquad::BandPass(noise.Range(800.0f, 4000.0f), 3.0);
    std::vector<float> bit(static_cast<size_t>(SamplesFor(noise.Range(0.005f, 0.015f))));
    Fall fall(0.004);
    for (size_t i = 0; i < bit.size(); ++i) bit[i] = bp(noise.White()) * fall();
    t.Mix(bit, at, 1.5f * static_cast<float>(1.0 - at / kLength), false);
  }
  t.FadeOut(0.2);
  t.Saturate(1.5f);
  return ToClip(ClipNames::kTrainCrash, t, 0.95f, ClipShape::OneShot);
}

// ---- Music loops ------------------------------------------------------------------------------------

// Menu music: 120 bpm, four bars C, Am, F, G; pad, plucked bass, a bell melody and light drums.
AudioClipPtr MenuBG() {
  constexpr double kBeat = 0.5;
  Track t(16 * kBeat);
  Noise noise(1001);
  static constexpr int kChords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  static constexpr int kRoots[4] = {36, 33, 41, 43};
  static constexpr Note kMelody[] = {
      {0, 76, 1},   {1, 79, 0.5},  {1.5, 81, 0.5}, {2, 79, 1},    {3, 76, 1},      //
      {4, 72, 1},   {5, 76, 0.5},  {5.5, 74, 0.5}, {6, 72, 1.5},  {7.5, 69, 0.5},  //
      {8, 72, 1},   {9, 77, 1},    {10, 81, 1},    {11, 79, 0.5}, {11.5, 77, 0.5}, //
      {12, 74, 1},  {13, 79, 1},   {14, 76, 0.5},  {14.5, 74, 0.5}, {15, 71, 1},
  };
  NoteCache bass(PluckBass);
  const std::vector<float> kick = Kick(0.8f), snare = Snare(noise), hat = HiHat(noise, 0.06);
  for (int bar = 0; bar < 4; ++bar) {
    const double b = 4.0 * bar;
    const int root = kRoots[bar];
    for (int note : kChords[bar]) t.Mix(Pad(MidiHz(note), 4 * kBeat - 0.1), b * kBeat, 0.1f, true);
    static constexpr double kBassRhythm[][3] = {{0, 0, 0.9}, {1.5, 0, 0.4}, {2, 0, 0.9}, {3, 12, 0.4}, {3.5, 0, 0.4}};
    for (const auto& n : kBassRhythm) t.Mix(bass(root + n[1], n[2] * kBeat), (b + n[0]) * kBeat, 0.45f, true);
    t.Mix(kick, b * kBeat, 0.6f, true);
    t.Mix(kick, (b + 2) * kBeat, 0.6f, true);
    t.Mix(snare, (b + 1) * kBeat, 0.15f, true);
    t.Mix(snare, (b + 3) * kBeat, 0.15f, true);
    for (int e = 0; e < 8; ++e) t.Mix(hat, (b + 0.5 * e) * kBeat, e % 2 ? 0.18f : 0.1f, true);
  }
  MixNotes(t, kMelody, kBeat, [](double hz, double s) { return Bell(hz, s, 0.8f); }, 0.32f, true);
  t.Saturate(1.1f);
  return ToClip(ClipNames::kMenuBG, t, 0.8f, ClipShape::Loop);
}

// In-level music: 150 bpm, four bars Am, F, C, G; driving eighth-note bass, a square lead over a
// bell arpeggio that carries the chords, kick on every beat.
AudioClipPtr PlayBG() {
  constexpr double kBeat = 0.4;
  Track t(16 * kBeat);
  Noise noise(1002);
  static constexpr int kChords[4][3] = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};
  static constexpr int kRoots[4] = {45, 41, 48, 43};
  static constexpr int kBassSteps[8] = {0, 0, 12, 0, 0, 12, 0, 7};
  static constexpr Note kMelody[] = {
      {0, 69, 0.5},  {0.5, 72, 0.5},  {1, 76, 1},      {2, 74, 0.5},  {2.5, 72, 0.5}, {3, 74, 1},      //
      {4, 72, 0.5},  {4.5, 69, 0.5},  {5, 72, 1},      {6, 77, 1},    {7, 76, 1},                      //
      {8, 76, 0.5},  {8.5, 79, 0.5},  {9, 84, 1},      {10, 83, 0.5}, {10.5, 79, 0.5}, {11, 76, 1},    //
      {12, 74, 1},   {13, 71, 0.5},   {13.5, 74, 0.5}, {14, 79, 1.5}, {15.5, 71, 0.5},
  };
  NoteCache bass(PluckBass);
  NoteCache arpeggio([](double hz, double s) { return Bell(hz, s, 0.5f); });
  const std::vector<float> kick = Kick(0.85f), snare = Snare(noise);
  const std::vector<float> hat = HiHat(noise, 0.05), openHat = HiHat(noise, 0.15);
  for (int bar = 0; bar < 4; ++bar) {
    const double b = 4.0 * bar;
    for (int e = 0; e < 8; ++e) {
      t.Mix(bass(kRoots[bar] + kBassSteps[e], 0.45 * kBeat), (b + 0.5 * e) * kBeat, 0.4f, true);
      t.Mix(e == 5 ? openHat : hat, (b + 0.5 * e) * kBeat, e % 2 ? 0.16f : 0.09f, true);
    }
    for (int s = 0; s < 16; ++s) {
      int note = kChords[bar][s % 3] + 12 + (s % 6 >= 3 ? 12 : 0);
      t.Mix(arpeggio(note, 0.2 * kBeat), (b + 0.25 * s) * kBeat, 0.07f, true);
    }
    for (int beat = 0; beat < 4; ++beat) t.Mix(kick, (b + beat) * kBeat, 0.6f, true);
    t.Mix(snare, (b + 1) * kBeat, 0.35f, true);
    t.Mix(snare, (b + 3) * kBeat, 0.35f, true);
  }
  MixNotes(t, kMelody, kBeat, [](double hz, double s) { return Lead(hz, s, 0.3); }, 0.22f, true);
  t.Saturate(1.15f);
  return ToClip(ClipNames::kPlayBG, t, 0.8f, ClipShape::Loop);
}

// ---- Audio coaching -------------------------------------------------------------------------------

// The approach tick: a soft wooden knock, short enough to repeat eight times a second.
AudioClipPtr CoachTick() {
  Track t(0.06);
  Fall body(0.008), overtone(0.003);
  for (int i = 0; i < t.size(); ++i) {
    double s = Seconds(i);
    t[i] = (0.8f * Sine(1250.0 * s) * body() + 0.25f * Sine(3100.0 * s) * overtone()) * Attack(s, 0.0015);
  }
  t.FadeOut(0.01);
  return ToClip(ClipNames::kCoachTick, t, 0.45f, ClipShape::OneShot);
}

// Inside the platform zone: a round, low two-note chime, unlike the tick in pitch, length and colour.
AudioClipPtr CoachZone() {
  Track t(0.45);
  t.Mix(Bell(MidiHz(64), 0.4, 0.3f), 0.0, 0.7f, false);
  t.Mix(Bell(MidiHz(71), 0.35, 0.3f), 0.0, 0.45f, false);
  t.FadeOut(0.05);
  return ToClip(ClipNames::kCoachZone, t, 0.5f, ClipShape::OneShot);
}

// A limit ahead, said the way a voice would: two vowel syllables, falling ("slow-er") for a lower
// limit, rising for a higher one, each over a soft bell on its first note so it cuts through the
// engine.
AudioClipPtr CoachLimit(const char* name, bool lower) {
  Track t(0.62);
  const double first = lower ? 220.0 : 165.0, second = lower ? 165.0 : 230.0;
  t.Mix(Syllable(first, lower ? 570.0 : 730.0, lower ? 840.0 : 1090.0, 0.22, lower ? -0.1 : 0.08), 0.0, 1.0f, false);
  t.Mix(Syllable(second, lower ? 300.0 : 270.0, lower ? 870.0 : 2290.0, 0.3, lower ? -0.18 : 0.15), 0.26, 1.0f, false);
  t.Mix(Bell(lower ? MidiHz(76) : MidiHz(69), 0.25, 0.4f), 0.0, 0.25f, false);
  t.Mix(Bell(lower ? MidiHz(69) : MidiHz(76), 0.3, 0.4f), 0.26, 0.25f, false);
  t.FadeOut(0.05);
  return ToClip(name, t, 0.6f, ClipShape::OneShot);
}
AudioClipPtr CoachLimitDown() { return CoachLimit(ClipNames::kCoachLimitDown, true); }
AudioClipPtr CoachLimitUp() { return CoachLimit(ClipNames::kCoachLimitUp, false); }

}  // namespace

void RegisterGameClips() {
  static bool done = false;
  if (done) return;
  done = true;
  // The names are those the sound controller's fields and sources go by: its clips (_ButtonClick,
  // _ButtonClick2, _LFClip, _LCClip, TrainCrowd, TrainSlow, TrainSpeed, Trainidle), the clips of its
  // horn, brake and crash sources, and the menu and in-level music.
  struct Recipe {
    const char* name;
    bool loops;
    AudioClipPtr (*make)();
  };
  static constexpr Recipe kRecipes[] = {
      {ClipNames::kButtonClick, false, ButtonClick}, {ClipNames::kButtonClick2, false, ButtonClick2},
      {ClipNames::kLevelFailed, false, LevelFailed}, {ClipNames::kLevelComplete, false, LevelComplete},
      {ClipNames::kTrainCrowd, true, TrainCrowd},    {ClipNames::kTrainSlow, true, TrainSlow},
      {ClipNames::kTrainSpeed, true, TrainSpeed},    {ClipNames::kTrainidle, true, Trainidle},
      {ClipNames::kHorn, false, Horn},               {ClipNames::kBreak, false, Break},
      {ClipNames::kTrainCrash, false, TrainCrash},   {ClipNames::kMenuBG, true, MenuBG},
      {ClipNames::kPlayBG, true, PlayBG},
      {ClipNames::kCoachTick, false, CoachTick},     {ClipNames::kCoachZone, false, CoachZone},
      {ClipNames::kCoachLimitDown, false, CoachLimitDown}, {ClipNames::kCoachLimitUp, false, CoachLimitUp},
  };
  for (const Recipe& r : kRecipes) ClipSynth::Register(r.name, r.loops, r.make);
}

}  // namespace rx
