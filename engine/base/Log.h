// Logging with debug, info and error priorities.
//
// On Android these map to the log's debug, info and error priorities; on the
// desktop they go to stderr (debug lines only with --verbose). Error lines are also kept in memory so that
// the automation driver can report them ("log" in its dump).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace reef {

enum class LogPriority { Debug, Info, Error };

void logMessage(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The failed-check line "%s function:%s line:%d", at error priority.
void logAssertion(const char* sourcePath, const char* function, int line);

// Error lines written so far (the most recent few thousand).
const std::vector<std::string>& errorLines();
// Every error reported since the start, however many lines are kept: lines
// written and repeats about a file that were left out (firstErrorAbout).
uint64_t errorCount();
// Also forgets which files have been reported (below).
void clearErrorLines();

// True the first time it is asked about a file (since the last
// clearErrorLines): a file that is broken gets one error line however often
// it is loaded.
bool firstErrorAbout(const std::string& file);

// Debug lines are printed only when enabled (the game enables them with --verbose).
void setDebugLogging(bool enabled);

// Tests use this to see every line as it is written.
using LogSink = std::function<void(LogPriority, const std::string& tag, const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace reef

#define REEF_LOG_DEBUG(...) ::reef::logMessage(::reef::LogPriority::Debug, "reef", __VA_ARGS__)
// A fact worth one line in every run (no sound device, a saved photo).
#define REEF_LOG_INFO(...) ::reef::logMessage(::reef::LogPriority::Info, "reef", __VA_ARGS__)
#define REEF_LOG_ERROR(...) ::reef::logMessage(::reef::LogPriority::Error, "reef", __VA_ARGS__)
// An error line about a file, written only the first time for that file.
#define REEF_LOG_FILE_ERROR(file, ...)                              \
  do {                                                              \
    if (::reef::firstErrorAbout(file)) REEF_LOG_ERROR(__VA_ARGS__); \
  } while (false)

// A failed check logs one line and execution continues.
#define REEF_ASSERT(condition)                                            \
  do {                                                                    \
    if (!(condition)) ::reef::logAssertion(__FILE__, __func__, __LINE__); \
  } while (0)
