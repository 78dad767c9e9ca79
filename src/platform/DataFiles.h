// Files the game ships with: the `data` folder next to the executable, where
// designers keep values that are tuned rather than coded.
#pragma once

#include <string>

namespace cl {

// The shipped data folder (no trailing slash).
std::string ShippedDataDir();
// The whole file as text; false with a reason when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

}  // namespace cl
