// Tweens: timed interpolation of a node's position, scale, rotation, colour
// alpha, or a plain value, in game time (unless asked for real time).
//
//   Tween::ScaleTo(node, {0.8f, 0.8f, 0.8f}, 0.7f).SetEase(Ease::OutElastic);
//   Tween::MoveTo(door, target, 0.5f).SetEase(Ease::InSine).OnComplete(hub, "afterClose");
//
// A tween takes its start value when it starts (after its delay). Starting a
// tween of the same kind on a node replaces the one running there.
#pragma once

#include "platform/Easing.h"
#include "platform/Math.h"
#include "platform/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cl {

class Node;

enum class LoopType { None, Loop, PingPong };

enum class TweenKind { Move, MoveLocal, Scale, Rotate, RotateBy, Alpha, Value, Shake, LookTo };

struct TweenData {
    uint64_t id = 0;
    TweenKind kind = TweenKind::Move;
    Ref<Node> node;
    Vec3 from{0}, to{0}, amount{0};
    Vec3 shakeBase{0};
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    bool started = false;
    bool paused = false;
    bool realTime = false;
    bool reversed = false;  // ping-pong on its way back
    bool done = false;
    Ease ease = Ease::OutQuad;
    LoopType loop = LoopType::None;
    std::function<void(float)> onUpdate;   // Value tweens
    std::function<void()> onComplete;
    Ref<Node> completeTarget;
    std::string completeOperation;
};

// What Tween:: functions return: chain settings onto the new tween.
class TweenBuilder {
public:
    explicit TweenBuilder(TweenData* d) : data(d) {}
    TweenBuilder& SetEase(Ease e) { if (data) data->ease = e; return *this; }
    TweenBuilder& SetDelay(float s) { if (data) data->delay = s; return *this; }
    TweenBuilder& SetLoop(LoopType l) { if (data) data->loop = l; return *this; }
    TweenBuilder& RealTime(bool r = true) { if (data) data->realTime = r; return *this; }
    // Calls the named operation on the target node's behaviours when the tween completes.
    TweenBuilder& OnComplete(Node* target, std::string operation);
    TweenBuilder& OnComplete(std::function<void()> fn) { if (data) data->onComplete = std::move(fn); return *this; }
    uint64_t Id() const { return data ? data->id : 0; }

private:
    TweenData* data;
};

class TweenManager {
public:
    TweenData* Add(TweenKind kind, Node* node, float duration);
    void Update(float gameDt, float realDt);
    void Stop(const Node* node);                  // every tween of the node
    void Stop(const Node* node, TweenKind kind);
    void StopAll();
    void Pause(const Node* node);
    void Resume(const Node* node);
    bool IsTweening(const Node* node) const;
    size_t Count() const;

private:
    void Advance(TweenData& t, float dt);
    void Apply(TweenData& t, float eased);
    void Begin(TweenData& t);
    std::vector<std::unique_ptr<TweenData>> list;
    uint64_t nextId = 1;
    bool updating = false;
};

namespace Tween {
TweenBuilder MoveTo(Node* node, Vec3 worldTarget, float seconds);
TweenBuilder MoveToLocal(Node* node, Vec3 localTarget, float seconds);
TweenBuilder ScaleTo(Node* node, Vec3 localScale, float seconds);
// To local Euler angles (degrees), each angle the short way round.
TweenBuilder RotateTo(Node* node, Vec3 localEuler, float seconds);
// Adds degrees to the local Euler angles over the time.
TweenBuilder RotateBy(Node* node, Vec3 degrees, float seconds);
// Alpha of the node's overlay image or text, or canvas image or text.
TweenBuilder AlphaTo(Node* node, float alpha, float seconds);
TweenBuilder ValueTo(Node* owner, float from, float to, float seconds, std::function<void(float)> onUpdate);
// Jolts the local position by up to `amount` on each axis, dying out over the time.
TweenBuilder Shake(Node* node, Vec3 amount, float seconds);
// Turns the node to face a world point.
TweenBuilder LookTo(Node* node, Vec3 worldPoint, float seconds);

void Stop(const Node* node);
void Pause(const Node* node);
void Resume(const Node* node);
bool IsTweening(const Node* node);
}  // namespace Tween

}  // namespace cl
