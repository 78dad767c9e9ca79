/*
 * Writes small pictures to PNG files in a temporary folder and reads them back, comparing size and
 * bytes. The failure cases share one error string and expect a false result, with a message
 * checked for most of them.
 */
#include "platform/window/Png.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>

namespace cl::test {
namespace {

TEST(PngTest, RoundTripKeepsPixelsAndRowOrder) {
    std::string dir = MakeTempDir();
    Image img;
    img.width = 5;
    img.height = 3;
    // Red follows the column, green and alpha the row, so a flipped row or swapped channel changes
    // the bytes: pixel (4, 2) is 200, 200, 7, 202.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.rgba.insert(img.rgba.end(), {uint8_t(x * 50), uint8_t(y * 100), uint8_t(7), uint8_t(200 + y)});
    std::string err;
    ASSERT_TRUE(WritePng(dir + "/a.png", img, err)) << err;
    Image back;
    ASSERT_TRUE(ReadPng(dir + "/a.png", back, err)) << err;
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, img.rgba);
    RemoveTree(dir);
}

TEST(PngTest, BadFilesAreReportedNotThrown) {
    std::string dir = MakeTempDir();
    std::string err;
    Image img;
    EXPECT_FALSE(ReadPng(dir + "/missing.png", img, err));
    EXPECT_NE(err.find("cannot open"), std::string::npos);

    std::ofstream(dir + "/text.png") << "not a picture";
    EXPECT_FALSE(ReadPng(dir + "/text.png", img, err));
    EXPECT_NE(err.find("is not a PNG"), std::string::npos);

    // A real header cut short: libpng's error comes back as a message.
    Image small;
    small.width = small.height = 64;
    small.rgba.assign(64 * 64 * 4, 90);
    ASSERT_TRUE(WritePng(dir + "/whole.png", small, err));
    std::ifstream in(dir + "/whole.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The signature takes 8 bytes and the IHDR chunk 25, so 40 bytes end 7 bytes into the next
    // chunk. The unnamed stream closes at the end of the statement, which puts the bytes on disk
    // before the read.
    std::ofstream(dir + "/cut.png", std::ios::binary) << bytes.substr(0, 40);
    // Cleared so that a message found below can only come from this read.
    err.clear();
    EXPECT_FALSE(ReadPng(dir + "/cut.png", img, err));
    EXPECT_FALSE(err.empty());

    EXPECT_FALSE(WritePng(dir + "/no/such/folder/x.png", small, err));
    EXPECT_NE(err.find("cannot open"), std::string::npos);
    EXPECT_FALSE(WritePng(dir + "/empty.png", Image{}, err));
    RemoveTree(dir);
}

}  // namespace
}  // namespace cl::test
