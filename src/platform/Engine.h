// The engine: owns the scene's nodes and runs the frame.
//
// Frame order (Engine::Step), the same as in docs/architecture.md:
//   1. clocks advance (game time by dt x time scale, real time by dt)
//   2. physics: zero or more fixed steps of 0.02 s game time; each step runs
//      every FixedUpdate, then each module's FixedStep (the physics world
//      steps there and makes its trigger enter/stay/leave calls)
//   3. input: queued events become this frame's touches, buttons and axes;
//      each module's AfterInput (canvases lay out); pointer down/drag/up calls
//      go to the node that the modules pick under the pointer
//   4. Start for every live behaviour that has not started, then Update
//   5. timed routines resume
//   6. tweens advance
//   7. each module's FrameUpdate, in module order (navigation, animation, audio, adverts)
//   8. LateUpdate
//   9. drawing: each module's BeforeDraw (canvases lay out again), then the
//      render hook, when a window exists
//  10. end of frame: delayed and queued destroys, then a requested scene load,
//      then the memory of destroyed objects is freed
//
// Modules are made with the engine, in this order: canvas, overlay, physics,
// navigation, animation, audio. Steps, scene hooks, picking and screen
// rectangles all go through them in that order.
#pragma once

#include "platform/Component.h"
#include "platform/EngineModule.h"
#include "platform/Node.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cl {

struct SceneDef {
    std::string name;
    std::function<void()> build;  // creates the scene's nodes
};

// Build settings: scenes by name and build index.
class Scenes {
public:
    static int Register(std::string name, std::function<void()> build);
    static const SceneDef* ByName(const std::string& name);
    static const SceneDef* ByIndex(int index);
    static int IndexOf(const std::string& name);
    static int Count();
    static void Clear();

private:
    static std::vector<SceneDef>& List();
};

class Engine {
public:
    Engine();   // becomes the current engine; resets the engine's statics
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Opens the scene with build index 0 (or a given one) at once.
    void Boot(int buildIndex = 0);
    // Runs one frame of dt real seconds.
    void Step(double dt);

    // ---- scene loading (takes effect at the end of the frame)
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    const std::string& ActiveSceneName() const { return activeScene; }
    int ActiveSceneIndex() const { return activeIndex; }
    bool LoadPending() const { return pendingLoad.has_value(); }
    // Carries out a requested load now, between frames (the runner's --scene).
    void ApplyPendingLoad();

    // ---- nodes
    Node* CreateNode(std::string name, Node* parent);
    void DestroyLater(Object* obj, float delay);
    void DestroyNow(Node* node);
    void DestroyNow(Component* c);
    // First active node with that name / tag, in creation order.
    Node* Find(std::string_view name) const;
    Node* FindWithTag(std::string_view tag) const;
    std::vector<Node*> FindAllWithTag(std::string_view tag) const;
    std::vector<Node*> Nodes() const;  // live nodes in creation order
    template <typename T>
    T* FindComponent(bool includeInactive = false) const {
        for (auto& n : nodes)
            if (n && n->IsAlive() && (includeInactive || n->ActiveInHierarchy()))
                if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& n : nodes)
            if (n && n->IsAlive() && (includeInactive || n->ActiveInHierarchy()))
                for (T* t : n->GetComponents<T>()) out.push_back(t);
        return out;
    }

    // Awake and OnEnable of components added inside a batch wait until the
    // batch ends, so a scene or template can set every field first.
    void BeginBatch();
    void EndBatch();
    bool InBatch() const { return batchDepth > 0; }

    // ---- systems: every module exists from the engine's construction on
    template <typename T>
    T& Module() {
        if (T* t = FindModule<T>()) return *t;
        throw std::logic_error("engine module not installed");
    }
    template <typename T>
    T* FindModule() const {
        for (auto& m : modules)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }
    TweenManager& Tweens() { return tweens; }
    void SetRenderHook(std::function<void()> hook) { renderHook = std::move(hook); }

    // Module names in their order, which is the order they are stepped in.
    std::vector<std::string> ModuleNames() const;

    // Screen rectangle of a node, from the first module that can place it
    // (canvas element, overlay image or text, collider). False when none can.
    bool ScreenRectOf(const Node& node, Rect& out) const;
    // The node under a screen point that takes pointer calls: the first
    // module, in module order, with a node there (what is drawn on top first).
    Node* PickAt(Vec2 screenPoint) const;

    // ---- routines (Behaviour forwards here)
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopRoutinesOf(const Behaviour* owner);
    bool RoutineRunning(RoutineHandle h) const;
    size_t RoutineCount() const;

    // Logs a behaviour's exception and disables it.
    void ReportFailure(Behaviour* b, const char* phase, const std::exception_ptr& e);

private:
    struct RoutineEntry {
        uint64_t id;
        Behaviour* owner;
        std::shared_ptr<LifeToken> ownerLife;
        Routine::Handle handle;
    };
    struct Delayed { double at; Object* obj; std::shared_ptr<LifeToken> life; };

    void InstallModules();  // the one list of modules, in order
    void RunFixedStep(float dt);
    void RunStartsAndUpdates();
    void RunRoutines();
    void RunLateUpdates();
    void DispatchPointer();
    void EndOfFrame();
    void ApplySceneLoad(int index);
    bool ResumeRoutine(RoutineEntry& e);  // false once it has ended
    bool WaitOver(const WaitState& w) const;
    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    void ComponentAdded(Component* c);
    void NodeActivityChanged(Node* n);
    void ComponentLiveChanged(Component* c, bool live);
    void DestroySubtree(Node* n);
    void DestroyComponentInternal(Component* c, bool detach);
    void Compact();

    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<Behaviour*> behaviours;       // creation order; null when removed
    std::vector<std::unique_ptr<Object>> graveyard;  // freed at the end of the frame
    std::vector<Component*> pendingAwake;     // added during a batch
    std::vector<RoutineEntry> routineList;
    std::vector<std::pair<Object*, std::shared_ptr<LifeToken>>> destroyQueue;
    std::vector<Delayed> delayed;
    std::vector<std::unique_ptr<EngineModule>> modules;
    TweenManager tweens;
    std::function<void()> renderHook;
    std::optional<int> pendingLoad;
    std::string activeScene;
    int activeIndex = -1;
    int batchDepth = 0;
    uint64_t nextNodeId = 1;
    uint64_t nextRoutineId = 1;
    double fixedAccumulator = 0;
    bool needsCompact = false;
    Ref<Node> pointerTarget;
    Vec2 lastPointer{0, 0};

    static Engine* current;
    friend class Node;
    friend class Component;
    friend class Behaviour;
};

// Scene loader, as the game calls it.
struct SceneManager {
    static void LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
    static void LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }
    static const std::string& ActiveName() { return Engine::Current().ActiveSceneName(); }
    static int ActiveIndex() { return Engine::Current().ActiveSceneIndex(); }
};

}  // namespace cl
