// Scene nodes: transform, hierarchy, active flag, name, tag, layer and the
// components attached to them.
#pragma once

#include "platform/Math.h"
#include "platform/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cl {

class Component;
class Behaviour;
class Engine;

// Layers by number; a mask has bit n set for layer n.
namespace Layers {
constexpr int Default = 0;
constexpr int TransparentFX = 1;
constexpr int IgnoreRaycast = 2;
constexpr int Water = 4;
constexpr int UI = 5;
constexpr unsigned AllMask = 0xFFFFFFFFu;
// Every layer but "Ignore Raycast": what ray casts hit unless told otherwise.
constexpr unsigned DefaultRaycastMask = AllMask & ~(1u << IgnoreRaycast);
// Number of a named layer ("Default", "Ignore Raycast", "UI", or one added with Define), -1 if unknown.
int NameToLayer(std::string_view name);
std::string LayerToName(int layer);
void Define(int layer, std::string name);
unsigned Mask(std::initializer_list<std::string_view> names);
}  // namespace Layers

class Node final : public Object {
public:
    // Creates a node in the current engine's scene, active, at the origin.
    static Node* Create(std::string name = "Node", Node* parent = nullptr);

    // ---- identity
    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string t) { tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag == t; }
    int Layer() const { return layer; }
    void SetLayer(int l) { layer = l; }
    void SetLayerRecursively(int l);
    uint64_t Id() const { return id; }

    // ---- activity and drawing
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);
    // Hidden nodes stay active and keep playing; only their drawing is off.
    bool Hidden() const { return hidden; }
    void SetHidden(bool h) { hidden = h; }
    bool VisibleInHierarchy() const;

    // ---- hierarchy
    Node* Parent() const { return parent; }
    const std::vector<Node*>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Node* Child(int i) const { return children.at(i); }
    void SetParent(Node* newParent, bool worldPositionStays = true);
    Node* Root();
    bool IsChildOf(const Node* other) const;
    // Direct child by name, or a path "a/b/c" below this node; inactive ones too.
    Node* Find(std::string_view path) const;
    // Depth-first search of the whole subtree (this node included).
    Node* FindDeep(std::string_view name);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    // ---- transform (local)
    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p) { localPosition = p; ++transformEpoch; }
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat q) { localRotation = glm::normalize(q); ++transformEpoch; }
    Vec3 LocalEulerAngles() const { return math::ToEuler(localRotation); }
    void SetLocalEulerAngles(Vec3 e) { localRotation = math::FromEuler(e); ++transformEpoch; }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) { localScale = s; ++transformEpoch; }
    // Counts every transform or parent change of any node, so that systems
    // holding copies of world poses (physics queries) know when to refresh.
    static uint64_t TransformEpoch() { return transformEpoch; }

    // ---- transform (world)
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
    void SetEulerAngles(Vec3 e) { SetRotation(math::FromEuler(e)); }
    Vec3 LossyScale() const;
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const;
    Vec3 Forward() const { return TransformDirection(math::Forward()); }
    Vec3 Right() const { return TransformDirection(math::Right()); }
    Vec3 Up() const { return TransformDirection(math::Up()); }
    void Translate(Vec3 delta, bool worldSpace = false);
    void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vec3 worldPoint, Vec3 up = math::Up());

    // ---- components (defined in Component.h)
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This node, then its parents.
    template <typename T>
    T* GetComponentInParent() const;
    // This node, then its descendants depth-first; inactive ones only if asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Calls the named operation on every behaviour of this node that offers it.
    // Returns false when none does.
    bool SendMessage(std::string_view operation);

    // ---- lifetime
    // Kept across scene loads (roots only; a child goes with its root).
    void DontDestroyOnLoad();
    bool SurvivesLoad() const { return survivesLoad; }
    bool BeingDestroyed() const { return !IsAlive(); }

    ~Node() override;

private:
    Node(Engine& e, std::string n, uint64_t i);
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    Engine& engine;
    std::string name;
    std::string tag = "Untagged";
    int layer = Layers::Default;
    uint64_t id;
    size_t engineIndex = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool hidden = false;
    bool survivesLoad = false;
    Node* parent = nullptr;
    std::vector<Node*> children;
    Vec3 localPosition{0, 0, 0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1, 1, 1};
    std::vector<std::unique_ptr<Component>> components;
    static inline uint64_t transformEpoch = 0;

    friend class Engine;
};

// Destroy at the end of this frame (or after `delay` seconds of game time).
void Destroy(Node* node, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
// Destroy now: callbacks run and handles report it gone before this returns.
void DestroyImmediate(Node* node);
void DestroyImmediate(Component* component);

}  // namespace cl
