// Keeps a pop-up window inside the screen area.
#pragma once

#include <algorithm>

#include "ui/geometry.h"

namespace mivo {

// The start of a span of `size` cells moved, if it has to be, so that the
// span lies inside 0 to limit - 1; a span larger than the area starts at 0.
inline int keep_inside(int start, int size, int limit) {
  return std::max(0, std::min(start, limit - size));
}

}  // namespace mivo
