/*
 * Turns a hit on the head into a ReduceHealth routine on the linked soldier, and ignores it when
 * there is none.
 */
#include "enemies/HeadParent.h"

#include "enemies/Enemy.h"

namespace cl {

void HeadParent::TakeHit(const Hit& hit, float) {
    Enemy* soldier = Soldier();
    if (!soldier) return;
    Behaviour& runner = hit.runner ? *hit.runner : *this;
    runner.StartRoutine(soldier->ReduceHealth(soldier->enmHealth, hit.where, hit.ray, 1));
}

Enemy* HeadParent::Soldier() const {
    Node* p = parent.Get();
    return p ? p->GetComponent<Enemy>() : nullptr;
}

}  // namespace cl
