// Pictures as file bytes, made in memory for decoder and download tests.
#pragma once

#include "platform/Math.h"

#include <string>
#include <vector>

namespace cl::test {

struct GifFrame {
    Color color;            // fills the frame
    int delayCentis = 10;
    int transparentX = -1;  // one pixel left transparent, or none
};

std::string MakeGif(int width, int height, const std::vector<GifFrame>& frames);
std::string MakePng(int width, int height, Color color);
std::string MakeJpeg(int width, int height, Color color);

}  // namespace cl::test
