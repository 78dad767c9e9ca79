/*
 * Finds the data folder by trying the environment, the installed layout and the build's source
 * tree in turn.
 */
#include "platform/DataFiles.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace cl {

namespace fs = std::filesystem;

namespace {
bool HasFile(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "levels.json", ec);
}
}  // namespace

std::string GameDataDir() {
    // Taken as given, without looking for levels.json; an empty value counts as unset.
    if (const char* env = std::getenv("COVERLINE_GAME_DATA"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For /opt/x/bin/game this gives /opt/x/share/coverline.
        const fs::path installed = exe.parent_path().parent_path() / "share" / "coverline";
        if (HasFile(installed)) return installed.string();
    }
#ifdef COVERLINE_SOURCE_DATA
    if (HasFile(COVERLINE_SOURCE_DATA)) return COVERLINE_SOURCE_DATA;
#endif
    return "data";
}

}  // namespace cl
