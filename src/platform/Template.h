// Templates: a stored node hierarchy, built by code, that is copied into the
// scene on request. The builder makes the hierarchy fresh for every copy and
// sets each field as a designer would; Awake and OnEnable of the copy run
// once the whole hierarchy exists.
#pragma once

#include "platform/Math.h"

#include <functional>
#include <memory>
#include <string>

namespace cl {

class Node;

class Template {
public:
    using Builder = std::function<Node*()>;  // returns the root of a new copy
    Template() = default;
    Template(std::string name, Builder builder) : name(std::move(name)), builder(std::move(builder)) {}
    const std::string& Name() const { return name; }
    explicit operator bool() const { return static_cast<bool>(builder); }

    // A copy at its own place and rotation.
    Node* Instantiate() const;
    // A copy at a world position, keeping the template's own local rotation.
    Node* Instantiate(Vec3 position) const;
    // A copy at a world position and rotation.
    Node* Instantiate(Vec3 position, Quat rotation) const;
    // A copy under a parent, at a local position.
    Node* InstantiateUnder(Node* parent, Vec3 localPosition) const;

private:
    Node* Build(Node* parent, const Vec3* position, const Quat* rotation, bool local) const;
    std::string name;
    Builder builder;
};

}  // namespace cl
