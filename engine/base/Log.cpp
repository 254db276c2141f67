/*
 * Formats log lines and passes each one to the kept error list, the sink and stderr, as its
 * priority and the settings allow. The macros and logAssertion both arrive through logMessage, and
 * everything shares the one LogState.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <set>

namespace reef {
namespace {

constexpr size_t kMaxKeptErrorLines = 4096;

struct LogState {
  std::vector<std::string> errors;
  uint64_t errorCount = 0;
  std::set<std::string> reportedFiles;
  bool debugEnabled = false;
  LogSink sink;
};

LogState& state() {
  // Built on first use, so logging also works during the static initialisation of other files.
  static LogState instance;
  return instance;
}

void write(LogPriority priority, const char* tag, const std::string& line) {
  LogState& s = state();
  if (priority == LogPriority::Error) {
    // Drops the oldest line once 4096 are kept. errorCount goes on rising, so it can exceed the
    // size of the list.
    if (s.errors.size() >= kMaxKeptErrorLines) s.errors.erase(s.errors.begin());
    s.errors.push_back(line);
    ++s.errorCount;
  }
  // The sink receives debug lines even while printing them is off.
  if (s.sink) s.sink(priority, tag, line);
  if (priority != LogPriority::Debug || s.debugEnabled) {
    const char* letter = priority == LogPriority::Error ? "E" : priority == LogPriority::Info ? "I" : "D";
    std::fprintf(stderr, "%s/%s: %s\n", letter, tag, line.c_str());
  }
}

}  // namespace

void logMessage(LogPriority priority, const char* tag, const char* format, ...) {
  char buffer[2048];
  va_list args;
  va_start(args, format);
  // Cuts a message at 2047 characters plus the terminator.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  write(priority, tag, buffer);
}

void logAssertion(const char* sourcePath, const char* function, int line) {
  logMessage(LogPriority::Error, "reef", "%s function:%s line:%d", sourcePath, function, line);
}

const std::vector<std::string>& errorLines() { return state().errors; }
uint64_t errorCount() { return state().errorCount; }
// Leaves errorCount untouched, as it is a running total.
void clearErrorLines() {
  state().errors.clear();
  state().reportedFiles.clear();
}
bool firstErrorAbout(const std::string& file) {
  if (state().reportedFiles.insert(file).second) return true;
  ++state().errorCount;  // a repeat left out still counts as said
  return false;
}
void setDebugLogging(bool enabled) { state().debugEnabled = enabled; }
void setLogSink(LogSink sink) { state().sink = std::move(sink); }

}  // namespace reef
