#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// A small deterministic generator, so that the bank comes out the same every time, on every
// platform.
namespace peklar::itemgen {

class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_;
};

template <class T>
void Shuffle(std::vector<T>& v, Lcg& rng) {
  for (std::size_t i = v.size(); i > 1; --i) {
    std::swap(v[i - 1], v[static_cast<std::size_t>(rng.Below(static_cast<int>(i)))]);
  }
}

}  // namespace peklar::itemgen
