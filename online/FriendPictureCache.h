#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "online/HttpService.h"
#include "online/KeyValueStore.h"
#include "online/SecretProtector.h"

class CKeyValues;
class FileSystem;
struct DecodedImage;

// Friends' pictures for the boards, from the picture service. The cache
// store "fb.cache" (cache folder) holds per friend id "friends/data/<id>":
// "url" (the picture's address), "timestamp" (seconds since the epoch of the
// last good answer), "sprite" ("fb_<id>"), "entry" (the picture's name in
// its archive "fb_<id>.dat", ".jpg" or ".png" after what the bytes are) and
// "etag". It also holds "token", the access token, only in protected form.
// Pictures are decoded from memory on the main thread into a texture and a
// sprite of the sprite's name.
class FriendPictureCache {
 public:
  static constexpr const char* kStoreName = "fb.cache";
  static constexpr int kRefreshSeconds = 3600;
  static constexpr size_t kMaxPictureBytes = 1u << 20;
  static constexpr size_t kListenerSlots = 6;
  static constexpr size_t kTokenClearedSlot = 2;      // told with none
  static constexpr size_t kPictureRefreshedSlot = 5;  // told with the friend's record
  using Listener = std::function<void(const CKeyValues* record)>;
  using Clock = std::function<int64_t()>;  // seconds since the epoch

  // Loads the store; keyPath is the key file that protects the token.
  FriendPictureCache(FileSystem& fileSystem, const std::string& keyPath);
  // Saves the store when it changed.
  ~FriendPictureCache();
  FriendPictureCache(const FriendPictureCache&) = delete;
  FriendPictureCache& operator=(const FriendPictureCache&) = delete;

  // The picture service's address: only pictures below it are fetched.
  void SetServiceUrl(const std::string& url);
  void SetClock(Clock newClock) { clock = std::move(newClock); }
  void SetListener(size_t slot, Listener listener);

  // The friend's sprite name, or none. Creates the sprite from the cached
  // picture when it is not loaded, and refreshes a picture older than an hour
  // (one request at a time; an id that failed is not asked for again this session).
  const char* GetFriendPicture(const char* friendId);
  void Update() { http.Update(); }
  void SetToken(const char* token);
  // The clear token, or none.
  const char* Token();
  void ClearToken();
  bool Save();

  KeyValueStore& Store() { return store; }
  bool NetworkIdle() const { return http.Idle(); }

  // ".jpg" or ".png" after the bytes' signature; none for anything else.
  static const char* PictureExtension(const std::vector<uint8_t>& bytes);
  // Decodes a JPEG or PNG held in memory, by its bytes' signature; false for anything else.
  static bool DecodePicture(const std::vector<uint8_t>& bytes, DecodedImage& image);
  // Decodes a JPEG or PNG held in memory into the texture and sprite named
  // spriteName (replacing their pixels); false when it is neither or broken.
  static bool CreateSprite(const char* spriteName, const std::vector<uint8_t>& bytes);

 private:
  int64_t Now() const;
  void LoadSprite(const std::string& friendId, const CKeyValues* record);
  void StartRefresh(const std::string& friendId, const CKeyValues* record);
  void OnPicture(const HttpResponse* response);
  void Notify(size_t slot, const CKeyValues* record);
  static void OnPictureAnswer(void* user, const HttpResponse* response, intptr_t extra);

  FileSystem& fileSystem;
  HttpService http;
  KeyValueStore store;
  SecretProtector protector;
  std::string serviceUrl;
  std::string clearToken;
  Clock clock;
  Listener listeners[kListenerSlots];
  std::set<std::string> failedIds;  // this session
  std::set<std::string> loadedIds;  // sprites made this session
  std::string pendingId;            // the picture on its way; empty when none
};

// The one picture cache while the game exists; none otherwise.
extern FriendPictureCache* g_friendPictures;
