// What the renderer draws: cameras, meshes with materials, lines, lights.
// Pure data; the window's renderer reads it each frame.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"

#include <memory>
#include <vector>

namespace cl {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float d) const { return origin + direction * d; }
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color backgroundColor = Color::Hex(0x314D79);
    int depth = 0;              // higher draws later

    // The camera that draws the scene: the first live camera on a node tagged
    // "MainCamera", else the first live camera.
    static Camera* Main();
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // Ray from the camera through a screen point (pixels, origin bottom left).
    Ray ScreenPointToRay(Vec2 screen) const;
    // x, y in pixels, z the distance in front of the camera (negative: behind).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    float Aspect() const;

protected:
    void OnLiveChanged(bool nowLive) override;
};

enum class Shading { Lit, Flat, Unlit };

struct Material {
    Color color = Color::White();
    std::shared_ptr<Texture> texture;
    Vec2 textureOffset{0, 0};
    Vec2 textureScale{1, 1};
    Shading shading = Shading::Lit;
    bool transparent = false;
    Color emission = Color::Clear();
};

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    Material material;
    bool castShadows = true;
};

// A polyline in world space (lasers, tracers).
class LineRenderer : public Component {
public:
    std::vector<Vec3> points;
    float startWidth = 0.05f;
    float endWidth = 0.05f;
    Material material;
    void SetPosition(int index, Vec3 p) {
        if (index >= static_cast<int>(points.size())) points.resize(index + 1);
        points[index] = p;
    }
};

class Light : public Component {
public:
    enum class Type { Directional, Point };
    Type type = Type::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;
};

}  // namespace cl
