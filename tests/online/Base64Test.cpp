/*
 * Checks Base64 encoding and decoding with known pairs in both directions, then with malformed
 * texts that the decoder must refuse.
 */
#include "online/Base64.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Base64Test, KnownTextsBothWays) {
  const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"},
                                                       {"\xff\xfe\x00", "//4A"}};
  for (const auto& [clear, encoded] : cases) {
    // The last case contains a zero byte, where strlen would stop at 2, so its length of 3 is
    // given by hand.
    const size_t length = clear[0] == '\xff' ? 3 : strlen(clear);
    EXPECT_EQ(Base64Encode(reinterpret_cast<const uint8_t*>(clear), length), encoded);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Base64Decode(encoded, strlen(encoded), bytes)) << encoded;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(clear, length));
  }
}

TEST(Base64Test, MalformedTextsAreRefused) {
  // In order: a length that is not a multiple of four, padding before data, a character outside
  // the alphabet, data after padding, padding alone, and a trailing newline.
  for (const char* text : {"Zm9", "Zm=v", "Z@==", "Zg==Zg==", "====", "Zm9v\n"}) {
    // Starts with one byte in it, so the check below proves that a refused text clears the output.
    std::vector<uint8_t> bytes{1};
    EXPECT_FALSE(Base64Decode(text, strlen(text), bytes)) << text;
    EXPECT_TRUE(bytes.empty());
  }
}
