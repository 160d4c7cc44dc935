// The folder that holds the running program, from /proc/self/exe.
//
// Every program of the suite works in its own folder: the data files, the
// exchange files and the other programs are found there.
#pragma once

#include <filesystem>

namespace numidor {

// Empty path when /proc/self/exe cannot be read.
std::filesystem::path programDir();

// Makes the program folder the current folder; false when that fails.
bool enterProgramDir();

}  // namespace numidor
