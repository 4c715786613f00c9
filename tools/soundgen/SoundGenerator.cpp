/*
 * Takes one recipe through reading, rendering and writing, with its track flag choosing folder,
 * extension and writer together.
 */
#include "tools/soundgen/SoundGenerator.h"

#include <cstdio>
#include <filesystem>

#include "tools/soundgen/SoundFileWriter.h"
#include "tools/soundgen/SoundRecipe.h"
#include "tools/soundgen/SoundRenderer.h"

namespace {

// The Ogg stream's serial number, from the name so that every build writes
// the same bytes.
unsigned SerialFor(const std::string& name) {
  // An FNV-1a hash of the name's bytes. The mask clears the top bit, so the value stays
  // non-negative when WriteOgg casts it to int.
  unsigned hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash & 0x7fffffffu;
}

}  // namespace

bool GenerateSound(const std::string& recipePath, const std::string& dataFolder) {
  SoundRecipe recipe;
  if (!ReadSoundRecipe(recipePath, recipe)) return false;
  const StereoBuffer sound = RenderRecipe(recipe);
  const std::filesystem::path folder = std::filesystem::path(dataFolder) / (recipe.track ? "music" : "sounds");
  std::error_code error;
  // The error is not looked at: if the folder is missing afterwards, opening the output fails and
  // the message below reports it.
  std::filesystem::create_directories(folder, error);
  const std::string output = (folder / (recipe.name + (recipe.track ? ".ogg" : ".wav"))).string();
  const bool written = recipe.track ? WriteOgg(output, sound, recipe.rate, recipe.quality, SerialFor(recipe.name))
                                    : WriteWav(output, sound, recipe.channels, recipe.rate);
  if (!written) fprintf(stderr, "%s: cannot write %s\n", recipePath.c_str(), output.c_str());
  return written;
}
