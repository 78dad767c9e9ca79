// Text shaping: UTF-8 in, positioned glyphs out. Each line is split into
// bidirectional runs (FriBidi), the runs are put in visual order and each is
// shaped with HarfBuzz in its own direction, so Arabic comes out joined and
// right to left. Needs no GL: headless runs and tests use it as it is.
#pragma once

#include "platform/Math.h"
#include "platform/Overlay.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cl::text {

class FontFace;

struct ShapedGlyph {
    FontFace* face = nullptr;
    uint32_t glyph = 0;     // glyph index in the face
    Vec2 pen{0, 0};         // origin on the baseline, pixels from the line start (y up)
    uint32_t cluster = 0;   // index of the first code point of the line it came from
    bool rightToLeft = false;
};

struct ShapedLine {
    std::vector<ShapedGlyph> glyphs;  // visual order, left to right
    float width = 0;
};

struct ShapedText {
    std::vector<ShapedLine> lines;
    float ascender = 0;     // of the first line, pixels above its baseline
    float lineHeight = 0;   // baseline to baseline, line spacing applied
    Vec2 size{0, 0};        // the block's width and height
};

// One font file at one pixel size.
class FontFace {
public:
    ~FontFace();
    const std::string& Path() const { return path; }
    int PixelSize() const { return pixelSize; }
    float Ascender() const { return ascender; }
    float Descender() const { return descender; }  // negative
    float Height() const { return height; }
    bool HasGlyphFor(uint32_t codePoint) const;
    uint64_t Id() const { return id; }

    // Coverage bitmap of a glyph: rows top first, one byte a pixel.
    struct Bitmap { int width = 0, height = 0, left = 0, top = 0; std::vector<uint8_t> pixels; };
    bool Render(uint32_t glyph, Bitmap& out);

    void* HbFont() const { return hbFont; }

private:
    FontFace() = default;
    std::string path;
    int pixelSize = 16;
    float ascender = 0, descender = 0, height = 0;
    void* ftFace = nullptr;  // FT_Face
    void* hbFont = nullptr;  // hb_font_t*
    uint64_t id = 0;
    friend class Shaper;
};

class Shaper {
public:
    static Shaper& Get();
    ~Shaper();

    // False when no usable font was found (logged once); text then measures
    // by estimate and draws nothing.
    bool Available();

    // Face for a font request; style Bold picks the bold file. Null when none.
    FontFace* Latin(const Font* font, FontStyle style, int pixelSize);
    FontFace* Arabic(int pixelSize);

    // Lines split at '\n'. rightToLeft sets the paragraph direction; otherwise
    // it follows the first strong character.
    ShapedText Shape(const std::string& utf8, int fontSize, const Font* font, FontStyle style,
                     float lineSpacing, bool rightToLeft = false);
    Vec2 Measure(const std::string& utf8, int fontSize, const Font* font, float lineSpacing,
                 FontStyle style = FontStyle::Normal);

    // Installs Measure as the engine's text measure when fonts are available.
    static void InstallMeasure();

    // Where a font file is found: an absolute path, or a file name searched for
    // under the system's font folders. Empty when not found.
    static std::string FindFontFile(const std::string& nameOrPath);

private:
    Shaper();
    FontFace* Open(const std::string& path, int pixelSize);
    void* ftLibrary = nullptr;
    std::vector<std::unique_ptr<FontFace>> faces;
    std::string latinPath, boldPath, arabicPath;
    bool searched = false;
    uint64_t nextId = 1;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& s);
bool IsArabic(uint32_t codePoint);

}  // namespace cl::text
