/*
 * Runs a job queue shared by the main thread and one worker. write adds a job under mutex_ and
 * starts the worker if need be; run takes jobs in the order they came, does the slow work in
 * writeNow without holding the lock, and posts each result to the scheduler. The destructor lets
 * the worker empty the queue before joining it.
 */
#include "GUI/PictureWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "base/FileUtils.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

namespace {

std::string errnoText() { return std::strerror(errno); }

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Moves the finished temporary file to `path` unless something is there.
// A hard link refuses an existing name atomically; file systems without
// links (memory cards) get a checked rename instead.
bool placeWithoutReplacing(const std::string& temporary, const std::string& path, std::string* error) {
  // After a successful link both names lead to the same file, so removing the temporary one leaves
  // just `path`.
  if (::link(temporary.c_str(), path.c_str()) == 0) {
    ::unlink(temporary.c_str());
    return true;
  }
  if (errno == EEXIST) {
    *error = path + " already exists";
    return false;
  }
  if (::access(path.c_str(), F_OK) == 0) {
    *error = path + " already exists";
    return false;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    *error = "cannot move the picture to " + path + ": " + errnoText();
    return false;
  }
  return true;
}

}  // namespace

PictureWriter& PictureWriter::instance() {
  static PictureWriter writer;
  return writer;
}

PictureWriter::~PictureWriter() {
  {
    // Set under the mutex, so the change cannot slip in between the worker's test of its condition
    // and its wait, where the notification would be lost.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wakeUp_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void PictureWriter::write(reef::Image pixels, std::string path, Done done) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(pixels), std::move(path), std::move(done)});
    // The first picture starts the thread; without one there is no thread to join, hence the
    // joinable test in the destructor.
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
  }
  wakeUp_.notify_one();
}

void PictureWriter::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  // The job in hand is no longer in jobs_, so an empty queue alone does not mean the last picture
  // is written.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void PictureWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wakeUp_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // An empty queue after the wait means stopping_ is set; with jobs left the loop goes on, so
    // shutdown drops no queued picture.
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();

    Result result = writeNow(job.pixels, job.path);
    job.pixels = reef::Image();
    // Posted before busy_ is cleared, so the results are already in the main-thread queue when
    // waitUntilIdle returns.
    reef::Director::instance().getScheduler().performInMainThread(
        [done = std::move(job.done), result = std::move(result)] {
          if (done) done(result);
        });

    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

PictureWriter::Result PictureWriter::writeNow(const reef::Image& pixels, const std::string& path) {
  Result result;
  result.path = path;
  const auto encodeStart = std::chrono::steady_clock::now();
  const std::vector<uint8_t> encoded = pixels.encode(path);
  result.encodeMs = millisecondsSince(encodeStart);
  if (encoded.empty()) {
    result.error = "cannot encode a " + std::to_string(pixels.width()) + " x " +
                   std::to_string(pixels.height()) + " picture for " + path;
    return result;
  }
  const auto writeStart = std::chrono::steady_clock::now();
  result.written = writeNewFile(path, encoded, &result.error);
  result.writeMs = millisecondsSince(writeStart);
  return result;
}

bool PictureWriter::writeNewFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                 std::string* error) {
  const std::filesystem::path target(path);
  if (target.filename().empty()) {
    *error = "no file name in \"" + path + "\"";
    return false;
  }
  std::string folder = target.parent_path().string();
  if (folder.empty()) folder = ".";
  // The same folder keeps both names on one file system, which link and rename need:
  // "photos/a.png" goes through "photos/.a.png.part", and plain "a.png" through "./.a.png.part".
  const std::string temporary = folder + "/." + target.filename().string() + ".part";

  if (!reef::FileUtils::writeSyncedFile(temporary, bytes.data(), bytes.size(), error)) return false;
  if (!placeWithoutReplacing(temporary, path, error)) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The name is durable once the folder is synced; some file systems cannot
  // sync a folder, and the picture is complete either way.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return true;
}
