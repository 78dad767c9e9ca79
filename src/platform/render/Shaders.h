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
const ProgramSource& DepthProgram();   // shadow map
const ProgramSource& SpriteProgram();  // overlay, canvas and text quads

// The lines that start a shader of the given stage for desktop GL or GLES.
std::string ShaderPrefix(bool gles, bool fragment);

// Compiles and links a program in the current context; 0 with a log line on failure.
unsigned CompileProgram(const ProgramSource& src, bool gles);

}  // namespace cl::render
