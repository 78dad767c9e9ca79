// Whether a mesh may have its back faces culled: a closed surface (every
// edge met by one triangle each way) whose triangles are wound outward, so
// from outside no back face can ever be seen. Open sheets (a ground, a
// one-sided plane), meshes wound inside out and sheets that enclose nothing
// (a two-sided quad) are drawn with both faces.
#pragma once

#include "platform/Assets.h"

namespace cl::render {

bool ClosedOutward(const Mesh& mesh);

}  // namespace cl::render
