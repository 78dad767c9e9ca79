// Small behaviours placed on level nodes: destructible enemy cover, props
// that slide or turn back and forth, spinning fans and canvas circles,
// effects that remove themselves, and an impact sound that follows slow
// motion.
#pragma once

#include "enemies/Hittable.h"
#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Instance.h"
#include "platform/Template.h"

#include <memory>
#include <vector>

namespace cl {

class AudioSource;
class RectTransform;
struct RaycastHit;

class EnemyCoverPointHealth : public Behaviour, public Hittable {
public:
    int health = 5;
    Template hitEffect;
    Template smokeEffect;
    static Instance<EnemyCoverPointHealth> instance;  // the last cover created

    void Awake() override;
    void OnDestroy() override;
    void ReduceCPHealth(const RaycastHit& hit, int amount);
    // A shot: ReduceCPHealth with `amount` in whole points.
    Kind HitKind() const override { return Kind::EnemyCover; }
    void TakeHit(const Hit& hit, float amount) override;
    static void RegisterStatics();

private:
    bool broken = false;
};

class PropMovementScript : public Behaviour {
public:
    float TrahsHold = 0.15f;
    bool isMoving = false;
    Vec3 targetPosition{0};
    float speed = 1;
    bool isRotating = false;
    Vec3 targetRotation{0};
    float speedRotation = 1;
    Vec3 startPosition{0};
    Vec3 startRotation{0};

    void Start() override;
    void Update() override;
};

class RotateFan : public Behaviour {
public:
    int Y = 0, Z = 0;  // degrees a frame
    void LateUpdate() override;
};

class RotateCircle : public Behaviour {
public:
    Ref<RectTransform> _rect;
    void Start() override;
    void Update() override;
};

class DestroySelf : public Behaviour {
public:
    void Start() override;
    void DestroyHole() {}
};

class ParticleSetting : public Behaviour {
public:
    float LightIntensityMult = -0.5f;
    float LifeTime = 1;
    bool RandomRotation = false;
    Vec3 PositionOffset{0};
    Template SpawnEnd;
    float timetemp = 0;

    void Start() override;
    void Update() override;
};

class AS_SoundOnHit : public Behaviour {
public:
    std::vector<std::shared_ptr<AudioClip>> Sounds;
    Ref<AudioSource> audiosource;

    void Start() override;
    void Update() override;

private:
    long startFrame = -1;
};

}  // namespace cl
