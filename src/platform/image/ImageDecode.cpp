/*
 * Turns PNG, JPEG or GIF bytes held in memory into RGBA pixels stored bottom row first.
 * DecodePicture picks a decoder from the leading bytes and yields one still, while DecodeGif
 * yields every frame as a texture with its delay. Both GIF routes run the same frame reader, which
 * draws onto one running canvas and copies it out after each frame. Failures come back as false
 * with a message in `error`, and the caller's output is assigned only once decoding has succeeded.
 */
#include "platform/image/ImageDecode.h"

#include "platform/Assets.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace cl {

namespace {

// Both bounds are inclusive: with the default limits 4096x4096 passes and 4097x1 does not. The
// area is multiplied as unsigned long long so that large sides cannot wrap, and it matters only
// when a caller sets maxPixels below maxSide squared.
bool SizeAllowed(long w, long h, const DecodeLimits& limits, std::string& error) {
    if (w <= 0 || h <= 0) {
        error = "picture has no pixels";
        return false;
    }
    if (w > limits.maxSide || h > limits.maxSide ||
        static_cast<unsigned long long>(w) * static_cast<unsigned long long>(h) > limits.maxPixels) {
        error = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " is larger than allowed";
        return false;
    }
    return true;
}

// Rows come top first from every decoder; images keep the bottom row first.
void FlipRows(Image& img) {
    const size_t stride = static_cast<size_t>(img.width) * 4;
    std::vector<uint8_t> tmp(stride);
    // Stops at half the height, since going on would swap the rows back. With 5 rows, 0 and 1
    // trade places with 4 and 3, and row 2 stays.
    for (int y = 0; y < img.height / 2; ++y) {
        uint8_t* a = &img.rgba[y * stride];
        uint8_t* b = &img.rgba[(img.height - 1 - y) * stride];
        std::memcpy(tmp.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, tmp.data(), stride);
    }
}

// ---- PNG, through libpng's simplified reader

bool DecodePng(std::string_view bytes, Image& out, std::string& error, const DecodeLimits& limits) {
    png_image png;
    // libpng requires the struct zeroed and its version set before the first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = std::string("bad PNG: ") + png.message;
        return false;
    }
    if (!SizeAllowed(png.width, png.height, limits, error)) {
        png_image_free(&png);
        return false;
    }
    // Asking for RGBA makes libpng convert greyscale, palette and 16-bit pictures too, so the
    // buffer always has 4 bytes per pixel.
    png.format = PNG_FORMAT_RGBA;
    Image img;
    img.width = static_cast<int>(png.width);
    img.height = static_cast<int>(png.height);
    img.rgba.resize(PNG_IMAGE_SIZE(png));
    // A negative row stride writes the bottom row first.
    if (!png_image_finish_read(&png, nullptr, img.rgba.data(), -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png)),
                               nullptr)) {
        error = std::string("bad PNG: ") + png.message;
        png_image_free(&png);
        return false;
    }
    out = std::move(img);
    return true;
}

// ---- JPEG, through libjpeg; its errors jump back here

struct JpegError {
    // Must stay the first member: libjpeg hands the callbacks a pointer to it, and they cast that
    // back to the whole JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool corrupt = false;
};

// libjpeg does not expect this handler to return, so it leaves by longjmp to the setjmp in
// DecodeJpeg. The text is formatted first, while the decoder state it is made from still exists.
void OnJpegError(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->jump, 1);
}

void OnJpegMessage(j_common_ptr info, int level) {
    // Level -1 is a warning about damaged data (a truncated file among them).
    auto* e = reinterpret_cast<JpegError*>(info->err);
    // Only the first warning is kept, as later ones tend to follow from it. Decoding goes on, and
    // DecodeJpeg looks at `corrupt` at the end; trace messages (level 0 and up) are dropped.
    if (level < 0 && !e->corrupt) {
        e->corrupt = true;
        (*info->err->format_message)(info, e->message);
    }
}

bool DecodeJpeg(std::string_view bytes, Image& out, std::string& error, const DecodeLimits& limits) {
    jpeg_decompress_struct info;
    auto err = std::make_unique<JpegError>();
    info.err = jpeg_std_error(&err->mgr);
    err->mgr.error_exit = OnJpegError;
    err->mgr.emit_message = OnJpegMessage;
    // Heap storage: locals changed between setjmp and longjmp would be indeterminate.
    auto img = std::make_unique<Image>();
    // Returns 0 on the direct pass and 1 when OnJpegError jumps back. It has to be armed before
    // any call that can raise an error, starting with jpeg_create_decompress.
    if (setjmp(err->jump)) {
        jpeg_destroy_decompress(&info);
        error = std::string("bad JPEG: ") + err->message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!SizeAllowed(info.image_width, info.image_height, limits, error)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg has no conversion from these colour spaces to RGB, so they are turned away here with
    // a plain message.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        error = "CMYK JPEG pictures are not supported";
        return false;
    }
    // A libjpeg-turbo extension that writes four bytes per pixel with alpha at 255, matching the
    // layout of Image.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    img->width = static_cast<int>(info.output_width);
    img->height = static_cast<int>(info.output_height);
    img->rgba.resize(static_cast<size_t>(img->width) * img->height * 4);
    // jpeg_read_scanlines advances output_scanline itself. On truncated data libjpeg warns and
    // fills in the missing part, so the loop still reaches the end.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &img->rgba[static_cast<size_t>(info.output_scanline) * img->width * 4];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Checked after finishing, because a warning can come from any stage. A damaged picture is
    // refused even though all its rows were filled.
    if (err->corrupt) {
        error = std::string("bad JPEG: ") + err->message;
        return false;
    }
    FlipRows(*img);
    out = std::move(*img);
    return true;
}

// ---- GIF, through giflib's record reader (never DGifSlurp, which reads
// every frame before anything can be checked)

struct MemoryReader {
    std::string_view bytes;
    size_t at = 0;
};

// Hands giflib at most what is left; a short count tells it the data has ended. With 10 bytes,
// `at` 8 and `want` 5, it copies 2, and the next call returns 0.
int ReadGifBytes(GifFileType* gif, GifByteType* buf, int want) {
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(std::max(want, 0)), r->bytes.size() - r->at);
    std::memcpy(buf, r->bytes.data() + r->at, n);
    r->at += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* g) const {
        int e = 0;
        DGifCloseFile(g, &e);
    }
};

std::string GifError(int code) {
    const char* s = GifErrorString(code);
    return std::string("bad GIF: ") + (s ? s : "unknown error");
}

// Composes every frame (or only the first) onto the canvas; frames come back top row first.
bool ReadGifFrames(std::string_view bytes, const DecodeLimits& limits, bool firstOnly, int& width, int& height,
                   std::vector<std::vector<uint8_t>>& frames, std::vector<float>& delays, std::string& error) {
    // Declared before `gif` so that it is destroyed after it: giflib keeps a pointer to it for
    // reading.
    MemoryReader reader{bytes};
    int code = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadGifBytes, &code));
    if (!gif) {
        error = GifError(code);
        return false;
    }
    width = gif->SWidth;
    height = gif->SHeight;
    if (!SizeAllowed(width, height, limits, error)) return false;
    const size_t frameBytes = static_cast<size_t>(width) * height * 4;
    std::vector<uint8_t> canvas(frameBytes, 0);
    std::vector<uint8_t> line;
    // These describe the next image only. A graphics control extension sets them ahead of it, and
    // they return to their defaults once that frame is done.
    int disposal = 0, transparent = -1;
    float delay = 0.1f;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            // A file cut off between frames still shows the frames it has.
            if (!frames.empty()) return true;
            error = GifError(gif->Error);
            return false;
        }
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int ext = 0;
            GifByteType* data = nullptr;
            if (DGifGetExtension(gif.get(), &ext, &data) == GIF_ERROR) {
                error = GifError(gif->Error);
                return false;
            }
            // data[0] is the block's length and the fields follow. A packed byte of 0x09 gives
            // disposal 2 with transparent index data[4]; delay bytes 44 and 1 make 300 hundredths,
            // 3 seconds.
            if (ext == GRAPHICS_EXT_FUNC_CODE && data && data[0] >= 4) {
                disposal = (data[1] >> 2) & 7;
                transparent = (data[1] & 1) ? data[4] : -1;
                const int centis = data[2] | (data[3] << 8);
                // Viewers show frames of 0 or 1 hundredths for a tenth of a second.
                delay = centis <= 1 ? 0.1f : centis / 100.0f;
            }
            // The remaining sub-blocks must be read through, until `data` turns null, before the
            // next record can be asked for.
            while (data) {
                if (DGifGetExtensionNext(gif.get(), &data) == GIF_ERROR) {
                    error = GifError(gif->Error);
                    return false;
                }
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (static_cast<int>(frames.size()) >= limits.maxFrames) {
            error = "GIF has more than " + std::to_string(limits.maxFrames) + " frames";
            return false;
        }
        // Counts the frame about to be added, before its pixels are decoded. A 4096x4096 canvas
        // takes 64 MiB a frame, so the default 256 MiB holds exactly four and the fifth is
        // refused.
        if ((frames.size() + 1) * frameBytes > limits.maxAnimationBytes) {
            error = "GIF frames take more memory than allowed";
            return false;
        }
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
            error = GifError(gif->Error);
            return false;
        }
        const GifImageDesc& d = gif->Image;
        // A frame has its own rectangle, independent of the canvas size, and `line` is sized from
        // it.
        if (!SizeAllowed(d.Width, d.Height, limits, error)) return false;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map) {
            error = "bad GIF: a frame has no colour table";
            return false;
        }
        std::vector<uint8_t> before;
        // Disposal 3 puts back the picture from before this frame, so it must be saved before
        // drawing starts.
        if (disposal == 3) before = canvas;
        line.resize(d.Width);
        // Interlaced frames come in four passes.
        static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        const int passes = d.Interlace ? 4 : 1;
        for (int p = 0; p < passes; ++p) {
            // For 10 interlaced rows the passes give 0 8, then 4, then 2 6, then 1 3 5 7 9.
            for (int row = d.Interlace ? start[p] : 0; row < d.Height; row += d.Interlace ? step[p] : 1) {
                if (DGifGetLine(gif.get(), line.data(), d.Width) == GIF_ERROR) {
                    error = GifError(gif->Error);
                    return false;
                }
                const int y = d.Top + row;
                // Skipped only after the row was read, since the compressed rows have to be
                // consumed in order even when they fall outside the canvas.
                if (y < 0 || y >= height) continue;
                for (int col = 0; col < d.Width; ++col) {
                    const int x = d.Left + col;
                    const int index = line[col];
                    // A skipped pixel leaves what earlier frames drew there. With no transparent
                    // colour the value is -1, which no index equals.
                    if (x < 0 || x >= width || index == transparent || index >= map->ColorCount) continue;
                    uint8_t* px = &canvas[(static_cast<size_t>(y) * width + x) * 4];
                    px[0] = map->Colors[index].Red;
                    px[1] = map->Colors[index].Green;
                    px[2] = map->Colors[index].Blue;
                    px[3] = 255;
                }
            }
        }
        frames.push_back(canvas);
        delays.push_back(delay);
        if (firstOnly) return true;
        // Disposal acts after the copy was taken, so it affects only the next frame. 2 clears this
        // frame's rectangle, clipped to the canvas, to transparent; values other than 2 and 3
        // leave the canvas as drawn.
        if (disposal == 2) {
            for (int y = std::max(0, d.Top); y < std::min(height, d.Top + d.Height); ++y)
                for (int x = std::max(0, d.Left); x < std::min(width, d.Left + d.Width); ++x)
                    std::memset(&canvas[(static_cast<size_t>(y) * width + x) * 4], 0, 4);
        } else if (disposal == 3) {
            canvas = std::move(before);
        }
        disposal = 0;
        transparent = -1;
        delay = 0.1f;
    }
    if (frames.empty()) {
        error = "GIF has no frames";
        return false;
    }
    return true;
}

}  // namespace

// Each length test comes first so that memcmp cannot read past the end of short input.
PictureFormat SniffPicture(std::string_view b) {
    if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return PictureFormat::Png;
    if (b.size() >= 3 && std::memcmp(b.data(), "\xFF\xD8\xFF", 3) == 0) return PictureFormat::Jpeg;
    if (b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0))
        return PictureFormat::Gif;
    return PictureFormat::Unknown;
}

bool DecodePicture(std::string_view bytes, Image& out, std::string& error, const DecodeLimits& limits) {
    switch (SniffPicture(bytes)) {
        case PictureFormat::Png: return DecodePng(bytes, out, error, limits);
        case PictureFormat::Jpeg: return DecodeJpeg(bytes, out, error, limits);
        case PictureFormat::Gif: {
            std::vector<std::vector<uint8_t>> frames;
            std::vector<float> delays;
            int w = 0, h = 0;
            if (!ReadGifFrames(bytes, limits, true, w, h, frames, delays, error)) return false;
            out.width = w;
            out.height = h;
            out.rgba = std::move(frames.front());
            FlipRows(out);
            return true;
        }
        case PictureFormat::Unknown: break;
    }
    error = "not a PNG, JPEG or GIF picture";
    return false;
}

float Animation::Length() const {
    float s = 0;
    for (float d : delays) s += d;
    return s;
}

// Reads all frames before making any texture, so an error in a late frame leaves `out` as it was.
// Each frame's buffer is moved into its Image, then flipped, because the reader returns the top
// row first.
bool DecodeGif(std::string_view bytes, Animation& out, std::string& error, const DecodeLimits& limits) {
    if (SniffPicture(bytes) != PictureFormat::Gif) {
        error = "not a GIF picture";
        return false;
    }
    std::vector<std::vector<uint8_t>> frames;
    Animation anim;
    if (!ReadGifFrames(bytes, limits, false, anim.width, anim.height, frames, anim.delays, error)) return false;
    for (size_t i = 0; i < frames.size(); ++i) {
        Image img{anim.width, anim.height, std::move(frames[i])};
        FlipRows(img);
        anim.frames.push_back(MakeTexture("gif_frame_" + std::to_string(i), std::move(img)));
    }
    out = std::move(anim);
    return true;
}

// The pixels reach the texture by swapping buffers, not by copying. The shared pointer keeps them
// alive inside the fill callback after this function's own `image` is gone.
std::shared_ptr<Texture> MakeTexture(const std::string& name, Image image) {
    auto pixels = std::make_shared<std::vector<uint8_t>>(std::move(image.rgba));
    auto tex = std::make_shared<Texture>(name, image.width, image.height, [pixels](Texture& t) {
        auto& dst = t.MutablePixels();
        dst.swap(*pixels);
        pixels->clear();
    });
    tex->Pixels();  // fill now, on the thread that decoded it
    return tex;
}

}  // namespace cl
