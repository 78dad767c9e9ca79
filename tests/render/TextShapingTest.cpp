// Text shaping without a window: bidirectional order, Arabic joining and
// exact measurement.
#include "platform/Log.h"
#include "platform/Overlay.h"
#include "platform/text/TextShaper.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace cl::test {
namespace {

using text::ShapedText;
using text::Shaper;

class TextShapingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Shaper::Get().Available()) GTEST_SKIP() << "no fonts installed (fonts-dejavu-core, fonts-noto-core)";
    }
    void TearDown() override { TextMeasure::measure = &TextMeasure::Estimate; }
    ShapedText Shape(const std::string& s, bool rtl = false, float spacing = 1.0f) {
        return Shaper::Get().Shape(s, 32, nullptr, FontStyle::Normal, spacing, rtl);
    }
};

TEST_F(TextShapingTest, ArabicIsJoinedAndRightToLeft) {
    // "salam": seen, lam, alef, meem. Alone each letter takes its isolated
    // form; in the word they take joined forms (or a lam-alef ligature).
    const std::string word = "\u0633\u0644\u0627\u0645";
    ShapedText st = Shape(word);
    ASSERT_EQ(st.lines.size(), 1u);
    const auto& glyphs = st.lines[0].glyphs;
    ASSERT_GE(glyphs.size(), 3u);

    std::set<uint32_t> isolated;
    for (const char* letter : {"\u0633", "\u0644", "\u0627", "\u0645"}) {
        ShapedText one = Shape(letter);
        ASSERT_EQ(one.lines[0].glyphs.size(), 1u);
        isolated.insert(one.lines[0].glyphs[0].glyph);
    }
    int joined = 0;
    for (const auto& g : glyphs) {
        EXPECT_TRUE(g.rightToLeft);
        EXPECT_NE(g.glyph, 0u) << "missing glyph";
        joined += isolated.count(g.glyph) == 0;
    }
    EXPECT_GE(joined, 2) << "the letters kept their isolated forms";

    // Visual order left to right runs from the last letter to the first
    // (marks and ligature parts may share a place or a cluster).
    for (size_t i = 1; i < glyphs.size(); ++i) {
        EXPECT_GE(glyphs[i - 1].cluster, glyphs[i].cluster);
        EXPECT_LE(glyphs[i - 1].pen.x, glyphs[i].pen.x);
    }
    EXPECT_EQ(glyphs.front().cluster, 3u);
    EXPECT_EQ(glyphs.back().cluster, 0u);
    EXPECT_NE(glyphs.front().face->Path().find("Arabic"), std::string::npos) << glyphs.front().face->Path();
}

TEST_F(TextShapingTest, MixedDirectionsFollowTheParagraph) {
    // "abc <arabic word> def": a left-to-right paragraph keeps Latin first and
    // the Arabic word reversed in place.
    const std::string mixed = "abc \u0645\u0631\u062D\u0628\u0627 def";
    ShapedText ltr = Shape(mixed);
    const auto& g = ltr.lines[0].glyphs;
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(g.front().cluster, 0u);       // 'a' leftmost
    EXPECT_FALSE(g.front().rightToLeft);
    auto arabicBegin = std::find_if(g.begin(), g.end(), [](auto& x) { return x.rightToLeft; });
    ASSERT_NE(arabicBegin, g.end());
    EXPECT_EQ(arabicBegin->cluster, 8u);    // the word's last letter comes first on screen

    // The same text as a right-to-left paragraph: "def" ends up leftmost,
    // "abc" rightmost, each still read left to right.
    ShapedText rtl = Shape(mixed, true);
    const auto& r = rtl.lines[0].glyphs;
    ASSERT_EQ(r.size(), g.size());
    EXPECT_EQ(r.front().cluster, 10u);      // 'd'
    EXPECT_EQ(r.back().cluster, 2u);        // 'c'
    EXPECT_NEAR(rtl.size.x, ltr.size.x, 1.0f);
}

TEST_F(TextShapingTest, MeasuresLinesAndBadInput) {
    ShapedText one = Shape("Score");
    ShapedText two = Shape("Score\nLevel 12", false, 1.0f);
    ShapedText tight = Shape("Score\nLevel 12", false, 0.5f);
    EXPECT_GT(one.size.x, 0);
    EXPECT_EQ(two.lines.size(), 2u);
    EXPECT_GT(two.size.x, one.size.x);      // "Level 12" is the longer line
    EXPECT_NEAR(two.size.y, one.size.y * 2, 1.0f);
    EXPECT_NEAR(tight.size.y, one.size.y * 1.5f, 1.0f);

    ShapedText empty = Shape("");
    EXPECT_EQ(empty.size.x, 0);
    EXPECT_GT(empty.size.y, 0);             // an empty line still has a height

    // Broken UTF-8 becomes replacement characters, not a crash or lost text.
    std::vector<uint32_t> cps = text::DecodeUtf8(std::string("a\xC3") + "b\xE2\x82");  // two cut-short sequences
    ASSERT_EQ(cps.size(), 4u);
    EXPECT_EQ(cps[0], 'a');
    EXPECT_EQ(cps[1], 0xFFFDu);
    EXPECT_EQ(cps[2], 'b');
    EXPECT_EQ(cps[3], 0xFFFDu);
    EXPECT_EQ(text::DecodeUtf8("\u0633\u00E9"), (std::vector<uint32_t>{0x633, 0xE9}));
    EXPECT_EQ(text::DecodeUtf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD}));  // overlong '/'
    EXPECT_EQ(text::DecodeUtf8("\xED\xA0\x80x"), (std::vector<uint32_t>{0xFFFD, 'x'}));  // a surrogate
    EXPECT_FALSE(Shape("a\xFF" "b").lines[0].glyphs.empty());
}

TEST_F(TextShapingTest, InstalledMeasureIsExact) {
    // The estimate gives every character the same advance; real glyphs differ.
    Vec2 narrow = TextMeasure::Measure("iiii", 24, nullptr);
    Vec2 wide = TextMeasure::Measure("WWWW", 24, nullptr);
    EXPECT_EQ(narrow.x, wide.x);
    Shaper::InstallMeasure();
    narrow = TextMeasure::Measure("iiii", 24, nullptr);
    wide = TextMeasure::Measure("WWWW", 24, nullptr);
    EXPECT_LT(narrow.x * 2, wide.x);
    EXPECT_NEAR(wide.x, Shaper::Get().Shape("WWWW", 24, nullptr, FontStyle::Normal, 1.0f).size.x, 0.01f);
}

TEST_F(TextShapingTest, FontFilesResolveOrFallBack) {
    EXPECT_FALSE(Shaper::FindFontFile("DejaVuSans.ttf").empty());
    EXPECT_TRUE(Shaper::FindFontFile("NoSuchFont.ttf").empty());
    EXPECT_TRUE(Shaper::FindFontFile("/no/such/dir/font.ttf").empty());
    LogCapture log;
    Font missing{"Regular", "NoSuchFont.ttf"};
    auto* face = Shaper::Get().Latin(&missing, FontStyle::Normal, 20);
    ASSERT_NE(face, nullptr);
    EXPECT_NE(face->Path().find("DejaVuSans"), std::string::npos);
    EXPECT_TRUE(log.Contains("text: font file NoSuchFont.ttf not found; using the default face"));
    auto* bold = Shaper::Get().Latin(nullptr, FontStyle::Bold, 20);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(bold->Path().find("Bold"), std::string::npos);
}

}  // namespace
}  // namespace cl::test
