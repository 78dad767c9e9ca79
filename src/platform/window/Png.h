// PNG files of RGBA8 images (rows bottom first, as GL reads them back).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cl {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // bottom row first
};

// Writes the image; false with `error` set when the file cannot be written.
bool WritePng(const std::string& path, const Image& image, std::string& error);
// Reads an 8-bit RGB or RGBA PNG (anything else is converted); false with `error` on a bad file.
bool ReadPng(const std::string& path, Image& out, std::string& error);

}  // namespace cl
