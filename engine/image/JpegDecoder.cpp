#include "engine/image/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include "core/LogSystem.h"
#include "engine/image/ImageLimits.h"

namespace {

// A progressive file may declare any number of scans; beyond this many the
// data is treated as hostile rather than decoded for ever.
constexpr int kMaxJpegScans = 500;

// libjpeg reports fatal errors through error_exit, which must not return; it
// long-jumps back to the decoding function. Plain data only, so nothing with a
// destructor is skipped by the jump.
struct JpegErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
  const char* fileName;
  bool truncated;  // the data ended before the image did
};

void JpegErrorExit(j_common_ptr info) {
  JpegErrorManager* errors = reinterpret_cast<JpegErrorManager*>(info->err);
  char message[JMSG_LENGTH_MAX];
  errors->base.format_message(info, message);
  Log(kLogRender, kLogDetailError, "JPEG error in '%s': %s\n", errors->fileName, message);
  longjmp(errors->jump, 1);
}

// Warnings (corrupt but decodable data) are not worth a line each, except the
// end of the data: libjpeg pads a cut stream with grey, which we treat as a
// failed read rather than a picture.
void JpegEmitMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
    reinterpret_cast<JpegErrorManager*>(info->err)->truncated = true;
}

void JpegLimitScans(j_common_ptr info) {
  if (info->is_decompressor) {
    const j_decompress_ptr decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxJpegScans) {
      JpegErrorManager* errors = reinterpret_cast<JpegErrorManager*>(info->err);
      Log(kLogRender, kLogDetailError, "JPEG '%s' has too many scans\n", errors->fileName);
      longjmp(errors->jump, 1);
    }
  }
}

struct JpegDecodeState {
  jpeg_decompress_struct info;
  JpegErrorManager errors;
  jpeg_progress_mgr progress;
};

// Reads the header and checks the size; the caller allocates and then calls
// ReadJpegRows. Both return false after a libjpeg error.
bool ReadJpegHeader(JpegDecodeState* state, const uint8_t* data, size_t size) {
  if (setjmp(state->errors.jump)) return false;
  jpeg_mem_src(&state->info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&state->info, TRUE);
  if (!ImageSizeAllowed(state->info.image_width, state->info.image_height, 3)) {
    Log(kLogRender, kLogDetailError, "JPEG '%s' is too large (%ux%u)\n", state->errors.fileName,
        state->info.image_width, state->info.image_height);
    return false;
  }
  state->info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&state->info);
  return state->info.output_components == 3 && state->info.output_width == state->info.image_width &&
         state->info.output_height == state->info.image_height;
}

bool ReadJpegRows(JpegDecodeState* state, uint8_t* pixels) {
  if (setjmp(state->errors.jump)) return false;
  const size_t stride = size_t(state->info.output_width) * 3;
  while (state->info.output_scanline < state->info.output_height) {
    JSAMPROW row = pixels + size_t(state->info.output_scanline) * stride;
    if (jpeg_read_scanlines(&state->info, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&state->info);
  if (state->errors.truncated) {
    Log(kLogRender, kLogDetailError, "JPEG '%s' is truncated\n", state->errors.fileName);
    return false;
  }
  return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, const char* fileName, DecodedImage& image) {
  image.Clear();
  if (!data || size == 0) return false;
  JpegDecodeState state = {};
  state.info.err = jpeg_std_error(&state.errors.base);
  state.errors.base.error_exit = JpegErrorExit;
  state.errors.base.emit_message = JpegEmitMessage;
  state.errors.fileName = fileName;
  if (setjmp(state.errors.jump)) {  // jpeg_create_decompress can fail on allocation
    jpeg_destroy_decompress(&state.info);
    return false;
  }
  jpeg_create_decompress(&state.info);
  state.progress.progress_monitor = JpegLimitScans;
  state.info.progress = &state.progress;
  state.info.mem->max_memory_to_use = long(kMaxDecodedImageBytes);

  bool ok = ReadJpegHeader(&state, data, size);
  if (ok) {
    image.pixels.resize(size_t(state.info.output_width) * state.info.output_height * 3);
    ok = ReadJpegRows(&state, image.pixels.data());
  }

  if (ok) {
    image.width = int32_t(state.info.output_width);
    image.height = int32_t(state.info.output_height);
    image.channels = 3;
    image.bitsPerPixel = 24;
  }
  jpeg_destroy_decompress(&state.info);
  if (!ok) image.Clear();
  return ok;
}
