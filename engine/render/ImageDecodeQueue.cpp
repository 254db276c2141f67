/*
 * Hands file paths to one worker thread, started by the first add, and collects the decoded
 * pictures for the caller. A path moves from jobs_ to decoding_ to results_, each step under
 * mutex_, while the decoding itself runs unlocked. wake_ rouses the worker for a job or for
 * shutdown; done_ tells waiting callers that a decode has ended.
 */
#include "render/ImageDecodeQueue.h"

#include <algorithm>
#include <vector>

#include "base/FileUtils.h"

namespace reef {

namespace {

// The resource root does not change while pictures decode, so the worker may
// read through FileUtils (a packed file is read in place).
Image decodeFile(const std::string& fullPath) {
  const auto bytes = FileUtils::instance().readInPlace(fullPath);
  Image image;
  std::string error;
  if (bytes && bytes->size() > 0 && image.decode(bytes->data(), bytes->size(), &error)) return image;
  return {};
}

}  // namespace

ImageDecodeQueue::~ImageDecodeQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  // Joined with mutex_ released, because a worker in mid-decode must lock it again before it can
  // see stopping_.
  if (worker_.joinable()) worker_.join();
}

void ImageDecodeQueue::add(const std::string& fullPath) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(fullPath);
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

void ImageDecodeQueue::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    decoding_ = jobs_.front();
    jobs_.pop_front();
    const std::string path = decoding_;
    lock.unlock();
    Image image = decodeFile(path);
    lock.lock();
    // Stored and cleared under one lock, so take() cannot find the path in neither place.
    results_.push_back({path, std::move(image)});
    decoding_.clear();
    done_.notify_all();
  }
}

std::optional<ImageDecodeQueue::Result> ImageDecodeQueue::takeReady() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (results_.empty()) return std::nullopt;
  Result result = std::move(results_.front());
  results_.pop_front();
  return result;
}

std::optional<ImageDecodeQueue::Result> ImageDecodeQueue::take(const std::string& fullPath) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Erased before the wait, which releases the lock and would let the worker start this very job.
  jobs_.erase(std::remove(jobs_.begin(), jobs_.end(), fullPath), jobs_.end());
  done_.wait(lock, [&] { return decoding_ != fullPath; });
  const auto it = std::find_if(results_.begin(), results_.end(),
                               [&](const Result& result) { return result.fullPath == fullPath; });
  if (it == results_.end()) return std::nullopt;
  Result result = std::move(*it);
  results_.erase(it);
  return result;
}

size_t ImageDecodeQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.size() + results_.size() + (decoding_.empty() ? 0 : 1);
}

size_t ImageDecodeQueue::undecoded() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.size() + (decoding_.empty() ? 0 : 1);
}

void ImageDecodeQueue::clear() {
  std::unique_lock<std::mutex> lock(mutex_);
  jobs_.clear();
  // Waits before emptying results_, since the picture in progress is still pushed there.
  done_.wait(lock, [&] { return decoding_.empty(); });
  results_.clear();
}

}  // namespace reef
