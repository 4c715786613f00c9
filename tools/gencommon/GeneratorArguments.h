#pragma once

#include <string>
#include <vector>

// The command line of the generators that take "--out DATA RECIPE...": false
// (with usage on stderr) when the data folder or the recipes are missing.
bool ParseGeneratorArguments(int argc, char** argv, const char* usage, std::string& dataFolder,
                             std::vector<std::string>& recipes);
