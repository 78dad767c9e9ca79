/*
 * Holds the GLSL texts of the renderer's programs and builds GL programs from them. The accessors
 * hand out a name with a vertex and a fragment text, neither of which has a version line.
 * CompileProgram puts ShaderPrefix and the caller's defines in front, compiles each stage through
 * CompileStage and links the two. The mesh texts test macros, so they need the lines from
 * MeshVariantDefines; the other programs use none. Compiling needs a current GL context, and the
 * caller owns the program it gets back.
 */
#include "platform/render/Shaders.h"

#include "platform/Log.h"
#include "platform/render/Gl.h"

#include <vector>

namespace cl::render {

using namespace cl::gl;

// GLSL wants `#version` ahead of everything but blanks and comments, so this text must come first.
// GLSL ES gives fragment shaders no default float precision and shadow samplers none at all, which
// is why they are declared here.
std::string ShaderPrefix(bool gles, bool fragment) {
    if (!gles) return "#version 330 core\n";
    std::string p = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    if (fragment) p += "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
    return p;
}

namespace {

// The attribute locations are fixed here, so vertex arrays must feed position, normal, uv and
// colour at 0 to 3. Texture coordinates are scaled before they are shifted: u 0.5 with scale 2 and
// offset 0.25 gives 1.25. The normal is not unit length here; the lit fragment code normalises it
// after interpolation. With SHADOWS 0 `uLightViewProj` goes unused, its location may be -1, and GL
// ignores values set there.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
#if SHADOWS
out vec4 vLightClip;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUv = aUv * uTexScale + uTexOffset;
    vColor = aColor;
#if SHADOWS
    vLightClip = uLightViewProj * world;
#endif
    gl_Position = uViewProj * world;
}
)";

// Compiled once per variant: SHADING (0 lit, 1 flat, 2 unlit), SHADOWS (0 or
// 1), SHADOW_TAPS (1 or 4) and POINT_LIGHTS (0 to 4) are defined ahead of this text, so a fragment
// runs only the lighting its material and the frame's lights need. On a
// software renderer the fragment code is most of the frame.
const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
#if SHADOWS
in vec4 vLightClip;
#endif
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uTexture;
uniform vec3 uLightDir;      // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCameraPos;
#if SHADOWS
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
#endif
#if POINT_LIGHTS > 0
uniform vec4 uPointPos[POINT_LIGHTS];   // xyz position, w range
uniform vec4 uPointColor[POINT_LIGHTS];
#endif
out vec4 fragColor;

#if SHADOWS
float Shadow(vec3 n) {
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, -uLightDir), 0.0, 1.0);
    p.z -= 0.0015 + 0.004 * slope;
#if SHADOW_TAPS == 1
    // One filtered lookup: the comparison of the four texels around p,
    // blended. Harder edges than four, for a quarter of the texel reads.
    return texture(uShadowMap, p);
#else
    float s = 0.0;
    s += texture(uShadowMap, p + vec3(-0.5, -0.5, 0.0) * uShadowTexel);
    s += texture(uShadowMap, p + vec3( 0.5, -0.5, 0.0) * uShadowTexel);
    s += texture(uShadowMap, p + vec3(-0.5,  0.5, 0.0) * uShadowTexel);
    s += texture(uShadowMap, p + vec3( 0.5,  0.5, 0.0) * uShadowTexel);
    return s * 0.25;
#endif
}
#endif

void main() {
    vec4 base = uColor * vColor * texture(uTexture, vUv);
#if SHADING == 2
    fragColor = vec4(base.rgb + uEmission.rgb, base.a);
#else
#if SHADING == 1
    // One normal per face, from the screen-space change of position,
    // turned to face the viewer.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uCameraPos - vWorld) < 0.0) n = -n;
#else
    vec3 n = normalize(vNormal);
#endif
    float hemi = n.y * 0.5 + 0.5;
    vec3 ambient = mix(uGround, uSky, hemi);
    float diffuse = max(dot(n, -uLightDir), 0.0);
#if SHADOWS
    if (diffuse > 0.0) diffuse *= Shadow(n);
#endif
    vec3 light = ambient + uLightColor * diffuse;
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / max(uPointPos[i].w, 0.001), 0.0, 1.0);
        light += uPointColor[i].rgb * max(dot(n, d / max(dist, 0.0001)), 0.0) * fall * fall;
    }
#endif
    fragColor = vec4(base.rgb * light + uEmission.rgb, base.a);
#endif
}
)";

// Has to place a vertex where the mesh program's `vLightClip` puts it, or shadows would drift away
// from their casters.
const char* kDepthVs = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0);
}
)";

// Empty because the depth value is written without any fragment code, and no colour is wanted.
const char* kDepthFs = R"(
void main() {}
)";

// Turns pixel positions, counted from the bottom left, into clip space: on an 800 x 600 screen
// (400, 150) becomes (0, -0.5).
const char* kSpriteVs = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The result is not premultiplied; the blending set in Submit2D multiplies the colour by alpha.
const char* kSpriteFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Two triangles that cover the screen, made from the vertex number alone (a
// software rasteriser copies an axis-aligned rectangle on a fast path).
const char* kUpscaleVs = R"(
out vec2 vUv;
void main() {
    int i = gl_VertexID % 6;
    vec2 p = vec2((i == 1 || i == 2 || i == 4) ? 1.0 : 0.0, (i == 2 || i == 4 || i == 5) ? 1.0 : 0.0);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Smoothing comes from the source texture's own filter, set when it was attached.
const char* kUpscaleFs = R"(
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
void main() {
    fragColor = texture(uSource, vUv);
}
)";

// The interface picture (premultiplied by its blending) laid over the 3D
// layer: one full-window pass instead of an upscale and a redrawn interface.
const char* kComposeFs = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uInterface;
out vec4 fragColor;
void main() {
    vec4 ui = texture(uInterface, vUv);
    fragColor = vec4(ui.rgb + (1.0 - ui.a) * texture(uScene, vUv).rgb, 1.0);
}
)";

// Compiles one stage and returns a shader the caller must delete, or 0 after logging the reason.
// `name` only serves the log.
unsigned CompileStage(unsigned type, const std::string& text, const char* name) {
    unsigned s = CreateShader(type);
    const char* p = text.c_str();
    ShaderSource(s, 1, &p, nullptr);
    CompileShader(s);
    int ok = 0;
    GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        int len = 0;
        GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra zeroed byte keeps the text terminated, and `data()` a valid empty string, when
        // the driver reports a length of 0.
        std::vector<char> log(len + 1, 0);
        GetShaderInfoLog(s, len, nullptr, log.data());
        Log::Write(std::string("render: shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " failed to compile: " + log.data());
        DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// The static is built on the first call and holds pointers to string literals, so the reference
// stays valid for the rest of the run.
const ProgramSource& MeshProgram() { static ProgramSource p{"mesh", kMeshVs, kMeshFs}; return p; }
const ProgramSource& UpscaleProgram() { static ProgramSource p{"upscale", kUpscaleVs, kUpscaleFs}; return p; }
const ProgramSource& ComposeProgram() { static ProgramSource p{"compose", kUpscaleVs, kComposeFs}; return p; }

// Shading 1 with shadows, 2 point lights and 4 taps gives SHADING 1, SHADOWS 1, POINT_LIGHTS 2 and
// SHADOW_TAPS 4, each on its own line. The last newline keeps the shader text off the final
// define. Nothing is clamped, so the caller must keep to the ranges.
std::string MeshVariantDefines(const MeshVariant& v) {
    return "#define SHADING " + std::to_string(v.shading) + "\n#define SHADOWS " + std::to_string(v.shadows ? 1 : 0) +
           "\n#define POINT_LIGHTS " + std::to_string(v.pointLights) + "\n#define SHADOW_TAPS " + std::to_string(v.shadowTaps) + "\n";
}
const ProgramSource& DepthProgram() { static ProgramSource p{"depth", kDepthVs, kDepthFs}; return p; }
const ProgramSource& SpriteProgram() { static ProgramSource p{"sprite", kSpriteVs, kSpriteFs}; return p; }

// Both stages are compiled before either is checked, so one run logs the errors of both.
unsigned CompileProgram(const ProgramSource& src, bool gles, const std::string& defines) {
    unsigned vs = CompileStage(GL_VERTEX_SHADER, ShaderPrefix(gles, false) + defines + src.vertex, src.name);
    unsigned fs = CompileStage(GL_FRAGMENT_SHADER, ShaderPrefix(gles, true) + defines + src.fragment, src.name);
    if (!vs || !fs) {
        // One stage may have compiled while the other failed; it would leak if not deleted here.
        if (vs) DeleteShader(vs);
        if (fs) DeleteShader(fs);
        return 0;
    }
    unsigned prog = CreateProgram();
    AttachShader(prog, vs);
    AttachShader(prog, fs);
    LinkProgram(prog);
    // An attached shader is only marked for deletion and goes away with the program, so this is
    // fine straight after linking and covers the failure path below too.
    DeleteShader(vs);
    DeleteShader(fs);
    int ok = 0;
    GetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        int len = 0;
        GetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(len + 1, 0);
        GetProgramInfoLog(prog, len, nullptr, log.data());
        Log::Write(std::string("render: program ") + src.name + " failed to link: " + log.data());
        DeleteProgram(prog);
        return 0;
    }
    return prog;
}

}  // namespace cl::render
