/*
 * Encodes pictures of plain colour and returns the file's bytes as a string. The GIF encoder
 * writes straight into the string through a callback, the JPEG encoder fills a memory buffer that
 * is then copied, and the PNG goes through a file in a temporary folder that is read back and
 * removed. All three turn float colours into bytes with the same rounding, and only the PNG keeps
 * alpha.
 */
#include "support/PictureBytes.h"

#include "platform/window/Png.h"
#include "support/TestEngine.h"

#include <gif_lib.h>
#include <jpeglib.h>

#include <cstdio>

namespace cl::test {

namespace {
// UserData is the string handed to EGifOpen. Returning n tells giflib that the whole piece was
// written; a smaller count would count as a failure.
int WriteToString(GifFileType* gif, const GifByteType* data, int n) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), n);
    return n;
}
// Adding 0.5 before the cast rounds to the nearest byte, so 0.5 becomes 128; clamping first keeps
// 2.0 at 255 instead of overflowing.
uint8_t To8(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

std::string MakeGif(int width, int height, const std::vector<GifFrame>& frames) {
    std::string out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, WriteToString, &err);
    // Colour 0 is left for transparency; colour i + 1 is frame i's.
    GifColorType colours[256] = {};
    for (size_t i = 0; i < frames.size() && i < 255; ++i)
        colours[i + 1] = {To8(frames[i].color.r), To8(frames[i].color.g), To8(frames[i].color.b)};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    // Frame delays and transparency are extensions of the 89a format, so that version is asked
    // for.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    std::vector<GifByteType> row(width);
    for (size_t i = 0; i < frames.size(); ++i) {
        // The control block applies to the image after it, so it must be written before the image
        // descriptor. Frames are not disposed of, so a transparent column shows what the frame
        // before left there.
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.DelayTime = frames[i].delayCentis;
        gcb.TransparentColor = frames[i].transparentX >= 0 ? 0 : NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                row[x] = (x == frames[i].transparentX) ? 0 : static_cast<GifByteType>(i + 1);
            EGifPutLine(gif, row.data(), width);
        }
    }
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

std::string MakePng(int width, int height, Color color) {
    Image img;
    img.width = width;
    img.height = height;
    for (int i = 0; i < width * height; ++i)
        for (uint8_t c : {To8(color.r), To8(color.g), To8(color.b), To8(color.a)}) img.rgba.push_back(c);
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/p.png";
    std::string error;
    WritePng(path, img, error);
    std::string bytes = ReadWholeFile(path);
    RemoveTree(dir);
    return bytes;
}

std::string MakeJpeg(int width, int height, Color color) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates one itself, and the caller must free it. Pointer and
    // size are final once jpeg_finish_compress returns.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, which must be set before this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row;
    // The rows are all alike, so one is built and written again until next_scanline reaches the
    // height.
    for (int x = 0; x < width; ++x)
        for (uint8_t c : {To8(color.r), To8(color.g), To8(color.b)}) row.push_back(c);
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

}  // namespace cl::test
