#include "AllocationCounter.h"

#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace alloc_counter {
namespace {

constexpr int kStacks = 8;
constexpr int kDepth = 24;

std::atomic<bool> counting{false};
std::thread::id countedThread;
size_t counted = 0;
void* stacks[kStacks][kDepth];
int depths[kStacks];
thread_local bool inside = false;

void note() {
  if (!counting.load(std::memory_order_relaxed) || inside || std::this_thread::get_id() != countedThread)
    return;
  inside = true;
  if (counted < kStacks) depths[counted] = backtrace(stacks[counted], kDepth);
  ++counted;
  inside = false;
}

void* allocate(size_t size) {
  note();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* allocateAligned(size_t size, std::align_val_t align) {
  note();
  const size_t alignment = static_cast<size_t>(align);
  const size_t rounded = (size + alignment - 1) / alignment * alignment;
  if (void* p = std::aligned_alloc(alignment, rounded ? rounded : alignment)) return p;
  throw std::bad_alloc();
}

}  // namespace

void start() {
  // backtrace() loads its unwinder on first use; do that outside the count.
  void* warm[2];
  backtrace(warm, 2);
  counted = 0;
  countedThread = std::this_thread::get_id();
  counting = true;
}

size_t stop() {
  counting = false;
  return counted;
}

std::string describeStacks() {
  std::string text;
  for (size_t i = 0; i < counted && i < kStacks; ++i) {
    text += "allocation " + std::to_string(i + 1) + ":\n";
    char** symbols = backtrace_symbols(stacks[i], depths[i]);
    for (int frame = 1; frame < depths[i]; ++frame) {
      text += "  ";
      text += symbols ? symbols[frame] : "?";
      text += '\n';
    }
    std::free(symbols);
  }
  return text;
}

}  // namespace alloc_counter

void* operator new(size_t size) { return alloc_counter::allocate(size); }
void* operator new[](size_t size) { return alloc_counter::allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return alloc_counter::allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return alloc_counter::allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(size_t size, std::align_val_t align) {
  return alloc_counter::allocateAligned(size, align);
}
void* operator new[](size_t size, std::align_val_t align) {
  return alloc_counter::allocateAligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
