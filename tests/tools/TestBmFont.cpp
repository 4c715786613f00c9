#include "tests/tools/TestBmFont.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

unsigned U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
int S16(const uint8_t* p) { return static_cast<int16_t>(U16(p)); }
uint32_t U32(const uint8_t* p) { return U16(p) | (static_cast<uint32_t>(U16(p + 2)) << 16); }

bool ReadBlock(int type, const uint8_t* data, uint32_t size, TestBmFont& font, std::string& error) {
  switch (type) {
    case 1:
      if (size < 15 || data[size - 1] != 0) return error = "bad info block", false;
      font.fontSize = S16(data);
      font.faceName = reinterpret_cast<const char*>(data + 14);
      return true;
    case 2:
      if (size != 15) return error = "common block is not 15 bytes", false;
      font.lineHeight = U16(data);
      font.base = U16(data + 2);
      font.scaleWidth = U16(data + 4);
      font.scaleHeight = U16(data + 6);
      font.pages = U16(data + 8);
      return true;
    case 3:
      for (uint32_t at = 0; at < size;) {
        std::string name(reinterpret_cast<const char*>(data + at),
                         strnlen(reinterpret_cast<const char*>(data + at), size - at));
        at += static_cast<uint32_t>(name.size()) + 1;
        font.pageNames.push_back(name);
      }
      return true;
    case 4:
      if (size % 20 != 0) return error = "chars block is not a multiple of 20 bytes", false;
      for (uint32_t at = 0; at < size; at += 20) {
        const uint8_t* r = data + at;
        font.chars.push_back({U32(r), static_cast<int>(U16(r + 4)), static_cast<int>(U16(r + 6)),
                              static_cast<int>(U16(r + 8)), static_cast<int>(U16(r + 10)), S16(r + 12), S16(r + 14),
                              S16(r + 16), r[18], r[19]});
      }
      return true;
    case 5:
      if (size % 10 != 0) return error = "kerning block is not a multiple of 10 bytes", false;
      for (uint32_t at = 0; at < size; at += 10)
        font.kerning.push_back({U32(data + at), U32(data + at + 4), S16(data + at + 8)});
      return true;
    default: return error = "unexpected block type " + std::to_string(type), false;
  }
}

}  // namespace

const TestBmChar* TestBmFont::Char(uint32_t id) const {
  for (const TestBmChar& c : chars)
    if (c.id == id) return &c;
  return nullptr;
}

int TestBmFont::Kerning(uint32_t first, uint32_t second) const {
  for (const TestBmKerning& pair : kerning)
    if (pair.first == first && pair.second == second) return pair.amount;
  return 0;
}

bool ReadTestBmFont(const std::vector<uint8_t>& bytes, TestBmFont& font, std::string& error) {
  font = TestBmFont{};
  if (bytes.size() < 4 || bytes[0] != 'B' || bytes[1] != 'M' || bytes[2] != 'F' || bytes[3] != 3)
    return error = "no BMF version 3 signature", false;
  for (size_t at = 4; at < bytes.size();) {
    if (at + 5 > bytes.size()) return error = "truncated block header", false;
    const int type = bytes[at];
    const uint32_t size = U32(&bytes[at + 1]);
    if (at + 5 + size > bytes.size()) return error = "block runs past the end", false;
    font.blockTypes.push_back(type);
    if (!ReadBlock(type, &bytes[at + 5], size, font, error)) return false;
    at += 5 + size;
  }
  return true;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
