// Short-lived effects: muzzle flash, tracer, sparks, bullet hole and blood
// decals, explosions. The moving ones carry a behaviour that animates them
// and destroys the node when done (unless told to loop, as the gallery does).
#pragma once

#include "platform/Component.h"

#include <vector>

namespace cl::art {

// Turns its node at a steady rate (rotors, turntables).
class Spinner : public Behaviour {
public:
    Vec3 degreesPerSecond{0, 90, 0};
    void Update() override;
};

// Fades a node's line or mesh colours out over `life` seconds, then destroys it.
class FadeAndDie : public Behaviour {
public:
    float life = 0.1f;
    void Update() override;

private:
    float age = 0;
    std::vector<float> startAlpha;
};

class SparkBurst : public Behaviour {
public:
    float life = 0.35f;
    float speed = 4.0f;
    bool loop = false;
    void Start() override;
    void Update() override;

private:
    float age = 0;
    std::vector<Vec3> velocity;
    std::vector<Vec3> origin;
};

// Fireball that swells and fades, a flash of light, smoke puffs that rise.
class ExplosionEffect : public Behaviour {
public:
    float size = 1.0f;
    float duration = 1.6f;
    bool loop = false;
    void Update() override;
    float Age() const { return age; }

private:
    float age = 0;
};

// "muzzleFlash": crossed glowing quads at the parent's origin pointing +z.
Node* BuildMuzzleFlash(Node* parent);
// "Tracer": a thin glowing line; life <= 0 keeps it.
Node* BuildTracer(Vec3 from, Vec3 to, float life = 0.08f, Node* parent = nullptr);
// "Sparks": a burst flying out around `normal`.
Node* BuildSparks(Vec3 at, Vec3 normal, int count = 8, bool loop = false, Node* parent = nullptr);
// Decals facing out of a surface along `normal`, a hair off it.
Node* BuildBulletHole(Vec3 at, Vec3 normal, Node* parent = nullptr);
Node* BuildBloodSplat(Vec3 at, Vec3 normal, float size = 0.6f, Node* parent = nullptr);
// "Explosion": size is the fireball's diameter at its widest.
Node* BuildExplosion(Vec3 at, float size = 2.0f, bool loop = false, Node* parent = nullptr);

}  // namespace cl::art
