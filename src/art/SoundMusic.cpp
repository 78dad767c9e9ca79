// Two short looping tracks: chords, bass, an arpeggio and drums, mixed into
// a circular buffer so the end runs straight into the start.
#include "art/Sounds.h"
#include "art/Synth.h"

#include <cmath>

namespace cl::art {

using namespace synth;

namespace {

// Note 69 is 440 Hz and 12 steps double or halve the pitch, so note 57 is 220 Hz.
float Hz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// Holds the tempo, the chords and the buffer that the parts are mixed into. The buffer is exactly
// the song's length in four-beat bars: 4 bars at 96 bpm are 16 beats, or 10 seconds. Chords needs
// at least one entry per bar, as the themes index it by bar.
struct Song {
    float bpm;
    int bars;
    std::vector<std::vector<int>> chords;  // one per bar, MIDI notes (low to high)
    LoopBuffer mix;
    Song(float bpm_, int bars_, std::vector<std::vector<int>> chords_)
        : bpm(bpm_), bars(bars_), chords(std::move(chords_)), mix(Samples(bars_ * 4 * 60.0f / bpm_)) {}
    float Beat() const { return 60.0f / bpm; }
    // Positions are rounded from the song's start and not from the previous note, so rounding
    // errors do not add up over the bars.
    size_t At(float beats) const { return static_cast<size_t>(std::llround(beats * Beat() * kRate)); }
    void Add(const std::vector<float>& note, float beats, float gain) { mix.Add(note, At(beats), gain); }
};

std::vector<float> Kick() {
    std::vector<float> s(Samples(0.35f));
    Osc o;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The pitch drops quickly from about 130 Hz towards 45 Hz, which gives the drum its punch.
        s[i] = o.Sine(45 + 85 * Decay(t, 0.06f)) * Decay(t, 0.3f);
    }
    FadeEdges(s, 0.0005f, 0.02f);
    return s;
}

std::vector<float> Snare(uint32_t seed) {
    std::vector<float> s(Samples(0.25f));
    Rng rng(seed);
    OnePoleHigh hp;
    hp.SetCutoff(1200);
    Osc o;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        s[i] = hp(rng.Signed()) * Decay(t, 0.16f) * 0.8f + o.Sine(190) * Decay(t, 0.08f) * 0.6f;
    }
    FadeEdges(s, 0.001f, 0.02f);
    return s;
}

// The decay time sets the character: the level theme uses 0.03 for the closed hat and 0.12 for the
// open one. The buffer runs half as long again to hold the tail.
std::vector<float> Hat(float t60, uint32_t seed) {
    std::vector<float> s(Samples(t60 * 1.5f));
    Rng rng(seed);
    OnePoleHigh hp;
    hp.SetCutoff(7000);
    for (size_t i = 0; i < s.size(); ++i) s[i] = hp(rng.Signed()) * Decay(static_cast<float>(i) / kRate, t60);
    FadeEdges(s, 0.001f, 0.005f);
    return s;
}

// Detuned saws through a low-pass, slow attack and release.
std::vector<float> Pad(int midi, float seconds, float cutoff) {
    // The tail is added beyond the note's length, so a pad held for a bar overlaps the next chord,
    // and the last bar's tail runs into the start of the loop.
    float release = 0.4f;
    std::vector<float> s(Samples(seconds + release));
    Osc a, b;
    // Two filters in series cut the saws' upper harmonics more steeply than one would, and both
    // must keep their own state.
    OnePoleLow lp1, lp2;
    lp1.SetCutoff(cutoff);
    lp2.SetCutoff(cutoff);
    float hz = Hz(midi);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = std::min(1.0f, t / 0.2f) * (t < seconds ? 1.0f : Decay(t - seconds, release));
        // At 220 Hz the saws run at 219.34 and 220.66 Hz, so they drift in and out of step about
        // 1.3 times a second.
        s[i] = lp2(lp1(a.Saw(hz * 0.997f) + b.Saw(hz * 1.003f))) * env * 0.5f;
    }
    FadeEdges(s, 0.002f, 0.02f);
    return s;
}

std::vector<float> Bass(int midi, float seconds) {
    std::vector<float> s(Samples(seconds + 0.05f));
    Osc o, sub;
    OnePoleLow lp;
    lp.SetCutoff(600);
    float hz = Hz(midi);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The release is multiplied by the level the note had reached at its end, so the envelope
        // has no step where the two halves meet.
        float env = std::min(1.0f, t / 0.005f) * (t < seconds ? Decay(t, 1.5f) : Decay(t - seconds, 0.02f) * Decay(seconds, 1.5f));
        s[i] = (lp(o.Saw(hz)) * 0.7f + sub.Sine(hz) * 0.6f) * env;
    }
    FadeEdges(s, 0.001f, 0.01f);
    return s;
}

std::vector<float> Pluck(int midi, float t60) {
    std::vector<float> s(Samples(t60));
    Osc o, h;
    float hz = Hz(midi);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The octave overtone fades well before the main tone, so the note starts bright and
        // mellows. The 2 ms ramp avoids a click.
        s[i] = (o.Triangle(hz) + 0.3f * h.Sine(hz * 2) * Decay(t, 0.08f)) * Decay(t, t60) * std::min(1.0f, t / 0.002f);
    }
    FadeEdges(s, 0.001f, 0.01f);
    return s;
}

std::vector<float> Stab(const std::vector<int>& chord, float seconds) {
    std::vector<float> s(Samples(seconds + 0.06f));
    // The chord's notes are summed into one buffer, an octave above their written pitch.
    // Oscillator and filter are made anew for each note so that no state carries over.
    for (int midi : chord) {
        Osc o;
        OnePoleLow lp;
        lp.SetCutoff(1800);
        float hz = Hz(midi + 12);
        for (size_t i = 0; i < s.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            float env = std::min(1.0f, t / 0.004f) * (t < seconds ? Decay(t, 0.5f) : Decay(t - seconds, 0.03f) * 0.3f);
            s[i] += lp(o.Saw(hz)) * env * 0.35f;
        }
    }
    FadeEdges(s, 0.001f, 0.01f);
    return s;
}

// Levels the mix, rounds its peaks with the soft clip, then sets the final peak to 0.8. It changes
// the song's own buffer and returns a copy. The ends are left unfaded, since a fade would be heard
// at the loop point.
std::vector<float> Finish(Song& song) {
    auto& s = song.mix.data;
    Normalize(s, 1.0f);
    SoftClip(s, 1.2f);
    Normalize(s, 0.8f);
    return s;
}

std::vector<float> MenuTheme() {
    // A minor, warm and steady: Am F C G.
    Song song(96, 4, {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}});
    // The drums are rendered once and mixed in at many places, unlike the pitched parts, which are
    // made for each note.
    auto kick = Kick(), snare = Snare(301), hat = Hat(0.04f, 302);
    for (int bar = 0; bar < song.bars; ++bar) {
        float b0 = bar * 4.0f;
        const auto& chord = song.chords[bar];
        for (int note : chord) song.Add(Pad(note, 4 * song.Beat(), 1400), b0, 0.3f);
        // Drops the root two octaves, or one if it is below 55, which keeps the bass close
        // together: 57 becomes 33, 53 becomes 41 and 55 becomes 31.
        for (float beat : {0.0f, 1.5f, 2.0f, 3.0f}) song.Add(Bass(chord[0] - 24 + (chord[0] < 55 ? 12 : 0), 0.45f * song.Beat()), b0 + beat, 0.55f);
        for (int k = 0; k < 8; ++k) {
            // Over the eight half-beats this picks chord notes 0, 1, 2, 1, 1, 2, 0, 1, an octave
            // up. Chords here need three notes.
            int note = chord[(k % 4 == 3) ? 1 : k % 3] + 12;
            song.Add(Pluck(note, 0.35f), b0 + k * 0.5f, 0.22f);
        }
        for (float beat : {0.0f, 2.0f}) song.Add(kick, b0 + beat, 0.8f);
        // An extra kick in the last bar leads back into the start of the loop.
        if (bar == song.bars - 1) song.Add(kick, b0 + 2.5f, 0.6f);
        for (float beat : {1.0f, 3.0f}) song.Add(snare, b0 + beat, 0.35f);
        for (int k = 0; k < 8; ++k) song.Add(hat, b0 + k * 0.5f, k % 2 ? 0.12f : 0.2f);
    }
    return Finish(song);
}

std::vector<float> LevelTheme() {
    // D minor, driving: Dm Bb C A, Dm Bb Gm A.
    Song song(132, 8,
              {{50, 53, 57}, {46, 50, 53}, {48, 52, 55}, {45, 49, 52}, {50, 53, 57}, {46, 50, 53}, {43, 46, 50}, {45, 49, 52}});
    auto kick = Kick(), snare = Snare(311), hat = Hat(0.03f, 312), openHat = Hat(0.12f, 313);
    for (int bar = 0; bar < song.bars; ++bar) {
        float b0 = bar * 4.0f;
        const auto& chord = song.chords[bar];
        for (int note : chord) song.Add(Pad(note, 4 * song.Beat(), 900), b0, 0.16f);
        // Roots above 47 go down two octaves and the rest one, so 50 becomes 26 and 46 becomes 34.
        // The last of the eight notes jumps up an octave to push into the next bar.
        for (int k = 0; k < 8; ++k) song.Add(Bass(chord[0] - 12 - (chord[0] > 47 ? 12 : 0) + 12 * (k == 7), 0.4f * song.Beat()), b0 + k * 0.5f, 0.5f);
        for (float beat : {1.5f, 3.5f}) song.Add(Stab(chord, 0.3f * song.Beat()), b0 + beat, 0.3f);
        for (int k = 0; k < 4; ++k) song.Add(kick, b0 + k, 0.85f);
        for (float beat : {1.0f, 3.0f}) song.Add(snare, b0 + beat, 0.5f);
        // An extra snare just before the end of bars 4 and 8 marks the two halves.
        if (bar % 4 == 3) song.Add(snare, b0 + 3.75f, 0.3f);
        // The open hat falls on steps 6 and 14, beats 1.5 and 3.5, together with the chord stabs.
        for (int k = 0; k < 16; ++k) song.Add(k % 8 == 6 ? openHat : hat, b0 + k * 0.25f, k % 2 ? 0.1f : 0.18f);
    }
    return Finish(song);
}

}  // namespace

// Renders the whole track on each call, which is slow enough that the result is worth keeping.
// Other names give an empty vector.
std::vector<float> MakeMusicSamples(const std::string& name) {
    if (name == "music_menu") return MenuTheme();
    if (name == "music_level") return LevelTheme();
    return {};
}

}  // namespace cl::art
