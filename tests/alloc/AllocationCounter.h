// Counts the C++ heap allocations (operator new) that the main thread makes
// while counting is on; this test binary replaces the global operator new.
// Each counted allocation keeps its call stack, so a failure names the code.
#pragma once

#include <cstddef>
#include <string>

namespace alloc_counter {

void start();
// Stops counting; returns the allocations counted since start().
size_t stop();
// The call stacks of the first counted allocations, symbolised.
std::string describeStacks();
// Of the allocations counted (their stacks kept, up to a few thousand), those
// made by the engine's own frame work, with no game code or callback on the
// stack (see AllocationCounter.cpp).
size_t engineAllocations();
// The stacks of those, symbolised (the first few).
std::string describeEngineStacks();

}  // namespace alloc_counter
