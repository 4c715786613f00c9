#pragma once

#include <string>

#include "server/GameServer.h"

// The command line of voidglide-server.
struct ServerOptions {
  enum class Action { Serve, ExportBoards, ListRejected, ListHits, Help, Version };

  Action action = Action::Serve;
  ServerSettings settings;
  std::string databaseFile = "voidglide-server.db";
  std::string dataDir = "data";
  std::string secretKeyFile;  // empty: the database file's name + ".secrets-key"
  int level = 0;              // --rejected: only this level (0: all)

  // False with error set for an unknown option or a bad value.
  static bool Parse(int argc, char** argv, ServerOptions& options, std::string& error);
  static const char* Usage();
  std::string SecretKeyPath() const;
};
