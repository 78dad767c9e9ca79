// Screen-space quads in pixels (origin bottom left), batched by texture:
// overlay images, canvas images and the glyphs of shaped text.
#pragma once

#include "platform/Assets.h"
#include "platform/Overlay.h"
#include "platform/render/GpuCache.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextShaper.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace cl::render {

class SpriteBatch {
public:
    bool Init();
    void Release();

    // Quads are gathered from Begin to End, then drawn in order by Submit.
    void Begin(GpuCache& cache, int textureUniform);
    void Quad(const Rect& r, const Rect& uv, Color c, const std::shared_ptr<Texture>& tex);
    // Shaped text whose first line's top sits at topLeft.y; each line is placed
    // within alignWidth by hAlign (0 left, 0.5 centre, 1 right).
    void Text(const text::ShapedText& st, Vec2 topLeft, float alignWidth, float hAlign, Color c);
    void End();
    // True when this frame's quads, textures and texture versions are those
    // of the last Submit: the picture would come out the same.
    bool SameAsSubmitted() const;
    void Submit();

    // Shaping results are kept while they are used, so unchanged labels are
    // not shaped again every frame.
    const text::ShapedText& Shaped(const std::string& s, int fontSize, const Font* font, FontStyle style,
                                   float lineSpacing, bool rightToLeft);
    void EndFrame();

    int quads = 0, drawCalls = 0;

private:
    struct SpriteVertex {
        float x, y, u, v, r, g, b, a;
        bool operator==(const SpriteVertex&) const = default;
    };
    // Quads in a row that share a texture: one draw.
    struct Run {
        std::shared_ptr<Texture> texture;  // null: white
        uint32_t version;
        size_t first, count;
        bool operator==(const Run&) const = default;
    };
    void Flush();

    GpuCache* cache = nullptr;
    int textureUniform = -1;
    std::vector<Run> runs;
    // What the last Submit drew (the textures are held, so no address is reused).
    std::vector<SpriteVertex> submittedVerts;
    std::vector<Run> submittedRuns;
    size_t runStart = 0;
    std::shared_ptr<Texture> current;  // null: white
    bool hasCurrent = false;
    std::vector<SpriteVertex> verts;
    unsigned vao = 0, vbo = 0;
    size_t vboCapacity = 0;
    text::GlyphAtlas atlas;

    struct CachedText { text::ShapedText shaped; long lastUsed = 0; };
    std::unordered_map<std::string, CachedText> shapedCache;
    long frame = 0;
};

}  // namespace cl::render
