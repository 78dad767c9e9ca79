// Components attach to nodes. Behaviour is the game's scriptable component with
// the lifecycle calls the engine makes at fixed points of each frame.
#pragma once

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cl {

class Collider;

class Component : public Object {
public:
    Node* GetNode() const { return node; }
    Node& N() const { return *node; }
    bool Enabled() const { return enabled; }
    void SetEnabled(bool e);
    // Enabled and its node active in the hierarchy: the component takes part in play.
    bool IsLive() const { return live; }
    // The class name, for log lines.
    std::string ClassName() const;

    template <typename T>
    T* GetComponent() const { return node->GetComponent<T>(); }

protected:
    // Built-in components (colliders, sources, agents) join and leave their
    // engine systems here; called whenever IsLive() changes.
    virtual void OnLiveChanged(bool nowLive) { (void)nowLive; }
    // Called once when the component is being destroyed, after it has left play.
    virtual void OnRemoved() {}

private:
    void UpdateLive();
    Node* node = nullptr;
    bool enabled = true;
    bool live = false;
    bool attached = false;  // Awake/OnEnable processing has happened (or is allowed)
    friend class Node;
    friend class Engine;
};

struct PointerEvent {
    int pointerId = 0;   // touch id, or -1 for the mouse
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
};

class Behaviour : public Component {
public:
    // ---- lifecycle, called by the engine
    virtual void Awake() {}          // on creation (once the node is first active)
    virtual void OnEnable() {}
    virtual void Start() {}          // before the first Update
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}    // each physics step
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnPointerDown(const PointerEvent& e) { (void)e; }
    virtual void OnPointerDrag(const PointerEvent& e) { (void)e; }
    virtual void OnPointerUp(const PointerEvent& e) { (void)e; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // ---- timed routines
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // ---- named operations, for tween on-complete calls and Node::SendMessage
    void RegisterMessage(std::string name, std::function<void()> op);
    bool HandleMessage(std::string_view name);

    bool Started() const { return started; }

private:
    bool awoken = false;
    bool started = false;
    size_t engineIndex = 0;
    std::vector<std::pair<std::string, std::function<void()>>> messages;
    friend class Engine;
    friend class Node;
};

// ---- Node's component templates, which need Component complete

template <typename T, typename... Args>
T* Node::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
}

template <typename T>
T* Node::GetComponent() const {
    for (auto& c : components)
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components)
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <typename T>
T* Node::GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent)
        if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
}

template <typename T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Node* ch : children)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
}

template <typename T>
void Node::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return;
    for (auto& c : components)
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Node* ch : children) ch->CollectInChildren<T>(out, includeInactive);
}

}  // namespace cl
