// Grunts and death cries: a buzzing glottal source through three formant
// band-passes, with a falling pitch, a little jitter and breath noise.
#include "art/Sounds.h"
#include "art/Synth.h"

namespace cl::art {

using namespace synth;

namespace {

struct Vowel { float f1, f2, f3; };
constexpr Vowel kUh{600, 1050, 2400}, kAh{760, 1220, 2600}, kOh{500, 850, 2450}, kEh{550, 1770, 2500};

// MakeVoiceSamples fills this by position, so moving a field here shifts the values in its brace
// lists.
struct VoiceShape {
    float length;
    float pitchStart, pitchEnd;
    Vowel from, to;      // the vowel glides across the cry
    // Decay counts from the end of the attack: grunt_0 is about 60 dB down at 0.015 + 0.25 = 0.265
    // s.
    float attack, t60;   // envelope
    float breath;        // noise share
    float rasp;          // pitch jitter
    uint32_t seed;
};

// One Rng feeds the jitter first, then the breath, for each sample; adding or reordering draws
// changes the sound of the voices.
std::vector<float> Voice(const VoiceShape& v) {
    std::vector<float> s(Samples(v.length));
    Rng rng(v.seed);
    Osc glottis;
    BandPass f1, f2, f3;
    OnePoleLow jitter;
    jitter.SetCutoff(30);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate, u = t / v.length;
        float hz = v.pitchStart + (v.pitchEnd - v.pitchStart) * u;
        // Low-passing at 30 Hz turns the noise into a slow, weak wobble, which the factor 8 brings
        // back up.
        hz *= 1.0f + v.rasp * jitter(rng.Signed()) * 8.0f;
        float saw = glottis.Saw(hz);
        float src = saw * (1 - v.breath) + rng.Signed() * v.breath;
        // Sample 0 must pass here, since an unset BandPass outputs zeros. Retuning every 32
        // samples, about 0.7 ms, keeps the filter state.
        if ((i & 31) == 0) {
            f1.Set(v.from.f1 + (v.to.f1 - v.from.f1) * u, 6);
            f2.Set(v.from.f2 + (v.to.f2 - v.from.f2) * u, 8);
            f3.Set(v.from.f3 + (v.to.f3 - v.from.f3) * u, 10);
        }
        float out = f1(src) * 1.0f + f2(src) * 0.6f + f3(src) * 0.25f;
        float env = t < v.attack ? t / v.attack : Decay(t - v.attack, v.t60);
        // The last factor falls to zero over the final 40 ms, whatever level t60 leaves.
        s[i] = out * env * std::min(1.0f, (v.length - t) / 0.04f);
    }
    // Levelling first fixes how hard SoftClip bites: a peak of 0.85 comes out near 0.91.
    Normalize(s, 0.85f);
    SoftClip(s, 1.3f);
    FadeEdges(s, 0.002f, 0.02f);
    return s;
}

// A sine falling from 70 towards 45 Hz plus low-passed noise, left unlevelled for the caller to
// scale.
std::vector<float> Thud(float length, uint32_t seed) {
    std::vector<float> s(Samples(length));
    Rng rng(seed);
    OnePoleLow lp;
    lp.SetCutoff(250);
    Osc o;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        s[i] = (o.Sine(70 - 25 * t / length) + lp(rng.Signed()) * 3.0f) * AttackDecay(t, 0.003f, 0.25f);
    }
    return s;
}

}  // namespace

std::vector<float> MakeVoiceSamples(const std::string& name) {
    if (name == "grunt_0") return Voice({0.32f, 150, 115, kUh, kUh, 0.015f, 0.25f, 0.12f, 0.004f, 201});
    if (name == "grunt_1") return Voice({0.28f, 175, 130, kEh, kUh, 0.01f, 0.2f, 0.18f, 0.006f, 202});
    if (name == "grunt_2") return Voice({0.4f, 128, 100, kOh, kUh, 0.02f, 0.3f, 0.1f, 0.008f, 203});
    if (name == "death_0") return Voice({1.0f, 190, 95, kAh, kOh, 0.04f, 0.9f, 0.12f, 0.008f, 211});
    if (name == "death_1") return Voice({0.85f, 220, 120, kEh, kAh, 0.03f, 0.7f, 0.16f, 0.01f, 212});
    if (name == "death_2") return Voice({1.2f, 165, 80, kAh, kUh, 0.05f, 1.1f, 0.1f, 0.012f, 213});
    if (name == "death_sniper") return Voice({0.9f, 140, 70, kOh, kUh, 0.03f, 0.8f, 0.2f, 0.01f, 214});
    if (name == "player_dead") {
        auto s = Voice({1.3f, 160, 72, kAh, kOh, 0.03f, 1.1f, 0.14f, 0.012f, 221});
        // The thud runs from 0.85 to 1.3 s, ending with the cry. The sum can peak at a new level,
        // so levelling follows the mix.
        MixInto(s, Thud(0.45f, 222), Samples(0.85f), 0.8f, false);
        Normalize(s, 0.9f);
        FadeEdges(s, 0.002f, 0.03f);
        return s;
    }
    return {};
}

}  // namespace cl::art
