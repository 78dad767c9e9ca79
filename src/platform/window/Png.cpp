/*
 * Writes and reads 8-bit RGBA images as PNG files through libpng. Image keeps its bottom row first
 * while PNG stores the top row first, so both directions flip by pointing libpng at the rows in
 * reverse, without moving pixels. libpng reports failure by a long jump back to the setjmp in each
 * function, which frees the libpng structs and returns false with the message in error.
 */
#include "platform/window/Png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace cl {

namespace {
struct FileCloser { void operator()(FILE* f) const { if (f) std::fclose(f); } };
using File = std::unique_ptr<FILE, FileCloser>;

// libpng requires that this handler does not return. The error pointer is the caller's string,
// handed over when the struct was created.
void OnPngError(png_structp png, png_const_charp msg) {
    auto* err = static_cast<std::string*>(png_get_error_ptr(png));
    if (err) *err = msg;
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}
}  // namespace

bool WritePng(const std::string& path, const Image& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
        error = "empty image";
        return false;
    }
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        error = "cannot open " + path + " for writing: " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        error = "libpng could not start";
        return false;
    }
    // Built before setjmp, so a jump back does not skip its destructor; the same holds for the
    // file.
    std::vector<png_bytep> rows(image.height);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);  // screenshots: fast beats small
    // For height 3, PNG row 0 points at image row 2. The cast is needed because libpng takes
    // non-const rows, though writing only reads them.
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(&image.rgba[static_cast<size_t>(image.height - 1 - y) * image.width * 4]);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now. Without the flush, a full disk would show up
    // first in fclose, whose result is dropped.
    if (std::fflush(f.get()) != 0 || std::ferror(f.get())) {
        error = "write error on " + path;
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, Image& out, std::string& error) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    unsigned char sig[8];
    if (std::fread(sig, 1, 8, f.get()) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
        error = path + " is not a PNG file";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "libpng could not start";
        return false;
    }
    // Heap objects: locals changed between setjmp and longjmp would be indeterminate.
    auto img = std::make_unique<Image>();
    auto rows = std::make_unique<std::vector<png_bytep>>();
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = path + ": " + error;
        return false;
    }
    png_init_io(png, f.get());
    // The signature check already consumed eight bytes, so libpng must be told not to expect them.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    // These steps bring each PNG colour type to four bytes a pixel: palettes and low-bit grey are
    // expanded, 16 bits cut to 8, grey turned to RGB, and opaque alpha added where there is none.
    // The buffer size below depends on this.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    img->width = static_cast<int>(png_get_image_width(png, info));
    img->height = static_cast<int>(png_get_image_height(png, info));
    img->rgba.resize(static_cast<size_t>(img->width) * img->height * 4);
    rows->resize(img->height);
    for (int y = 0; y < img->height; ++y)
        (*rows)[y] = &img->rgba[static_cast<size_t>(img->height - 1 - y) * img->width * 4];
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    // The caller's image is replaced only after the whole file was read; on failure it keeps its
    // old content.
    out = std::move(*img);
    return true;
}

}  // namespace cl
