// The renderer's GPU programs. Each is written once in the common subset of
// GLSL 3.30 and GLSL ES 3.00; only the first lines differ by target.
#pragma once

#include <string>

namespace cl::render {

struct ProgramSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

const ProgramSource& MeshProgram();    // lit, flat and unlit materials; shadows; point lights
const ProgramSource& UpscaleProgram(); // the scaled 3D picture drawn over the whole window
const ProgramSource& ComposeProgram(); // the same with the interface's picture laid over it

// Which mesh program: the material's shading, whether the frame has a shadow
// map, how many point lights it has (0 to 4), and how many filtered lookups
// soften a shadow's edge (4, or 1 where each texel read costs CPU time).
struct MeshVariant {
    int shading = 0;  // 0 lit, 1 flat, 2 unlit
    bool shadows = false;
    int pointLights = 0;
    int shadowTaps = 4;
};
// The lines that select a variant; they go after the version line.
std::string MeshVariantDefines(const MeshVariant& v);
const ProgramSource& DepthProgram();   // shadow map
const ProgramSource& SpriteProgram();  // overlay, canvas and text quads

// The lines that start a shader of the given stage for desktop GL or GLES.
std::string ShaderPrefix(bool gles, bool fragment);

// Compiles and links a program in the current context; 0 with a log line on failure.
// `defines` go between the version line and the program's text.
unsigned CompileProgram(const ProgramSource& src, bool gles, const std::string& defines = "");

}  // namespace cl::render
