/*
 * Finds a node's component by hit kind; the first match wins.
 */
#include "enemies/Hittable.h"

#include "platform/Component.h"

namespace cl {

Hittable* FindHittable(const Node& node, Hittable::Kind kind) {
    for (Hittable* h : node.GetComponents<Hittable>())
        if (h->HitKind() == kind) return h;
    return nullptr;
}

}  // namespace cl
