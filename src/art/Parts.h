// Small helpers the model and effect builders share: a child node carrying a
// shared kit mesh, placed, scaled and coloured.
#pragma once

#include "platform/Node.h"
#include "platform/Render.h"

#include <string>

namespace cl::art {

Material MatLit(Color c);
Material MatFlat(Color c);
// Unlit and glowing; transparent when the colour's alpha is below 1.
Material MatGlow(Color c);
Material MatTextured(const std::string& texture, Color c = Color::White(), Shading s = Shading::Lit);

// A child holding `mesh` (a name registered with Meshes); nullptr mesh names
// make an empty joint.
Node* AddPart(Node* parent, const std::string& name, const std::string& mesh, Vec3 pos, Vec3 scale,
              const Material& mat, Vec3 euler = Vec3(0));
Node* AddJoint(Node* parent, const std::string& name, Vec3 pos, Vec3 euler = Vec3(0));

// Makes sure the kit meshes and pictures are registered (once).
void EnsureArt();

}  // namespace cl::art
