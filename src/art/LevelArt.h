// The street furniture of a level: buildings, street lights, containers,
// cars, fences and small props. Each builder returns a root node standing on
// the parent's origin (y = 0), its size along x, y and z as given; none adds
// colliders or tags (the level's world builder does). Buildings and other
// many-part things are merged into one mesh each, since the software
// renderer pays per draw far more than per triangle.
#pragma once

#include "platform/Math.h"

namespace cl {
class Node;
}

namespace cl::art {

// A block of flats or shops: plinth, floor bands, windows on every side but
// the back (+z), a door on the front (-z) and a parapet round the roof.
// `style` picks the facade colour and the window rhythm.
Node* BuildBuilding(Vec3 size, int style, Node* parent = nullptr);
// A corrugated shed with a roller door and high windows on every side but
// the back (+z), and a flat roof behind a low parapet.
Node* BuildWarehouse(Vec3 size, int style, Node* parent = nullptr);
// Pole about 5.5 high with its arm along +x; the lamp head's glowing
// underside has a child "lamp" where a point light can hang.
Node* BuildStreetLight(Node* parent = nullptr);
// A ribbed shipping container, its length along z.
Node* BuildContainer(Vec3 size, int style, Node* parent = nullptr);
// A small hatchback, about 1.8 × 1.45 × 4.1, facing +z.
Node* BuildCar(int style, Node* parent = nullptr);
Node* BuildDumpster(Node* parent = nullptr);
// Posts and rails along x with a see-through mesh panel; size.z is ignored.
Node* BuildFence(Vec3 size, Node* parent = nullptr);
Node* BuildPallet(Node* parent = nullptr);
Node* BuildTyres(Node* parent = nullptr);
// A raised pavement slab with a darker kerb along both long sides (z).
Node* BuildPavement(Vec3 size, Node* parent = nullptr);
// Asphalt painted on the ground with a dashed centre line and edge lines,
// along z; it lies just above y = 0.
Node* BuildRoad(Vec3 size, Node* parent = nullptr);

}  // namespace cl::art
