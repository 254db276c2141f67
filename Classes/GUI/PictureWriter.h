// Writes the photos the player saves without holding up the game: the pixels,
// read back on the main thread, go to one worker thread, which encodes them
// (PNG or JPEG by the file's extension) and writes them under a hidden
// temporary name beside the target before moving them into place. A file that
// already exists is never replaced, and a failed write leaves nothing behind.
// The outcome comes back on the main thread, through the scheduler's
// main-thread queue, at the start of a later frame.
//
//   PictureWriter::instance().write(std::move(pixels), path, [](const PictureWriter::Result& r) {
//     if (!r.written) REEF_LOG_ERROR("photo not saved: %s", r.error.c_str());
//   });
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "render/Image.h"

class PictureWriter {
 public:
  struct Result {
    bool written = false;
    std::string path;
    std::string error;  // why not, when not written
    double encodeMs = 0, writeMs = 0;
  };
  using Done = std::function<void(const Result&)>;

  static PictureWriter& instance();

  PictureWriter() = default;
  PictureWriter(const PictureWriter&) = delete;
  PictureWriter& operator=(const PictureWriter&) = delete;
  // Writes what is queued, then stops the worker.
  ~PictureWriter();

  // Main thread. `done` runs on the main thread once the file is in place or
  // the write has failed.
  void write(reef::Image pixels, std::string path, Done done);
  // Blocks until every queued picture has been written; their results still
  // arrive through the main-thread queue.
  void waitUntilIdle();

  // The write itself, on the calling thread.
  static Result writeNow(const reef::Image& pixels, const std::string& path);
  // `bytes` as a new file at `path`: through "<folder>/.<name>.part", synced,
  // then linked into place only if nothing is there yet. False with `error`
  // set, and no file left, on any failure.
  static bool writeNewFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

 private:
  struct Job {
    reef::Image pixels;
    std::string path;
    Done done;
  };
  void run();

  std::mutex mutex_;
  std::condition_variable wakeUp_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};
