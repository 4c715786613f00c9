#include "online/FriendPictureCache.h"

#include <cstring>
#include <ctime>

#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/image/JpegDecoder.h"
#include "engine/image/PngDecoder.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/ResourceSprite.h"
#include "online/ServerReplies.h"

FriendPictureCache* g_friendPictures = nullptr;

namespace {

constexpr const char* kTokenLabel = "token";

std::string ArchiveName(const std::string& friendId) { return "fb_" + friendId + ".dat"; }
std::string SpriteName(const std::string& friendId) { return "fb_" + friendId; }

}  // namespace

FriendPictureCache::FriendPictureCache(FileSystem& fileSystem, const std::string& keyPath)
    : fileSystem(fileSystem), store(fileSystem, FolderCache, kStoreName), protector(keyPath) {
  store.Load();
}

FriendPictureCache::~FriendPictureCache() {
  if (store.Modified() && !store.Save())
    Log(kLogNet, kLogError, "FriendPictureCache: '%s' could not be saved\n", kStoreName);
}

int64_t FriendPictureCache::Now() const { return clock ? clock() : static_cast<int64_t>(time(nullptr)); }

void FriendPictureCache::SetServiceUrl(const std::string& url) { serviceUrl = url; }

void FriendPictureCache::SetListener(size_t slot, Listener listener) {
  if (slot < kListenerSlots) listeners[slot] = std::move(listener);
}

void FriendPictureCache::Notify(size_t slot, const CKeyValues* record) {
  if (listeners[slot]) listeners[slot](record);
}

bool FriendPictureCache::Save() { return store.Save(); }

void FriendPictureCache::SetToken(const char* token) {
  clearToken.clear();
  std::string sealed;
  if (!token || !*token || !protector.Protect(kTokenLabel, token, sealed)) {
    if (token && *token) Log(kLogNet, kLogError, "FriendPictureCache: the token cannot be protected; not stored\n");
    store.Tree()->RemovePath("token");
  } else {
    store.Tree()->SetStringAt("token", sealed.c_str());
    clearToken = token;
  }
  store.MarkModified();
}

const char* FriendPictureCache::Token() {
  if (!clearToken.empty()) return clearToken.c_str();
  const char* sealed = store.Tree()->GetString("token");
  if (!sealed || !SecretProtector::IsProtected(sealed) || !protector.Reveal(kTokenLabel, sealed, clearToken))
    return nullptr;
  return clearToken.c_str();
}

void FriendPictureCache::ClearToken() {
  clearToken.clear();
  store.Tree()->RemovePath("token");
  store.MarkModified();
  Notify(kTokenClearedSlot, nullptr);
  Log(kLogNet, kLogInfo, "Picture service token cleared\n");
}

const char* FriendPictureCache::PictureExtension(const std::vector<uint8_t>& bytes) {
  static const uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
  static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bytes.size() >= sizeof(kPng) && memcmp(bytes.data(), kPng, sizeof(kPng)) == 0) return ".png";
  if (bytes.size() >= sizeof(kJpeg) && memcmp(bytes.data(), kJpeg, sizeof(kJpeg)) == 0) return ".jpg";
  return nullptr;
}

bool FriendPictureCache::DecodePicture(const std::vector<uint8_t>& bytes, DecodedImage& image) {
  const char* extension = PictureExtension(bytes);
  if (!extension) return false;
  const char* name = strcmp(extension, ".png") == 0 ? "picture.png" : "picture.jpg";
  return strcmp(extension, ".png") == 0 ? DecodePng(bytes.data(), bytes.size(), name, image)
                                        : DecodeJpeg(bytes.data(), bytes.size(), name, image);
}

bool FriendPictureCache::CreateSprite(const char* spriteName, const std::vector<uint8_t>& bytes) {
  ResourceRegistry& registry = ResourceRegistry::Instance();
  const char* extension = PictureExtension(bytes);
  if (!extension || !registry.Textures() || !registry.Sprites()) return false;
  const std::string fileName = std::string(spriteName) + extension;
  DecodedImage image;
  if (!DecodePicture(bytes, image)) return false;
  CResourceTexture* texture = registry.Textures()->FindOrCreateTyped(fileName.c_str());
  CResourceSprite* sprite = registry.Sprites()->FindOrCreateTyped(spriteName);
  if (!texture || !sprite) return false;
  texture->SetGivenImage(std::move(image));
  sprite->SetWholeTexture(texture);
  return true;
}

// 1. The friend's record. 2. Its sprite, made from the cached picture when
// this session has none yet. 3. A refresh when the picture is an hour old.
const char* FriendPictureCache::GetFriendPicture(const char* friendId) {
  if (!ServerReplies::IsDecimalId(friendId)) return nullptr;
  const std::string id = friendId;
  const CKeyValues* record = store.Tree()->FindPath(FormatPath("friends/data/%s", friendId));
  if (!record || record->Type() != KeyValueType::Object) return nullptr;
  if (record->GetString("sprite") && !loadedIds.count(id) && !failedIds.count(id)) LoadSprite(id, record);
  if (pendingId.empty() && !failedIds.count(id) && Now() - record->GetInt("timestamp", 0) >= kRefreshSeconds)
    StartRefresh(id, record);
  return loadedIds.count(id) ? record->GetString("sprite") : nullptr;
}

void FriendPictureCache::LoadSprite(const std::string& friendId, const CKeyValues* record) {
  const char* entry = record->GetString("entry");
  const std::string expected[] = {SpriteName(friendId) + ".jpg", SpriteName(friendId) + ".png"};
  if (!entry || (entry != expected[0] && entry != expected[1])) return;
  std::vector<uint8_t> bytes;
  if (!fileSystem.ReadFromArchive(FolderCache, ArchiveName(friendId).c_str(), entry, bytes, kMaxPictureBytes) ||
      !CreateSprite(SpriteName(friendId).c_str(), bytes)) {
    Log(kLogNet, kLogWarning, "FriendPictureCache: the cached picture of friend %s cannot be shown\n",
        friendId.c_str());
    failedIds.insert(friendId);
    return;
  }
  loadedIds.insert(friendId);
}

void FriendPictureCache::StartRefresh(const std::string& friendId, const CKeyValues* record) {
  const char* url = record->GetString("url");
  if (!url) return;
  // Only the configured picture service is asked, never an address the store names.
  if (serviceUrl.empty() || strncmp(url, serviceUrl.c_str(), serviceUrl.size()) != 0 || url[serviceUrl.size()] != '/') {
    failedIds.insert(friendId);
    return;
  }
  std::unique_ptr<HttpRequest> request = HttpService::CreateRequest(HttpRequest::kGet, "%s", url);
  if (!request) {
    failedIds.insert(friendId);
    return;
  }
  request->maxResponseBytes = kMaxPictureBytes;
  if (const char* etag = record->GetString("etag")) request->headers.emplace_back("If-None-Match", etag);
  if (const char* token = Token()) request->headers.emplace_back("Authorization", std::string("Bearer ") + token);
  pendingId = friendId;
  http.Enqueue(std::move(request), 0, this, &FriendPictureCache::OnPictureAnswer);
}

void FriendPictureCache::OnPictureAnswer(void* user, const HttpResponse* response, intptr_t) {
  static_cast<FriendPictureCache*>(user)->OnPicture(response);
}

// 200 with a JPEG or PNG within the cap: stored and shown; 304: the cached
// picture is still good; 400: the token is no longer valid. Anything else
// leaves the old picture, and the id is not asked for again this session.
void FriendPictureCache::OnPicture(const HttpResponse* response) {
  const std::string id = pendingId;
  pendingId.clear();
  CKeyValues* record = store.Tree()->FindPath(FormatPath("friends/data/%s", id.c_str()));
  const int status = response ? response->status : 0;
  if (status == 400) ClearToken();
  if (!record || (status != 200 && status != 304)) {
    failedIds.insert(id);
    return;
  }
  if (status == 200) {
    const char* extension = PictureExtension(response->body);
    const std::string entry = SpriteName(id) + (extension ? extension : "");
    if (!extension || !CreateSprite(SpriteName(id).c_str(), response->body) ||
        !fileSystem.WriteToArchive(FolderCache, ArchiveName(id).c_str(), entry.c_str(), response->body, true)) {
      Log(kLogNet, kLogWarning, "FriendPictureCache: the picture of friend %s is no usable JPEG or PNG\n", id.c_str());
      failedIds.insert(id);
      return;
    }
    record->SetStringAt("entry", entry.c_str());
    record->SetStringAt("sprite", SpriteName(id).c_str());
    const std::string etag = response->Header("ETag");
    if (!etag.empty() && etag.size() < 256) record->SetStringAt("etag", etag.c_str());
    loadedIds.insert(id);
  }
  record->SetIntAt("timestamp", static_cast<int32_t>(Now()));
  store.MarkModified();
  Notify(kPictureRefreshedSlot, record);
}
