// Resource data made by the game's own code: textures, meshes, fonts and sound
// clips. Pixels and samples are produced on first use, so a headless run that
// never draws never pays for them.
#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cl {

class Texture {
public:
    using Generator = std::function<void(Texture&)>;  // fills pixels (RGBA8, bottom row first)
    Texture(std::string name, int width, int height, Generator gen = {});
    const std::string& Name() const { return name; }
    int Width() const { return width; }
    int Height() const { return height; }
    // Generates on first call.
    const std::vector<uint8_t>& Pixels();
    std::vector<uint8_t>& MutablePixels();  // bumps the version: the renderer re-uploads
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y);
    uint32_t Version() const { return version; }
    bool filterLinear = true;
    bool repeat = false;

private:
    std::string name;
    int width, height;
    Generator generator;
    std::vector<uint8_t> pixels;
    uint32_t version = 1;
    bool generated = false;
};

struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
    Color color = Color::White();
};

class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles
    uint32_t version = 1;           // bump after editing
    Vec3 BoundsMin() const;
    Vec3 BoundsMax() const;
};

struct Font {
    std::string name;       // "Regular", "Bold", "Arabic"
    std::string file;       // font file the text renderer loads; empty: the default face
};

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    const std::string& Name() const { return name; }
    int SampleRate() const { return sampleRate; }
    const std::vector<float>& Samples() const { return samples; }  // mono, -1..1
    float Length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }

private:
    std::string name;
    int sampleRate;
    std::vector<float> samples;
};

// Named resources, made by registered factories on first request.
template <typename T>
class AssetRegistry {
public:
    using Factory = std::function<std::shared_ptr<T>()>;
    static void Register(const std::string& name, Factory f) { Factories()[name] = std::move(f); }
    static std::shared_ptr<T> Get(const std::string& name) {
        auto& cache = Cache();
        if (auto it = cache.find(name); it != cache.end()) return it->second;
        auto f = Factories().find(name);
        if (f == Factories().end()) return nullptr;
        auto made = f->second();
        cache[name] = made;
        return made;
    }
    static bool Has(const std::string& name) { return Factories().count(name) > 0; }
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto& [k, v] : Factories()) out.push_back(k);
        return out;
    }
    static void ClearCache() { Cache().clear(); }

private:
    static std::map<std::string, Factory>& Factories() { static std::map<std::string, Factory> m; return m; }
    static std::map<std::string, std::shared_ptr<T>>& Cache() { static std::map<std::string, std::shared_ptr<T>> m; return m; }
};

using Textures = AssetRegistry<Texture>;
using Meshes = AssetRegistry<Mesh>;
using Clips = AssetRegistry<AudioClip>;
using Fonts = AssetRegistry<Font>;

}  // namespace cl
