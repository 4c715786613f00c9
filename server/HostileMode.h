#pragma once

#include <atomic>
#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

// Misbehaviour on purpose, for testing clients against a server that answers
// badly. Each mode changes every answer (or, for garbage-replays, every replay
// download) in one way:
// - "wrong-types": JSON of the expected shape with members of the wrong types.
// - "huge-bodies": a 64 MiB body, streamed.
// - "gzip-bombs": a small gzip-encoded body that inflates to 256 MiB.
// - "garbage-replays": replay downloads are random bytes, truncated or
//   mis-sized blobs, or a well-formed header over an inflate bomb.
// - "slow": every answer waits 30 s before it starts.
// - "redirects": every answer redirects to itself, endlessly.
// - "server-errors": every answer is 500, 502 or 503 in turn.
class HostileMode {
 public:
  enum class Kind { WrongTypes, HugeBodies, GzipBombs, GarbageReplays, Slow, Redirects, ServerErrors };
  static constexpr const char* kNames[] = {"wrong-types", "huge-bodies", "gzip-bombs",   "garbage-replays",
                                           "slow",        "redirects",   "server-errors"};
  static constexpr size_t kHugeBodySize = 64u << 20;
  static constexpr size_t kBombInflatedSize = 256u << 20;
  static constexpr int kSlowSeconds = 30;

  static std::optional<Kind> Parse(const std::string& name);
  // A blob with a header as the game writes it over a payload that inflates to
  // 64 MiB, far beyond any run (built once).
  static const std::string& InflateBombBlob();

  // stopping ends a slow wait early when the server stops.
  HostileMode(Kind kind, const std::atomic<bool>& stopping);

  // Answers req in the hostile way; false when the normal handler should answer
  // (after a slow wait, or a request the mode leaves alone).
  bool Answer(const httplib::Request& req, httplib::Response& res);

  Kind GetKind() const { return kind; }

 private:
  void AnswerWrongTypes(const httplib::Request& req, httplib::Response& res) const;
  void AnswerGarbageReplay(httplib::Response& res);

  Kind kind;
  const std::atomic<bool>& stopping;
  std::atomic<unsigned> answered{0};
};
