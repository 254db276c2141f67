// The game's shared random engine for uniform integer draws (prizes,
// missions): a 32-bit Mersenne Twister seeded from rand() on first use, so
// a run seeded with --seed draws the same prizes every time.
#pragma once

#include <random>

namespace sup {

class SupRandom {
 public:
  // Uniform in [low, high], both included; low when high < low.
  static int between(int low, int high);
  static std::mt19937& engine();
  // Starts the sequence again from `seed` (tests).
  static void seed(unsigned seed);
};

}  // namespace sup
