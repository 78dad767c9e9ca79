// Rasterised glyphs packed into one texture (white, coverage in alpha), as
// the renderer draws text. The atlas is an ordinary engine texture: the
// renderer re-uploads it when its version changes.
#pragma once

#include "platform/Assets.h"
#include "platform/text/TextShaper.h"

#include <memory>
#include <unordered_map>

namespace cl::text {

struct AtlasGlyph {
    Rect uv;          // in 0..1, bottom-left origin like every texture
    Vec2 offset;      // bottom-left of the bitmap from the pen position, pixels (y up)
    Vec2 size;        // pixels
    bool empty = true;
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 1024);
    // Packs the glyph on first use. When the atlas is full it starts over;
    // Generation() then changes and glyphs looked up earlier are stale.
    const AtlasGlyph& Get(FontFace& face, uint32_t glyph);
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    uint32_t Generation() const { return generation; }
    void Clear();

private:
    std::shared_ptr<Texture> texture;
    int size;
    int penX = 1, penY = 1, rowHeight = 0;
    uint32_t generation = 0;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs;
};

}  // namespace cl::text
