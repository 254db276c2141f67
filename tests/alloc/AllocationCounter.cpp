#include "AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// GCC ships no sanitizer/allocator_interface.h; its runtime has the call.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace alloc_counter {
namespace {

constexpr int kStacks = 4096;
constexpr int kDescribed = 8;
constexpr int kDepth = 24;

std::atomic<bool> counting{false};
std::thread::id countedThread;
size_t counted = 0;
size_t driver = 0;
size_t own = 0;
void* stacks[kStacks][kDepth];
int depths[kStacks];
thread_local bool inside = false;

// The libraries of the GL driver: glvnd's dispatch, Mesa's EGL and GL
// front-ends, its gallium drivers and the LLVM they compile shaders with.
bool driverLibrary(const char* path) {
  static const char* const kNames[] = {"libEGL", "libGL",  "libgallium", "libLLVM", "libglapi",
                                       "libgbm", "libdrm", "_dri.so",    "/dri/",   "mesa"};
  for (const char* name : kNames) {
    if (std::strstr(path, name)) return true;
  }
  return false;
}

// Where this test binary (engine and game linked in) is mapped.
const void* ownBase() {
  static const void* base = [] {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&driverLibrary), &info);
    return info.dli_fbase;
  }();
  return base;
}

bool driverStack(void* const* frames, int depth) {
  for (int frame = 1; frame < depth; ++frame) {
    Dl_info info;
    if (dladdr(frames[frame], &info) && info.dli_fname && driverLibrary(info.dli_fname)) return true;
  }
  return false;
}

void note() {
  if (!counting.load(std::memory_order_relaxed) || inside || std::this_thread::get_id() != countedThread)
    return;
  inside = true;
  void* frames[kDepth];
  const int depth = backtrace(frames, kDepth);
  if (driverStack(frames, depth)) {
    ++driver;
  } else {
    if (own < kStacks) {
      std::memcpy(stacks[own], frames, sizeof(frames));
      depths[own] = depth;
    }
    ++own;
  }
  ++counted;
  inside = false;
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
// the frame loop (AppRunner::advanceFrame) and the allocator: a node the game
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
    if (open == std::string::npos || plus == std::string::npos) continue;
    if (plus == open + 1) {
      // No name: a lambda or a file-local function. In our own binary that is
      // mostly a game callback (a listener the engine calls); elsewhere, a library's.
      Dl_info info;
      if (dladdr(stacks[i][frame], &info) && info.dli_fbase == ownBase()) {
        engine = false;
        break;
      }
      continue;
    }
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

size_t kept() { return own < kStacks ? own : kStacks; }

#if defined(__SANITIZE_ADDRESS__)
void sanitizerMallocHook(const volatile void*, size_t) { note(); }
void sanitizerFreeHook(const volatile void*) {}
#endif

}  // namespace

void start() {
  // backtrace() and dladdr() load and set up what they need on first use; do that outside the count.
  void* warm[2];
  driverStack(warm, backtrace(warm, 2));
#if defined(__SANITIZE_ADDRESS__)
  static const bool hooked =
      __sanitizer_install_malloc_and_free_hooks(sanitizerMallocHook, sanitizerFreeHook);
  (void)hooked;
#endif
  counted = driver = own = 0;
  countedThread = std::this_thread::get_id();
  counting = true;
}

size_t stop() {
  counting = false;
  return counted;
}

size_t driverAllocations() { return driver; }
size_t ownAllocations() { return own; }

size_t engineAllocations() {
  size_t engine = 0;
  for (size_t i = 0; i < kept(); ++i) engine += engineStack(i);
  return engine;
}

std::string describeEngineStacks() {
  std::string text;
  int described = 0;
  for (size_t i = 0; i < kept() && described < kDescribed; ++i) {
    if (!engineStack(i)) continue;
    text += describe(i);
    ++described;
  }
  return text;
}

std::string describeOwnStacks() {
  std::string text;
  for (size_t i = 0; i < kept() && i < kDescribed; ++i) text += describe(i);
  return text + summarizeOwnStacks();
}

// The first named frames above the allocator tell where an allocation comes
// from; grouped by them, the biggest sources first.
std::string summarizeOwnStacks() {
  constexpr int kPlaces = 3;
  std::map<std::string, size_t> groups;
  for (size_t i = 0; i < kept(); ++i) {
    char** symbols = backtrace_symbols(stacks[i], depths[i]);
    std::string place;
    int named = 0;
    for (int frame = 2; symbols && frame < depths[i] && named < kPlaces; ++frame) {
      const std::string line = symbols[frame];
      const size_t open = line.find('('), plus = line.find('+', open);
      if (open == std::string::npos || plus == std::string::npos || plus == open + 1) continue;
      place += (named++ ? " < " : "") + line.substr(open + 1, plus - open - 1);
    }
    std::free(symbols);
    ++groups[place];
  }
  std::vector<std::pair<size_t, std::string>> sorted;
  for (const auto& [place, count] : groups) sorted.emplace_back(count, place);
  std::sort(sorted.rbegin(), sorted.rend());
  std::string text = "by place:\n";
  for (size_t i = 0; i < sorted.size() && i < 20; ++i)
    text += "  " + std::to_string(sorted[i].first) + "  " + sorted[i].second + "\n";
  return text;
}

// The census of big blocks (a megabyte and more) alive, on every thread.
namespace {
constexpr size_t kBigBlock = 1 << 20;
constexpr int kBigBlocks = 4096;
struct BigBlock {
  void* pointer;
  size_t size;
  bool driver, mainThread;
};
std::atomic<bool> censusOn{false};
std::atomic_flag censusLock = ATOMIC_FLAG_INIT;
BigBlock bigBlocks[kBigBlocks];
int bigBlockCount = 0;
std::thread::id censusMain;

struct CensusGuard {
  CensusGuard() {
    while (censusLock.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~CensusGuard() { censusLock.clear(std::memory_order_release); }
};
}  // namespace

void noteBig(void* pointer, size_t size) {
  if (!pointer || size < kBigBlock || !censusOn.load(std::memory_order_relaxed) || inside) return;
  inside = true;
  void* frames[kDepth];
  const bool driverOwned = driverStack(frames, backtrace(frames, kDepth));
  const bool onMain = std::this_thread::get_id() == censusMain;
  {
    CensusGuard guard;
    if (bigBlockCount < kBigBlocks) bigBlocks[bigBlockCount++] = {pointer, size, driverOwned, onMain};
  }
  inside = false;
}

void forgetBig(void* pointer) {
  if (!pointer || !censusOn.load(std::memory_order_relaxed)) return;
  CensusGuard guard;
  for (int i = 0; i < bigBlockCount; ++i) {
    if (bigBlocks[i].pointer == pointer) {
      bigBlocks[i] = bigBlocks[--bigBlockCount];
      return;
    }
  }
}

void startBigBlockCensus() {
  void* warm[2];
  driverStack(warm, backtrace(warm, 2));
  censusMain = std::this_thread::get_id();
  censusOn = true;
}

std::string bigBlockReport() {
  double mb[2][2] = {};
  int count[2][2] = {};
  {
    CensusGuard guard;
    for (int i = 0; i < bigBlockCount; ++i) {
      mb[bigBlocks[i].driver][bigBlocks[i].mainThread] += static_cast<double>(bigBlocks[i].size) / (1 << 20);
      ++count[bigBlocks[i].driver][bigBlocks[i].mainThread];
    }
  }
  char text[256];
  std::snprintf(text, sizeof text,
                "big blocks alive: ours %d (%.1f MB) on the main thread, %d (%.1f MB) on others; the GL "
                "driver's %d (%.1f MB) on the main thread, %d (%.1f MB) on others",
                count[0][1], mb[0][1], count[0][0], mb[0][0], count[1][1], mb[1][1], count[1][0], mb[1][0]);
  return text;
}

}  // namespace alloc_counter

#if !defined(__SANITIZE_ADDRESS__)
// The C library's allocator behind a counting front: every allocation of the
// process, C++ new included (libstdc++'s operator new calls malloc), comes
// through these. free and the rest stay the C library's own.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) {
  alloc_counter::note();
  void* p = __libc_malloc(size);
  alloc_counter::noteBig(p, size);
  return p;
}
void* calloc(size_t count, size_t size) {
  alloc_counter::note();
  void* p = __libc_calloc(count, size);
  alloc_counter::noteBig(p, count * size);
  return p;
}
void* realloc(void* p, size_t size) {
  alloc_counter::note();
  alloc_counter::forgetBig(p);
  void* moved = __libc_realloc(p, size);
  alloc_counter::noteBig(moved, size);
  return moved;
}
void* memalign(size_t alignment, size_t size) {
  alloc_counter::note();
  void* p = __libc_memalign(alignment, size);
  alloc_counter::noteBig(p, size);
  return p;
}
void* aligned_alloc(size_t alignment, size_t size) {
  alloc_counter::note();
  void* p = __libc_memalign(alignment, size);
  alloc_counter::noteBig(p, size);
  return p;
}
void free(void* p) {
  alloc_counter::forgetBig(p);
  __libc_free(p);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  alloc_counter::note();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  alloc_counter::noteBig(p, size);
  *out = p;
  return 0;
}
}
#endif
