/*
 * Parses a recipe line by line into a SoundRecipe with a flat list of notes. ReadSoundRecipe
 * passes each line to ApplyStatement, which picks a handler by the first word and the block the
 * line stands in; Reader carries that state from line to line. Names are looked up as a line is
 * read, so instruments and patterns must stand before the lines that use them. Tempo and steps
 * likewise shape the plays that come after them.
 */
#include "tools/soundgen/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tools/gencommon/RecipeText.h"

namespace {

// A pattern: one token per step ("." rest, "-" hold the previous note, "x" a
// hit at the instrument's pitch, "o" a softer hit, a note name or notes joined
// by "+").
struct Pattern {
  int instrument = -1;
  std::vector<std::string> steps;
};

// State for one read. The recipe is a reference, so handlers fill the caller's object directly,
// even through a const Reader.
struct Reader {
  explicit Reader(SoundRecipe& recipe) : recipe(recipe) {}

  SoundRecipe& recipe;
  double tempo = 120.0;
  int stepsPerBar = 16;
  int bars = 0;
  // A map keeps its elements in place as it grows, which the pattern pointer below relies on.
  std::map<std::string, Pattern> patterns;
  enum class Block { kNone, kInstrument, kPattern } block = Block::kNone;
  Pattern* pattern = nullptr;

  // A bar is four beats, or 240 / tempo seconds. At tempo 120 with 16 steps a bar, a step lasts
  // 0.125 s.
  double StepSeconds() const { return 240.0 / tempo / stepsPerBar; }
};

// One number per member, in the recipe's words.
struct NumberParameter {
  const char* word;
  double Instrument::*member;
};
constexpr NumberParameter kNumberParameters[] = {
    {"attack", &Instrument::attack},     {"decay", &Instrument::decay},       {"sustain", &Instrument::sustain},
    {"release", &Instrument::release},   {"cutoff", &Instrument::cutoff},     {"resonance", &Instrument::resonance},
    {"highpass", &Instrument::highpass}, {"drive", &Instrument::drive},       {"pan", &Instrument::pan},
    {"gain", &Instrument::gain},         {"reverb", &Instrument::reverbSend}, {"duck", &Instrument::duck},
};

// Parameters of several numbers: the members they fill, in order.
struct ListParameter {
  const char* word;
  // The fewest numbers accepted. A null third member limits the parameter to two; "fm" may leave
  // its third out, and the member then keeps its value.
  int least;
  double Instrument::*members[3];
};
constexpr ListParameter kListParameters[] = {
    {"bend", 2, {&Instrument::bendSemitones, &Instrument::bendSeconds, nullptr}},
    {"sweep", 2, {&Instrument::sweepOctaves, &Instrument::sweepSeconds, nullptr}},
    {"lfo", 2, {&Instrument::lfoRate, &Instrument::lfoOctaves, nullptr}},
    {"fm", 2, {&Instrument::fmRatio, &Instrument::fmIndex, &Instrument::fmDecay}},
    {"vibrato", 2, {&Instrument::vibratoRate, &Instrument::vibratoCents, nullptr}},
    {"echo", 3, {&Instrument::echoSeconds, &Instrument::echoFeedback, &Instrument::echoMix}},
};

struct WaveName {
  const char* word;
  Wave wave;
};
constexpr WaveName kWaves[] = {{"sine", Wave::kSine},
                               {"triangle", Wave::kTriangle},
                               {"saw", Wave::kSaw},
                               {"square", Wave::kSquare},
                               {"noise", Wave::kNoise}};

// No numbers at all counts as success, so callers check the count themselves.
bool ParseNumbers(const RecipeLine& line, size_t first, std::vector<double>& values) {
  values.clear();
  for (size_t i = first; i < line.words.size(); ++i) {
    double value = 0.0;
    if (!ParseRecipeNumber(line.words[i], value)) return false;
    values.push_back(value);
  }
  return true;
}

bool ParsePitch(const std::string& word, double& frequency) {
  return ParseNoteName(word, frequency) || (ParseRecipeNumber(word, frequency) && frequency > 0.0);
}

// False covers both an unknown word and bad values; ApplyStatement then tries the line as a global
// one.
bool ApplyInstrumentStatement(const RecipeLine& line, Instrument& instrument) {
  const std::string& key = line.words[0];
  const size_t count = line.words.size() - 1;
  // Wave and pitch come before ParseNumbers because their values may be words, which it would
  // refuse.
  if (key == "wave" && count == 1) {
    for (const WaveName& wave : kWaves)
      if (line.words[1] == wave.word) {
        instrument.wave = wave.wave;
        return true;
      }
    return false;
  }
  if (key == "pitch") return count == 1 && ParsePitch(line.words[1], instrument.pitch);
  std::vector<double> values;
  if (!ParseNumbers(line, 1, values)) return false;
  if (key == "unison") {
    // The count is tested first, so values[0] exists when it is read. A fraction within the range
    // is cut off below: 2.7 gives 2 voices.
    if (count < 2 || count > 3 || values[0] < 1 || values[0] > 8) return false;
    instrument.unison = static_cast<int>(values[0]);
    instrument.detuneCents = values[1];
    instrument.spread = count == 3 ? values[2] : 0.0;
    return true;
  }
  for (const NumberParameter& parameter : kNumberParameters)
    if (key == parameter.word) {
      if (count != 1) return false;
      instrument.*parameter.member = values[0];
      return true;
    }
  for (const ListParameter& parameter : kListParameters)
    if (key == parameter.word) {
      // The null test also protects the loop below from writing through an empty member pointer.
      if (count < static_cast<size_t>(parameter.least) || count > 3 || (count == 3 && !parameter.members[2]))
        return false;
      for (size_t i = 0; i < count; ++i) instrument.*parameter.members[i] = values[i];
      return true;
    }
  return false;
}

int FindInstrument(const SoundRecipe& recipe, const std::string& name) {
  for (size_t i = 0; i < recipe.instruments.size(); ++i)
    if (recipe.instruments[i].name == name) return static_cast<int>(i);
  return -1;
}

// hit INSTRUMENT AT LENGTH [PITCH [VELOCITY]]
bool AddHit(const RecipeLine& line, SoundRecipe& recipe) {
  if (line.words.size() < 4 || line.words.size() > 6) return false;
  NoteEvent note;
  note.instrument = FindInstrument(recipe, line.words[1]);
  if (note.instrument < 0) return false;
  // The instrument's own pitch stands unless a fifth word replaces it.
  note.frequency = recipe.instruments[static_cast<size_t>(note.instrument)].pitch;
  if (!ParseRecipeNumber(line.words[2], note.start) || !ParseRecipeNumber(line.words[3], note.length)) return false;
  if (line.words.size() >= 5 && !ParsePitch(line.words[4], note.frequency)) return false;
  if (line.words.size() == 6 && !ParseRecipeNumber(line.words[5], note.velocity)) return false;
  if (note.start < 0.0 || note.length < 0.0) return false;
  recipe.notes.push_back(note);
  return true;
}

bool IsStepToken(const std::string& token) {
  if (token == "." || token == "-" || token == "x" || token == "o") return true;
  size_t begin = 0;
  // The <= lets an empty last piece be seen: "c4+" reaches begin 3, equal to its size, and
  // ParseNoteName refuses the empty text. "c4+e4" ends with begin at 6 and passes.
  while (begin <= token.size()) {
    const size_t end = std::min(token.find('+', begin), token.size());
    double frequency = 0.0;
    if (!ParseNoteName(token.substr(begin, end - begin), frequency)) return false;
    begin = end + 1;
  }
  return true;
}

bool StartPattern(const RecipeLine& line, Reader& reader) {
  if (line.words.size() != 3) return false;
  Pattern pattern;
  pattern.instrument = FindInstrument(reader.recipe, line.words[2]);
  if (pattern.instrument < 0 || reader.patterns.count(line.words[1])) return false;
  // The pointer must be to the map's copy, since the local pattern is gone after the return.
  reader.pattern = &(reader.patterns[line.words[1]] = pattern);
  reader.block = Reader::Block::kPattern;
  return true;
}

// Steps are appended, so a long pattern can be spread over several "notes" lines.
bool AddPatternSteps(const RecipeLine& line, Pattern& pattern) {
  if (line.words[0] != "notes" || line.words.size() < 2) return false;
  for (size_t i = 1; i < line.words.size(); ++i) {
    if (!IsStepToken(line.words[i])) return false;
    pattern.steps.push_back(line.words[i]);
  }
  return true;
}

// The notes of one pass of a pattern starting at step first of the loop; a
// pass running past step end is cut there.
void AddPatternNotes(const Reader& reader, const Pattern& pattern, int first, int end, double velocity) {
  const Instrument& instrument = reader.recipe.instruments[static_cast<size_t>(pattern.instrument)];
  const double step = reader.StepSeconds();
  // AddPlay calls this with first below end; otherwise the difference would turn into a huge
  // unsigned count.
  const size_t steps = std::min(pattern.steps.size(), static_cast<size_t>(end - first));
  for (size_t i = 0; i < steps; ++i) {
    const std::string& token = pattern.steps[i];
    // A "-" reaching this test was already counted into the note before it, or follows a rest or
    // the pattern's start and is silent.
    if (token == "." || token == "-") continue;
    // For "c4 - - ." held becomes 3, which at 0.125 s a step makes a note of 0.375 s. Holds stop
    // at the cut and don't run on into the next repeat.
    size_t held = 1;
    while (i + held < steps && pattern.steps[i + held] == "-") ++held;
    std::vector<double> frequencies;
    double hitVelocity = velocity;
    if (token == "x" || token == "o") {
      frequencies.push_back(instrument.pitch);
      if (token == "o") hitVelocity *= 0.55;
    } else {
      for (size_t begin = 0; begin <= token.size();) {
        const size_t end = std::min(token.find('+', begin), token.size());
        double frequency = 0.0;
        // The result can be ignored because IsStepToken accepted these same pieces when the line
        // was read.
        ParseNoteName(token.substr(begin, end - begin), frequency);
        frequencies.push_back(frequency);
        begin = end + 1;
      }
    }
    for (const double frequency : frequencies) {
      NoteEvent note;
      note.instrument = pattern.instrument;
      // Multiplying the step index, instead of adding up step lengths, keeps rounding errors from
      // building over a long track.
      note.start = (first + static_cast<int>(i)) * step;
      note.length = static_cast<double>(held) * step;
      note.frequency = frequency;
      note.velocity = hitVelocity;
      reader.recipe.notes.push_back(note);
    }
  }
}

// play PATTERN FROM TO [VELOCITY]: bars FROM to TO (from 1), the pattern
// repeated from the first of them.
bool AddPlay(const RecipeLine& line, Reader& reader) {
  if (line.words.size() < 4 || line.words.size() > 5 || reader.bars <= 0) return false;
  const auto found = reader.patterns.find(line.words[1]);
  int from = 0, to = 0;
  double velocity = 1.0;
  // An empty pattern must be refused, as the loop below would then advance by 0 and never end.
  if (found == reader.patterns.end() || found->second.steps.empty()) return false;
  if (!ParseRecipeInteger(line.words[2], from) || !ParseRecipeInteger(line.words[3], to)) return false;
  if (line.words.size() == 5 && !ParseRecipeNumber(line.words[4], velocity)) return false;
  if (from < 1 || to < from || to > reader.bars) return false;
  const int patternSteps = static_cast<int>(found->second.steps.size());
  // End is exclusive. With 16 steps a bar, bars 3 to 4 cover steps 32 to 63; a 24-step pattern
  // starts at 32 and 56, and the second pass is cut to 8 steps.
  const int end = to * reader.stepsPerBar;
  for (int first = (from - 1) * reader.stepsPerBar; first < end; first += patternSteps)
    AddPatternNotes(reader, found->second, first, end, velocity);
  return true;
}

bool ApplyGlobal(const RecipeLine& line, Reader& reader) {
  SoundRecipe& recipe = reader.recipe;
  const std::string& key = line.words[0];
  std::vector<double> values;
  // Within an instrument block "duck" with a number sets that instrument's amount; with a name it
  // fails there and arrives here as the source for the whole recipe.
  if (key == "duck" && line.words.size() == 2) {
    recipe.duckSource = line.words[1];
    return FindInstrument(recipe, recipe.duckSource) >= 0;
  }
  if (!ParseNumbers(line, 1, values) || values.empty()) return false;
  const bool one = values.size() == 1;
  if (key == "room" && values.size() == 2) {
    recipe.roomSize = values[0];
    recipe.roomDamp = values[1];
    return true;
  }
  if (!one) return false;
  if (key == "peak")
    recipe.peak = values[0];
  else if (key == "quality" && recipe.track)
    recipe.quality = values[0];
  else if (key == "channels" && !recipe.track)
    recipe.channels = static_cast<int>(values[0]);
  else if (key == "length" && !recipe.track)
    recipe.length = values[0];
  else if (key == "tempo" && recipe.track)
    reader.tempo = values[0];
  else if (key == "steps" && recipe.track)
    reader.stepsPerBar = static_cast<int>(values[0]);
  else if (key == "bars" && recipe.track)
    reader.bars = static_cast<int>(values[0]);
  else
    return false;
  // Checked after each single-number setting, so StepSeconds never divides by a zero tempo or step
  // count.
  return reader.tempo > 0.0 && reader.stepsPerBar > 0 && (recipe.channels == 1 || recipe.channels == 2);
}

// Needs a line with at least one word.
bool ApplyStatement(const RecipeLine& line, Reader& reader) {
  const std::string& key = line.words[0];
  SoundRecipe& recipe = reader.recipe;
  if (key == "instrument") {
    if (line.words.size() != 2 || FindInstrument(recipe, line.words[1]) >= 0) return false;
    recipe.instruments.emplace_back().name = line.words[1];
    reader.block = Reader::Block::kInstrument;
    return true;
  }
  if (key == "pattern") return recipe.track && StartPattern(line, reader);
  if (key == "hit") {
    // Closing the block keeps later lines from changing an instrument or pattern through it.
    reader.block = Reader::Block::kNone;
    return !recipe.track && AddHit(line, recipe);
  }
  if (key == "play") {
    reader.block = Reader::Block::kNone;
    return recipe.track && AddPlay(line, reader);
  }
  if (reader.block == Reader::Block::kPattern && key == "notes") return AddPatternSteps(line, *reader.pattern);
  // The instrument gets the first try. A global line read here leaves the block open, so more
  // instrument settings may follow it.
  if (reader.block == Reader::Block::kInstrument && ApplyInstrumentStatement(line, recipe.instruments.back()))
    return true;
  return ApplyGlobal(line, reader);
}

}  // namespace

bool ParseNoteName(const std::string& text, double& frequency) {
  static constexpr int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (text.size() < 2 || text[0] < 'a' || text[0] > 'g') return false;
  int semitone = kSemitones[text[0] - 'a'];
  size_t at = 1;
  if (text[at] == 'b') {  // flats only: "#" starts a comment in recipes
    --semitone;
    ++at;
  }
  // The octave is a single digit ending the name. The length test comes first, so "bb", a flat
  // without an octave, fails before text[at] is read.
  if (at + 1 != text.size() || text[at] < '0' || text[at] > '8') return false;
  // "a4" gives 12 * 5 + 9 = 69, hence 440 Hz. "cb4" has semitone -1 and gives 59, the same note as
  // "b3".
  const int midi = 12 * (text[at] - '0' + 1) + semitone;
  frequency = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

bool ReadSoundRecipe(const std::string& path, SoundRecipe& recipe) {
  std::vector<RecipeLine> lines;
  if (!ReadRecipeLines(path, lines)) return false;
  // Clears what the caller's object held, so values from an earlier recipe can't leak in.
  recipe = SoundRecipe{};
  recipe.path = path;
  const std::filesystem::path file(path);
  recipe.name = file.stem().string();
  // Any other extension is read as an effect.
  recipe.track = file.extension() == ".track";
  Reader reader(recipe);
  for (const RecipeLine& line : lines) {
    if (!ApplyStatement(line, reader)) {
      fprintf(stderr, "%s:%d: bad statement '%s'\n", path.c_str(), line.number, line.words[0].c_str());
      return false;
    }
  }
  // A track's length comes from its bars, not its notes: 8 bars of 16 steps at 0.125 s make 16 s.
  if (recipe.track) recipe.length = reader.bars * reader.stepsPerBar * reader.StepSeconds();
  // Written as a negation so that a NaN length is refused too.
  if (!(recipe.length > 0.0) || recipe.notes.empty()) {
    fprintf(stderr, "%s: no length or no notes\n", path.c_str());
    return false;
  }
  return true;
}
