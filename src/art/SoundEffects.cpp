// Weapons, impacts, blasts, interface signals and machines.
#include "art/Sounds.h"
#include "art/Synth.h"

#include <array>
#include <functional>
#include <map>

namespace cl::art {

using namespace synth;

namespace {

// Layers a short crack, a filtered mid body, a sine thump that slides down towards 0.55 of its
// pitch, and a slower rumbling tail. For the rifle the thump heads from 90 Hz towards 49.5 Hz.
std::vector<float> Gunshot(float length, float body, float tail, float pitch, uint32_t seed) {
    std::vector<float> s(Samples(length));
    Rng rng(seed);
    OnePoleLow crackLp, bodyLp, tailLp;
    crackLp.SetCutoff(9000);
    bodyLp.SetCutoff(1400);
    tailLp.SetCutoff(600);
    Osc thump;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // One noise value feeds all three filters, so crack, body and rumble are bands of the same
        // burst. The fixed seed makes the shot identical each time.
        float n = rng.Signed();
        float crack = crackLp(n) * Decay(t, 0.03f);
        float mid = bodyLp(n) * Decay(t, body) * 1.4f;
        float low = thump.Sine(pitch * (0.55f + 0.45f * Decay(t, 0.08f))) * Decay(t, body * 1.2f) * 0.9f;
        float rumble = tailLp(n) * AttackDecay(t, 0.01f, tail) * 1.6f;
        s[i] = crack * 1.2f + mid + low + rumble;
    }
    // The peak is set first so the soft clip is driven equally hard whatever the layers added up
    // to. The fade comes last so that the finished ends are the ones brought down.
    Normalize(s, 0.95f);
    SoftClip(s, 1.6f);
    FadeEdges(s, 0.0005f, 0.05f);
    return s;
}

// Rings a set of sine partials and adds a brief high-passed noise click for the strike. The
// partials are given in Hz, and later ones in the list are quieter and die sooner.
std::vector<float> MetalHit(float length, std::vector<float> partials, float t60, uint32_t seed) {
    std::vector<float> s(Samples(length));
    Rng rng(seed);
    // An oscillator is told the frequency but not the time, so it carries its own phase, and the
    // partials cannot share one.
    std::vector<Osc> osc(partials.size());
    OnePoleHigh click;
    click.SetCutoff(2000);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate, v = 0;
        // For the fourth partial, k = 3, the decay time is divided by 2.8 and the level by 2.5.
        // With a t60 of 0.35 that partial gets 0.125 seconds.
        for (size_t k = 0; k < partials.size(); ++k)
            v += osc[k].Sine(partials[k]) * Decay(t, t60 / (1.0f + 0.6f * k)) / (1.0f + 0.5f * k);
        s[i] = v + click(rng.Signed()) * Decay(t, 0.012f) * 1.5f;
    }
    Normalize(s, 0.85f);
    FadeEdges(s);
    return s;
}

std::vector<float> WallHit() {
    std::vector<float> s(Samples(0.3f));
    Rng rng(31);
    BandPass bp;
    bp.Set(1300, 0.9f);
    OnePoleLow lp;
    lp.SetCutoff(500);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate, n = rng.Signed();
        // Debris: sparse crackles after the hit.
        float debris = (rng.Uniform() > 0.985f ? rng.Signed() : 0.0f) * Decay(t, 0.25f);
        // Band-passed noise gives the slap and low-passed noise the thud. Debris is zero except on
        // the few samples where the draw passes 0.985, about 15 in a thousand.
        s[i] = bp(n) * Decay(t, 0.06f) * 3.0f + lp(n) * Decay(t, 0.05f) * 2.0f + debris * 0.5f;
    }
    Normalize(s, 0.85f);
    FadeEdges(s);
    return s;
}

std::vector<float> HeadShot() {
    std::vector<float> s(Samples(0.4f));
    Rng rng(41);
    OnePoleLow lp;
    lp.SetCutoff(900);
    BandPass squelch;
    Osc thud;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate, n = rng.Signed();
        // The band slides from about 2300 Hz down towards 500 Hz, so the filter has to be set
        // again for every sample.
        squelch.Set(500 + 1800 * Decay(t, 0.15f), 2.5f);
        // The first 40 samples also get unfiltered noise, which sharpens the onset that the
        // filters would otherwise blur.
        s[i] = thud.Sine(110 * (0.6f + 0.4f * Decay(t, 0.05f))) * Decay(t, 0.15f) + lp(n) * Decay(t, 0.08f) * 1.5f +
               squelch(n) * AttackDecay(t, 0.01f, 0.2f) * 2.0f + (i < 40 ? rng.Signed() * 0.8f : 0.0f);
    }
    Normalize(s, 0.9f);
    FadeEdges(s);
    return s;
}

// A larger size lowers the rumble, lengthens the boom and thickens the crackle. It divides the
// cutoff, so it must be above zero.
std::vector<float> Blast(float length, float size, uint32_t seed) {
    std::vector<float> s(Samples(length));
    Rng rng(seed);
    OnePoleLow rumble1, rumble2, crackLp;
    // Size 1.6 brings the cutoff down from 180 Hz to 112.5 Hz.
    rumble1.SetCutoff(180 / size);
    rumble2.SetCutoff(300);
    crackLp.SetCutoff(5000);
    Osc sub;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate, n = rng.Signed();
        float crack = crackLp(n) * Decay(t, 0.08f);
        float boom = sub.Sine(55 * (0.5f + 0.5f * Decay(t, 0.3f * size))) * AttackDecay(t, 0.004f, 0.7f * size);
        // The noise passes two low-pass filters in a row, which leaves little level, hence the
        // large gain.
        float roar = rumble2(rumble1(n)) * AttackDecay(t, 0.02f, length * 0.8f) * 14.0f;
        // The threshold falls as size grows: size 1 lets through about 9 samples in a thousand,
        // size 1.6 about 11.
        float crackle = (rng.Uniform() > 0.995f - 0.004f * size ? rng.Signed() : 0.0f) * Decay(t, length * 0.5f);
        s[i] = crack * 1.5f + boom * 1.3f + roar + crackle * 0.35f;
    }
    Normalize(s, 0.95f);
    SoftClip(s, 2.0f);
    FadeEdges(s, 0.0005f, 0.2f);
    return s;
}

std::vector<float> Bounce() {
    std::vector<float> s(Samples(0.7f));
    // Three hops, each quieter and sooner.
    float at = 0, gain = 1;
    // The hops start at 0, 0.22 and 0.341 seconds with gains 1, 0.55 and 0.3025. The last clink
    // ends at 0.591, inside the 0.7 second buffer; more or longer hops need that length checked
    // again.
    for (int hop = 0; hop < 3; ++hop) {
        auto clink = MetalHit(0.25f, {1850, 3120, 5200}, 0.12f, 60 + hop);
        std::vector<float> thud(Samples(0.08f));
        Osc o;
        for (size_t i = 0; i < thud.size(); ++i) thud[i] = o.Sine(140) * Decay(static_cast<float>(i) / kRate, 0.05f);
        MixInto(s, clink, Samples(at), 0.6f * gain, false);
        MixInto(s, thud, Samples(at), 0.7f * gain, false);
        // The gap uses the gain of the hop just played, so this step must come before the gain is
        // reduced.
        at += 0.22f * gain;
        gain *= 0.55f;
    }
    Normalize(s, 0.85f);
    FadeEdges(s);
    return s;
}

// Beeps: (start, length, frequency) triples of a soft square.
std::vector<float> Beeps(float length, std::vector<std::array<float, 3>> beeps, float duty = 0.5f) {
    std::vector<float> s(Samples(length));
    for (auto& [start, len, hz] : beeps) {
        std::vector<float> b(Samples(len));
        Osc o;
        OnePoleLow lp;
        lp.SetCutoff(hz * 3);
        for (size_t i = 0; i < b.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            // The smallest of three ramps wins: 4 ms up, full level, then 10 ms down to zero at
            // the end. This keeps a beep from starting or stopping with a click, and the max below
            // stops rounding from turning the envelope negative.
            float env = std::min({1.0f, t / 0.004f, (len - t) / 0.01f});
            b[i] = lp(o.Square(hz, duty)) * std::max(env, 0.0f);
        }
        MixInto(s, b, Samples(start), 1.0f, false);
    }
    Normalize(s, 0.7f);
    return s;
}

std::vector<float> Click() {
    std::vector<float> s(Samples(0.06f));
    Rng rng(71);
    Osc o;
    OnePoleHigh hp;
    hp.SetCutoff(3000);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The tone falls from 1900 Hz to 1000 Hz across the 0.06 seconds, with a far shorter tick
        // of high noise on top.
        s[i] = o.Sine(1900 - 900 * t / 0.06f) * Decay(t, 0.025f) + hp(rng.Signed()) * Decay(t, 0.004f) * 0.8f;
    }
    Normalize(s, 0.75f);
    FadeEdges(s, 0.0002f, 0.005f);
    return s;
}

std::vector<float> Whiz() {
    std::vector<float> s(Samples(0.35f));
    Rng rng(81);
    BandPass bp;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate, u = t / 0.35f;
        bp.Set(2600 - 1500 * u, 6.0f);  // falls in pitch as it passes
        // Half a sine wave squeezed into the first 77% of the sound: it peaks near 0.135 seconds
        // and is practically silent from about 0.27 on.
        float env = std::sin(3.14159f * std::min(u * 1.3f, 1.0f));
        s[i] = bp(rng.Signed()) * env;
    }
    Normalize(s, 0.7f);
    FadeEdges(s);
    return s;
}

// The hum joins end to start: every partial fits a whole number of cycles
// into the loop, and the noise is cross-faded over its own seam.
std::vector<float> DroneHum() {
    // Tied to the frequencies below: over 2 seconds 118 Hz makes 236 cycles and the 31 Hz flutter
    // 62. A new length or frequency must still give whole numbers or the loop will click.
    const float length = 2.0f;
    const size_t n = Samples(length), fade = Samples(0.25f);
    std::vector<float> noise(n + fade);
    Rng rng(91);
    BandPass bp;
    bp.Set(900, 1.5f);
    for (float& v : noise) v = bp(rng.Signed());
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float tone = 0;
        const float partials[] = {118, 236, 354, 472, 590};
        // The sine is taken from the time itself, so no phase error builds up towards the seam.
        // Adding k shifts the partials so they do not all start together.
        for (int k = 0; k < 5; ++k) tone += std::sin(kTau * partials[k] * t + k) / (1.0f + k);
        float beat = 0.75f + 0.25f * std::sin(kTau * 31.0f * t);  // rotor flutter
        // The first sample is noise[n], which directly follows noise[n - 1], the last sample of
        // the loop. Over 0.25 seconds the blend moves to the start of the noise.
        float wind = i < fade ? noise[i] * (static_cast<float>(i) / fade) + noise[n + i] * (1.0f - static_cast<float>(i) / fade)
                              : noise[i];
        s[i] = tone * beat * 0.5f + wind * 0.6f;
    }
    // The ends are not faded, since that would cut a dip into the hum on each pass.
    Normalize(s, 0.6f);
    return s;
}

std::vector<float> Sweep(float length, float from, float to, int pulses) {
    std::vector<float> s(Samples(length));
    Osc o, lfo;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate, u = t / length;
        // Pitch moves by equal ratios, so a sweep from 400 to 1600 Hz is at 800 half way. Both
        // ends must be above zero.
        float hz = from * std::pow(to / from, u);
        // With 6 pulses over 0.6 seconds, the tone is on for 0.06 and off for 0.04 in turn. Zero
        // pulses leaves it on throughout.
        float gate = pulses > 0 ? (std::fmod(u * pulses, 1.0f) < 0.6f ? 1.0f : 0.0f) : 1.0f;
        s[i] = (o.Triangle(hz) * 0.7f + 0.3f * std::sin(kTau * lfo.Step(hz * 2.01f))) * gate * std::min(1.0f, (1 - u) * 8);
    }
    // Filtering after the gate also rounds off the hard on and off steps of the pulses.
    OnePoleLow lp;
    lp.SetCutoff(4000);
    for (float& v : s) v = lp(v);
    Normalize(s, 0.7f);
    FadeEdges(s);
    return s;
}

// Holds functions and not samples, so building the table costs little and a sound is computed when
// it is asked for.
const std::map<std::string, std::function<std::vector<float>()>>& Makers() {
    static const std::map<std::string, std::function<std::vector<float>()>> m = {
        {"rifle_shot", [] { return Gunshot(0.5f, 0.09f, 0.35f, 90, 11); }},
        {"sniper_shot",
         [] {
             auto s = Gunshot(1.3f, 0.14f, 0.9f, 70, 12);
             Echo(s, 0.23f, 0.35f, 0.35f);
             // The echo changes the peak and the tail, so the level and the fades are applied
             // again.
             Normalize(s, 0.95f);
             FadeEdges(s, 0.0005f, 0.1f);
             return s;
         }},
        {"bullet_whiz", Whiz},
        {"impact_wall", WallHit},
        {"impact_metal1", [] { return MetalHit(0.5f, {1210, 2740, 4130, 6020}, 0.35f, 21); }},
        {"impact_metal2", [] { return MetalHit(0.6f, {640, 1530, 2390, 3870}, 0.45f, 22); }},
        {"head_shot", HeadShot},
        {"grenade_bounce", Bounce},
        {"blast_small", [] { return Blast(1.5f, 1.0f, 51); }},
        {"blast_big", [] { return Blast(2.5f, 1.6f, 52); }},
        {"alert_beep", [] { return Beeps(0.45f, {{0.0f, 0.15f, 880}, {0.2f, 0.2f, 1320}}); }},
        {"warning_beep", [] { return Beeps(0.9f, {{0.0f, 0.18f, 1480}, {0.3f, 0.18f, 1480}, {0.6f, 0.25f, 1480}}, 0.3f); }},
        {"button_click", Click},
        {"drone_hum", DroneHum},
        {"drone_hit", [] { return MetalHit(0.3f, {2100, 3350, 5400}, 0.12f, 23); }},
        {"drone_alert", [] { return Sweep(0.9f, 400, 1600, 0); }},
        {"bot_beep", [] { return Beeps(0.25f, {{0.0f, 0.07f, 1750}, {0.1f, 0.12f, 2350}}, 0.25f); }},
        {"bot_alert", [] { return Sweep(0.6f, 1200, 1900, 6); }},
    };
    return m;
}

}  // namespace

// Synthesises the sound anew on each call, so callers that play it often should keep the result.
// An unknown name gives an empty vector.
std::vector<float> MakeEffectSamples(const std::string& name) {
    auto it = Makers().find(name);
    return it == Makers().end() ? std::vector<float>{} : it->second();
}

}  // namespace cl::art
