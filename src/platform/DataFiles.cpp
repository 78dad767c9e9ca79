#include "platform/DataFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace cl {

std::string ShippedDataDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "data";
    return (exe.parent_path() / "data").string();
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error = "no such file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    text = ss.str();
    return true;
}

}  // namespace cl
