/*
 * Synthesizes the sounds by name and measures their raw samples: length, loudness, range, and how
 * they start and end. SoundNames() drives most of the tests, so a new sound is checked as soon as
 * it is listed there, but it also needs its length in kLengths. The last two tests cover the clip
 * registry and the answer to an unknown name.
 */
#include "art/Sounds.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

namespace cl::art {
namespace {

// Lengths the game relies on (seconds): short one-shots stay short, the
// music loops last between 8 and 16 seconds.
const std::map<std::string, float> kLengths = {
    {"rifle_shot", 0.5f},     {"sniper_shot", 1.3f},   {"bullet_whiz", 0.35f},  {"impact_wall", 0.3f},
    {"impact_metal1", 0.5f},  {"impact_metal2", 0.6f}, {"head_shot", 0.4f},     {"grenade_bounce", 0.7f},
    {"blast_small", 1.5f},    {"blast_big", 2.5f},     {"grunt_0", 0.32f},      {"grunt_1", 0.28f},
    {"grunt_2", 0.4f},        {"death_0", 1.0f},       {"death_1", 0.85f},      {"death_2", 1.2f},
    {"death_sniper", 0.9f},   {"player_dead", 1.3f},   {"alert_beep", 0.45f},   {"warning_beep", 0.9f},
    {"button_click", 0.06f},  {"drone_hum", 2.0f},     {"drone_hit", 0.3f},     {"drone_alert", 0.9f},
    {"bot_beep", 0.25f},      {"bot_alert", 0.6f},     {"music_menu", 10.0f},   {"music_level", 14.545f},
};

TEST(Sounds, EveryClipIsAudibleInRangeAndOfItsLength) {
    // Equal sizes, together with the lookup of each name below, keep the table free of entries for
    // sounds that no longer exist.
    ASSERT_EQ(SoundNames().size(), kLengths.size());
    for (auto& name : SoundNames()) {
        SCOPED_TRACE(name);
        auto clip = MakeSound(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->SampleRate(), 44100);
        // Stops here for a missing entry, since at() would throw.
        ASSERT_TRUE(kLengths.count(name));
        EXPECT_NEAR(clip->Length(), kLengths.at(name), 0.01f);
        double energy = 0;
        float peak = 0;
        for (float v : clip->Samples()) {
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_LE(std::abs(v), 1.0f);
            energy += v * v;
            peak = std::max(peak, std::abs(v));
        }
        // This is the root mean square, which the peak cannot replace: one sample at 1.0 in a
        // silent second gives a peak of 1 but only 1 / sqrt(44100), about 0.005, here.
        EXPECT_GT(std::sqrt(energy / clip->Samples().size()), 0.02) << "too quiet";
        EXPECT_GT(peak, 0.5f);
    }
    EXPECT_GE(kLengths.at("music_menu"), 8.0f);
    EXPECT_LE(kLengths.at("music_level"), 16.0f);
}

TEST(Sounds, LoopsJoinWithoutAClickAndOneShotsEndInSilence) {
    for (auto& name : SoundNames()) {
        SCOPED_TRACE(name);
        // auto copies the samples, so they outlast the clip, whose handle goes away with this
        // statement.
        auto s = MakeSound(name)->Samples();
        ASSERT_GT(s.size(), 2u);
        if (IsLoopSound(name)) {
            // The join is no bigger a step than the clip takes anywhere inside.
            float biggest = 0;
            for (size_t i = 1; i < s.size(); ++i) biggest = std::max(biggest, std::abs(s[i] - s[i - 1]));
            // On repeat the last sample is followed by the first, so this is one more step in the
            // wave. The fixed limit matters for noisy clips, whose own steps may be large.
            float seam = std::abs(s.front() - s.back());
            EXPECT_LT(seam, 0.05f);
            EXPECT_LE(seam, biggest);
        } else {
            // Silence follows a one-shot, so whatever level is left at the end becomes a sudden
            // jump to zero.
            EXPECT_LT(std::abs(s.back()), 1e-3f) << "ends on a click";
            EXPECT_LT(std::abs(s.front()), 0.05f) << "starts on a click";
        }
    }
    EXPECT_TRUE(IsLoopSound("music_menu"));
    EXPECT_FALSE(IsLoopSound("rifle_shot"));
}

TEST(Sounds, SynthesisIsDeterministic) {
    for (auto& name : SoundNames()) {
        auto a = MakeSound(name), b = MakeSound(name);
        ASSERT_EQ(a->Samples().size(), b->Samples().size()) << name;
        // Compares bit for bit. The sizes must match first, because the byte count comes from a
        // alone but is read from both.
        EXPECT_EQ(0, std::memcmp(a->Samples().data(), b->Samples().data(), a->Samples().size() * sizeof(float))) << name;
    }
}

TEST(Sounds, VariantsSoundDifferent) {
    auto differ = [](const std::string& a, const std::string& b) {
        auto x = MakeSound(a)->Samples(), y = MakeSound(b)->Samples();
        return x != y;
    };
    EXPECT_TRUE(differ("grunt_0", "grunt_1"));
    EXPECT_TRUE(differ("death_0", "death_2"));
    EXPECT_TRUE(differ("impact_metal1", "impact_metal2"));
    EXPECT_TRUE(differ("blast_small", "blast_big"));
}

TEST(Sounds, RegistryServesEachClipOnceMade) {
    RegisterSounds();
    for (auto& name : SoundNames()) EXPECT_TRUE(Clips::Has(name)) << name;
    auto first = Clips::Get("button_click");
    ASSERT_TRUE(first);
    // The same object must come back, not an equal clip synthesized again.
    EXPECT_EQ(first, Clips::Get("button_click"));
    EXPECT_EQ(first->Name(), "button_click");
}

TEST(Sounds, UnknownNameIsReportedAndGivesNothing) {
    // Must exist before the call, so that it catches the message.
    LogCapture log;
    EXPECT_EQ(MakeSound("kazoo"), nullptr);
    EXPECT_TRUE(log.Contains("Unknown sound kazoo"));
}

}  // namespace
}  // namespace cl::art
