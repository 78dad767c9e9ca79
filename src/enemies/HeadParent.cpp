#include "enemies/HeadParent.h"

#include "enemies/Enemy.h"

namespace cl {

Enemy* HeadParent::Soldier() const {
    Node* p = parent.Get();
    return p ? p->GetComponent<Enemy>() : nullptr;
}

}  // namespace cl
