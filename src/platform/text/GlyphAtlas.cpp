/*
 * Rasterises glyphs on first request and packs them in rows from the bottom of one square texture
 * upward, remembering where each landed. A glyph that no longer fits empties the whole atlas and
 * is packed again from the start.
 */
#include "platform/text/GlyphAtlas.h"

#include <algorithm>

namespace cl::text {

GlyphAtlas::GlyphAtlas(int s) : size(s) {
    texture = std::make_shared<Texture>("GlyphAtlas", s, s, [](Texture& t) {
        auto& px = t.MutablePixels();
        for (size_t i = 0; i < px.size(); i += 4) { px[i] = px[i + 1] = px[i + 2] = 255; px[i + 3] = 0; }
    });
    texture->filterLinear = true;
}

void GlyphAtlas::Clear() {
    glyphs.clear();
    penX = penY = 1;
    rowHeight = 0;
    ++generation;
    auto& px = texture->MutablePixels();
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 0;
}

const AtlasGlyph& GlyphAtlas::Get(FontFace& face, uint32_t glyph) {
    // Face id in the high half, glyph index in the low: face 2, glyph 5 gives 0x200000005. The
    // same glyph at another pixel size has another face id.
    uint64_t key = (face.Id() << 32) | glyph;
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;

    AtlasGlyph g;
    FontFace::Bitmap bm;
    if (face.Render(glyph, bm) && bm.width > 0 && bm.height > 0) {
        int w = std::min(bm.width, size - 2), h = std::min(bm.height, size - 2);
        if (penX + w + 1 > size) { penX = 1; penY += rowHeight + 1; rowHeight = 0; }
        if (penY + h + 1 > size) {
            // The retry cannot recurse again: w and h are at most size - 2, which fits from pen
            // position 1.
            Clear();
            return Get(face, glyph);
        }
        // Texture rows run bottom first; the bitmap's rows run top first.
        auto& px = texture->MutablePixels();
        for (int y = 0; y < h; ++y) {
            int ty = penY + (h - 1 - y);
            for (int x = 0; x < w; ++x) px[(static_cast<size_t>(ty) * size + penX + x) * 4 + 3] = bm.pixels[y * bm.width + x];
        }
        float inv = 1.0f / size;
        g.uv = {penX * inv, penY * inv, w * inv, h * inv};
        g.offset = {static_cast<float>(bm.left), static_cast<float>(bm.top - bm.height)};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        g.empty = false;
        penX += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    // Blank or failed glyphs are stored too, with empty set, so they are not rendered again on
    // each lookup.
    return glyphs.emplace(key, g).first->second;
}

}  // namespace cl::text
