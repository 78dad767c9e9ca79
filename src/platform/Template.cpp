/*
 * Makes scene copies by running the stored builder, then parenting and placing the root it
 * returns. The public variants differ only in which pointers they hand to Build, where null means
 * "leave as the builder set it".
 */
#include "platform/Template.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace cl {

Node* Template::Build(Node* parent, const Vec3* position, const Quat* rotation, bool local) const {
    if (!builder) {
        Log::Write("Template \"" + name + "\" is empty; nothing copied");
        return nullptr;
    }
    Engine& e = Engine::Current();
    e.BeginBatch();
    Node* root = nullptr;
    try {
        root = builder();
        if (root) {
            // The parent is set before the position, so a local position is measured against the
            // new parent. All of it happens inside the batch.
            if (parent) root->SetParent(parent, false);
            if (position) {
                if (local) root->SetLocalPosition(*position);
                else root->SetPosition(*position);
            }
            if (rotation) root->SetRotation(*rotation);
        }
    } catch (const std::exception& ex) {
        Log::Write("Template \"" + name + "\" failed to build: " + ex.what());
    }
    // Also reached after a caught exception, so the batch is closed then too.
    e.EndBatch();
    return root;
}

Node* Template::Instantiate() const { return Build(nullptr, nullptr, nullptr, false); }
Node* Template::Instantiate(Vec3 p) const { return Build(nullptr, &p, nullptr, false); }
Node* Template::Instantiate(Vec3 p, Quat r) const { return Build(nullptr, &p, &r, false); }
Node* Template::InstantiateUnder(Node* parent, Vec3 lp) const { return Build(parent, &lp, nullptr, true); }

}  // namespace cl
