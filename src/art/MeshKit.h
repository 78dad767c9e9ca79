// Procedural low-poly meshes.
//
// Winding: seen from the front a triangle runs clockwise, so in our
// left-handed world cross(b - a, c - a) points out of the surface.
// Every builder centres its shape on the origin unless noted, uses white
// vertex colours unless given a colour, and either shares vertices with
// smooth normals or splits them per face for a faceted look (`flat`).
#pragma once

#include "platform/Assets.h"

#include <cstdint>
#include <memory>
#include <string>

namespace cl::art {

// Accumulates triangles; the builders below are thin wrappers over it.
class MeshBuilder {
public:
    explicit MeshBuilder(bool flat = false) : flat(flat) {}
    uint32_t AddVertex(Vec3 p, Vec3 n, Vec2 uv, Color c = Color::White());
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // A four-corner face, corners in clockwise order seen from the front.
    void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col = Color::White());
    // Copies another mesh in, moved by `offset` and scaled.
    void Append(const Mesh& m, Vec3 offset = Vec3(0), Vec3 scale = Vec3(1));
    // For flat meshes: splits shared vertices and gives each face its own normal.
    std::shared_ptr<Mesh> Finish(std::string name);
    bool Flat() const { return flat; }

    Mesh mesh;

private:
    bool flat;
};

std::shared_ptr<Mesh> Box(Vec3 size = Vec3(1), Color c = Color::White());
// Box with its edges cut at `bevel` (a fraction of the smallest half-size, 0..1).
std::shared_ptr<Mesh> BevelBox(Vec3 size = Vec3(1), float bevel = 0.25f, Color c = Color::White());
// Upright along y, from -height/2 to +height/2.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12, bool flat = true,
                               Color c = Color::White());
// Upright along y, total height including the two caps.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int rings = 4,
                              Color c = Color::White());
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12, int rings = 8, bool flat = false,
                             Color c = Color::White());
std::shared_ptr<Mesh> Icosphere(float radius = 0.5f, int subdivisions = 1, bool flat = true,
                                Color c = Color::White());
// Base at y = 0, tip at y = height.
std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 12, bool flat = true,
                           Color c = Color::White());
// Flat square in the x-z plane facing up, one-sided, `divisions` cells a side.
std::shared_ptr<Mesh> Plane(Vec2 size = Vec2(1), int divisions = 1, Color c = Color::White());
// Ground: a plane whose vertex colours vary gently around `c` (fixed seed) and
// whose height bumps by up to `bump`.
std::shared_ptr<Mesh> Ground(Vec2 size, int divisions, Color c, float variation = 0.08f, float bump = 0.0f,
                             uint32_t seed = 7);
// A ramp: full height at -z, zero at +z; bottom at y = -size.y/2.
std::shared_ptr<Mesh> Wedge(Vec3 size = Vec3(1), Color c = Color::White());
// Two-sided square in the x-y plane facing -z (toward an unrotated camera).
std::shared_ptr<Mesh> Quad(Vec2 size = Vec2(1), Color c = Color::White());
// Inside of a hemisphere (normals inward), vertex colours from horizon to top.
std::shared_ptr<Mesh> SkyDome(float radius, Color top, Color horizon, int segments = 24, int rings = 8);

// Shared unit meshes by name ("kit_box", "kit_cylinder", ...), registered with
// `Meshes` by RegisterMeshes(); each is made on its first Get.
void RegisterMeshes();

}  // namespace cl::art
