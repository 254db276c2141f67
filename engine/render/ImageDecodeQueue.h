// Decodes picture files on one worker thread, so that loading the next
// screen's pictures never stalls a frame. Files are given by full path (the
// main thread resolves names; FileUtils is not shared with the worker), and
// the worker never logs: a file it cannot read or decode comes back failed,
// and the main thread's own load reports it.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "render/Image.h"

namespace reef {

class ImageDecodeQueue {
 public:
  struct Result {
    std::string fullPath;
    Image image;  // empty when the file could not be read or decoded
  };

  ImageDecodeQueue() = default;
  ~ImageDecodeQueue();
  ImageDecodeQueue(const ImageDecodeQueue&) = delete;
  ImageDecodeQueue& operator=(const ImageDecodeQueue&) = delete;

  void add(const std::string& fullPath);
  // The next decoded picture, if one is ready.
  std::optional<Result> takeReady();
  // The picture of that file: taken from the results, or waited for while
  // the worker decodes it; none when the file was never queued (a queued job
  // not yet started is dropped, and the caller decodes it itself).
  std::optional<Result> take(const std::string& fullPath);
  // Files queued or decoding or decoded but not taken.
  size_t pending() const;
  // Files queued or decoding: what the worker has still to do.
  size_t undecoded() const;
  // Drops every job and result; waits for the picture in progress.
  void clear();

 private:
  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<std::string> jobs_;
  std::deque<Result> results_;
  std::string decoding_;  // the file in progress, or empty
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace reef
