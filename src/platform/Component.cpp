/*
 * Decides when a component takes part in play and reports each change to the current engine; also
 * runs a behaviour's named operations.
 */
#include "platform/Component.h"

#include "platform/Engine.h"

namespace cl {

void Component::SetEnabled(bool e) {
    if (enabled == e) return;
    enabled = e;
    UpdateLive();
}

void Component::UpdateLive() {
    const bool now = attached && enabled && IsAlive() && node && node->IsAlive() && node->ActiveInHierarchy();
    if (now == live) return;
    // Stored before the engine is told, so a callback that toggles the component again compares
    // with the new state.
    live = now;
    Engine::Current().ComponentLiveChanged(this, now);
}

std::string Component::ClassName() const { return DemangledName(typeid(*this)); }

void Behaviour::RegisterMessage(std::string name, std::function<void()> op) {
    for (auto& [n, f] : messages)
        if (n == name) { f = std::move(op); return; }
    messages.emplace_back(std::move(name), std::move(op));
}

bool Behaviour::HandleMessage(std::string_view name) {
    for (auto& [n, f] : messages)
        if (n == name) {
            auto op = f;  // the operation may re-register itself
            try {
                op();
            } catch (...) {
                Engine::Current().ReportFailure(this, "message", std::current_exception());
            }
            // True means the name was found, even if the operation threw.
            return true;
        }
    return false;
}

}  // namespace cl
