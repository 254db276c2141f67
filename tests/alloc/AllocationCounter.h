// Counts the heap allocations (malloc, calloc, realloc and the aligned ones,
// so C++ new too) that the main thread makes while counting is on: this test
// binary puts its own malloc in front of the C library's (under the address
// sanitizer, which owns malloc, it installs the sanitizer's allocation hook).
//
// Each allocation is sorted by its call stack: the GL driver's own (a frame in
// a Mesa or GL dispatch library: the driver allocating inside a GL call) or
// ours; of ours, the engine's frame work or the game's (see the .cpp). Our
// allocations keep their stacks, so a failure names the code.
#pragma once

#include <cstddef>
#include <string>

namespace alloc_counter {

void start();
// Stops counting; returns every allocation counted since start().
size_t stop();
// Of those, the GL driver's own.
size_t driverAllocations();
// Of those, ours (the engine's and the game's): every allocation but the driver's.
size_t ownAllocations();
// Of ours (their stacks kept, up to a few thousand), those made by the
// engine's own frame work, with no game code or callback on the stack.
size_t engineAllocations();
// The call stacks of the first of our allocations, symbolised.
std::string describeOwnStacks();
// Our allocations grouped by the first few named functions above the
// allocator, the biggest groups first.
std::string summarizeOwnStacks();
// The stacks of the engine's, symbolised (the first few).
std::string describeEngineStacks();

// The blocks of a megabyte and more alive from now on, on every thread, by
// owner (ours or the GL driver's) and thread (main or not); without the
// address sanitizer only. For the memory benchmark's look at what is held.
void startBigBlockCensus();
std::string bigBlockReport();
void noteBig(void* pointer, size_t size);
void forgetBig(void* pointer);

}  // namespace alloc_counter
