#include "engine/image/ImageDecoderChoice.h"

#include <cstring>

namespace {

struct DecoderSubstring {
  const char* substring;
  ImageFileKind kind;
};

// Order matters: ".8888" and ".88" must be found before ".8".
constexpr DecoderSubstring kDecoderSubstrings[] = {
    {".png", ImageFileKind::kPng},      {".psd", ImageFileKind::kPsd},      {".jpg", ImageFileKind::kJpeg},
    {".4444", ImageFileKind::kRaw4444}, {".5551", ImageFileKind::kRaw5551}, {".8888", ImageFileKind::kRaw8888},
    {".565", ImageFileKind::kRaw565},   {".88", ImageFileKind::kRaw88},     {".8", ImageFileKind::kRaw8},
    {".pvr", ImageFileKind::kPvr},
};

}  // namespace

ImageFileKind ChooseImageDecoder(const char* fileName) {
  if (!fileName) return ImageFileKind::kNone;
  for (const DecoderSubstring& entry : kDecoderSubstrings)
    if (strstr(fileName, entry.substring)) return entry.kind;
  return ImageFileKind::kNone;
}

bool IsRawImageKind(ImageFileKind kind) {
  switch (kind) {
    case ImageFileKind::kRaw4444:
    case ImageFileKind::kRaw5551:
    case ImageFileKind::kRaw8888:
    case ImageFileKind::kRaw565:
    case ImageFileKind::kRaw88:
    case ImageFileKind::kRaw8: return true;
    default: return false;
  }
}
