/*
 * Holds the pixel, bounds and clip code behind the resource types. A texture fills its pixels when
 * they are first asked for, and its reads and writes of pixels go through that step.
 */
#include "platform/Assets.h"

#include <algorithm>

namespace cl {

Texture::Texture(std::string n, int w, int h, Generator gen)
    : name(std::move(n)), width(w), height(h), generator(std::move(gen)) {}

const std::vector<uint8_t>& Texture::Pixels() {
    if (!generated) {
        // Set before the generator runs, because the generator may call SetPixel or MutablePixels,
        // which would otherwise start generation again without end.
        generated = true;
        // Opaque white, for whatever the generator leaves untouched.
        pixels.assign(static_cast<size_t>(width) * height * 4, 255);
        if (generator) generator(*this);
    }
    return pixels;
}

std::vector<uint8_t>& Texture::MutablePixels() {
    Pixels();
    ++version;
    return pixels;
}

void Texture::SetPixel(int x, int y, Color c) {
    // Writes outside the texture are dropped, whereas GetPixel reads the nearest edge pixel. The
    // version is not changed here; MutablePixels does that.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    if (!generated) Pixels();
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 128, not 127.
    auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = to8(c.r); p[1] = to8(c.g); p[2] = to8(c.b); p[3] = to8(c.a);
}

Color Texture::GetPixel(int x, int y) {
    const auto& px = Pixels();
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Vec3 Mesh::BoundsMin() const {
    Vec3 m(1e30f);
    for (auto& v : vertices) m = glm::min(m, v.position);
    return vertices.empty() ? Vec3(0) : m;
}

Vec3 Mesh::BoundsMax() const {
    Vec3 m(-1e30f);
    for (auto& v : vertices) m = glm::max(m, v.position);
    return vertices.empty() ? Vec3(0) : m;
}

AudioClip::AudioClip(std::string n, int rate, std::vector<float> s)
    : name(std::move(n)), sampleRate(rate), samples(std::move(s)) {}

}  // namespace cl
