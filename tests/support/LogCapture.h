#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/LogSink.h"
#include "core/LogSystem.h"

// Collects the process log's messages while it exists (also from other
// threads, such as those of a server running in the test).
class LogCapture : public LogSink {
 public:
  LogCapture() : LogSink(0xFFFFFFFFu, 0xFFFFFFFFu) { LogSystem::Instance().AddSink(this); }
  ~LogCapture() override { LogSystem::Instance().RemoveSink(this); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  void Write(uint32_t, uint32_t level, float, const char* text) override {
    std::lock_guard<std::mutex> lock(writing);
    lines.push_back(text);
    levels.push_back(level);
  }

  // Whether a message equal to line was logged.
  bool Contains(const std::string& line) const { return Count(line) > 0; }
  // Messages equal to line.
  int Count(const std::string& line) const {
    int count = 0;
    for (const std::string& logged : lines) count += logged == line ? 1 : 0;
    return count;
  }
  // Messages containing part.
  int CountContaining(const std::string& part) const {
    int count = 0;
    for (const std::string& logged : lines) count += logged.find(part) != std::string::npos ? 1 : 0;
    return count;
  }
  // Whether a message equal to line was logged at that level.
  bool ContainsAtLevel(const std::string& line, uint32_t level) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line && levels[i] == level) return true;
    return false;
  }
  // Messages logged at level.
  int CountAtLevel(uint32_t level) const {
    int count = 0;
    for (uint32_t logged : levels) count += logged == level ? 1 : 0;
    return count;
  }
  // Every message joined.
  std::string All() const {
    std::string all;
    for (const std::string& logged : lines) all += logged;
    return all;
  }

  std::vector<std::string> lines;
  std::vector<uint32_t> levels;  // the level of each line

 private:
  std::mutex writing;
};
