// Base of everything the engine can destroy (nodes and components), and the
// handle that outlives it safely.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace cl {

// Shared between an object and every handle to it; cleared on destruction.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : life(std::make_shared<LifeToken>()) {}
    virtual ~Object() { life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False from the moment the engine starts destroying the object.
    bool IsAlive() const { return life->alive; }
    const std::shared_ptr<LifeToken>& Life() const { return life; }

protected:
    void MarkDead() { life->alive = false; }

private:
    std::shared_ptr<LifeToken> life;
    friend class Engine;
    friend class Node;
};

// A reference to a node or component that reports a destroyed target as
// gone (null) instead of dangling. Fields and routines that keep scene
// objects across frames hold these.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr(p), life(p ? p->Life() : nullptr) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr(o.Raw()), life(o.Token()) {}

    T* Get() const { return (ptr && life && life->alive) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { ptr = nullptr; life.reset(); }

    T* Raw() const { return ptr; }
    const std::shared_ptr<LifeToken>& Token() const { return life; }

private:
    T* ptr = nullptr;
    std::shared_ptr<LifeToken> life;
};

std::string DemangledName(const std::type_info& t);

}  // namespace cl
