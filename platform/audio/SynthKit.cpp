/*
 * Renders sounds sample by sample into float buffers and turns a finished track into a 16-bit
 * clip. Instruments combine oscillators, filters and falling envelopes into one note each;
 * Track::Mix adds those notes into a shared track at their start times, and ToClip then removes
 * the offset, scales and quantises. Oscillators, filters, falls and noise carry state from one
 * sample to the next, so each must be called exactly once per output sample and in order.
 */
#include "platform/audio/SynthKit.h"

#include <algorithm>
#include <string>

namespace rx::synth {
namespace {

// Correction that removes the aliasing step of a naive saw or square at phase t.
double PolyBlep(double t, double dt) {
  // Just after the step the result climbs from -1 to 0, and just before the next one from 0 to 1,
  // each over one sample's worth of phase. At dt = 0 neither branch is taken, so there is no
  // division by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

// A sine read a quarter cycle later is the cosine, which gives the 2cos(x) factor. The recurrence
// starts from sin(0) = 0 and sin(x), so the first pass adds weights[1]·sin(x). With fewer than two
// weights the sum stays 0.
float Harmonics(double cycles, const std::vector<float>& weights) {
  const double s1 = Sine(cycles);
  const double twoCos = 2.0 * Sine(cycles + 0.25);
  double prev = 0.0, cur = s1, sum = 0.0;
  for (size_t k = 1; k < weights.size(); ++k) {
    sum += weights[k] * cur;
    double next = twoCos * cur - prev;
    prev = cur;
    cur = next;
  }
  return static_cast<float>(sum);
}

// ---- Oscillators ---------------------------------------------------------------------------------

void Osc::Advance(double hz) {
  // Wraps at the upper end only, so hz must not be negative.
  phase_ += hz / kSynthRate;
  if (phase_ >= 1.0) phase_ = Fraction(phase_);
}

float Osc::Saw(double hz) {
  // The cap at half a cycle keeps the two correction zones of PolyBlep from overlapping.
  double dt = std::min(hz / kSynthRate, 0.5);
  // The plain ramp runs from -1 to 1 and drops by 2 at the wrap; subtracting the correction rounds
  // that drop. At phase 0 it gives -1 + 1 = 0, the middle of the step.
  double v = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
  Advance(hz);
  return static_cast<float>(v);
}

float Osc::Square(double hz, double width) {
  double dt = std::min(hz / kSynthRate, 0.5);
  double v = phase_ < width ? 1.0 : -1.0;
  v += PolyBlep(phase_, dt);
  // The falling edge lies at phase == width, so the phase is measured again from there: with width
  // 0.25, phase 0.25 becomes 0. The sign is opposite to the rising edge because the step goes
  // down.
  v -= PolyBlep(Fraction(phase_ + 1.0 - width), dt);
  Advance(hz);
  return static_cast<float>(v - (2.0 * width - 1.0));  // a narrow pulse sits off centre; re-centre it
}

float Osc::Sin(double hz) {
  float v = Sine(phase_);
  Advance(hz);
  return v;
}

// ---- Filters -------------------------------------------------------------------------------------

namespace {
struct Rbj {
  double cosw, alpha;
  Rbj(double hz, double q) {
    // Held between 10 Hz and 9922.5 Hz, short of half the sample rate, so the sine below stays
    // positive and so does alpha for a positive q.
    double w0 = kTwoPi * std::clamp(hz, 10.0, 0.45 * kSynthRate) / kSynthRate;
    cosw = std::cos(w0);
    alpha = std::sin(w0) / (2.0 * q);
  }
};
}  // namespace

// Divides through by a0, which lets the per-sample operator leave that term out. The new filter
// starts with cleared state.
Biquad Biquad::FromCoefficients(double b0, double b1, double b2, double a0, double a1, double a2) {
  Biquad f;
  f.b0_ = static_cast<float>(b0 / a0);
  f.b1_ = static_cast<float>(b1 / a0);
  f.b2_ = static_cast<float>(b2 / a0);
  f.a1_ = static_cast<float>(a1 / a0);
  f.a2_ = static_cast<float>(a2 / a0);
  return f;
}

Biquad Biquad::LowPass(double hz, double q) {
  Rbj r(hz, q);
  return FromCoefficients((1 - r.cosw) / 2, 1 - r.cosw, (1 - r.cosw) / 2, 1 + r.alpha, -2 * r.cosw, 1 - r.alpha);
}

Biquad Biquad::HighPass(double hz, double q) {
  Rbj r(hz, q);
  return FromCoefficients((1 + r.cosw) / 2, -(1 + r.cosw), (1 + r.cosw) / 2, 1 + r.alpha, -2 * r.cosw, 1 - r.alpha);
}

Biquad Biquad::BandPass(double hz, double q) {
  Rbj r(hz, q);
  return FromCoefficients(r.alpha, 0.0, -r.alpha, 1 + r.alpha, -2 * r.cosw, 1 - r.alpha);
}

// z1_ and z2_ are left alone on purpose: clearing them in the middle of a sound would make a click
// at each retune.
void Biquad::Retune(const Biquad& other) {
  b0_ = other.b0_;
  b1_ = other.b1_;
  b2_ = other.b2_;
  a1_ = other.a1_;
  a2_ = other.a2_;
}

// ---- Track ---------------------------------------------------------------------------------------

void Track::Mix(const std::vector<float>& sound, double startSeconds, float gain, bool wrap) {
  // The start must not be negative and, with wrap, must lie before twice the track length, because
  // n is subtracted at most once per sample. A sound longer than the track may go round several
  // times, adding to what it laid down before.
  const int n = size();
  if (n == 0) return;
  int at = SamplesFor(startSeconds);
  for (size_t k = 0; k < sound.size(); ++k, ++at) {
    if (at >= n) {
      if (!wrap) break;
      at -= n;
    }
    s_[static_cast<size_t>(at)] += gain * sound[k];
  }
}

void Track::FadeOut(double seconds) {
  const double end = Seconds(size());
  int from = std::max(0, size() - SamplesFor(seconds));
  // Using i + 1 puts the last sample exactly at `end`, where the gain is 0. A fade longer than the
  // track begins partway down the curve.
  for (int i = from; i < size(); ++i) s_[static_cast<size_t>(i)] *= Release(Seconds(i + 1), end, seconds);
}

namespace {
// tanh by its Padé approximant, exact to 2 % up to |x| = 3 and flat beyond: the saturation curve
// only has to be smooth and odd.
float SoftClip(float x) {
  // At 3 the quotient is 3 · 36 / 108 = 1 and its slope is 0, so the clamped part joins on without
  // a step or a corner.
  x = std::clamp(x, -3.0f, 3.0f);
  const float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}
}  // namespace

void Track::Saturate(float drive) {
  // Scales the curve so that an input of 1 comes out as 1. The drive must not be 0, which would
  // divide by zero.
  const float norm = 1.0f / SoftClip(drive);
  for (float& v : s_) v = SoftClip(drive * v) * norm;
}

float Release(double t, double end, double release) {
  // Both early returns come before the division, so a release of 0 is a plain cut at `end`.
  // Halfway through the fall u is 0.5 and the gain 1 - 0.25 · 2 = 0.5.
  if (t >= end) return 0.0f;
  double from = end - release;
  if (t <= from) return 1.0f;
  const float u = static_cast<float>((t - from) / release);
  return 1.0f - u * u * (3.0f - 2.0f * u);  // smoothstep down: no corner at either end
}

// ---- Instruments ---------------------------------------------------------------------------------

std::vector<float> Bell(double hz, double seconds, float brightness) {
  constexpr double kTail = 0.3;
  // Partials 1 … 4, the higher ones brighter and shorter.
  Fall f1(0.9), f2(0.45), f3(0.25), f4(0.12);
  const float a2 = 0.5f * brightness, a3 = 0.22f * brightness, a4 = 0.1f * brightness;
  // The tail comes on top of the asked length: a note of 0.5 s fills 0.8 s, and Release starts to
  // fade it at 0.5 s.
  std::vector<float> out(static_cast<size_t>(SamplesFor(seconds + kTail)));
  for (size_t i = 0; i < out.size(); ++i) {
    double t = Seconds(static_cast<int>(i));
    // The same recurrence as in Harmonics, written out for four partials so that each can have its
    // own fall.
    float s1 = Sine(hz * t), twoCos = 2.0f * Sine(hz * t + 0.25);
    float s2 = twoCos * s1, s3 = twoCos * s2 - s1, s4 = twoCos * s3 - s2;
    float v = f1() * s1 + a2 * f2() * s2 + a3 * f3() * s3 + a4 * f4() * s4;
    out[i] = v * Attack(t, 0.004) * Release(t, seconds + kTail, kTail);
  }
  return out;
}

std::vector<float> PluckBass(double hz, double seconds) {
  constexpr double kTail = 0.06;
  std::vector<float> out(static_cast<size_t>(SamplesFor(seconds + kTail)));
  Osc saw, sub;
  Biquad lp = Biquad::LowPass(1600.0, 1.1);
  Fall body(0.7), bite(0.08);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = Seconds(static_cast<int>(i));
    // Read for each sample although the cutoff uses it on every 16th, since each call moves the
    // fall on by one sample. The cutoff sinks from 1620 Hz towards 220 Hz; retuning in steps saves
    // computing a sine and cosine per sample.
    float b = bite();
    if (i % 16 == 0) lp.Retune(Biquad::LowPass(220.0 + 1400.0 * b, 1.1));
    float v = lp(saw.Saw(hz)) + 0.5f * sub.Sin(hz);
    out[i] = v * Attack(t, 0.003) * body() * Release(t, seconds + kTail, kTail);
  }
  return out;
}

std::vector<float> Lead(double hz, double seconds, double width) {
  constexpr double kTail = 0.08;
  std::vector<float> out(static_cast<size_t>(SamplesFor(seconds + kTail)));
  Osc osc;
  Biquad lp = Biquad::LowPass(2600.0, 0.9);
  Fall decay(0.1);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = Seconds(static_cast<int>(i));
    // Swings the pitch by 0.4 % either way once the note has settled. The oscillator adds up its
    // phase, so a changing pitch bends the wave without a jump.
    double vibrato = t > 0.15 ? 0.004 * Sine(5.5 * t) : 0.0;
    float env = Attack(t, 0.008) * (0.7f + 0.3f * decay()) * Release(t, seconds + kTail, kTail);
    out[i] = lp(osc.Square(hz * (1.0 + vibrato), width)) * env;
  }
  return out;
}

std::vector<float> Pad(double hz, double seconds) {
  constexpr double kTail = 0.5;
  std::vector<float> out(static_cast<size_t>(SamplesFor(seconds + kTail)));
  Osc a(0.0), b(0.37);
  Biquad lp = Biquad::LowPass(1300.0, 0.7);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = Seconds(static_cast<int>(i));
    // The two saws are detuned by 0.25 % down and up, so they drift in and out of step: at 200 Hz
    // they run at 199.5 and 200.5 Hz and beat once a second. Their different start phases keep
    // them from beginning aligned.
    float v = 0.5f * (a.Saw(hz * 0.9975) + b.Saw(hz * 1.0025));
    out[i] = lp(v) * Attack(t, 0.25) * Release(t, seconds + kTail, kTail);
  }
  return out;
}

std::vector<float> Brass(double hz, double seconds, double vibratoDepth) {
  constexpr double kTail = 0.08;
  std::vector<float> out(static_cast<size_t>(SamplesFor(seconds + kTail)));
  Osc osc;
  Biquad lp = Biquad::LowPass(800.0, 1.4);
  Fall decay(0.2);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = Seconds(static_cast<int>(i));
    // Settles towards 0.8 after the attack, where the cutoff below is 300 + 1900 · 0.64 = 1516 Hz,
    // against 2200 Hz at full level.
    float env = Attack(t, 0.04) * (0.8f + 0.2f * decay()) * Release(t, seconds + kTail, kTail);
    // The mute opening and closing: the filter follows the loudness, which gives the "wah".
    if (i % 16 == 0) lp.Retune(Biquad::LowPass(300.0 + 1900.0 * env * env, 1.4));
    double vibrato = t > 0.2 ? vibratoDepth * Sine(5.0 * t) : 0.0;
    out[i] = lp(osc.Saw(hz * (1.0 + vibrato))) * env;
  }
  return out;
}

std::vector<float> Kick(float punch) {
  std::vector<float> out(static_cast<size_t>(SamplesFor(0.35)));
  Fall sweep(0.03), body(0.14);
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = Seconds(static_cast<int>(i));
    // The pitch falls from 155 Hz towards 45 Hz, so the phase has to be summed; multiplying the
    // current pitch by the time would give the wrong sweep.
    phase += (45.0 + 110.0 * sweep()) / kSynthRate;
    out[i] = punch * Sine(phase) * body() * Release(t, 0.35, 0.05);
  }
  return out;
}

std::vector<float> Snare(Noise& noise) {
  std::vector<float> out(static_cast<size_t>(SamplesFor(0.25)));
  Biquad bp = Biquad::BandPass(1900.0, 0.8);
  Fall rattle(0.07), tone(0.05);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = Seconds(static_cast<int>(i));
    // Takes one value from the shared generator per sample, so the order in which noise sounds are
    // rendered affects how each comes out.
    float v = 1.4f * bp(noise.White()) * rattle() + 0.5f * Sine(190.0 * t) * tone();
    out[i] = v * Attack(t, 0.001) * Release(t, 0.25, 0.04);
  }
  return out;
}

std::vector<float> HiHat(Noise& noise, double seconds) {
  std::vector<float> out(static_cast<size_t>(SamplesFor(seconds)));
  Biquad hp = Biquad::HighPass(6500.0, 0.8);
  // A quarter of the length as time constant leaves about 2 % of the level at the end, and Release
  // takes that to 0.
  Fall decay(seconds / 4.0);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = Seconds(static_cast<int>(i));
    out[i] = hp(noise.White()) * decay() * Attack(t, 0.001) * Release(t, seconds, seconds / 3.0);
  }
  return out;
}

std::vector<float> RailClack(Noise& noise, float weight) {
  std::vector<float> out(static_cast<size_t>(SamplesFor(0.16)));
  Biquad bp = Biquad::BandPass(2300.0, 1.8);
  Fall clickFall(0.012), ringFall(0.02), knockFall(0.045);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = Seconds(static_cast<int>(i));
    float click = 1.6f * bp(noise.White()) * clickFall();
    // The two tones are not whole multiples of one another, which makes the ring metallic rather
    // than pitched.
    float ring = 0.25f * (Sine(1730.0 * t) + 0.6f * Sine(3110.0 * t)) * ringFall();
    float knock = weight * Sine(105.0 * t) * knockFall();
    out[i] = (click + ring + knock) * Attack(t, 0.0005) * Release(t, 0.16, 0.03);
  }
  return out;
}

std::vector<float> Syllable(double hz, double f1, double f2, double seconds, double glide) {
  std::vector<float> out(static_cast<size_t>(SamplesFor(seconds)));
  Osc glottis;
  Biquad formant1 = Biquad::BandPass(f1, 5.0);
  Biquad formant2 = Biquad::BandPass(f2, 7.0);
  for (size_t i = 0; i < out.size(); ++i) {
    double u = static_cast<double>(i) / static_cast<double>(out.size());
    // The pitch moves evenly around `hz`: at 200 Hz a glide of 0.2 runs from 180 to about 220 Hz.
    float source = glottis.Saw(hz * (1.0 + glide * (u - 0.5)));
    float env = 0.5f * (1.0f - Sine(u + 0.25));  // raised cosine over the syllable
    out[i] = (formant1(source) + 0.6f * formant2(source)) * env;
  }
  return out;
}

// ---- Whole clips -----------------------------------------------------------------------------------

AudioClipPtr ToClip(std::string_view name, Track& track, float peak, ClipShape shape) {
  if (shape == ClipShape::Loop) {
    // Summed in double, as a float total would lose precision over a long track. Both branches
    // change the caller's track in place.
    double sum = 0.0;
    for (float v : track.samples()) sum += v;
    const float mean = track.size() ? static_cast<float>(sum / track.size()) : 0.0f;
    for (float& v : track.samples()) v -= mean;
  } else {
    track.Filter(Biquad::HighPass(20.0), false);
  }
  float loudest = 0.0f;
  for (float v : track.samples()) loudest = std::max(loudest, std::fabs(v));
  // A silent track gets scale 0 and stays silent instead of dividing by zero.
  const float scale = loudest > 0.0f ? peak / loudest : 0.0f;
  std::vector<std::int16_t> pcm(track.samples().size());
  for (size_t i = 0; i < pcm.size(); ++i) {
    float v = std::clamp(track.samples()[i] * scale, -1.0f, 1.0f) * 32767.0f;
    // The cast cuts towards zero, so half a step is added away from zero first: -2.7 becomes -3.2
    // and then -3. At full scale 32767.5 is cut to 32767, which still fits.
    pcm[i] = static_cast<std::int16_t>(v + (v >= 0.0f ? 0.5f : -0.5f));  // rounded
  }
  return std::make_shared<AudioClip>(std::string(name), 1, kSynthRate, std::move(pcm));
}

Track NoiseBed(double seconds, Noise& noise, Biquad filter) {
  Track bed(seconds);
  for (float& v : bed.samples()) v = noise.White();
  // The filter is passed by reference within this call, so the state left by the warm-up pass
  // carries into the pass that is kept.
  bed.Filter(filter, true);
  return bed;
}

float Pulse(double x) {
  x = Fraction(x);
  // Over the first tenth the sine argument goes from 0.25 to 0.75, lifting the value from 0 to 1,
  // where the exponential takes over. By the end of the cycle that has sunk to about 0.005, so the
  // wrap back to 0 is hardly a step.
  if (x < 0.1) return 0.5f * (1.0f - Sine(x * 5.0 + 0.25));
  return static_cast<float>(std::exp(-6.0 * (x - 0.1)));
}

std::vector<float> Falling(int count, double slope) {
  // One extra slot lets the index equal the harmonic number: count 3 with slope 1 gives 0, 1, 0.5,
  // 0.333.
  std::vector<float> w(static_cast<size_t>(count + 1), 0.0f);
  for (int k = 1; k <= count; ++k) w[static_cast<size_t>(k)] = static_cast<float>(std::pow(k, -slope));
  return w;
}

void MixNotes(Track& track, std::span<const Note> notes, double beatSeconds, const Instrument& play, float gain,
              bool wrap) {
  // Beats become seconds for both start and length: with 0.5 s per beat, a note at beat 4 starts
  // at 2 s.
  for (const Note& n : notes) track.Mix(play(MidiHz(n.midi), n.beats * beatSeconds), n.beat * beatSeconds, gain, wrap);
}

const std::vector<float>& NoteCache::operator()(double midi, double seconds) {
  // Keys compare as exact doubles, so lengths that differ by a rounding error are rendered
  // separately.
  auto key = std::make_pair(midi, seconds);
  auto it = notes_.find(key);
  // Looks up before emplacing because the arguments of emplace would render the note even if it
  // were already there. Map entries don't move, so references returned earlier stay valid as notes
  // are added.
  if (it == notes_.end()) it = notes_.emplace(key, play_(MidiHz(midi), seconds)).first;
  return it->second;
}

}  // namespace rx::synth
