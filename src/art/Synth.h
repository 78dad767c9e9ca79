// Building blocks for synthesised sound: envelopes, oscillators, filters and
// a buffer that can mix notes around a loop. Everything is deterministic.
#pragma once

#include "art/Noise.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace cl::art::synth {

constexpr int kRate = 44100;
constexpr float kTau = 6.28318530718f;

inline size_t Samples(float seconds) { return static_cast<size_t>(seconds * kRate + 0.5f); }

// Exponential decay reaching about -60 dB after `t60` seconds.
inline float Decay(float t, float t60) { return std::exp(-6.9f * t / t60); }
// Linear attack, then exponential decay.
inline float AttackDecay(float t, float attack, float t60) {
    return t < attack ? t / attack : Decay(t - attack, t60);
}

struct OnePoleLow {
    float a = 0.5f, y = 0;
    void SetCutoff(float hz) { a = 1.0f - std::exp(-kTau * hz / kRate); }
    float operator()(float x) { return y += a * (x - y); }
};

struct OnePoleHigh {
    OnePoleLow low;
    void SetCutoff(float hz) { low.SetCutoff(hz); }
    float operator()(float x) { return x - low(x); }
};

// Band-pass (constant peak gain), for formants and resonant noise.
struct BandPass {
    float b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void Set(float hz, float q) {
        float w = kTau * hz / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    float operator()(float x) {
        float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Phase accumulator; frequency may change every sample.
struct Osc {
    float phase = 0;
    float Step(float hz) {
        phase += hz / kRate;
        phase -= std::floor(phase);
        return phase;
    }
    float Sine(float hz) { return std::sin(kTau * Step(hz)); }
    float Saw(float hz) { return 2 * Step(hz) - 1; }
    float Square(float hz, float duty = 0.5f) { return Step(hz) < duty ? 1.0f : -1.0f; }
    float Triangle(float hz) { return 1 - 4 * std::abs(Step(hz) - 0.5f); }
};

// Scales so the loudest sample sits at `peak`.
void Normalize(std::vector<float>& s, float peak = 0.9f);
// Gentle saturation that keeps everything inside -1..1.
void SoftClip(std::vector<float>& s, float drive = 1.0f);
// Short fades at both ends so a one-shot starts and stops without a click.
void FadeEdges(std::vector<float>& s, float inSeconds = 0.001f, float outSeconds = 0.01f);
// Adds `src` at `offset` scaled by `gain`; wraps around the end when `wrap`.
void MixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain, bool wrap);
// Feedback echoes, for a sense of space.
void Echo(std::vector<float>& s, float delaySeconds, float feedback, float mix);

// A circular mixing buffer: notes that run past the end come back in at the
// start, so the loop joins without a seam.
class LoopBuffer {
public:
    explicit LoopBuffer(size_t length) : data(length, 0.0f) {}
    void Add(const std::vector<float>& note, size_t at, float gain) { MixInto(data, note, at, gain, true); }
    std::vector<float> data;
};

}  // namespace cl::art::synth
