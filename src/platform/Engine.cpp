/*
 * Runs the game: owns the nodes with their components, loads scenes and drives each frame through
 * Step. Components come in through ComponentAdded, or wait for EndBatch while a scene is being
 * built, and get Awake and OnEnable there; Start and the update calls follow from the frame
 * passes. Game code may destroy things in the middle of a pass, so removed behaviours leave null
 * slots, dead objects wait in the graveyard, and EndOfFrame frees them and closes the gaps.
 * Exceptions from lifecycle and pointer calls are logged and disable the behaviour concerned.
 */
#include "platform/Engine.h"

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/StaticState.h"
#include "platform/Time.h"

#include <algorithm>
#include <stdexcept>

namespace cl {

Engine* Engine::current = nullptr;

// ---------------------------------------------------------------- scenes

std::vector<SceneDef>& Scenes::List() {
    // Created on first use, so scenes can be registered from static initialisers in any order.
    static std::vector<SceneDef> list;
    return list;
}

int Scenes::Register(std::string name, std::function<void()> build) {
    auto& l = List();
    // Registering a known name again replaces its builder but keeps its build index.
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].name == name) { l[i].build = std::move(build); return static_cast<int>(i); }
    l.push_back({std::move(name), std::move(build)});
    return static_cast<int>(l.size()) - 1;
}

// The pointer leads into the list, so a later Register that grows the list can invalidate it.
const SceneDef* Scenes::ByName(const std::string& name) {
    for (auto& d : List())
        if (d.name == name) return &d;
    return nullptr;
}

const SceneDef* Scenes::ByIndex(int index) {
    auto& l = List();
    return (index >= 0 && index < static_cast<int>(l.size())) ? &l[index] : nullptr;
}

int Scenes::IndexOf(const std::string& name) {
    auto& l = List();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].name == name) return static_cast<int>(i);
    return -1;
}

int Scenes::Count() { return static_cast<int>(List().size()); }
void Scenes::Clear() { List().clear(); }

// ---------------------------------------------------------------- life

Engine::Engine() {
    // Set first, so that whatever the resets and modules run can already reach this engine through
    // Current.
    current = this;
    Time::Reset();
    Input::Reset();
    Random::Reset();
    StaticState::ResetAll();
    InstallModules();
}

Engine::~Engine() {
    // Another engine may have become current since; it stays current after this one goes.
    Engine* other = current == this ? nullptr : current;
    // The handlers run during teardown, and UpdateLive, look up the current engine and must find
    // this one.
    current = this;
    // Works on a copy because destroying changes the node list. Roots are enough, as each takes
    // its subtree along; the alive check skips those a handler has already destroyed.
    for (auto& n : std::vector<Node*>(Nodes()))
        if (n->IsAlive() && !n->Parent()) DestroyNow(n);
    for (auto& e : routineList)
        if (e.handle) e.handle.destroy();
    routineList.clear();
    tweens.StopAll();
    graveyard.clear();
    nodes.clear();
    // Modules outlive the nodes, since built-in components leave their engine systems while the
    // nodes are destroyed above.
    modules.clear();
    current = other;
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

template <typename F>
static void Guarded(Engine& e, Behaviour* b, const char* phase, F&& f) {
    try {
        f();
    } catch (...) {
        e.ReportFailure(b, phase, std::current_exception());
    }
}

void Engine::ReportFailure(Behaviour* b, const char* phase, const std::exception_ptr& ep) {
    std::string what = "unknown exception";
    // Rethrowing is the way to get at the type and message of a stored exception.
    try {
        std::rethrow_exception(ep);
    } catch (const std::exception& ex) {
        what = ex.what();
    } catch (...) {
    }
    const std::string cls = b ? b->ClassName() : "?";
    const std::string node = (b && b->GetNode()) ? b->GetNode()->Name() : "?";
    Log::Write("Exception in " + cls + "." + phase + " on node \"" + node + "\": " + what + "; behaviour disabled");
    // Disabling may run OnDisable, which can throw as well. That second report stops at
    // SetEnabled, because the behaviour already counts as disabled.
    if (b && b->IsAlive()) b->SetEnabled(false);
}

// ---------------------------------------------------------------- nodes and components

Node* Engine::CreateNode(std::string name, Node* parent) {
    auto n = std::unique_ptr<Node>(new Node(*this, std::move(name), nextNodeId++));
    Node* raw = n.get();
    // The node's slot in the list, kept so that DestroySubtree can find it without searching.
    // Compact renumbers it.
    raw->engineIndex = nodes.size();
    nodes.push_back(std::move(n));
    if (parent) raw->SetParent(parent, false);
    return raw;
}

std::vector<Node*> Engine::Nodes() const {
    std::vector<Node*> out;
    out.reserve(nodes.size());
    for (auto& n : nodes)
        if (n && n->IsAlive()) out.push_back(n.get());
    return out;
}

// Inactive nodes are not found. Among several matches the one created first wins, because the list
// keeps creation order.
Node* Engine::Find(std::string_view name) const {
    for (auto& n : nodes)
        if (n && n->IsAlive() && n->ActiveInHierarchy() && n->Name() == name) return n.get();
    return nullptr;
}

Node* Engine::FindWithTag(std::string_view tag) const {
    for (auto& n : nodes)
        if (n && n->IsAlive() && n->ActiveInHierarchy() && n->Tag() == tag) return n.get();
    return nullptr;
}

std::vector<Node*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    for (auto& n : nodes)
        if (n && n->IsAlive() && n->ActiveInHierarchy() && n->Tag() == tag) out.push_back(n.get());
    return out;
}

void Engine::BeginBatch() { ++batchDepth; }

void Engine::EndBatch() {
    // Batches nest, and only the outermost end does the work. An end without a begin is ignored.
    if (batchDepth == 0 || --batchDepth > 0) return;
    // Taken out of the member first: the depth is zero by now, so components added by an Awake
    // below are handled at once in ComponentAdded.
    auto pending = std::move(pendingAwake);
    pendingAwake.clear();
    // An Awake may destroy components further down the list, so each is paired with its life
    // token, which is checked before the component is touched.
    std::vector<std::pair<Component*, std::shared_ptr<LifeToken>>> list;
    for (Component* c : pending) list.push_back({c, c->Life()});
    for (auto& [c, life] : list) {
        if (!life->alive) continue;
        c->attached = true;
        // On an inactive node Awake is left for NodeActivityChanged; awoken makes sure it runs
        // only once.
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->awoken && c->node->ActiveInHierarchy()) {
            b->awoken = true;
            Guarded(*this, b, "Awake", [&] { b->Awake(); });
        }
        // Awake and OnEnable run back to back for each component, so one component's OnEnable can
        // come before the next one's Awake.
        if (life->alive) c->UpdateLive();
    }
}

void Engine::ComponentAdded(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) Register(b);
    if (batchDepth > 0) {
        // While it waits here attached stays false, which keeps UpdateLive from bringing it into
        // play early.
        pendingAwake.push_back(c);
        return;
    }
    c->attached = true;
    auto life = c->Life();
    if (auto* b = dynamic_cast<Behaviour*>(c); b && c->node->ActiveInHierarchy()) {
        b->awoken = true;
        Guarded(*this, b, "Awake", [&] { b->Awake(); });
    }
    if (life->alive) c->UpdateLive();
}

void Engine::Register(Behaviour* b) {
    b->engineIndex = behaviours.size();
    behaviours.push_back(b);
}

void Engine::Unregister(Behaviour* b) {
    if (b->engineIndex < behaviours.size() && behaviours[b->engineIndex] == b) {
        // The slot is emptied, not erased, because the frame passes walk this list by index and
        // must not skip anyone.
        behaviours[b->engineIndex] = nullptr;
        needsCompact = true;
    }
}

void Engine::NodeActivityChanged(Node* n) {
    const bool active = n->ActiveInHierarchy();
    std::vector<std::pair<Component*, std::shared_ptr<LifeToken>>> list;
    // A copy, since the handlers below may add or remove components.
    for (auto& c : n->components) list.push_back({c.get(), c->Life()});
    for (auto& [c, life] : list) {
        if (!life->alive || !c->attached) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            if (active && !b->awoken) {
                b->awoken = true;
                Guarded(*this, b, "Awake", [&] { b->Awake(); });
                if (!life->alive) continue;
            }
            // Deactivating the node ends its behaviours' routines before OnDisable is called.
            // Disabling a single component does not pass through here.
            if (!active) StopRoutinesOf(b);
        }
        c->UpdateLive();
    }
}

void Engine::ComponentLiveChanged(Component* c, bool live) {
    // Built-in systems are joined or left first, so OnEnable and OnDisable already see the new
    // state.
    c->OnLiveChanged(live);
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (live) Guarded(*this, b, "OnEnable", [&] { b->OnEnable(); });
        else Guarded(*this, b, "OnDisable", [&] { b->OnDisable(); });
    }
}

void Engine::DestroyLater(Object* obj, float delay) {
    if (!obj || !obj->IsAlive()) return;
    // The delay counts in scaled game time, so it stands still while the time scale is 0. With no
    // delay the object goes at the end of the frame.
    if (delay > 0) delayed.push_back({Time::time + delay, obj, obj->Life()});
    else destroyQueue.push_back({obj, obj->Life()});
}

// Takes a component out of play, then calls OnDestroy, then marks it dead. Pass detach as false
// when its whole node is going: the caller is looping over the node's components, which must not
// shift, and the component is freed with the node.
void Engine::DestroyComponentInternal(Component* c, bool detach) {
    if (c->live) {
        c->live = false;
        ComponentLiveChanged(c, false);
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        // A behaviour that never had Awake gets no OnDestroy either.
        if (b->awoken) Guarded(*this, b, "OnDestroy", [&] { b->OnDestroy(); });
        StopRoutinesOf(b);
        Unregister(b);
    }
    c->OnRemoved();
    c->MarkDead();
    std::erase(pendingAwake, c);
    if (detach) {
        auto& v = c->node->components;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == c) {
                // Kept in memory for now, because the component may be destroying itself from one
                // of its own methods.
                graveyard.push_back(std::move(*it));
                v.erase(it);
                break;
            }
    }
}

void Engine::DestroyNow(Component* c) {
    if (!c || !c->IsAlive()) return;
    DestroyComponentInternal(c, true);
}

void Engine::DestroySubtree(Node* n) {
    // Leave play first (OnDisable everywhere), then OnDestroy, then free.
    std::vector<Node*> order;
    std::vector<Node*> stack{n};
    while (!stack.empty()) {
        Node* cur = stack.back();
        stack.pop_back();
        order.push_back(cur);
        // Pushed in reverse so that children come off the stack in their own order, each parent
        // before its children.
        for (auto it = cur->children.rbegin(); it != cur->children.rend(); ++it) stack.push_back(*it);
    }
    // Marked before any handler runs, so searches no longer return these nodes and a nested
    // DestroyNow on one of them does nothing.
    for (Node* cur : order) cur->MarkDead();
    for (Node* cur : order)
        for (auto& c : cur->components)
            if (c->live) {
                c->live = false;
                ComponentLiveChanged(c.get(), false);
            }
    for (Node* cur : order) {
        for (auto& c : cur->components)
            if (c->IsAlive()) DestroyComponentInternal(c.get(), false);
        tweens.Stop(cur);
    }
    for (Node* cur : order) {
        if (cur->engineIndex < nodes.size() && nodes[cur->engineIndex].get() == cur) {
            graveyard.push_back(std::move(nodes[cur->engineIndex]));
            needsCompact = true;
        }
    }
}

void Engine::DestroyNow(Node* n) {
    if (!n || !n->IsAlive()) return;
    // Forgets a pressed node that is going away, so it gets no further drag or up call.
    if (pointerTarget.Get() && pointerTarget->IsChildOf(n)) pointerTarget.Reset();
    DestroySubtree(n);
    // Only the top node is unhooked; the nodes below it go together with their own child lists.
    if (n->parent) std::erase(n->parent->children, n);
    n->parent = nullptr;
}

// Closes the empty slots, keeps the order and renumbers: with slots A, empty, C, the index of C
// goes from 2 to 1. Must not run while a pass is walking either list by index.
void Engine::Compact() {
    if (!needsCompact) return;
    needsCompact = false;
    std::erase_if(nodes, [](const std::unique_ptr<Node>& p) { return !p; });
    for (size_t i = 0; i < nodes.size(); ++i) nodes[i]->engineIndex = i;
    std::erase(behaviours, nullptr);
    for (size_t i = 0; i < behaviours.size(); ++i) behaviours[i]->engineIndex = i;
}

// ---------------------------------------------------------------- scenes

void Engine::LoadScene(const std::string& name) {
    const int idx = Scenes::IndexOf(name);
    if (idx < 0) {
        Log::Write("Scene \"" + name + "\" is not in the build; load ignored");
        return;
    }
    // Only noted here, so the calling code can finish in its own scene. A later request before the
    // load replaces this one.
    pendingLoad = idx;
}

void Engine::LoadScene(int buildIndex) {
    if (!Scenes::ByIndex(buildIndex)) {
        Log::Write("Scene with build index " + std::to_string(buildIndex) + " is not in the build; load ignored");
        return;
    }
    pendingLoad = buildIndex;
}

void Engine::ApplyPendingLoad() {
    if (!pendingLoad) return;
    const int idx = *pendingLoad;
    // Cleared before loading, so that a load requested by the new scene's own Awake is kept for
    // the next time.
    pendingLoad.reset();
    ApplySceneLoad(idx);
    graveyard.clear();
    Compact();
}

void Engine::Boot(int buildIndex) {
    if (!Scenes::ByIndex(buildIndex)) throw std::runtime_error("no scene with build index " + std::to_string(buildIndex));
    ApplySceneLoad(buildIndex);
    graveyard.clear();
}

void Engine::ApplySceneLoad(int index) {
    const SceneDef* def = Scenes::ByIndex(index);
    if (!def) return;
    for (auto& m : modules) m->OnSceneUnloading();
    // Only roots are asked whether they survive; a child shares the fate of its root.
    for (Node* n : Nodes())
        if (n->IsAlive() && !n->Parent() && !n->SurvivesLoad()) DestroyNow(n);
    Compact();
    activeScene = def->name;
    activeIndex = index;
    // Holds back Awake until the whole scene stands, so an Awake can find nodes that are built
    // after its own.
    BeginBatch();
    try {
        def->build();
    } catch (const std::exception& ex) {
        // What was built before the failure stays and is still woken by EndBatch.
        Log::Write("Scene \"" + def->name + "\" failed to build: " + ex.what());
    }
    EndBatch();
    for (auto& m : modules) m->OnSceneLoaded();
}

// ---------------------------------------------------------------- the frame

void Engine::Step(double dt) {
    current = this;
    // 1. clocks
    Time::unscaledDeltaTime = static_cast<float>(dt);
    // With dt = 0.02 and a time scale of 0.5, deltaTime is 0.01 while the unscaled value stays
    // 0.02.
    Time::deltaTime = static_cast<float>(dt * Time::timeScale);
    Time::time += static_cast<double>(dt) * Time::timeScale;
    Time::realtimeSinceStartup += dt;

    // 2. physics
    fixedAccumulator += static_cast<double>(dt) * Time::timeScale;
    int steps = 0;
    // With a fixed step of 0.02, 0.05 of saved time runs two steps and carries 0.01 over. The tiny
    // tolerance keeps rounding from delaying a step that is due.
    while (fixedAccumulator >= Time::fixedDeltaTime - 1e-9 && steps < 8) {
        fixedAccumulator -= Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        RunFixedStep(Time::fixedDeltaTime);
        ++steps;
    }
    if (steps == 8) fixedAccumulator = 0;  // a long stall: drop the backlog rather than spiral

    // 3. input
    Input::BeginFrame();
    // Comes before the pointer is dispatched, so canvases are laid out for this frame when PickAt
    // tests them.
    for (auto& m : modules) m->AfterInput();
    DispatchPointer();

    // 4. Start and Update
    RunStartsAndUpdates();
    // 5. routines, 6. tweens, 7. modules
    RunRoutines();
    tweens.Update(Time::deltaTime, Time::unscaledDeltaTime);
    for (auto& m : modules) m->FrameUpdate(Time::deltaTime);
    // 8. late calls
    RunLateUpdates();
    // 9. drawing: the modules' last word (canvases lay out), then the render hook
    for (auto& m : modules) m->BeforeDraw();
    if (renderHook) renderHook();
    // 10. destroys and scene loads
    EndOfFrame();
    ++Time::frameCount;
}

void Engine::RunFixedStep(float dt) {
    Time::inFixedStep = true;
    // The count is fixed up front, so behaviours added during the pass wait for the next one.
    // Access is by index because adding may move the list's storage.
    const size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->live && b->started) Guarded(*this, b, "FixedUpdate", [&] { b->FixedUpdate(); });
    }
    for (size_t i = 0; i < modules.size(); ++i) modules[i]->FixedStep(dt);
    Time::inFixedStep = false;
}

void Engine::RunStartsAndUpdates() {
    // Start for everything not yet started, including what Start itself creates.
    for (size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->live && !b->started) {
            // Set before the call, so a Start that throws is not tried again.
            b->started = true;
            Guarded(*this, b, "Start", [&] { b->Start(); });
        }
    }
    // Update only for what existed and had started when the pass began.
    const size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        // Checked at each one's turn, so a behaviour disabled or destroyed by an earlier Update is
        // skipped.
        if (b && b->live && b->started) Guarded(*this, b, "Update", [&] { b->Update(); });
    }
}

void Engine::RunLateUpdates() {
    const size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->live && b->started) Guarded(*this, b, "LateUpdate", [&] { b->LateUpdate(); });
    }
}

void Engine::EndOfFrame() {
    if (!delayed.empty()) {
        std::vector<Delayed> due;
        std::vector<Delayed> keep;
        for (auto& d : delayed) (d.at <= Time::time + 1e-9 ? due : keep).push_back(d);
        delayed = std::move(keep);
        for (auto& d : due) destroyQueue.push_back({d.obj, d.life});
    }
    // Repeats because an OnDestroy may queue more objects; those go in the same frame.
    while (!destroyQueue.empty()) {
        auto q = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& [obj, life] : q) {
            // The same object may be queued twice or already be destroyed, so the token is asked
            // before the pointer is used.
            if (!life->alive) continue;
            if (auto* n = dynamic_cast<Node*>(obj)) DestroyNow(n);
            else if (auto* c = dynamic_cast<Component*>(obj)) DestroyNow(c);
        }
    }
    if (pendingLoad) {
        const int idx = *pendingLoad;
        pendingLoad.reset();
        ApplySceneLoad(idx);
    }
    // Routines that ended are dropped here so that iteration above never shifts.
    std::erase_if(routineList, [](const RoutineEntry& e) { return !e.handle; });
    // Memory is released only now, when the frame's handlers have returned.
    graveyard.clear();
    Compact();
}

// ---------------------------------------------------------------- pointer calls

std::vector<std::string> Engine::ModuleNames() const {
    std::vector<std::string> out;
    for (auto& m : modules) out.emplace_back(m->Name());
    return out;
}

bool Engine::ScreenRectOf(const Node& node, Rect& out) const {
    for (auto& m : modules)
        if (m->ScreenRectOf(node, out)) return true;
    return false;
}

// Modules are asked in list order and the first hit wins; distances are not compared between
// modules.
Node* Engine::PickAt(Vec2 p) const {
    for (auto& m : modules) {
        float distance = 1e30f;
        if (Node* hit = m->Pick(p, distance)) return hit;
    }
    return nullptr;
}

void Engine::DispatchPointer() {
    bool down = false, pressed = false, released = false;
    Vec2 pos{0, 0};
    int id = -1;
    if (Input::IsTouchPlatform()) {
        if (Input::TouchCount() > 0) {
            // Only the first touch acts as the pointer; further fingers cause no pointer calls.
            const Touch& t = Input::GetTouch(0);
            id = t.fingerId;
            pos = t.position;
            pressed = t.phase == TouchPhase::Began;
            released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            down = !released;
        }
    } else {
        pos = Input::MousePosition();
        pressed = Input::GetMouseButtonDown(0);
        released = Input::GetMouseButtonUp(0);
        down = Input::GetMouseButton(0);
    }
    auto send = [&](Node* target, int kind) {
        if (!target) return;
        PointerEvent ev{id, pos, pos - lastPointer};
        // GetComponents returns a separate list, so a handler may add or remove components. Each
        // is checked again before its call, in case an earlier handler disabled or destroyed it.
        for (Behaviour* b : target->GetComponents<Behaviour>()) {
            if (!b->live || !b->IsAlive()) continue;
            if (kind == 0) Guarded(*this, b, "OnPointerDown", [&] { b->OnPointerDown(ev); });
            if (kind == 1) Guarded(*this, b, "OnPointerDrag", [&] { b->OnPointerDrag(ev); });
            if (kind == 2) Guarded(*this, b, "OnPointerUp", [&] { b->OnPointerUp(ev); });
        }
    };
    if (pressed) {
        // The node hit at the press receives all later calls, even when the pointer has moved off
        // it.
        pointerTarget = PickAt(pos);
        send(pointerTarget.Get(), 0);
    } else if (down && pointerTarget && pos != lastPointer) {
        send(pointerTarget.Get(), 1);
    }
    // Not tied to the branch above, so a mouse click that starts and ends within one frame sends
    // both down and up.
    if (released && pointerTarget) {
        send(pointerTarget.Get(), 2);
        pointerTarget.Reset();
    }
    lastPointer = pos;
}

}  // namespace cl
