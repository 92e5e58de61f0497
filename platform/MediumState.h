#pragma once

#include <cstdint>

namespace peklar {

// What the disk probe finds on the medium holding the current directory: whether it can be
// written, and how many allocation units are free on it (MediumProbe.h).
struct MediumState {
  bool writable;
  std::uint64_t freeUnits;
};

}  // namespace peklar
