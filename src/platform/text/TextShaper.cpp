/*
 * Finds font files, opens them as faces at a pixel size, and turns UTF-8 into positioned glyphs.
 * Shape decodes the text, splits it into lines, gives each code point a bidi level and a face,
 * groups equal neighbours into runs, reorders the runs for display and lets HarfBuzz place their
 * glyphs. Faces belong to the single Shaper and live as long as it does, so the raw pointers in
 * shaped glyphs stay usable between calls. Available does the font search on first use, and the
 * face lookups go through it.
 */
#include "platform/text/TextShaper.h"

#include "platform/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace cl::text {

namespace {

constexpr const char* kLatinFile = "DejaVuSans.ttf";
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";
constexpr const char* kArabicFiles[] = {"NotoNaskhArabic-Regular.ttf", "NotoSansArabic-Regular.ttf",
                                        "NotoKufiArabic-Regular.ttf"};
constexpr int kDefaultSize = 16;

FT_Face Ft(void* p) { return static_cast<FT_Face>(p); }

// File name -> full path for every font under the system folders, built once.
const std::map<std::string, std::string>& FontIndex() {
    static std::map<std::string, std::string> index = [] {
        std::map<std::string, std::string> m;
        namespace fs = std::filesystem;
        for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
            std::error_code ec;
            if (!fs::is_directory(root, ec)) continue;
            for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                // emplace keeps the first path found for a name, so a file under /usr/share/fonts
                // wins over one of the same name under /usr/local/share/fonts.
                if (it->is_regular_file(ec)) m.emplace(it->path().filename().string(), it->path().string());
            }
        }
        return m;
    }();
    return index;
}

}  // namespace

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    // Continuation bytes have the top bits 10. Past the end of the string the answer is false, so
    // a truncated sequence stops without reading further.
    auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) >> 6) == 2; };
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow: 110xxxxx one, 1110xxxx two, 11110xxx three. A
        // stray continuation byte or 0xF8 and above gives -1 and costs one replacement character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For D8 B3, 0xD8 & 0x1F is 0x18, and
        // (0x18 << 6) | 0x33 gives U+0633.
        uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        size_t k = 1;
        while (static_cast<int>(k) <= extra && cont(i + k)) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k++]) & 0x3F);
        // A cut-short sequence is one replacement character, as are overlong
        // forms, surrogates and values past the last code point.
        static const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the 0x80 minimum for two bytes, so it is rejected as overlong.
        bool bad = static_cast<int>(k) <= extra || cp < least[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF;
        out.push_back(bad ? 0xFFFD : cp);
        // Only the bytes consumed are skipped, so the byte that broke a sequence is decoded afresh
        // as a possible lead byte.
        i += k;
    }
    return out;
}

bool IsArabic(uint32_t cp) {
    return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
           (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

// ---------------------------------------------------------------- FontFace

FontFace::~FontFace() {
    // The HarfBuzz font holds its own reference to the FreeType face, so both references must be
    // dropped for the face to be freed.
    if (hbFont) hb_font_destroy(static_cast<hb_font_t*>(hbFont));
    if (ftFace) FT_Done_Face(Ft(ftFace));
}

bool FontFace::HasGlyphFor(uint32_t cp) const { return FT_Get_Char_Index(Ft(ftFace), cp) != 0; }

bool FontFace::Render(uint32_t glyph, Bitmap& out) {
    FT_Face f = Ft(ftFace);
    // Takes a glyph index, as shaping produces, not a character code. The result sits in the
    // face's single glyph slot, which the next load overwrites, hence the copy into out.
    if (FT_Load_Glyph(f, glyph, FT_LOAD_DEFAULT) != 0) return false;
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = f->glyph->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = f->glyph->bitmap_left;
    out.top = f->glyph->bitmap_top;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    // FreeType rows are pitch bytes apart, which can exceed the width; the copy is packed tightly
    // at width bytes a row.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.pixels[y * out.width + x] = bm.buffer[y * bm.pitch + x];
    return true;
}

// ---------------------------------------------------------------- Shaper

Shaper& Shaper::Get() {
    static Shaper shaper;
    return shaper;
}

Shaper::Shaper() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Log::Write("text: FreeType could not start; text will not be drawn");
        lib = nullptr;
    }
    ftLibrary = lib;
}

Shaper::~Shaper() {
    // Faces must go before the library: FT_Done_FreeType destroys the faces still open, and the
    // members' own destructors would run only after this body.
    faces.clear();
    if (ftLibrary) FT_Done_FreeType(static_cast<FT_Library>(ftLibrary));
}

std::string Shaper::FindFontFile(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return {};
    std::error_code ec;
    // A name with a slash is taken as a path and checked on disk; a bare file name is looked up in
    // the index.
    if (nameOrPath.find('/') != std::string::npos)
        return std::filesystem::is_regular_file(nameOrPath, ec) ? nameOrPath : std::string{};
    auto& index = FontIndex();
    if (auto it = index.find(nameOrPath); it != index.end()) return it->second;
    return {};
}

bool Shaper::Available() {
    if (!searched) {
        // Set before the search, so a failed search is neither repeated nor logged again. Fonts
        // installed later are not noticed.
        searched = true;
        latinPath = FindFontFile(kLatinFile);
        boldPath = FindFontFile(kBoldFile);
        for (const char* f : kArabicFiles)
            if (arabicPath.empty()) arabicPath = FindFontFile(f);
        if (latinPath.empty())
            Log::Write(std::string("text: font ") + kLatinFile + " not found under /usr/share/fonts (package fonts-dejavu-core); Latin text will not be drawn");
        if (boldPath.empty()) boldPath = latinPath;
        if (arabicPath.empty())
            Log::Write("text: no Arabic font (NotoNaskhArabic or NotoSansArabic) found under /usr/share/fonts (package fonts-noto-core); Arabic text will not be drawn");
    }
    return ftLibrary && (!latinPath.empty() || !arabicPath.empty());
}

FontFace* Shaper::Open(const std::string& path, int pixelSize) {
    if (path.empty() || !ftLibrary) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    // One face per path and clamped size, so equal requests return the same pointer; Shape relies
    // on this when it compares faces. The vector holds unique_ptrs, so its growth does not move
    // the faces.
    for (auto& f : faces)
        if (f->pixelSize == pixelSize && f->path == path) return f.get();
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(ftLibrary), path.c_str(), 0, &face) != 0) {
        Log::Write("text: cannot open font " + path);
        return nullptr;
    }
    // A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    auto ff = std::unique_ptr<FontFace>(new FontFace());
    ff->path = path;
    ff->pixelSize = pixelSize;
    ff->ftFace = face;
    ff->hbFont = hb_ft_font_create_referenced(face);
    // The same load flags as in Render, so the advances used for layout come from glyphs hinted
    // like the bitmaps drawn.
    hb_ft_font_set_load_flags(static_cast<hb_font_t*>(ff->hbFont), FT_LOAD_DEFAULT);
    // FreeType gives these metrics in 64ths of a pixel: 950 becomes about 14.84.
    ff->ascender = face->size->metrics.ascender / 64.0f;
    ff->descender = face->size->metrics.descender / 64.0f;
    ff->height = face->size->metrics.height / 64.0f;
    ff->id = nextId++;
    faces.push_back(std::move(ff));
    return faces.back().get();
}

// Tries the font's own file first, then the Arabic face if the font is named so, then the bold or
// regular default. A missing or unreadable file falls through to the defaults instead of failing.
FontFace* Shaper::Latin(const Font* font, FontStyle style, int pixelSize) {
    if (!Available()) return nullptr;
    if (font && !font->file.empty()) {
        std::string p = FindFontFile(font->file);
        if (p.empty()) {
            static std::map<std::string, bool> warned;
            if (!warned[font->file]) {
                warned[font->file] = true;
                Log::Write("text: font file " + font->file + " not found; using the default face");
            }
        } else if (auto* f = Open(p, pixelSize)) {
            return f;
        }
    }
    if (font && font->name == "Arabic" && !arabicPath.empty()) return Open(arabicPath, pixelSize);
    bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic || (font && font->name == "Bold");
    const std::string& p = bold ? boldPath : latinPath;
    // With no Latin font installed, the Arabic one stands in as the primary face.
    return Open(p.empty() ? arabicPath : p, pixelSize);
}

FontFace* Shaper::Arabic(int pixelSize) {
    if (!Available()) return nullptr;
    // Without an Arabic font this yields the regular Latin face, which may be the very face Shape
    // uses as primary.
    return Open(arabicPath.empty() ? latinPath : arabicPath, pixelSize);
}

namespace {

struct Run {
    int start, length;
    int level;
    FontFace* face;
};

// Visual order of the runs of one line: from the highest level down to the
// lowest odd one, reverse every stretch of runs at that level or above.
void ReorderRuns(std::vector<Run>& runs) {
    if (runs.empty()) return;
    int maxLevel = 0, minOdd = 1000;
    for (auto& r : runs) {
        maxLevel = std::max(maxLevel, r.level);
        if (r.level % 2 == 1) minOdd = std::min(minOdd, r.level);
    }
    for (int lv = maxLevel; lv >= minOdd && lv > 0; --lv) {
        size_t i = 0;
        while (i < runs.size()) {
            if (runs[i].level < lv) { ++i; continue; }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= lv) ++j;
            std::reverse(runs.begin() + i, runs.begin() + j);
            i = j;
        }
    }
}

}  // namespace

ShapedText Shaper::Shape(const std::string& utf8, int fontSize, const Font* font, FontStyle style,
                         float lineSpacing, bool rightToLeft) {
    ShapedText out;
    int px = fontSize > 0 ? fontSize : kDefaultSize;
    FontFace* primary = Latin(font, style, px);
    // No face at all gives a result without lines and with zero size.
    if (!primary) return out;
    FontFace* arabic = Arabic(px);
    FontFace* fallback = Open(latinPath, px);

    float baseHeight = primary->Height();
    out.ascender = primary->Ascender();
    out.lineHeight = baseHeight * lineSpacing;

    std::vector<uint32_t> all = DecodeUtf8(utf8);
    // Starting with one line means empty text still has a line and its height, and a trailing
    // newline adds an empty line.
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t cp : all) {
        if (cp == '\n') lines.emplace_back();
        else if (cp != '\r') lines.back().push_back(cp);
    }

    hb_buffer_t* buf = hb_buffer_create();
    for (auto& line : lines) {
        ShapedLine shaped;
        int n = static_cast<int>(line.size());
        if (n > 0) {
            std::vector<FriBidiCharType> types(n);
            std::vector<FriBidiBracketType> brackets(n);
            std::vector<FriBidiLevel> levels(n, 0);
            fribidi_get_bidi_types(line.data(), n, types.data());
            fribidi_get_bracket_types(line.data(), n, types.data(), brackets.data());
            FriBidiParType dir = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
            // FriBidi returns 0 on failure; the whole line then gets the level of the requested
            // direction.
            if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &dir, levels.data()))
                std::fill(levels.begin(), levels.end(), rightToLeft ? 1 : 0);

            // The face for each code point: Arabic letters need a face with
            // Arabic glyphs; neutral characters stay with the face before them.
            auto faceFor = [&](uint32_t cp, FontFace* prev) -> FontFace* {
                if (IsArabic(cp)) {
                    // A dedicated Arabic face joins better than a Latin face's extras.
                    if (arabic && arabic != primary && arabic->HasGlyphFor(cp)) return arabic;
                    return primary;
                }
                FriBidiCharType t = fribidi_get_bidi_type(cp);
                bool neutral = !FRIBIDI_IS_LETTER(t);
                // Spaces, digits and punctuation follow the preceding face when it has the glyph,
                // so a space between Arabic words does not cut the run in two.
                if (neutral && prev && prev->HasGlyphFor(cp)) return prev;
                if (primary->HasGlyphFor(cp)) return primary;
                if (fallback && fallback->HasGlyphFor(cp)) return fallback;
                if (arabic && arabic->HasGlyphFor(cp)) return arabic;
                // No face has the character: the primary one draws its missing-glyph shape.
                return primary;
            };
            std::vector<Run> runs;
            FontFace* prev = nullptr;
            for (int i = 0; i < n; ++i) {
                FontFace* f = faceFor(line[i], prev);
                prev = f;
                // A run ends where the level or the face changes, because HarfBuzz shapes one
                // direction and one font at a time.
                if (!runs.empty() && runs.back().level == levels[i] && runs.back().face == f) runs.back().length++;
                else runs.push_back({i, 1, levels[i], f});
            }
            ReorderRuns(runs);

            float x = 0;
            for (auto& r : runs) {
                hb_buffer_clear_contents(buf);
                // The whole line is passed with the run's range, so letters beyond the run serve
                // as context for joining, and clusters count from the line's start.
                hb_buffer_add_codepoints(buf, line.data(), n, r.start, r.length);
                hb_buffer_set_direction(buf, r.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
                // Fills in only what is still unset, here script and language; the direction set
                // above stays.
                hb_buffer_guess_segment_properties(buf);
                hb_shape(static_cast<hb_font_t*>(r.face->HbFont()), buf, nullptr, 0);
                unsigned count = 0;
                hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
                hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
                for (unsigned g = 0; g < count; ++g) {
                    ShapedGlyph sg;
                    sg.face = r.face;
                    sg.glyph = info[g].codepoint;
                    sg.cluster = info[g].cluster;
                    // Offsets shift this glyph alone, while the advance moves the pen for those
                    // after it: 640 units move it 10 pixels. HarfBuzz returns right-to-left runs
                    // in visual order, so x grows in both directions and carries on from run to
                    // run.
                    sg.pen = {x + pos[g].x_offset / 64.0f, pos[g].y_offset / 64.0f};
                    sg.rightToLeft = r.level % 2 == 1;
                    x += pos[g].x_advance / 64.0f;
                    shaped.glyphs.push_back(sg);
                }
            }
            shaped.width = x;
        }
        out.size.x = std::max(out.size.x, shaped.width);
        out.lines.push_back(std::move(shaped));
    }
    hb_buffer_destroy(buf);
    out.size.y = baseHeight + out.lineHeight * static_cast<float>(out.lines.size() - 1);
    return out;
}

Vec2 Shaper::Measure(const std::string& utf8, int fontSize, const Font* font, float lineSpacing, FontStyle style) {
    if (style == FontStyle::Normal && font && font->name == "Bold") style = FontStyle::Bold;
    return Shape(utf8, fontSize, font, style, lineSpacing).size;
}

void Shaper::InstallMeasure() {
    // Without a usable font the measure already in place is left as it is.
    if (!Get().Available()) return;
    TextMeasure::measure = [](const std::string& t, int size, const Font* font, float spacing, FontStyle style) {
        Shaper& s = Get();
        if (!s.Available()) return TextMeasure::Estimate(t, size, font, spacing, style);
        return s.Measure(t, size, font, spacing, style);
    };
}

}  // namespace cl::text
