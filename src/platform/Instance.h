// The one live object of a class that other code reaches through a static
// (`GamePlay::instance`, `Monitor::instance`). It is a Ref, so it reads null
// once its object is destroyed; it also declares its owning class, so a class
// whose statics were never registered is caught (see StaticState).
#pragma once

#include "platform/Object.h"
#include "platform/StaticState.h"

#include <functional>

namespace cl {

template <typename T>
class Instance : public Ref<T> {
public:
    explicit Instance(const char* owner) : owner(owner) { StaticState::Declare(owner); }
    Instance(const Instance&) = delete;

    Instance& operator=(T* p) {
        Ref<T>::operator=(Ref<T>(p));
        return *this;
    }
    // Clears it when p is the recorded object (an OnDestroy of a copy that
    // removed itself must not clear the live one).
    void Release(const T* p) {
        if (this->Get() == p) this->Reset();
    }
    const char* Owner() const { return owner; }

    // Registers the owner's statics: the dump holds "instance" (whether one is
    // live) plus whatever `more` adds; the reset clears the instance, then
    // runs `moreReset`.
    void Register(std::function<void(Json&)> more = {}, std::function<void()> moreReset = {}) {
        Instance* self = this;
        StaticState::Register(
            owner,
            [self, more] {
                Json j = Json::object();
                j["instance"] = static_cast<bool>(*self);
                if (more) more(j);
                return j;
            },
            [self, moreReset] {
                self->Reset();
                if (moreReset) moreReset();
            });
    }

private:
    const char* owner;
};

}  // namespace cl
