/*
 * Makes deliberately faulty replies for testing clients. Answer runs before routing on the worker
 * threads: true means res is filled, false hands the request to the normal handler. Bodies that
 * inflate enormously are compressed once into function-local statics and reused, and the huge body
 * is streamed from a small repeated filler, so neither is held at full size. Threads share the
 * atomic counter answered and the server's stopping flag.
 */
#include "server/HostileMode.h"

#include <httplib.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <regex>
#include <thread>

#include "core/Digest.h"

namespace {

const std::regex kReplayDataPath("^/[A-Za-z0-9_-]+/[0-9]{4}$");

// zeroCount zero bytes compressed by zlib: a zlib stream for windowBits 15,
// a gzip member for 31.
std::string DeflateZeros(size_t zeroCount, int windowBits) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
  static const std::vector<unsigned char> zeros(1u << 20, 0);
  std::string out;
  std::vector<unsigned char> chunk(1u << 16);
  size_t left = zeroCount;
  int flush = Z_NO_FLUSH;
  // Feeds up to 1 MiB of zeros a round and drains the output 64 KiB at a time; space left in chunk
  // shows that zlib has taken the whole input. The last round passes Z_FINISH to complete the
  // stream, so 64 MiB takes 64 rounds and a count of 0 still gives a valid empty stream.
  do {
    const size_t take = std::min(left, zeros.size());
    stream.next_in = const_cast<unsigned char*>(zeros.data());
    stream.avail_in = static_cast<uInt>(take);
    left -= take;
    flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    do {
      stream.next_out = chunk.data();
      stream.avail_out = static_cast<uInt>(chunk.size());
      deflate(&stream, flush);
      out.append(reinterpret_cast<char*>(chunk.data()), chunk.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&stream);
  return out;
}

const std::string& GzipBomb() {
  static const std::string bomb = DeflateZeros(HostileMode::kBombInflatedSize, 15 + 16);
  return bomb;
}

// Little-endian: 60000, which is 0xEA60, is written as the bytes 60 EA 00 00.
void PutUint32(std::string& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The 60-byte header agrees with the payload: the size at offset 8 counts both, and the 20-byte
// SHA-1 of the compressed payload fills offsets 40 to 59. A client that checks just these gets as
// far as inflating.
std::string BuildInflateBombBlob() {
  const std::string payload = DeflateZeros(64u << 20, 15);
  std::string blob(60, '\0');
  std::memcpy(blob.data(), "VG01", 4);
  PutUint32(blob, 4, 0x00010001);
  PutUint32(blob, 8, static_cast<uint32_t>(60 + payload.size()));
  PutUint32(blob, 16, 60000);
  const Sha1Digest digest = Sha1(payload.data(), payload.size());
  std::memcpy(blob.data() + 40, digest.data(), digest.size());
  return blob + payload;
}

std::string RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count));
  return bytes;
}

}  // namespace

const std::string& HostileMode::InflateBombBlob() {
  static const std::string blob = BuildInflateBombBlob();
  return blob;
}

std::optional<HostileMode::Kind> HostileMode::Parse(const std::string& name) {
  // The index becomes the Kind, so kNames has to stay in the order of the enum.
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (name == kNames[i]) return static_cast<Kind>(i);
  return std::nullopt;
}

HostileMode::HostileMode(Kind kind, const std::atomic<bool>& stopping) : kind(kind), stopping(stopping) {
  if (kind == Kind::GzipBombs) GzipBomb();  // built once, before the first request waits for it
}

bool HostileMode::Answer(const httplib::Request& req, httplib::Response& res) {
  // Read and raised in one atomic step, so concurrent requests get different turns. For server
  // errors, turns 0, 1 and 2 give 500, 502 and 503, and turn 3 starts over.
  const unsigned turn = answered++;
  switch (kind) {
    case Kind::WrongTypes: AnswerWrongTypes(req, res); return true;
    case Kind::HugeBodies:
      res.status = 200;
      res.set_content_provider(kHugeBodySize, "application/octet-stream",
                               [](size_t offset, size_t length, httplib::DataSink& sink) {
                                 // The opening has 9 characters, followed by 65536 times 'a'. The
                                 // library calls again with a growing offset until the announced
                                 // size is sent; std::min keeps the last piece within it.
                                 static const std::string filler = "[{\"uid\":\"" + std::string(1u << 16, 'a');
                                 const size_t start = offset == 0 ? 0 : 9;  // the JSON opening only once
                                 return sink.write(filler.data() + start, std::min(length, filler.size() - start));
                               });
      return true;
    case Kind::GzipBombs:
      res.status = 200;
      res.set_header("Content-Encoding", "gzip");
      res.set_content(GzipBomb(), "application/octet-stream");
      return true;
    case Kind::GarbageReplays:
      if (req.method != "GET" || !std::regex_match(req.path, kReplayDataPath)) return false;
      AnswerGarbageReplay(res);
      return true;
    case Kind::Slow:
      // Waits in 300 naps of 100 ms instead of one long sleep, so that a stopping server is
      // noticed within about one of them.
      for (int tick = 0; tick < kSlowSeconds * 10 && !stopping; ++tick)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return false;
    case Kind::Redirects:
      res.status = 302;
      res.set_header("Location", req.target);
      return true;
    case Kind::ServerErrors: {
      static constexpr int kStatuses[] = {500, 502, 503};
      res.status = kStatuses[turn % 3];
      if (res.status == 503) res.set_header("Retry-After", "1");
      res.set_content("<html><body>temporarily broken</body></html>", "text/html");
      return true;
    }
  }
  return false;
}

void HostileMode::AnswerWrongTypes(const httplib::Request& req, httplib::Response& res) const {
  res.status = 200;
  if (req.path == "/uid") {
    res.set_content("{\"uid\":12345,\"secret\":[\"not\",\"text\"]}", "application/json");
  } else if (req.path.ends_with(".json")) {
    res.set_content(
        "[{\"uid\":7,\"name\":false,\"ts\":\"yesterday\",\"level\":\"one\",\"time\":\"fast\"},"
        "\"entry\",42,null,[[]],{\"time\":-1e300}]",
        "application/json");
  } else {
    res.set_content("{\"ok\":\"maybe\",\"replay\":[1,2,3]}", "application/json");
  }
}

void HostileMode::AnswerGarbageReplay(httplib::Response& res) {
  res.status = 200;
  std::string body;
  // The counter was already raised for this request and also counts those left to the normal
  // handlers, so a download that is the very first request takes case 1.
  switch (answered % 4) {
    case 0: body = RandomBytes(2048); break;
    case 1: body = InflateBombBlob(); break;
    case 2: body = InflateBombBlob().substr(0, 100); break;  // size field larger than the blob
    default: body = "VG01"; break;                           // shorter than a header
  }
  res.set_content(body, "application/octet-stream");
}
