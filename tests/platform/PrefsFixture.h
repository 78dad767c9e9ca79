// A temporary data folder for each preference-store test, with the store
// closed around it and its log lines kept off standard output.
#pragma once

#include "platform/Log.h"
#include "platform/Prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace cl::test {

// A file that is missing or cannot be opened gives an empty string, not an error.
inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Close();
        savedEcho = Log::echoToStdout;
        Log::echoToStdout = false;
        std::string pattern = (std::filesystem::temp_directory_path() / "coverline-prefs-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so the pattern must be a writable
        // string; it is copied to dir only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The store is closed before its folder is deleted, so that no open connection is left on
        // removed files.
        Prefs::Close();
        Prefs::SetBusyTimeout(-1);
        Log::echoToStdout = savedEcho;
        std::error_code ec;
        // A test may have taken write permission from the folder, and without it the entries
        // inside could not be removed. Errors go to ec, so these calls report no failure by
        // throwing.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path Db() const { return dir / "prefs.db"; }
    std::filesystem::path Aside(int n) const { return dir / ("prefs.db.corrupt-" + std::to_string(n)); }

    std::filesystem::path dir;
    bool savedEcho = true;
};

}  // namespace cl::test
