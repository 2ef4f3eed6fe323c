#pragma once

#include <filesystem>
#include <string>

namespace orvane::testsupport {

// A fresh folder for one test's files under the build tree, private to this process (ctest runs
// tests side by side) and removed when the process ends.
std::filesystem::path scratchFolder(const std::string& name);

} // namespace orvane::testsupport
