/*
 * Gathers textured quads for one frame into a CPU vertex list, cuts that list into runs that share
 * a texture, and draws each run with one call. Begin resets the frame's state, Quad and Text
 * append, End closes the last run, and only then can SameAsSubmitted compare the frame with the
 * last one drawn or Submit upload it. Text reaches Quad through the glyph atlas, from layouts that
 * Shaped caches between frames and EndFrame ages out.
 */
#include "platform/render/SpriteBatch.h"

#include "platform/render/Gl.h"

#include <cmath>

namespace cl::render {

using namespace cl::gl;

bool SpriteBatch::Init() {
    GenVertexArrays(1, &vao);
    GenBuffers(1, &vbo);
    BindVertexArray(vao);
    BindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(SpriteVertex);
    EnableVertexAttribArray(0);
    VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    EnableVertexAttribArray(1);
    // A vertex is eight floats, 32 bytes: position at byte 0, texture coordinates at 8, colour at
    // 16. The offsets must follow the field order of SpriteVertex.
    VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    EnableVertexAttribArray(2);
    VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    BindVertexArray(0);
    return vao && vbo;
}

void SpriteBatch::Release() {
    if (vbo) DeleteBuffers(1, &vbo);
    if (vao) DeleteVertexArrays(1, &vao);
    vao = vbo = 0;
    // With the capacity back at 0, the first non-empty Submit after another Init allocates storage
    // for the new buffer.
    vboCapacity = 0;
}

void SpriteBatch::Begin(GpuCache& c, int uniform) {
    cache = &c;
    textureUniform = uniform;
    quads = drawCalls = 0;
    verts.clear();
    runs.clear();
    runStart = 0;
    hasCurrent = false;
}

void SpriteBatch::Quad(const Rect& r, const Rect& uv, Color c, const std::shared_ptr<Texture>& tex) {
    if (r.width == 0 || r.height == 0 || c.a <= 0) return;
    // The run must close before current changes, since Flush labels it with current. hasCurrent
    // tells "no quad yet" from a null texture, which means white.
    if (hasCurrent && current != tex) Flush();
    current = tex;
    hasCurrent = true;
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    SpriteVertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a};
    SpriteVertex d{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
    verts.insert(verts.end(), {a, b, d, a, d, e});
    ++quads;
}

void SpriteBatch::Text(const text::ShapedText& st, Vec2 topLeft, float alignWidth, float hAlign, Color c) {
    const auto& tex = atlas.GetTexture();
    for (size_t i = 0; i < st.lines.size(); ++i) {
        const auto& line = st.lines[i];
        // With top 100, ascender 15 and line height 20, the baselines fall at 85 and 65. Rounding
        // keeps glyph bitmaps on whole pixels.
        float baseline = std::round(topLeft.y - st.ascender - st.lineHeight * static_cast<float>(i));
        float x0 = std::round(topLeft.x + (alignWidth - line.width) * hAlign);
        for (const auto& g : line.glyphs) {
            const text::AtlasGlyph& ag = atlas.Get(*g.face, g.glyph);
            if (ag.empty) continue;
            Rect r{std::round(x0 + g.pen.x) + ag.offset.x, baseline + std::round(g.pen.y) + ag.offset.y, ag.size.x,
                   ag.size.y};
            Quad(r, ag.uv, c, tex);
        }
    }
}

void SpriteBatch::Flush() {
    if (verts.size() == runStart) return;
    // Storing the version makes SameAsSubmitted fail when a texture's pixels changed though the
    // quads did not.
    runs.push_back({current, current ? current->Version() : 0u, runStart, verts.size() - runStart});
    runStart = verts.size();
}

void SpriteBatch::End() {
    Flush();
    hasCurrent = false;
    current.reset();
}

bool SpriteBatch::SameAsSubmitted() const { return runs == submittedRuns && verts == submittedVerts; }

void SpriteBatch::Submit() {
    Uniform1i(textureUniform, 0);
    ActiveTexture(GL_TEXTURE0);
    BindVertexArray(vao);
    BindBuffer(GL_ARRAY_BUFFER, vbo);
    const size_t bytes = verts.size() * sizeof(SpriteVertex);
    if (bytes > vboCapacity) {
        // Room for twice the need spares a reallocation while the batch grows slowly: 1000 bytes
        // reserve 2000.
        vboCapacity = bytes * 2;
        BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());
    for (const Run& r : runs) {
        BindTexture(GL_TEXTURE_2D, r.texture ? cache->TextureFor(r.texture) : cache->WhiteTexture());
        DrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
        ++drawCalls;
    }
    BindVertexArray(0);
    submittedVerts = verts;
    submittedRuns = runs;
}

const text::ShapedText& SpriteBatch::Shaped(const std::string& s, int fontSize, const Font* font, FontStyle style,
                                            float lineSpacing, bool rightToLeft) {
    std::string key = s;
    key += '\0';
    key += std::to_string(fontSize) + ':' + std::to_string(static_cast<int>(style)) + ':' +
           std::to_string(lineSpacing) + ':' + (rightToLeft ? "r" : "l") + ':';
    if (font) key += font->name + '|' + font->file;
    auto& entry = shapedCache[key];
    // Zero marks an entry just created by the lookup; storing frame + 1 keeps a used entry above
    // zero even in frame 0.
    if (entry.lastUsed == 0)
        entry.shaped = text::Shaper::Get().Shape(s, fontSize, font, style, lineSpacing, rightToLeft);
    entry.lastUsed = frame + 1;
    return entry.shaped;
}

void SpriteBatch::EndFrame() {
    ++frame;
    if (frame % 60 != 0) return;
    for (auto it = shapedCache.begin(); it != shapedCache.end();) {
        // Checked every 60 frames: an entry last used in frame 0 holds 1, survives at 120 (age
        // 119) and goes at 180. References from Shaped to it end here.
        if (frame - it->second.lastUsed > 120) it = shapedCache.erase(it);
        else ++it;
    }
}

}  // namespace cl::render
