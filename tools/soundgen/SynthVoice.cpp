#include "tools/soundgen/SynthVoice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kBlock = 16;  // samples between updates of pitch and filter
constexpr int kMaxUnison = 8;
constexpr double kEnvelopeEnd = 5.0;  // time constants until a decay counts as finished

class SineTable {
 public:
  SineTable() {
    for (size_t i = 0; i <= kSize; ++i)
      values[i] = static_cast<float>(std::sin(kTwoPi * static_cast<double>(i) / kSize));
  }
  // phase in turns.
  float operator()(double phase) const {
    const double turns = phase - std::floor(phase);
    const double at = turns * kSize;
    const size_t index = std::min(static_cast<size_t>(at), kSize - 1);
    const float fraction = static_cast<float>(at - static_cast<double>(index));
    return values[index] + (values[index + 1] - values[index]) * fraction;
  }

 private:
  static constexpr size_t kSize = 4096;
  std::array<float, kSize + 1> values{};
};

const SineTable& Sine() {
  static const SineTable table;
  return table;
}

struct Random {
  uint32_t state;
  float Next() {  // -1..1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// The step correction that takes the sharp corners out of saw and square waves.
double PolyBlep(double t, double dt) {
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

double Oscillator(Wave wave, double phase, double increment, Random& noise) {
  switch (wave) {
    case Wave::kSine: return Sine()(phase);
    case Wave::kTriangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Wave::kSaw: return 2.0 * phase - 1.0 - PolyBlep(phase, increment);
    case Wave::kSquare: {
      const double second = phase + 0.5 - std::floor(phase + 0.5);
      return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, increment) - PolyBlep(second, increment);
    }
    case Wave::kNoise: return noise.Next();
  }
  return 0.0;
}

// Zero-delay state-variable low-pass.
struct LowPass {
  double ic1 = 0.0, ic2 = 0.0, a1 = 1.0, a2 = 0.0, a3 = 0.0;
  void Tune(double cutoff, double rate, double resonance) {
    const double g = std::tan(std::numbers::pi * std::min(cutoff, rate * 0.45) / rate);
    const double k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.95);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  double Run(double input) {
    const double v3 = input - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    return v2;
  }
};

struct HighPass {
  double coefficient = 0.0, previousInput = 0.0, output = 0.0;
  double Run(double input) {
    output = coefficient * (output + input - previousInput);
    previousInput = input;
    return output;
  }
};

double Saturate(double x) {
  x = std::clamp(x, -3.0, 3.0);
  return x * (27.0 + x * x) / (27.0 + 9.0 * x * x);
}

bool OneShot(const Instrument& instrument) { return instrument.sustain <= 0.0; }

double Envelope(const Instrument& instrument, double t, double held) {
  const double attack = std::max(instrument.attack, 1e-4);
  const double decay = std::max(instrument.decay, 1e-4);
  auto level = [&](double time) {
    if (time < attack) return time / attack;
    const double s = std::clamp(instrument.sustain, 0.0, 1.0);
    return s + (1.0 - s) * std::exp(-kEnvelopeEnd * (time - attack) / decay);
  };
  if (OneShot(instrument) || t < held) return level(t);
  const double release = std::max(instrument.release, 1e-4);
  return level(held) * std::exp(-kEnvelopeEnd * (t - held) / release);
}

double FmDepth(const Instrument& instrument, double t) {
  return instrument.fmDecay > 0.0 ? instrument.fmIndex * std::exp(-t / instrument.fmDecay) : instrument.fmIndex;
}

}  // namespace

double NoteDuration(const Instrument& instrument, const NoteEvent& note) {
  if (OneShot(instrument)) return std::max(instrument.attack, 1e-4) + std::max(instrument.decay, 1e-4);
  return note.length + std::max(instrument.release, 1e-4);
}

void RenderNote(const Instrument& instrument, const NoteEvent& note, int rate, uint32_t seed, StereoBuffer& out) {
  const double sampleRate = rate;
  const size_t first = static_cast<size_t>(std::llround(note.start * sampleRate));
  const size_t frames = static_cast<size_t>(NoteDuration(instrument, note) * sampleRate);
  const size_t fadeFrames = std::min<size_t>(frames, static_cast<size_t>(sampleRate * 0.003));
  Random noise{seed * 2654435761u + 1u};
  const int unison = std::clamp(instrument.unison, 1, kMaxUnison);
  double phases[kMaxUnison];
  double detune[kMaxUnison];
  float panLeft[kMaxUnison], panRight[kMaxUnison];
  for (int v = 0; v < unison; ++v) {
    const double spreadAt = unison > 1 ? 2.0 * v / (unison - 1) - 1.0 : 0.0;
    phases[v] = unison > 1 ? 0.5 + 0.5 * noise.Next() : 0.0;
    detune[v] = std::pow(2.0, instrument.detuneCents * spreadAt / 1200.0);
    const double pan = std::clamp(instrument.pan + instrument.spread * spreadAt, -1.0, 1.0);
    const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
    panLeft[v] = static_cast<float>(std::cos(angle) / std::sqrt(static_cast<double>(unison)));
    panRight[v] = static_cast<float>(std::sin(angle) / std::sqrt(static_cast<double>(unison)));
  }
  LowPass lowLeft, lowRight;
  HighPass highLeft, highRight;
  if (instrument.highpass > 0.0)
    highLeft.coefficient = highRight.coefficient = 1.0 / (1.0 + kTwoPi * instrument.highpass / sampleRate);
  const float gain = static_cast<float>(instrument.gain * note.velocity);
  double frequency = note.frequency, fmPhase = 0.0;
  double levelAt = 0.0, levelStep = 0.0, depthAt = 0.0, depthStep = 0.0;
  for (size_t n = 0; n < frames; ++n) {
    const double t = static_cast<double>(n) / sampleRate;
    if (n % kBlock == 0) {
      // The envelope and the modulation depth move little within a block: they
      // are taken at its ends and joined by a line.
      const double blockEnd = t + kBlock / sampleRate;
      levelAt = Envelope(instrument, t, note.length);
      levelStep = (Envelope(instrument, blockEnd, note.length) - levelAt) / kBlock;
      depthAt = FmDepth(instrument, t);
      depthStep = (FmDepth(instrument, blockEnd) - depthAt) / kBlock;
      double semitones = 0.0;
      if (instrument.bendSeconds > 0.0 && t < instrument.bendSeconds) {
        const double left = 1.0 - t / instrument.bendSeconds;
        semitones = instrument.bendSemitones * left * left;
      }
      const double cents = instrument.vibratoCents * Sine()(instrument.vibratoRate * t);
      frequency = note.frequency * std::pow(2.0, semitones / 12.0 + cents / 1200.0);
      if (instrument.cutoff > 0.0) {
        double octaves = instrument.lfoOctaves * Sine()(instrument.lfoRate * t);
        if (instrument.sweepOctaves != 0.0)
          octaves += instrument.sweepOctaves * std::exp(-t / std::max(instrument.sweepSeconds, 1e-4));
        const double cutoff = std::max(20.0, instrument.cutoff * std::pow(2.0, octaves));
        lowLeft.Tune(cutoff, sampleRate, instrument.resonance);
        lowRight.Tune(cutoff, sampleRate, instrument.resonance);
      }
    }
    double modulation = 0.0;
    if (instrument.fmRatio > 0.0 && instrument.fmIndex != 0.0) {
      modulation = depthAt * Sine()(fmPhase) / kTwoPi;
      depthAt += depthStep;
      fmPhase += instrument.fmRatio * frequency / sampleRate;
      fmPhase -= std::floor(fmPhase);
    }
    double left = 0.0, right = 0.0;
    for (int v = 0; v < unison; ++v) {
      const double increment = frequency * detune[v] / sampleRate;
      double phase = phases[v] + modulation;
      phase -= std::floor(phase);
      const double value = Oscillator(instrument.wave, phase, increment, noise);
      left += value * panLeft[v];
      right += value * panRight[v];
      phases[v] += increment;
      phases[v] -= std::floor(phases[v]);
    }
    if (instrument.cutoff > 0.0) {
      left = lowLeft.Run(left);
      right = lowRight.Run(right);
    }
    if (instrument.highpass > 0.0) {
      left = highLeft.Run(left);
      right = highRight.Run(right);
    }
    if (instrument.drive > 0.0) {
      const double scale = 1.0 + instrument.drive;
      left = Saturate(left * scale) / Saturate(scale);
      right = Saturate(right * scale) / Saturate(scale);
    }
    double level = levelAt;
    levelAt += levelStep;
    if (frames - n <= fadeFrames) level *= static_cast<double>(frames - n) / static_cast<double>(fadeFrames + 1);
    out.Add(first + n, static_cast<float>(left * level) * gain, static_cast<float>(right * level) * gain);
  }
}
