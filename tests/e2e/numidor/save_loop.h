// What the save loop writes (save_loop.cpp), for the test that kills it.
#pragma once

#include <string>

#include "common/draw_file.h"
#include "common/synthetic_draws.h"

namespace numidor::e2e {

// The bytes of its big Loto history i (0 or 1), in numidor's save layout.
inline std::string saveLoopBytes(int i) {
  const DrawHistory history = syntheticHistory(DrawFileKind::loto, drawCapacity, 50 + i);
  return formatDrawFile(history, DrawFileKind::loto, 1, history.drawCount);
}

}  // namespace numidor::e2e
