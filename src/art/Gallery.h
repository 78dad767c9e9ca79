// The art gallery: one scene that lays out every model in every pose and
// skin, the effects, and the interface pictures, for reviewing the art in a
// single 1280 x 720 frame. Reached with --scene Gallery.
#pragma once

namespace cl::art {

void BuildGalleryScene();
void RegisterGalleryScene();

// Where the gallery puts things, for tests: the 3D rows and the picture strip.
constexpr float kGalleryColumnStep = 1.4f;
constexpr float kGalleryRowStep = 2.0f;
constexpr int kGalleryWidth = 1280;

}  // namespace cl::art
