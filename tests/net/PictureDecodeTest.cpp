// Picture decoding: the three formats, animations with their delays and
// transparency, and hostile files that must fail cleanly.
#include "platform/Assets.h"
#include "platform/image/ImageDecode.h"
#include "support/PictureBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace cl {
namespace {

using test::GifFrame;

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};

TEST(PictureDecode, EachFormatGivesItsSizeAndColour) {
    // The tolerance is per channel, out of 255. JPEG is lossy and may shift a flat colour
    // slightly, while PNG and GIF must return it exactly.
    struct Case { const char* name; std::string bytes; PictureFormat format; int tolerance; };
    const Case cases[] = {
        {"png", test::MakePng(7, 5, kRed), PictureFormat::Png, 0},
        {"jpeg", test::MakeJpeg(16, 8, kRed), PictureFormat::Jpeg, 8},
        {"gif", test::MakeGif(9, 4, {{kRed}}), PictureFormat::Gif, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SniffPicture(c.bytes), c.format);
        Image img;
        std::string error;
        ASSERT_TRUE(DecodePicture(c.bytes, img, error)) << error;
        // Each sample has a width of its own, matching the literals in the table above, so a
        // change there must be made here too.
        const int w = c.format == PictureFormat::Png ? 7 : c.format == PictureFormat::Jpeg ? 16 : 9;
        EXPECT_EQ(img.width, w);
        // Pixels are four bytes each, so the 7 x 5 PNG needs 140. This is an ASSERT because the
        // lines below index into the data.
        ASSERT_EQ(img.rgba.size(), static_cast<size_t>(img.width) * img.height * 4);
        EXPECT_NEAR(img.rgba[0], 255, c.tolerance);
        EXPECT_NEAR(img.rgba[1], 0, c.tolerance);
        EXPECT_EQ(img.rgba[3], 255);
    }
}

TEST(PictureDecode, AnimationKeepsFramesDelaysAndTransparency) {
    // The second frame leaves column 0 transparent: the first frame shows through there.
    const std::string gif = test::MakeGif(4, 3, {{kRed, 20}, {kBlue, 0, 0}, {kGreen, 150}});
    Animation anim;
    std::string error;
    ASSERT_TRUE(DecodeGif(gif, anim, error)) << error;
    ASSERT_EQ(anim.frames.size(), 3u);
    // GIF delays are in hundredths of a second: 20 becomes 0.2 s and 150 becomes 1.5 s.
    EXPECT_FLOAT_EQ(anim.delays[0], 0.2f);
    EXPECT_FLOAT_EQ(anim.delays[1], 0.1f);  // 0 hundredths shows for a tenth, as viewers do
    EXPECT_FLOAT_EQ(anim.delays[2], 1.5f);
    // Frames are stored as complete pictures, already laid over the one before, so each can be
    // shown without replaying the earlier ones.
    EXPECT_EQ(anim.frames[1]->GetPixel(0, 0), kRed);
    EXPECT_EQ(anim.frames[1]->GetPixel(1, 0), kBlue);
    EXPECT_EQ(anim.frames[2]->GetPixel(3, 2), kGreen);
}

TEST(PictureDecode, BadAndHostilePicturesFailWithAReason) {
    const std::string png = test::MakePng(32, 32, kRed);
    const std::string jpeg = test::MakeJpeg(64, 64, kRed);
    const std::string gif = test::MakeGif(32, 32, {{kRed}, {kBlue}});
    // A GIF whose screen claims 60000 x 60000 pixels.
    std::string hugeGif = test::MakeGif(4, 4, {{kRed}});
    // The GIF header holds width in bytes 6 and 7 and height in bytes 8 and 9, low byte first.
    // 0x60 then 0xEA reads as 0xEA60, which is 60000.
    hugeGif[6] = hugeGif[8] = static_cast<char>(0x60);
    hugeGif[7] = hugeGif[9] = static_cast<char>(0xEA);
    // A PNG whose header claims 100000 x 100000 pixels (its checksum then fails too).
    std::string hugePng = png;
    // PNG numbers are stored high byte first: 0x000186A0 is 100000. The width starts at byte 16,
    // after the 8-byte signature and the length and type of the first chunk, and the height
    // follows at 20.
    const unsigned char side[4] = {0x00, 0x01, 0x86, 0xA0};
    std::memcpy(&hugePng[16], side, 4);
    std::memcpy(&hugePng[20], side, 4);
    struct Case { const char* name; std::string bytes; };
    const Case cases[] = {
        {"empty", ""},
        {"not a picture", "<html>hello</html>"},
        {"truncated png", png.substr(0, png.size() / 2)},
        {"truncated jpeg", jpeg.substr(0, jpeg.size() / 2)},
        {"truncated gif", gif.substr(0, 40)},
        {"huge gif", hugeGif},
        {"huge png", hugePng},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image img;
        std::string error;
        EXPECT_FALSE(DecodePicture(c.bytes, img, error));
        EXPECT_FALSE(error.empty());
        Animation anim;
        // Clearing the text makes sure that the second decoder gives its own reason and does not
        // pass on the first one's.
        error.clear();
        EXPECT_FALSE(DecodeGif(c.bytes, anim, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(PictureDecode, AnimationLimitsHoldAndACutTrailerKeepsWholeFrames) {
    std::vector<GifFrame> many(6, GifFrame{kRed});
    const std::string gif = test::MakeGif(8, 8, many);
    DecodeLimits limits;
    limits.maxFrames = 5;
    Animation anim;
    std::string error;
    EXPECT_FALSE(DecodeGif(gif, anim, error, limits));
    EXPECT_NE(error.find("more than 5 frames"), std::string::npos) << error;

    // Going back to the defaults lifts the five-frame limit, so that the next failure can only
    // come from the memory limit.
    limits = {};
    // This is room for three frames of 8 x 8 pixels at four bytes each, 768 bytes, while the six
    // frames need 1536.
    limits.maxAnimationBytes = 8 * 8 * 4 * 3;
    error.clear();
    EXPECT_FALSE(DecodeGif(gif, anim, error, limits));
    EXPECT_NE(error.find("memory"), std::string::npos) << error;

    // Without its last byte (the trailer) the GIF still has all its frames.
    ASSERT_TRUE(DecodeGif(gif.substr(0, gif.size() - 1), anim, error)) << error;
    // The same object went through two failed decodes before, so a count of exactly 6 also shows
    // that no frames were left over from them.
    EXPECT_EQ(anim.frames.size(), 6u);
}

}  // namespace
}  // namespace cl
