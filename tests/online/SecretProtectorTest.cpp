#include "online/SecretProtector.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/online/StoreTestFolder.h"

namespace fs = std::filesystem;

TEST(SecretProtectorTest, ProtectedValueRevealsOnlyWithItsKeyAndLabel) {
  StoreTestFolder folder;
  SecretProtector protector(folder.KeyPath().string());
  EXPECT_FALSE(fs::exists(folder.KeyPath()));
  std::string first, second;
  ASSERT_TRUE(protector.Protect("secret", "0123456789abcdef", first));
  ASSERT_TRUE(protector.Protect("secret", "0123456789abcdef", second));
  EXPECT_TRUE(SecretProtector::IsProtected(first.c_str()));
  EXPECT_EQ(first.find("0123456789abcdef"), std::string::npos);
  EXPECT_NE(first, second);  // a fresh nonce each time

  // The key file: 32 bytes only the user can read, in a private folder.
  struct stat info;
  ASSERT_EQ(stat(folder.KeyPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 32);
  ASSERT_EQ(stat(folder.KeyPath().parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u);

  std::string clear;
  SecretProtector sameUser(folder.KeyPath().string());
  EXPECT_TRUE(sameUser.Reveal("secret", second.c_str(), clear));
  EXPECT_EQ(clear, "0123456789abcdef");
  EXPECT_FALSE(sameUser.Reveal("token", second.c_str(), clear));
  EXPECT_EQ(clear, "");

  // Another machine's key, a changed byte, forms that are no protected value.
  SecretProtector otherMachine((folder.root / "other" / "key").string());
  std::string other;
  ASSERT_TRUE(otherMachine.Protect("secret", "x", other));
  EXPECT_FALSE(otherMachine.Reveal("secret", first.c_str(), clear));
  std::string changed = first;
  changed[10] = changed[10] == 'A' ? 'B' : 'A';
  for (const std::string& text : {changed, std::string("enc1:"), std::string("enc1:!!!!"),
                                  std::string("0123456789abcdef"), std::string("enc1:AAAA")}) {
    EXPECT_FALSE(sameUser.Reveal("secret", text.c_str(), clear)) << text;
  }
}

TEST(SecretProtectorTest, RevealNeverCreatesAKeyAndADamagedKeyIsMovedAsideByTheNextProtect) {
  StoreTestFolder folder;
  SecretProtector reader(folder.KeyPath().string());
  std::string clear;
  EXPECT_FALSE(reader.Reveal("secret", "enc1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", clear));
  EXPECT_FALSE(fs::exists(folder.KeyPath()));

  // A key file of any length but the key's own is damaged: never used in part.
  // Reveal leaves it alone; Protect moves it aside, bytes intact, and makes a new key.
  for (const std::string& damaged : {std::string("short"), std::string(33, 'k'), std::string(4096, 'k')}) {
    SCOPED_TRACE(damaged.size());
    StoreTestFolder fresh;
    fs::create_directories(fresh.KeyPath().parent_path());
    StoreTestFolder::WriteWhole(fresh.KeyPath(), damaged);
    std::string sealed;
    EXPECT_FALSE(
        SecretProtector(fresh.KeyPath().string()).Reveal("secret", "enc1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", clear));
    EXPECT_EQ(StoreTestFolder::ReadWhole(fresh.KeyPath()), damaged);
    SecretProtector writer(fresh.KeyPath().string());
    ASSERT_TRUE(writer.Protect("secret", "value", sealed));
    EXPECT_EQ(fs::file_size(fresh.KeyPath()), SecretProtector::kKeySize);
    std::vector<std::string> aside;
    for (const auto& entry : fs::directory_iterator(fresh.KeyPath().parent_path()))
      if (entry.path().filename().string().rfind("key.bad-", 0) == 0)
        aside.push_back(StoreTestFolder::ReadWhole(entry.path()));
    EXPECT_EQ(aside, std::vector<std::string>{damaged});
    EXPECT_TRUE(SecretProtector(fresh.KeyPath().string()).Reveal("secret", sealed.c_str(), clear));
    EXPECT_EQ(clear, "value");
  }
}

TEST(SecretProtectorTest, KeyReadableByOthersIsMadePrivate) {
  StoreTestFolder folder;
  std::string sealed;
  ASSERT_TRUE(SecretProtector(folder.KeyPath().string()).Protect("secret", "value", sealed));
  // Any access for the group or for others is taken away.
  for (mode_t mode : {mode_t(0644), mode_t(0640), mode_t(0604), mode_t(0610), mode_t(0601)}) {
    SCOPED_TRACE(mode);
    chmod(folder.KeyPath().c_str(), mode);
    std::string clear;
    EXPECT_TRUE(SecretProtector(folder.KeyPath().string()).Reveal("secret", sealed.c_str(), clear));
    struct stat info;
    ASSERT_EQ(stat(folder.KeyPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
}
