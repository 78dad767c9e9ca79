// Art for the enemy soldiers' templates: their bullets and the blood burst a
// hit raises.
#pragma once


namespace cl {
class Node;
}

namespace cl::art {

// A short glowing slug pointing +z.
Node* BuildEnemyBullet(Node* parent = nullptr);
// "BloodBurst": dark red drops flying out, gone after a moment.
Node* BuildBloodBurst(Node* parent = nullptr);

}  // namespace cl::art
