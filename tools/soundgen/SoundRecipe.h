#pragma once

#include <map>
#include <string>
#include <vector>

// What a sound or track recipe describes (format in content/sounds/README.md):
// instruments, the notes they play and how the result is mixed.

enum class Wave { kSine, kTriangle, kSaw, kSquare, kNoise };

struct Instrument {
  std::string name;
  Wave wave = Wave::kSine;
  double pitch = 440.0;        // Hz of a plain hit ("x")
  double bendSemitones = 0.0;  // the note starts this far from its pitch...
  double bendSeconds = 0.0;    // ...and glides there in this time
  double attack = 0.002;
  double decay = 0.2;
  double sustain = 0.0;  // 0: one-shot, the note rings for attack + decay whatever its length
  double release = 0.05;
  double cutoff = 0.0;        // low-pass in Hz; 0: open
  double sweepOctaves = 0.0;  // the cutoff starts this many octaves higher...
  double sweepSeconds = 0.1;  // ...and falls back with this time constant
  double lfoRate = 0.0;       // slow cutoff movement: Hz and octaves
  double lfoOctaves = 0.0;
  double resonance = 0.0;  // 0..0.95
  double highpass = 0.0;   // Hz; 0: none
  int unison = 1;
  double detuneCents = 0.0;
  double spread = 0.0;   // stereo width of the unison voices, 0..1
  double fmRatio = 0.0;  // a sine modulator at this ratio of the pitch...
  double fmIndex = 0.0;  // ...this deep at the start...
  double fmDecay = 0.0;  // ...fading with this time constant (0: steady)
  double vibratoRate = 0.0;
  double vibratoCents = 0.0;
  double drive = 0.0;  // soft saturation
  double pan = 0.0;    // -1 left .. 1 right
  double gain = 0.5;
  double echoSeconds = 0.0;  // echo on this instrument alone
  double echoFeedback = 0.0;
  double echoMix = 0.0;
  double reverbSend = 0.0;  // share sent to the room
  double duck = 0.0;        // how far the kick instrument's hits push it down, 0..1
};

struct NoteEvent {
  int instrument = 0;
  double start = 0.0;   // seconds
  double length = 0.0;  // seconds the note is held
  double frequency = 440.0;
  double velocity = 1.0;
};

struct SoundRecipe {
  std::string path;
  std::string name;    // the file's base name
  bool track = false;  // a looping music track (".track") or an effect (".sound")
  int channels = 2;
  int rate = 44100;
  double length = 0.0;  // seconds; a track's is its loop
  double peak = 0.9;    // the mix is scaled to this peak
  double roomSize = 0.6;
  double roomDamp = 0.4;
  double quality = 0.4;    // Ogg Vorbis quality of a track
  std::string duckSource;  // the instrument whose hits duck the others
  std::vector<Instrument> instruments;
  std::vector<NoteEvent> notes;
};

// Reads a ".sound" or ".track" recipe. False with "path:line: message" on
// stderr for anything it does not understand.
bool ReadSoundRecipe(const std::string& path, SoundRecipe& recipe);

// The frequency of a note name such as "a4" (440 Hz) or "eb2" (flats only, as
// "#" starts a comment in recipes); false for any other text.
bool ParseNoteName(const std::string& text, double& frequency);
