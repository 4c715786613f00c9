#pragma once

#include <array>
#include <cstdint>
#include <string>

// Keeps credentials (the server's per-user secret, service tokens) out of the
// player's files in clear: a protected value is "enc1:" followed by the base64
// of a 12-byte nonce, the AES-256-GCM ciphertext and its 16-byte tag, under a
// random 256-bit key of this user. The key lives in its own file, readable
// only by the user and kept outside the documents folder, so a store copied to
// another machine carries no usable credential. The key file is created on
// the first Protect; Reveal never creates it. A damaged key file (any length
// but kKeySize) is moved aside as "<key>.bad-<seconds>" by the next Protect,
// which then makes a new key; Reveal leaves it where it is.
class SecretProtector {
 public:
  static constexpr const char* kPrefix = "enc1:";
  static constexpr size_t kKeySize = 32;

  // keyPath: the key file; its folder is created (mode 0700) when needed.
  explicit SecretProtector(std::string keyPath);
  ~SecretProtector();
  SecretProtector(const SecretProtector&) = delete;
  SecretProtector& operator=(const SecretProtector&) = delete;

  // "$XDG_CONFIG_HOME/Voidglide/key", else "$HOME/.config/Voidglide/key".
  static std::string DefaultKeyPath();
  // Whether text has the protected form's prefix.
  static bool IsProtected(const char* text);

  // label names what the value is for ("secret"); a value only reveals under
  // the label it was protected with. False when no key can be had.
  bool Protect(const char* label, const std::string& clear, std::string& protectedText);
  // False when text is not a protected value of this key and label.
  bool Reveal(const char* label, const char* protectedText, std::string& clear);

  const std::string& KeyPath() const { return keyPath; }
  // Takes group and other access away from an existing key file; called at
  // start whether or not a secret is read in this run.
  void RepairKeyPermissions() const;

 private:
  bool LoadKey(bool createWhenMissing);
  bool ReadKeyFile(bool& missing);
  bool CreateKeyFile();
  bool MoveDamagedKeyAside();

  std::string keyPath;
  std::array<uint8_t, kKeySize> key{};
  bool keyLoaded = false;
};
