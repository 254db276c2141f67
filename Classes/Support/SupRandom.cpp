/*
 * Serves the draws from one engine, so each caller moves the same sequence on.
 */
#include "Support/SupRandom.h"

#include <cstdlib>

namespace sup {

std::mt19937& SupRandom::engine() {
  static std::mt19937 shared(static_cast<unsigned>(std::rand()));
  return shared;
}

void SupRandom::seed(unsigned seed) { engine().seed(seed); }

int SupRandom::between(int low, int high) {
  // The distribution requires low <= high.
  if (high <= low) return low;
  return std::uniform_int_distribution<int>(low, high)(engine());
}

}  // namespace sup
