#pragma once
// Small DSP kit for clip recipes (see ClipSynth.h): oscillators, filters, noise, envelopes, a float
// track that note and event renderers mix into, and ToClip, which turns a finished track into a clip.
// Mono, float samples in -1 … 1, at kSynthRate.
//
// Looping clips must join end to start without a jump, so everything in them is periodic in the loop
// length: tones use whole cycles per loop (phase from the sample index), events are mixed in with
// wrap-around (a tail that runs past the end sounds at the start), and filtered noise is filtered
// over the loop twice, keeping the second pass, so the filter state at the end equals the state the
// start was computed with.
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rx::synth {

// 22.05 kHz keeps the whole set quick to make and still carries everything up to 11 kHz, more than a
// phone speaker plays.
inline constexpr int kSynthRate = 22050;
inline constexpr double kTwoPi = 6.283185307179586;

inline int SamplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kSynthRate)); }
inline double Seconds(int sample) { return static_cast<double>(sample) / kSynthRate; }
inline double MidiHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

// x − floor(x) without the library call (the per-sample loops call this millions of times).
inline double Fraction(double x) {
  double whole = static_cast<double>(static_cast<long long>(x));
  if (whole > x) whole -= 1.0;
  return x - whole;
}

// sin(2π·cycles) by a folded odd polynomial: inlined, several times cheaper than std::sin, error
// below 1e-5.
inline float Sine(double cycles) {
  double x = Fraction(cycles);        // 0 … 1
  if (x > 0.75) x -= 1.0;             // −0.25 … 0.75
  else if (x > 0.25) x = 0.5 - x;     // sin(π − a) = sin(a): now −0.25 … 0.25
  const double y = kTwoPi * x;
  const double y2 = y * y;
  return static_cast<float>(y * (1.0 + y2 * (-1.0 / 6 + y2 * (1.0 / 120 + y2 * (-1.0 / 5040 + y2 * (1.0 / 362880))))));
}

// Deterministic white noise (the game's random source is left alone: synthesis must not shift it).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  float White() { return static_cast<float>(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }  // -1 … 1
  float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }           // 0 … 1
  float Range(float a, float b) { return a + (b - a) * Unit(); }

 private:
  std::uint32_t state_;
};

// Band-limited oscillators (PolyBLEP), phase in cycles.
class Osc {
 public:
  explicit Osc(double phase = 0.0) : phase_(phase) {}
  float Saw(double hz);
  float Square(double hz, double width = 0.5);
  float Sin(double hz);
  double phase() const { return phase_; }

 private:
  void Advance(double hz);
  double phase_;
};

// Biquad filter (RBJ cookbook), transposed direct form II.
class Biquad {
 public:
  static Biquad LowPass(double hz, double q = 0.7071);
  static Biquad HighPass(double hz, double q = 0.7071);
  static Biquad BandPass(double hz, double q);  // 0 dB at the centre
  // Takes new coefficients and keeps the state, for swept filters.
  void Retune(const Biquad& other);
  float operator()(float x) {
    float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  static Biquad FromCoefficients(double b0, double b1, double b2, double a0, double a1, double a2);
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};

// A mono float track of fixed length.
class Track {
 public:
  explicit Track(double seconds) : s_(static_cast<size_t>(SamplesFor(seconds)), 0.0f) {}
  int size() const { return static_cast<int>(s_.size()); }
  float& operator[](int i) { return s_[static_cast<size_t>(i)]; }
  float operator[](int i) const { return s_[static_cast<size_t>(i)]; }
  std::vector<float>& samples() { return s_; }

  // Mixes `sound` in from `startSeconds` on. With wrap, samples past the end go to the start
  // (looping clips); without, they are dropped.
  void Mix(const std::vector<float>& sound, double startSeconds, float gain, bool wrap);
  // Runs `filter` over the track; circular warms it up on one pass first (see the top of this file).
  template <class F>
  void Filter(F&& filter, bool circular) {
    if (circular) {
      for (float v : s_) filter(v);
    }
    for (float& v : s_) v = filter(v);
  }
  // Smooth fade to silence over the last `seconds` (one-shot clips end without a click).
  void FadeOut(double seconds);
  // Soft saturation, about tanh(drive·x) / tanh(drive): keeps peaks round when layers add up.
  void Saturate(float drive);

 private:
  std::vector<float> s_;
};

// An exponential fall from 1 with time constant `tau` seconds, one sample per call: exp(-t / tau) as a
// recurrence, which keeps std::exp out of the per-sample loops.
class Fall {
 public:
  explicit Fall(double tau) : k_(static_cast<float>(std::exp(-1.0 / (tau * kSynthRate)))) {}
  float operator()() {
    float v = v_;
    v_ *= k_;
    return v;
  }

 private:
  float v_ = 1.0f;
  float k_;
};

// Σ weights[k]·sin(k·2π·cycles) for k = 1 … weights.size() − 1 (weights[0] unused), by the Chebyshev
// recurrence sin((k+1)x) = 2cos(x)·sin(kx) − sin((k−1)x): two sines however many harmonics.
float Harmonics(double cycles, const std::vector<float>& weights);

// Envelope pieces, t in seconds.
inline float Attack(double t, double seconds) { return t >= seconds ? 1.0f : static_cast<float>(t / seconds); }
// 1 until `end - release`, then a smooth fall to 0 at `end`.
float Release(double t, double end, double release);

// --- Instruments: each returns one note with its tail, to be mixed into a track. ---------------
std::vector<float> Bell(double hz, double seconds, float brightness);
std::vector<float> PluckBass(double hz, double seconds);
std::vector<float> Lead(double hz, double seconds, double width);
std::vector<float> Pad(double hz, double seconds);
std::vector<float> Brass(double hz, double seconds, double vibratoDepth);
std::vector<float> Kick(float punch);
std::vector<float> Snare(Noise& noise);
std::vector<float> HiHat(Noise& noise, double seconds);
// A wheel going over a rail joint: a sharp metallic click over a low knock.
std::vector<float> RailClack(Noise& noise, float weight);
// One syllable of a distant voice: pitch `hz`, vowel formants f1/f2.
std::vector<float> Syllable(double hz, double f1, double f2, double seconds, double glide);

// --- Building blocks of whole clips -----------------------------------------------------------

enum class ClipShape { OneShot, Loop };

// Removes any DC offset (it would thump when the sound starts and stops), scales the track so that
// its loudest sample sits at `peak` of full scale, then quantises to a mono clip at kSynthRate. A loop
// loses its mean, which keeps it periodic; a one-shot goes through a 20 Hz high-pass, which keeps its
// silent start silent.
AudioClipPtr ToClip(std::string_view name, Track& track, float peak, ClipShape shape);

// White noise through `filter` for a loop of `seconds` (the filter runs over the loop twice, see the
// top of this file).
Track NoiseBed(double seconds, Noise& noise, Biquad filter);

// A quick smooth rise and an exponential fall once per cycle of `x` (a firing stroke, a pump's beat).
// The rise takes a tenth of the cycle: an instant one would click at every stroke.
float Pulse(double x);

// Harmonic weights 1/k^slope for k = 1 … count (index 0 unused), for Harmonics.
std::vector<float> Falling(int count, double slope);

// A note of a score: start and length in beats, pitch as a MIDI note number.
struct Note {
  double beat;
  double midi;
  double beats;
};
using Instrument = std::function<std::vector<float>(double hz, double seconds)>;

// Plays every note of `notes` on `play` into the track, a beat lasting `beatSeconds`.
void MixNotes(Track& track, std::span<const Note> notes, double beatSeconds, const Instrument& play, float gain,
              bool wrap);

// Renders each distinct note (pitch and length) once: a loop plays the same bass notes, drum hits and
// arpeggio notes over and over, and rendering them again would double the time a clip takes.
class NoteCache {
 public:
  explicit NoteCache(Instrument play) : play_(std::move(play)) {}
  const std::vector<float>& operator()(double midi, double seconds);

 private:
  Instrument play_;
  std::map<std::pair<double, double>, std::vector<float>> notes_;
};

}  // namespace rx::synth
