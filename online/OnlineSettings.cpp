#include "online/OnlineSettings.h"

#include <strings.h>

#include <memory>

#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "engine/filesystem/FileSystem.h"

namespace {

constexpr size_t kMaxUrlLength = 1024;

std::string WithoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

// The host part of an address: between "://" and the next "/", ":" or the end
// (a bracketed IPv6 host keeps its brackets).
std::string HostOf(const std::string& url) {
  const size_t start = url.find("://");
  if (start == std::string::npos) return std::string();
  const size_t from = start + 3;
  if (from < url.size() && url[from] == '[') {
    const size_t close = url.find(']', from);
    return close == std::string::npos ? std::string() : url.substr(from, close - from + 1);
  }
  const size_t end = url.find_first_of("/:?#", from);
  return url.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace

bool OnlineSettings::IsServiceUrl(const std::string& url) {
  if (url.size() > kMaxUrlLength) return false;
  if (strncasecmp(url.c_str(), "http://", 7) != 0 && strncasecmp(url.c_str(), "https://", 8) != 0) return false;
  // A base address carries no query or fragment (requests append their own).
  for (unsigned char c : url)
    if (c <= ' ' || c >= 0x7f || c == '?' || c == '#') return false;
  return !HostOf(url).empty();
}

bool OnlineSettings::IsPlainHttp(const std::string& url) { return strncasecmp(url.c_str(), "http://", 7) == 0; }

bool OnlineSettings::IsLoopback(const std::string& url) {
  const std::string host = HostOf(url);
  if (strcasecmp(host.c_str(), "localhost") == 0 || host == "[::1]") return true;
  // 127.x.x.x written as an address; a name that merely starts so is no loopback host.
  int dots = 0;
  for (char c : host) {
    if (c == '.')
      ++dots;
    else if (c < '0' || c > '9')
      return false;
  }
  return dots == 3 && host.rfind("127.", 0) == 0;
}

void OnlineSettings::Apply(const CKeyValues* values) {
  if (!values) return;
  const struct {
    const char* key;
    std::string* field;
    bool address;
  } fields[] = {{"server_url", &gameServer, true},
                {"replay_url", &dataServer, true},
                {"collector_url", &collector, true},
                {"picture_url", &pictures, true},
                {"tracking_id", &trackingId, false}};
  for (const auto& field : fields) {
    const char* value = values->GetString(field.key);
    if (!value) continue;
    if (field.address && !IsServiceUrl(value)) {
      Log(kLogNet, kLogWarning, "OnlineSettings: '%s' is no http or https address; ignored\n", field.key);
      continue;
    }
    *field.field = field.address ? WithoutTrailingSlash(value) : value;
  }
}

void OnlineSettings::ApplyDataFile(FileSystem& fileSystem) {
  uint32_t size = 0;
  std::unique_ptr<char[]> text = fileSystem.ReadAll(kDataFile, size, 64u << 10);
  if (!text) return;
  CKeyValues* root = CKeyValues::ParseJson(text.get(), size);
  if (!root || root->Type() != KeyValueType::Object)
    Log(kLogNet, kLogWarning, "OnlineSettings: '%s' is no JSON object; the built-in addresses stay\n", kDataFile);
  else
    Apply(root);
  CKeyValues::Destroy(root);
}

void OnlineSettings::WarnAboutPlainHttp() const {
  const struct {
    const char* service;
    const std::string& url;
  } services[] = {{"game server", gameServer},
                  {"replay data server", dataServer},
                  {"analytics collector", collector},
                  {"picture service", pictures}};
  for (const auto& service : services)
    if (IsPlainHttp(service.url))
      // Plain http to this machine never crosses a network: worth a line in
      // the verbose log only.
      Log(kLogNet, IsLoopback(service.url) ? kLogInfo : kLogWarning,
          "OnlineSettings: the %s '%s' is plain http: its traffic is not encrypted\n", service.service,
          service.url.c_str());
}

bool OnlineSettings::ApplyServer(const std::string& url) {
  if (!IsServiceUrl(url)) return false;
  const std::string base = WithoutTrailingSlash(url);
  gameServer = base;
  dataServer = base;
  collector = base + "/collect";
  pictures = base + "/pictures";
  return true;
}
