/*
 * Keeps the scene tree. A node stores only its local position, rotation and scale; world values
 * are worked out on demand through the parent chain, so moving a node needs no update below it.
 * World setters convert into the parent's space and end in the local setters, which raise the
 * shared transform epoch. Activity works the other way: activeInHierarchy is cached and pushed
 * down by RefreshActive when a flag or parent changes, and the engine is told of each flip.
 */
#include "platform/Node.h"

#include "platform/Component.h"
#include "platform/Engine.h"

#include <algorithm>
#include <map>

namespace cl {

namespace Layers {
// Built on first use, so lookups work even from static initialisers in other files.
static std::map<int, std::string>& Names() {
    static std::map<int, std::string> names = {
        {Default, "Default"}, {TransparentFX, "TransparentFX"}, {IgnoreRaycast, "Ignore Raycast"},
        {Water, "Water"}, {UI, "UI"}};
    return names;
}
int NameToLayer(std::string_view name) {
    for (auto& [k, v] : Names())
        if (v == name) return k;
    return -1;
}
std::string LayerToName(int layer) {
    auto it = Names().find(layer);
    return it == Names().end() ? std::string() : it->second;
}
void Define(int layer, std::string name) { Names()[layer] = std::move(name); }
unsigned Mask(std::initializer_list<std::string_view> names) {
    unsigned m = 0;
    // Unknown names add no bit. {"Water", "UI"} gives bits 4 and 5, 0x30. The shift needs layer
    // numbers below 32.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) m |= 1u << l;
    return m;
}
}  // namespace Layers

Node::Node(Engine& e, std::string n, uint64_t i) : engine(e), name(std::move(n)), id(i) {}
Node::~Node() = default;

Node* Node::Create(std::string name, Node* parent) { return Engine::Current().CreateNode(std::move(name), parent); }

void Node::SetLayerRecursively(int l) {
    layer = l;
    for (Node* c : children) c->SetLayerRecursively(l);
}

void Node::SetActive(bool active) {
    if (activeSelf == active || !IsAlive()) return;
    activeSelf = active;
    // A root has nothing above it to switch it off, so it counts as having an active parent.
    RefreshActive(parent ? parent->activeInHierarchy : true);
}

void Node::RefreshActive(bool parentActive) {
    const bool now = activeSelf && parentActive;
    // Descendants depend on this node's effective state alone, so if that is unchanged the whole
    // subtree can be skipped.
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    engine.NodeActivityChanged(this);
    // The copy keeps the loop valid if a nested call changes the child list. Passing the member,
    // not now, gives children the latest state if this node was switched again meanwhile.
    for (Node* c : std::vector<Node*>(children))
        if (c->IsAlive()) c->RefreshActive(activeInHierarchy);
}

bool Node::VisibleInHierarchy() const {
    for (const Node* n = this; n; n = n->parent)
        if (n->hidden || !n->activeSelf) return false;
    return true;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (newParent == parent || newParent == this) return;
    // The upward walks, such as Root and Position, would never end in a cycle.
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    Vec3 wp{0};
    Quat wr{1, 0, 0, 0};
    Vec3 ws{1};
    // The world pose must be read before the parent changes, since it is computed through the old
    // one.
    if (worldPositionStays) { wp = Position(); wr = Rotation(); ws = LossyScale(); }
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    ++transformEpoch;
    if (parent) parent->children.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale 2 under a parent of scale 4 needs local scale 0.5. On an axis where the
        // parent's scale is 0 the world value is stored as it is.
        const Vec3 ps = parent ? parent->LossyScale() : Vec3(1);
        SetLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
    }
    RefreshActive(parent ? parent->activeInHierarchy : true);
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent) n = n->parent;
    return n;
}

bool Node::IsChildOf(const Node* other) const {
    for (const Node* n = this; n; n = n->parent)
        if (n == other) return true;
    return false;
}

// Takes the first live match at each level and does not backtrack: with two children named "a",
// "a/b" looks only in the first. An empty path gives null.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (Node* c : cur->children)
            if (c->IsAlive() && c->name == part) { next = c; break; }
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(cur == this ? nullptr : cur);
}

Node* Node::FindDeep(std::string_view n) {
    if (name == n) return this;
    for (Node* c : children)
        if (c->IsAlive())
            if (Node* f = c->FindDeep(n)) return f;
    return nullptr;
}

int Node::SiblingIndex() const {
    if (!parent) return 0;
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}

// The index counts positions after this node is taken out: in A, B, C, moving A to 1 gives B, A,
// C. Out-of-range values go to the nearest end.
void Node::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& v = parent->children;
    std::erase(v, this);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

Mat4 Node::LocalToWorld() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) * glm::scale(Mat4(1.0f), localScale);
    return parent ? parent->LocalToWorld() * m : m;
}

Mat4 Node::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Node::Position() const {
    if (!parent) return localPosition;
    return parent->TransformPoint(localPosition);
}

void Node::SetPosition(Vec3 p) { SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p); }

Quat Node::Rotation() const { return parent ? parent->Rotation() * localRotation : localRotation; }

void Node::SetRotation(Quat q) {
    // Solves parent * local = q for local; the inverse must stand on the left because quaternion
    // products do not commute.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate for a rotated
// child under an uneven scale.
Vec3 Node::LossyScale() const { return parent ? parent->LossyScale() * localScale : localScale; }

Vec3 Node::TransformPoint(Vec3 p) const {
    const Vec3 local = localPosition + localRotation * (localScale * p);
    return parent ? parent->TransformPoint(local) : local;
}

// Recurses to the root first, then undoes translation, rotation and scale at each level on the way
// back, the reverse of TransformPoint. A zero scale axis gives 0 instead of a division by zero.
Vec3 Node::InverseTransformPoint(Vec3 p) const {
    const Vec3 inParent = parent ? parent->InverseTransformPoint(p) : p;
    const Vec3 v = glm::inverse(localRotation) * (inParent - localPosition);
    return {localScale.x != 0 ? v.x / localScale.x : 0, localScale.y != 0 ? v.y / localScale.y : 0,
            localScale.z != 0 ? v.z / localScale.z : 0};
}

Vec3 Node::TransformDirection(Vec3 d) const { return Rotation() * d; }

void Node::Translate(Vec3 delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Node::Rotate(Vec3 euler, bool worldSpace) {
    const Quat q = math::FromEuler(euler);
    // Multiplying on the left turns about the world axes, on the right about the node's own.
    if (worldSpace) SetRotation(q * Rotation());
    else SetLocalRotation(localRotation * q);
}

void Node::LookAt(Vec3 worldPoint, Vec3 up) {
    const Vec3 dir = worldPoint - Position();
    // Keeps the current rotation when the target is at the node; LookRotation would reset it to
    // none.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(math::LookRotation(dir, up));
}

// Takes ownership. The back pointer is set and the component stored before the engine hears of it;
// raw stays valid when the vector grows, as only the owning pointers move.
void Node::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->node = this;
    components.push_back(std::move(c));
    engine.ComponentAdded(raw);
}

bool Node::SendMessage(std::string_view operation) {
    bool handled = false;
    // Indexing with a fresh size check survives a handler that adds components, and those are
    // called in the same pass. One behaviour handling the message does not stop the rest.
    for (size_t i = 0; i < components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components[i].get());
        if (b && b->IsAlive()) handled |= b->HandleMessage(operation);
    }
    return handled;
}

void Node::DontDestroyOnLoad() { Root()->survivesLoad = true; }

// A null target is ignored here and in the three functions below; a zero delay still goes through
// DestroyLater.
void Destroy(Node* node, float delay) {
    if (node) Engine::Current().DestroyLater(node, delay);
}
void Destroy(Component* c, float delay) {
    if (c) Engine::Current().DestroyLater(c, delay);
}
void DestroyImmediate(Node* node) {
    if (node) Engine::Current().DestroyNow(node);
}
void DestroyImmediate(Component* c) {
    if (c) Engine::Current().DestroyNow(c);
}

}  // namespace cl
