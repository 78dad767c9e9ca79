// On a soldier's head collider (tagged "head"): the soldier it belongs to.
// A hit on the head follows `parent` to the soldier and takes the soldier's
// whole health.
#pragma once

#include "enemies/Hittable.h"
#include "platform/Component.h"

namespace cl {

class Enemy;

class HeadParent : public Behaviour, public Hittable {
public:
    Ref<Node> parent;
    Kind HitKind() const override { return Kind::Head; }
    // Kills, whatever the amount: the soldier's ReduceHealth with its whole
    // health and hitPart 1, on the hit's runner.
    void TakeHit(const Hit& hit, float amount) override;
    // The soldier's behaviour, or null once it is gone.
    Enemy* Soldier() const;
};

// A marker some head-shot templates carry; it does nothing.
class HeadShot : public Behaviour {};

}  // namespace cl
