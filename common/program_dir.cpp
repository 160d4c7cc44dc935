/*
 * Reads the executable's folder from its /proc link and can move there; the error_code overloads
 * turn failures into return values, not exceptions.
 */
#include "common/program_dir.h"

namespace numidor {

std::filesystem::path programDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

bool enterProgramDir() {
  const auto dir = programDir();
  if (dir.empty()) return false;
  std::error_code ec;
  std::filesystem::current_path(dir, ec);
  return !ec;
}

}  // namespace numidor
