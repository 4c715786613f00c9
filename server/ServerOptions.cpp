/*
 * Turns the command line into a ServerOptions, reading from left to right and stopping with an
 * error text at the first argument it can't use. Parse matches each option by name and lets
 * needValue consume the argument after it; numbers go through ParseNumber and the listen address
 * through ParseListen, which check range and format. Options may come in any order and a later one
 * overwrites an earlier one, which is why the certificate pair is checked after the loop.
 */
#include "server/ServerOptions.h"

#include <cstdlib>
#include <cstring>

namespace {

// Accepts text only when strtod uses all of it and the value lies in low..high, both included.
// "5x" and an empty text fail, and so does "nan", since both comparisons are false for it. value
// is written even when the result is false.
bool ParseNumber(const char* text, double low, double high, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && value >= low && value <= high;
}

// "ADDR:PORT", "[V6ADDR]:PORT" or ":PORT" (all addresses).
bool ParseListen(const std::string& text, ServerSettings& settings) {
  // The last colon splits off the port, so the colons inside "[::1]:8080" stay in the host, which
  // then loses its brackets and becomes "::1".
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  double port = 0;
  // The comparison with the truncated number refuses fractions such as "80.5". Port 0 is within
  // the range. settings stays untouched until the port has passed.
  if (!ParseNumber(text.c_str() + colon + 1, 0, 65535, port) || port != static_cast<int>(port)) return false;
  settings.host = host.empty() ? "0.0.0.0" : host;
  settings.port = static_cast<int>(port);
  return true;
}

}  // namespace

const char* ServerOptions::Usage() {
  return "usage: voidglide-server [options]\n"
         "\n"
         "  --listen ADDR:PORT   address and port to serve (default 127.0.0.1:47615; :PORT for all addresses)\n"
         "  --db FILE            the database (default voidglide-server.db; created when missing)\n"
         "  --data DIR           the game's data folder, for the levels (default data)\n"
         "  --cert FILE          certificate chain (PEM) for HTTPS; needs --key\n"
         "  --key FILE           private key (PEM) of the certificate\n"
         "  --secret-key FILE    key that seals the players' secrets in the database\n"
         "                       (default: the database file's name + .secrets-key, created mode 0600)\n"
         "  --rate N             requests per second per client address, bursts of 3 x N, analytics hits 10 x that\n"
         "                       (default 20; 0: no limit)\n"
         "  --timeout SECONDS    per read and write of a connection (default 5)\n"
         "  --hostile MODE       misbehave on purpose, for client tests: wrong-types, huge-bodies, gzip-bombs,\n"
         "                       garbage-replays, slow, redirects, server-errors\n"
         "  --export             print every level's global board as JSON and exit\n"
         "  --rejected [LEVEL]   print the rejected runs (of LEVEL) with their reasons as JSON and exit\n"
         "  --hits               print the stored analytics hits as JSON and exit\n"
         "  --version            print the version and exit\n"
         "  --help               print this text and exit\n";
}

std::string ServerOptions::SecretKeyPath() const {
  // Worked out on each call, so it follows --db wherever that stands: "--db a.db" alone gives
  // "a.db.secrets-key".
  return secretKeyFile.empty() ? databaseFile + ".secrets-key" : secretKeyFile;
}

bool ServerOptions::Parse(int argc, char** argv, ServerOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    // Steps i over the value so that the loop doesn't read it as an option. The next argument is
    // taken whatever it looks like: in "--db --hits" the file name is "--hits".
    auto needValue = [&]() {
      if (!value)
        error = option + " needs a value";
      else
        ++i;
      return value != nullptr;
    };
    double number = 0;
    if (option == "--help") {
      options.action = Action::Help;
    } else if (option == "--version") {
      options.action = Action::Version;
    } else if (option == "--export") {
      options.action = Action::ExportBoards;
    } else if (option == "--hits") {
      options.action = Action::ListHits;
    } else if (option == "--rejected") {
      options.action = Action::ListRejected;
      // The level is optional, so the next argument is consumed only when it is a number from 101
      // to 899. In "--rejected --db x" it is left for the next round and level keeps its value.
      if (value && ParseNumber(value, 101, 899, number)) {
        options.level = static_cast<int>(number);
        ++i;
      }
    } else if (option == "--listen") {
      if (!needValue()) return false;
      if (!ParseListen(value, options.settings)) {
        error = "--listen wants ADDR:PORT, not '" + std::string(value) + "'";
        return false;
      }
    } else if (option == "--db" || option == "--data" || option == "--cert" || option == "--key" ||
               option == "--secret-key") {
      if (!needValue()) return false;
      std::string& target = option == "--db"     ? options.databaseFile
                            : option == "--data" ? options.dataDir
                            : option == "--cert" ? options.settings.certFile
                            : option == "--key"  ? options.settings.keyFile
                                                 : options.secretKeyFile;
      target = value;
    } else if (option == "--rate") {
      if (!needValue()) return false;
      if (!ParseNumber(value, 0, 1e6, number)) {
        error = "--rate wants a number of requests per second";
        return false;
      }
      options.settings.requestsPerSecond = number;
      // "--rate 20" gives a burst of 60, and 0 sets both to 0.
      options.settings.requestBurst = 3 * number;
    } else if (option == "--timeout") {
      if (!needValue()) return false;
      if (!ParseNumber(value, 1, 3600, number)) {
        error = "--timeout wants seconds (1 to 3600)";
        return false;
      }
      // Fractions are cut off, so 2.5 becomes 2; the lower bound of 1 keeps the result from
      // becoming 0.
      options.settings.timeoutSeconds = static_cast<int>(number);
    } else if (option == "--hostile") {
      if (!needValue()) return false;
      options.settings.hostile = HostileMode::Parse(value);
      if (!options.settings.hostile) {
        error = "unknown hostile mode '" + std::string(value) + "'";
        return false;
      }
    } else {
      error = "unknown option '" + option + "'";
      return false;
    }
  }
  if (options.settings.certFile.empty() != options.settings.keyFile.empty()) {
    error = "--cert and --key go together";
    return false;
  }
  return true;
}
