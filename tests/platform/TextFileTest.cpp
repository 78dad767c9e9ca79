// The one reader of data and settings files: whole regular files up to a cap,
// and a plain reason, at once, for anything else at the path.
#include "platform/TextFile.h"
#include "support/BadFiles.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>

namespace cl::test {
namespace {

TEST(TextFile, ReadsWholeFilesUpToTheCapAndRefusesAnythingElse) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/f.json";
    constexpr size_t kCap = 64;
    std::string text, error;

    std::ofstream(path) << std::string(kCap, 'x');  // exactly at the cap
    EXPECT_EQ(ReadTextFile(path, kCap, text, error), TextFileRead::Ok);
    EXPECT_EQ(text, std::string(kCap, 'x'));
    EXPECT_TRUE(NotARegularFile(path).empty());

    EXPECT_EQ(ReadTextFile(dir + "/none.json", kCap, text, error), TextFileRead::Missing);
    EXPECT_EQ(error, "no such file");
    std::filesystem::create_symlink(dir + "/gone", dir + "/dangling");
    EXPECT_EQ(ReadTextFile(dir + "/dangling", kCap, text, error), TextFileRead::Missing);

    for (const BadFileCase& c : BadFileCases(kCap)) {
        SCOPED_TRACE(c.name);
        MakeBadFile(c.kind, path, kCap);
        HangGuard guard;
        Unprivileged user(c.kind);
        text = "left over";
        EXPECT_EQ(ReadTextFile(path, kCap, text, error), TextFileRead::Refused);
        EXPECT_EQ(error, c.reason);
        EXPECT_TRUE(text.empty());
        // The kind is told without opening what is there.
        const bool isFile = c.kind == BadFile::Unreadable || c.kind == BadFile::Oversized;
        EXPECT_EQ(NotARegularFile(path).empty(), isFile) << NotARegularFile(path);
    }
    RemoveTree(dir);
}

}  // namespace
}  // namespace cl::test
