// Small helpers shared by the physics tests.
#pragma once

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"

#include <string>
#include <vector>

namespace cl::test {

inline Node* MakeBox(const std::string& name, Vec3 pos, Vec3 size, Node* parent = nullptr) {
    Node* n = Node::Create(name, parent);
    n->SetPosition(pos);
    auto* b = n->AddComponent<BoxCollider>();
    b->size = size;
    return n;
}

inline Node* MakeSphere(const std::string& name, Vec3 pos, float radius, Node* parent = nullptr) {
    Node* n = Node::Create(name, parent);
    n->SetPosition(pos);
    n->AddComponent<SphereCollider>()->radius = radius;
    return n;
}

// A static box that only reports overlaps.
inline Node* MakeTriggerBox(const std::string& name, Vec3 pos, Vec3 size) {
    Node* n = MakeBox(name, pos, size);
    n->GetComponent<BoxCollider>()->isTrigger = true;
    return n;
}

// Runs frames of 1/50 s: exactly one physics step each.
inline void Steps(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Step(0.02);
}

// Writes every trigger call it hears as "<phase> <own node> <other collider's node>".
class TriggerLog : public Behaviour {
public:
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(Collider& o) override { Add("enter", o); }
    void OnTriggerStay(Collider& o) override { Add("stay", o); }
    void OnTriggerExit(Collider& o) override { Add("exit", o); }

private:
    void Add(const char* what, Collider& o) {
        if (out) out->push_back(std::string(what) + " " + N().Name() + " " + o.N().Name());
    }
};

// Adds a TriggerLog writing into log; returns the node.
inline Node* Logged(Node* n, std::vector<std::string>& log) {
    n->AddComponent<TriggerLog>()->out = &log;
    return n;
}

inline int CountOf(const std::vector<std::string>& v, const std::string& s) {
    int n = 0;
    for (auto& x : v) n += x == s ? 1 : 0;
    return n;
}

}  // namespace cl::test
