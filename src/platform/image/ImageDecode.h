// Decoding pictures that come from outside (a download, a file): PNG, JPEG
// and GIF, still or animated. Hostile input fails cleanly: every decoder
// checks the picture's size before it allocates, animations stop at a frame
// limit and a memory limit, and a truncated file is an error, never a crash.
#pragma once

#include "platform/window/Png.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cl {

class Texture;

struct DecodeLimits {
    int maxSide = 4096;                  // pixels, width or height
    size_t maxPixels = 4096 * 4096;      // one picture
    int maxFrames = 500;                 // an animation
    size_t maxAnimationBytes = 256u << 20;  // all frames of an animation, decoded
};

enum class PictureFormat { Unknown, Png, Jpeg, Gif };

// Told by the first bytes, not by a name.
PictureFormat SniffPicture(std::string_view bytes);

// A still picture; a GIF gives its first frame. False with `error` set on a
// bad or too large picture.
bool DecodePicture(std::string_view bytes, Image& out, std::string& error, const DecodeLimits& limits = {});

struct Animation {
    int width = 0, height = 0;
    std::vector<std::shared_ptr<Texture>> frames;
    std::vector<float> delays;  // seconds each frame stays, one per frame
    float Length() const;
};

// Every frame of a GIF, composed as a viewer shows them (disposal and
// transparency applied). A GIF with no frame, too many, or frames too large
// is an error.
bool DecodeGif(std::string_view bytes, Animation& out, std::string& error, const DecodeLimits& limits = {});

// A texture holding the picture's pixels.
std::shared_ptr<Texture> MakeTexture(const std::string& name, Image image);

}  // namespace cl
