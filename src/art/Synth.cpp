/*
 * Processes whole sample buffers in place, after oscillators and filters have filled them. Order
 * matters: Normalize sets the peak that SoftClip then bends, and sound mixed in after FadeEdges
 * can bring back a jump at the ends.
 */
#include "art/Synth.h"

#include <algorithm>

namespace cl::art::synth {

void Normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    // A silent buffer stays as it is, which avoids dividing by zero.
    if (m < 1e-9f) return;
    float k = peak / m;
    for (float& v : s) v *= k;
}

void SoftClip(std::vector<float>& s, float drive) {
    // Dividing by this maps an input of 1 to 0.98 at any positive drive.
    float norm = std::tanh(drive);
    for (float& v : s) v = std::tanh(v * drive) / norm * 0.98f;
}

void FadeEdges(std::vector<float>& s, float inSeconds, float outSeconds) {
    size_t in = std::min(s.size(), Samples(inSeconds)), out = std::min(s.size(), Samples(outSeconds));
    for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

void MixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain, bool wrap) {
    if (dst.empty()) return;
    for (size_t i = 0; i < src.size(); ++i) {
        size_t j = offset + i;
        if (j >= dst.size()) {
            if (!wrap) break;
            // In a buffer of 100, index 105 lands on 5; notes longer than the loop wrap
            // repeatedly.
            j %= dst.size();
        }
        dst[j] += src[i] * gain;
    }
}

void Echo(std::vector<float>& s, float delaySeconds, float feedback, float mix) {
    // At least one sample, so that wet[i] reads only earlier entries.
    size_t d = std::max<size_t>(1, Samples(delaySeconds));
    std::vector<float> wet(s.size(), 0.0f);
    OnePoleLow damp;
    damp.SetCutoff(3000);
    // The damping sits inside the feedback path, so each repeat is duller than the one before.
    for (size_t i = d; i < s.size(); ++i) wet[i] = damp(s[i - d] + wet[i - d] * feedback);
    for (size_t i = 0; i < s.size(); ++i) s[i] += wet[i] * mix;
}

}  // namespace cl::art::synth
