#pragma once

namespace cl {
class Node;
// Builds the HUD hub with all its panels as scene content: a canvas root
// named "Monitor" carrying the hub. A copy built after the first removes
// itself on creation.
Node* BuildHub();
}  // namespace cl
