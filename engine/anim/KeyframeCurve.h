// Keys of N values with a curve from each key to the next; the shared core
// of the numeric timelines.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "anim/Curve.h"

namespace reef {

template <int N>
class KeyframeCurve {
 public:
  struct Key {
    float time = 0;
    std::array<float, N> values{};
    Curve curve = Curve::linear();
  };

  // Keys must come in increasing time order.
  void add(const Key& key) { keys_.push_back(key); }
  const std::vector<Key>& keys() const { return keys_; }
  float lastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  // Held at the first key's values before it and at the last key's after it.
  std::array<float, N> valuesAt(float time) const {
    if (keys_.empty()) return {};
    if (time <= keys_.front().time) return keys_.front().values;
    if (time >= keys_.back().time) return keys_.back().values;
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    const Key& from = *(next - 1);
    const Key& to = *next;
    const float span = to.time - from.time;
    const float fraction = from.curve.apply(span > 0 ? (time - from.time) / span : 1.0f);
    std::array<float, N> values;
    for (int i = 0; i < N; ++i) values[i] = from.values[i] + (to.values[i] - from.values[i]) * fraction;
    return values;
  }

 private:
  std::vector<Key> keys_;
};

}  // namespace reef
