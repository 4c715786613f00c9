#pragma once

#include <string>

// Reads one recipe and writes its file into the data folder: an effect
// (".sound") as sounds/<name>.wav, a track (".track") as music/<name>.ogg.
// False with a message on stderr when the recipe or the file fails.
bool GenerateSound(const std::string& recipePath, const std::string& dataFolder);
