#include "AllocationCounter.h"

#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace alloc_counter {
namespace {

constexpr int kStacks = 4096;
constexpr int kDescribed = 8;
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

std::string describe(size_t i) {
  std::string text = "allocation " + std::to_string(i + 1) + ":\n";
  char** symbols = backtrace_symbols(stacks[i], depths[i]);
  for (int frame = 1; frame < depths[i]; ++frame) {
    text += "  ";
    text += symbols ? symbols[frame] : "?";
    text += '\n';
  }
  std::free(symbols);
  return text;
}

// An allocation is the engine's when no game code is on its stack between
// the frame loop (AppRunner::advanceFrame) and operator new: a node the game
// creates in an update is the game's doing, even though reef allocates it.
// Mangled names tell: "_ZN4reef"/"_ZNK4reef"/"_ZZN4reef" are the engine's,
// "St" and "__gnu_cxx" the standard library's. Game lambdas have no name in
// a stack, so a call through a std::function (a callback handed to the
// scheduler, an action or a listener) counts as the game's too; the engine's
// own frame work (visits, drawing, actions, animations) never goes through one.
bool engineStack(size_t i) {
  char** symbols = backtrace_symbols(stacks[i], depths[i]);
  if (!symbols) return false;
  bool engine = true;
  for (int frame = 1; frame < depths[i]; ++frame) {
    const std::string line = symbols[frame];
    const size_t open = line.find('('), plus = line.find('+', open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) continue;
    const std::string name = line.substr(open + 1, plus - open - 1);
    const auto startsWith = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    if (startsWith("_ZN4reef9AppRunner12advanceFrame") || startsWith("_ZN4reef16AutomationDriver")) break;
    if (startsWith("_ZNKSt8functionI")) {
      engine = false;  // a callback
      break;
    }
    if (startsWith("_ZN4reef") || startsWith("_ZNK4reef") || startsWith("_ZZN4reef") ||
        startsWith("_ZZNK4reef"))
      continue;
    const bool library = startsWith("_Zn") || startsWith("_Zd") || name.find("St") == 3 ||
                         name.find("St") == 4 || startsWith("_ZSt") ||
                         name.find("9__gnu_cxx") != std::string::npos ||
                         name.find("alloc_counter") != std::string::npos || !startsWith("_Z");
    if (library) continue;
    engine = false;  // game code
    break;
  }
  std::free(symbols);
  return engine;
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

size_t engineAllocations() {
  size_t engine = 0;
  for (size_t i = 0; i < counted && i < kStacks; ++i) engine += engineStack(i);
  return engine;
}

std::string describeEngineStacks() {
  std::string text;
  int described = 0;
  for (size_t i = 0; i < counted && i < kStacks && described < kDescribed; ++i) {
    if (!engineStack(i)) continue;
    text += describe(i);
    ++described;
  }
  return text;
}

std::string describeStacks() {
  std::string text;
  for (size_t i = 0; i < counted && i < kDescribed; ++i) text += describe(i);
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
