// Scene content of cross-promotion: the panel template's hierarchy and the
// anchors that menu scenes carry.
#pragma once

#include "platform/Math.h"

namespace cl {

class Node;
class AppPromoTransform;

// Size of a slot in the menus, in canvas units of the 1280 x 720 reference screen.
constexpr Vec2 kPromoSlotSize{320, 180};

// Builds a fresh panel: canvas, three frames with their buttons, screen anchors.
Node* BuildPromoPanel();

// An anchor node named "AppPromoTransform" under a canvas node, with its
// settings from the promotion settings.
AppPromoTransform* PlacePromoAnchor(Node* parent, Vec2 position, Vec2 size = kPromoSlotSize);

}  // namespace cl
