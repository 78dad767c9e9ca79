/*
 * Checks the generated pictures through the texture registry: that the expected names exist, that
 * their pixels are sensible and that they come out the same each time. Pixels are read as raw
 * bytes, four to a pixel with alpha last, or as colours through GetPixel. The level map is also
 * compared with its layout table, so the marks drawn in the picture and the places given to the
 * code cannot drift apart.
 */
#include "art/Art.h"
#include "art/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace cl::art {
namespace {

TEST(Pictures, EveryPictureGeneratesAtItsSizeAndIsNotBlank) {
    // Each test here registers the art before it asks for a texture, so it can run alone. Several
    // tests in one process repeat the call, so it must stand being repeated.
    RegisterArt();
    ASSERT_GE(PictureNames().size(), 60u);
    for (auto& name : PictureNames()) {
        SCOPED_TRACE(name);
        auto t = Textures::Get(name);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Name(), name);
        EXPECT_GE(std::min(t->Width(), t->Height()), 32);
        EXPECT_LE(std::max(t->Width(), t->Height()), 512);
        const auto& px = t->Pixels();
        // The loop below steps four bytes at a time and reads ahead to the alpha, so a wrong size
        // has to end the test first.
        ASSERT_EQ(px.size(), static_cast<size_t>(t->Width()) * t->Height() * 4);
        bool differs = false, anyVisible = false;
        for (size_t i = 0; i < px.size(); i += 4) {
            // Each pixel is compared with the very first one, channel by channel. A picture that
            // varies in colour but has alpha 0 throughout passes this and is caught by the second
            // flag.
            for (int k = 0; k < 4; ++k) differs |= px[i + k] != px[k];
            anyVisible |= px[i + 3] > 0;
        }
        EXPECT_TRUE(differs) << "uniform picture";
        EXPECT_TRUE(anyVisible) << "fully transparent picture";
    }
}

TEST(Pictures, TheNamedSetIsComplete) {
    RegisterArt();
    std::vector<std::string> want = {"loading_en", "loading_ar", "door_top", "door_bottom", "health_frame",
                                     "health_fill", "crosshair", "grenade_warning", "low_health", "dead_tint",
                                     "level_map", "level_node", "level_node_done", "level_marker", "promo_frame",
                                     "panel", "palette", "blood_splat", "bullet_hole"};
    // Follows the constant, so raising the number of blood pictures also demands their textures.
    for (int i = 0; i < kBloodPictures; ++i) want.push_back("blood_" + std::to_string(i));
    for (const char* b : {"fire", "pause", "resume", "play", "left", "right", "home", "next", "retry", "video",
                          "yes", "no", "help", "blank"}) {
        want.push_back(std::string("btn_") + b);
        want.push_back(std::string("btn_") + b + "_lit");
    }
    for (auto& name : want) EXPECT_TRUE(Textures::Has(name)) << name;
}

TEST(Pictures, HeldButtonsDifferFromTheirIdleTwin) {
    RegisterArt();
    for (auto& name : PictureNames()) {
        // The lit names carry the same prefix and are skipped, or the lookup below would ask for a
        // name with the suffix twice.
        if (name.rfind("btn_", 0) != 0 || name.ends_with("_lit")) continue;
        auto idle = Textures::Get(name), lit = Textures::Get(name + "_lit");
        ASSERT_TRUE(lit) << name;
        EXPECT_EQ(idle->Width(), lit->Width());
        EXPECT_NE(idle->Pixels(), lit->Pixels()) << name;
    }
}

TEST(Pictures, EdgesAreAntiAliased) {
    RegisterArt();
    // A round button's rim passes through partly covered pixels.
    auto t = Textures::Get("btn_fire");
    // Starts at byte 3 and steps by 4, so only alpha is read. Values up to 10 or from 245 count as
    // clear or solid, which leaves the softened rim.
    int partial = 0;
    const auto& px = t->Pixels();
    for (size_t i = 3; i < px.size(); i += 4) partial += px[i] > 10 && px[i] < 245;
    EXPECT_GT(partial, 100);
    // The corners stay clear, the middle is solid.
    EXPECT_EQ(t->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(t->GetPixel(64, 64).a, 1.0f);
}

TEST(Pictures, GenerationIsDeterministic) {
    RegisterArt();
    for (const char* name : {"blood_2", "level_map", "skin_drone_1", "door_top"}) {
        // This must be a copy, and auto without a reference makes one: the cache is cleared next
        // and the texture may go with it. Without the clearing, the second lookup could return the
        // same texture and compare it with itself.
        auto first = Textures::Get(name)->Pixels();
        Textures::ClearCache();
        auto again = Textures::Get(name);
        EXPECT_EQ(first, again->Pixels()) << name;
    }
}

TEST(Pictures, LevelMapLayoutHoldsFortySeparatePlacesInOrder) {
    const auto& places = LevelMapLayout();
    ASSERT_EQ(places.size(), static_cast<size_t>(kLevelCount));
    for (size_t i = 0; i < places.size(); ++i) {
        // Places are fractions of the map's size, not pixels, so they hold for a map of any
        // resolution.
        EXPECT_GT(places[i].x, 0.0f);
        EXPECT_LT(places[i].x, 1.0f);
        EXPECT_GT(places[i].y, 0.05f);
        EXPECT_LT(places[i].y, 0.95f);
        if (i > 0) {
            EXPECT_GT(places[i].x, places[i - 1].x) << "the road runs left to right";
            EXPECT_GT(glm::length(places[i] - places[i - 1]), 0.015f);
        }
    }
    // The map shows a place mark under every level node.
    RegisterArt();
    auto map = Textures::Get("level_map");
    ASSERT_TRUE(map);
    // The map marks every place: a light centre in a dark ring.
    for (auto& p : places) {
        // Scales the fraction to pixels. On a map 512 wide, x 0.25 gives column 128 for the
        // centre, and the ring is sampled at column 132.
        float x = p.x * map->Width(), y = p.y * map->Height();
        Color centre = map->GetPixel(static_cast<int>(x), static_cast<int>(y));
        Color ring = map->GetPixel(static_cast<int>(x + 4.5f), static_cast<int>(y));
        EXPECT_GT(centre.r, 0.8f) << "no place mark at " << p.x << "," << p.y;
        // The three channels are summed, so the limit means an average brightness under 0.3.
        EXPECT_LT(ring.r + ring.g + ring.b, 0.9f) << "no ring at " << p.x << "," << p.y;
    }
}

TEST(Pictures, SkinsTileAndOverlaysDoNot) {
    RegisterArt();
    // Skins must wrap where a model's texture coordinates run past 1. On an overlay, wrapping
    // would let filtering bleed the opposite edge into the border.
    EXPECT_TRUE(Textures::Get("skin_bot_0")->repeat);
    EXPECT_FALSE(Textures::Get("btn_fire")->repeat);
}

}  // namespace
}  // namespace cl::art
