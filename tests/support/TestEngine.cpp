/*
 * Makes and removes temporary folders and reads whole files; a folder or file that fails comes
 * back as an empty string.
 */
#include "support/TestEngine.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace cl::test {

std::string MakeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "coverline-test-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    return made ? std::string(made) : std::string();
}

void RemoveTree(const std::string& dir) {
    // With an error code passed, a failed removal does not throw during teardown.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace cl::test
