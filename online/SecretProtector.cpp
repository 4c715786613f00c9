#include "online/SecretProtector.h"
#include "online/DescriptorWrite.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/LogSystem.h"
#include "online/Base64.h"

namespace {

constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

// Creates every missing folder on the way to the file's folder, private to the user.
bool MakeFolderOf(const std::string& filePath) {
  const size_t lastSlash = filePath.rfind('/');
  if (lastSlash == std::string::npos || lastSlash == 0) return true;
  const std::string folder = filePath.substr(0, lastSlash);
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string prefix = slash == std::string::npos ? folder : folder.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

struct CipherContext {
  CipherContext() : context(EVP_CIPHER_CTX_new()) {}
  ~CipherContext() { EVP_CIPHER_CTX_free(context); }
  EVP_CIPHER_CTX* context;
};

}  // namespace

SecretProtector::SecretProtector(std::string keyPath) : keyPath(std::move(keyPath)) {}

SecretProtector::~SecretProtector() { OPENSSL_cleanse(key.data(), key.size()); }

std::string SecretProtector::DefaultKeyPath() {
  const char* xdg = getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/Voidglide/key";
  const char* home = getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.config/Voidglide/key";
  return "";
}

bool SecretProtector::IsProtected(const char* text) { return text && strncmp(text, kPrefix, strlen(kPrefix)) == 0; }

bool SecretProtector::LoadKey(bool createWhenMissing) {
  if (keyLoaded) return true;
  if (keyPath.empty()) {
    Log(kLogNet, kLogError, "SecretProtector: no place for the key file\n");
    return false;
  }
  bool missing = false;
  if (ReadKeyFile(missing)) return keyLoaded = true;
  if (!createWhenMissing) return false;
  // A damaged key is moved aside, never deleted (values sealed under it could
  // not be revealed anyway, but its bytes stay), so a clear secret can be
  // protected under a new key at once.
  if (!missing && !MoveDamagedKeyAside()) return false;
  return keyLoaded = CreateKeyFile();
}

bool SecretProtector::MoveDamagedKeyAside() {
  long long seconds = static_cast<long long>(time(nullptr));
  std::string aside;
  for (;; ++seconds) {
    aside = keyPath + ".bad-" + std::to_string(seconds);
    if (access(aside.c_str(), F_OK) != 0) break;
  }
  if (rename(keyPath.c_str(), aside.c_str()) != 0) {
    Log(kLogNet, kLogError, "SecretProtector: unable to move the damaged key file aside as '%s'\n", aside.c_str());
    return false;
  }
  Log(kLogNet, kLogWarning, "SecretProtector: the damaged key file was moved aside as '%s'\n", aside.c_str());
  return true;
}

void SecretProtector::RepairKeyPermissions() const {
  struct stat info;
  if (keyPath.empty() || lstat(keyPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 077) == 0)
    return;
  if (chmod(keyPath.c_str(), 0600) == 0)
    Log(kLogNet, kLogWarning, "SecretProtector: key file '%s' was readable by others; made private\n", keyPath.c_str());
}

bool SecretProtector::ReadKeyFile(bool& missing) {
  missing = false;
  const int descriptor = open(keyPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    missing = errno == ENOENT;
    if (!missing) Log(kLogNet, kLogError, "SecretProtector: unable to read the key file '%s'\n", keyPath.c_str());
    return false;
  }
  struct stat info;
  uint8_t bytes[kKeySize + 1];
  ssize_t got = 0;
  if (fstat(descriptor, &info) == 0 && (info.st_mode & 077) != 0) {
    // Others could read the key: take the access away before using it.
    Log(kLogNet, kLogWarning, "SecretProtector: key file '%s' was readable by others; made private\n", keyPath.c_str());
    fchmod(descriptor, 0600);
  }
  got = read(descriptor, bytes, sizeof(bytes));
  close(descriptor);
  if (got != static_cast<ssize_t>(kKeySize)) {
    Log(kLogNet, kLogError, "SecretProtector: key file '%s' is damaged\n", keyPath.c_str());
    OPENSSL_cleanse(bytes, sizeof(bytes));
    return false;
  }
  memcpy(key.data(), bytes, kKeySize);
  OPENSSL_cleanse(bytes, sizeof(bytes));
  return true;
}

bool SecretProtector::CreateKeyFile() {
  if (!MakeFolderOf(keyPath)) {
    Log(kLogNet, kLogError, "SecretProtector: unable to create the folder of '%s'\n", keyPath.c_str());
    return false;
  }
  if (RAND_bytes(key.data(), static_cast<int>(kKeySize)) != 1) {
    Log(kLogNet, kLogError, "SecretProtector: no random bytes for a key\n");
    return false;
  }
  // Written under a temporary name and linked into place, so no reader ever
  // sees a short key and two starts racing keep one key.
  const std::string temporary = keyPath + ".new-" + std::to_string(getpid());
  const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool written = descriptor >= 0 && WriteAllToDescriptor(descriptor, key.data(), kKeySize) && fsync(descriptor) == 0;
  if (descriptor >= 0) close(descriptor);
  bool linked = written && link(temporary.c_str(), keyPath.c_str()) == 0;
  int linkError = linked ? 0 : errno;
  if (written && !linked && (linkError == EPERM || linkError == ENOTSUP || linkError == EOPNOTSUPP)) {
    // A folder without hard links: the plain rename is the next best thing.
    linked = access(keyPath.c_str(), F_OK) != 0 && rename(temporary.c_str(), keyPath.c_str()) == 0;
    linkError = linked ? 0 : EEXIST;
  }
  unlink(temporary.c_str());
  if (linked) {
    Log(kLogNet, kLogInfo, "SecretProtector: created the key file '%s'\n", keyPath.c_str());
    return true;
  }
  OPENSSL_cleanse(key.data(), kKeySize);
  bool missing = false;
  if (written && linkError == EEXIST && ReadKeyFile(missing)) return true;  // another start made one first
  Log(kLogNet, kLogError, "SecretProtector: unable to create the key file '%s'\n", keyPath.c_str());
  return false;
}

bool SecretProtector::Protect(const char* label, const std::string& clear, std::string& protectedText) {
  protectedText.clear();
  if (!label || !LoadKey(true)) return false;
  std::vector<uint8_t> sealed(kNonceSize + clear.size() + kTagSize);
  uint8_t* nonce = sealed.data();
  uint8_t* cipher = nonce + kNonceSize;
  uint8_t* tag = cipher + clear.size();
  if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) return false;
  CipherContext state;
  int length = 0;
  bool ok = state.context && EVP_EncryptInit_ex(state.context, EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
            EVP_EncryptUpdate(state.context, nullptr, &length, reinterpret_cast<const uint8_t*>(label),
                              static_cast<int>(strlen(label))) == 1 &&
            EVP_EncryptUpdate(state.context, cipher, &length, reinterpret_cast<const uint8_t*>(clear.data()),
                              static_cast<int>(clear.size())) == 1 &&
            EVP_EncryptFinal_ex(state.context, cipher + length, &length) == 1 &&
            EVP_CIPHER_CTX_ctrl(state.context, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) == 1;
  if (!ok) {
    Log(kLogNet, kLogError, "SecretProtector: unable to protect '%s'\n", label);
    return false;
  }
  protectedText = std::string(kPrefix) + Base64Encode(sealed.data(), sealed.size());
  return true;
}

bool SecretProtector::Reveal(const char* label, const char* protectedText, std::string& clear) {
  clear.clear();
  if (!label || !IsProtected(protectedText)) return false;
  const char* encoded = protectedText + strlen(kPrefix);
  std::vector<uint8_t> sealed;
  if (!Base64Decode(encoded, strlen(encoded), sealed) || sealed.size() < kNonceSize + kTagSize) return false;
  if (!LoadKey(false)) return false;
  const size_t cipherSize = sealed.size() - kNonceSize - kTagSize;
  uint8_t* nonce = sealed.data();
  uint8_t* cipher = nonce + kNonceSize;
  uint8_t* tag = cipher + cipherSize;
  std::vector<uint8_t> plain(cipherSize + 1);
  CipherContext state;
  int length = 0;
  int finalLength = 0;
  const bool ok = state.context &&
                  EVP_DecryptInit_ex(state.context, EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
                  EVP_DecryptUpdate(state.context, nullptr, &length, reinterpret_cast<const uint8_t*>(label),
                                    static_cast<int>(strlen(label))) == 1 &&
                  EVP_DecryptUpdate(state.context, plain.data(), &length, cipher, static_cast<int>(cipherSize)) == 1 &&
                  EVP_CIPHER_CTX_ctrl(state.context, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag) == 1 &&
                  EVP_DecryptFinal_ex(state.context, plain.data() + length, &finalLength) == 1;
  if (ok) clear.assign(reinterpret_cast<const char*>(plain.data()), static_cast<size_t>(length + finalLength));
  OPENSSL_cleanse(plain.data(), plain.size());
  return ok;
}
