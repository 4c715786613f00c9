#pragma once

#include <string>

class CKeyValues;
class FileSystem;

// The addresses of the online services. Built-in defaults name the local game
// server's default address; the data folder's "config/online.json" and then
// the player's stored configuration ("config/<key>") override them, and the
// command line's "--server URL" overrides the four addresses for one run.
struct OnlineSettings {
  static constexpr const char* kDataFile = "config/online.json";
  static constexpr const char* kDefaultServer = "http://127.0.0.1:47615";

  std::string gameServer = kDefaultServer;                           // key "server_url"
  std::string dataServer = kDefaultServer;                           // key "replay_url"
  std::string collector = std::string(kDefaultServer) + "/collect";  // key "collector_url"
  std::string pictures = std::string(kDefaultServer) + "/pictures";  // key "picture_url"
  std::string trackingId = "VG-LOCAL";                               // key "tracking_id"

  // Overrides from an object of the keys above (none changes nothing); a value
  // that is no http or https address is logged and ignored.
  void Apply(const CKeyValues* values);
  // Reads the data folder's file; a missing file keeps the defaults.
  void ApplyDataFile(FileSystem& fileSystem);
  // "--server URL": every service on that one server. False (nothing changed)
  // when URL is no http or https address.
  bool ApplyServer(const std::string& url);

  // One warning line for each address that is plain http (its traffic is not encrypted).
  void WarnAboutPlainHttp() const;

  // An http:// or https:// address with a host, without query or fragment, blanks
  // or bytes outside printable ASCII; a trailing "/" is dropped when applied.
  static bool IsServiceUrl(const std::string& url);
  static bool IsPlainHttp(const std::string& url);
  // The host is "localhost", 127.x.x.x or [::1].
  static bool IsLoopback(const std::string& url);
};
