/*
 * Runs timed changes on nodes. The Tween functions add an entry to the current engine's
 * TweenManager and return a builder that adjusts it; Update later walks the list, and Advance
 * counts down the delay, captures the start value through Begin and writes each step through
 * Apply. Stopping marks entries as done, and they are erased only outside the walk, so callbacks
 * may start or stop tweens while it runs.
 */
#include "platform/Tween.h"

#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Overlay.h"
#include "platform/Random.h"

#include <algorithm>

namespace cl {

namespace {

// The first component found, in this order, supplies the start alpha, while SetAlpha writes to
// every one present. A node with none of them reads as opaque.
float GetAlpha(Node& n) {
    if (auto* c = n.GetComponent<OverlayImage>()) return c->color.a;
    if (auto* c = n.GetComponent<OverlayText>()) return c->color.a;
    if (auto* c = n.GetComponent<CanvasImage>()) return c->color.a;
    if (auto* c = n.GetComponent<CanvasText>()) return c->color.a;
    return 1.0f;
}

void SetAlpha(Node& n, float a) {
    if (auto* c = n.GetComponent<OverlayImage>()) c->color.a = a;
    if (auto* c = n.GetComponent<OverlayText>()) c->color.a = a;
    if (auto* c = n.GetComponent<CanvasImage>()) c->color.a = a;
    if (auto* c = n.GetComponent<CanvasText>()) c->color.a = a;
}

Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

}  // namespace

TweenBuilder& TweenBuilder::OnComplete(Node* target, std::string operation) {
    if (data) {
        data->completeTarget = target;
        data->completeOperation = std::move(operation);
    }
    return *this;
}

// Returns null for a missing or dead node, which the builder's setters tolerate. Otherwise the
// list owns the entry and the pointer is good only until the tween is erased, so chain settings at
// once and don't keep the builder.
TweenData* TweenManager::Add(TweenKind kind, Node* node, float duration) {
    if (!node || !node->IsAlive()) return nullptr;
    // A new tween of the same kind takes over from the one running on the node.
    if (kind != TweenKind::Value) Stop(node, kind);
    auto t = std::make_unique<TweenData>();
    t->id = nextId++;
    t->kind = kind;
    t->node = node;
    t->duration = std::max(0.0f, duration);
    list.push_back(std::move(t));
    return list.back().get();
}

// Runs once per tween, after the delay. Later loop cycles reuse the same from and to, so they
// don't drift.
void TweenManager::Begin(TweenData& t) {
    t.started = true;
    Node& n = *t.node;
    switch (t.kind) {
        case TweenKind::Move: t.from = n.Position(); break;
        case TweenKind::MoveLocal: t.from = n.LocalPosition(); break;
        case TweenKind::Scale: t.from = n.LocalScale(); break;
        case TweenKind::Rotate: {
            // From 350 to a target of 10, the difference is 20 and the end becomes 370, so the mix
            // climbs 20 degrees instead of falling back 340.
            t.from = n.LocalEulerAngles();
            // Go the short way round on each axis.
            for (int i = 0; i < 3; ++i) t.to[i] = t.from[i] + math::DeltaAngle(t.from[i], t.to[i]);
            break;
        }
        case TweenKind::RotateBy:
            t.from = n.LocalEulerAngles();
            // Not shortened like Rotate: 720 degrees stays two full turns.
            t.to = t.from + t.amount;
            break;
        case TweenKind::Alpha: t.from = Vec3(GetAlpha(n)); break;
        case TweenKind::Value: break;
        case TweenKind::Shake: t.shakeBase = n.LocalPosition(); break;
        case TweenKind::LookTo: {
            t.from = n.EulerAngles();
            // The facing is worked out once, from where the node stands now; moving it during the
            // tween does not re-aim it.
            const Vec3 target = math::ToEuler(math::LookRotation(t.amount - n.Position()));
            for (int i = 0; i < 3; ++i) t.to[i] = t.from[i] + math::DeltaAngle(t.from[i], target[i]);
            break;
        }
    }
}

void TweenManager::Apply(TweenData& t, float e) {
    Node& n = *t.node;
    switch (t.kind) {
        case TweenKind::Move: n.SetPosition(Mix(t.from, t.to, e)); break;
        case TweenKind::MoveLocal: n.SetLocalPosition(Mix(t.from, t.to, e)); break;
        case TweenKind::Scale: n.SetLocalScale(Mix(t.from, t.to, e)); break;
        case TweenKind::Rotate:
        case TweenKind::RotateBy: n.SetLocalEulerAngles(Mix(t.from, t.to, e)); break;
        case TweenKind::Alpha: SetAlpha(n, t.from.x + (t.to.x - t.from.x) * e); break;
        case TweenKind::Value:
            if (t.onUpdate) t.onUpdate(t.from.x + (t.to.x - t.from.x) * e);
            break;
        case TweenKind::Shake: {
            // The strength left falls in a straight line from 1 to 0 and ignores the eased value.
            // With amount 0.4, a quarter of the way through, the offset is at most 0.3 either way.
            // At 0 the node returns to its base position.
            const float left = 1.0f - std::clamp(t.duration > 0 ? t.elapsed / t.duration : 1.0f, 0.0f, 1.0f);
            Vec3 off;
            for (int i = 0; i < 3; ++i) off[i] = t.amount[i] == 0 ? 0 : Random::Range(-t.amount[i], t.amount[i]) * left;
            n.SetLocalPosition(left <= 0 ? t.shakeBase : t.shakeBase + off);
            break;
        }
        case TweenKind::LookTo: n.SetRotation(math::FromEuler(Mix(t.from, t.to, e))); break;
    }
}

void TweenManager::Advance(TweenData& t, float dt) {
    if (t.delay > 0) {
        t.delay -= dt;
        if (t.delay > 0) return;
        // Spend only the part of the frame beyond the delay: 0.01 s left and a 0.016 s frame give
        // the tween 0.006 s.
        dt = -t.delay;
        t.delay = 0;
    }
    if (!t.started) Begin(t);
    t.elapsed += dt;
    // Float frame times add up to a hair under the duration; count that as arrived.
    const float p = (t.duration > 0 && t.elapsed < t.duration - 1e-5f) ? t.elapsed / t.duration : 1.0f;
    // On the way back, progress runs from 1 to 0, so the cycle settles on the start value.
    const float progress = t.reversed ? 1.0f - p : p;
    Apply(t, t.kind == TweenKind::Shake ? progress : Evaluate(t.ease, progress));
    if (p < 1.0f) return;

    // A cycle is over: settle exactly on the end value, call back, loop or finish.
    switch (t.loop) {
        // Marked before the callbacks run, so IsTweening no longer counts this tween there.
        // Looping tweens stay alive and call back after every cycle.
        case LoopType::None: t.done = true; break;
        case LoopType::Loop: t.elapsed = 0; break;
        case LoopType::PingPong: t.elapsed = 0; t.reversed = !t.reversed; break;
    }
    // Copied first, so a callback that changes this tween's settings cannot destroy the function
    // being run.
    auto fn = t.onComplete;
    Ref<Node> target = t.completeTarget;
    std::string op = t.completeOperation;
    if (fn) fn();
    // The target is tested after fn, which may have destroyed it.
    if (!op.empty() && target) target->SendMessage(op);
}

void TweenManager::Update(float gameDt, float realDt) {
    updating = true;
    // The count is fixed up front: tweens added by callbacks go to the end and first advance in
    // the next Update. Each entry has its own allocation, so the reference below survives the list
    // growing.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        TweenData& t = *list[i];
        if (t.done) continue;
        Node* node = t.node.Get();
        if (!node) { t.done = true; continue; }
        // Neither delay nor elapsed time moves while the tween is paused or its node inactive.
        if (t.paused || !node->ActiveInHierarchy()) continue;
        Advance(t, t.realTime ? realDt : gameDt);
    }
    updating = false;
    std::erase_if(list, [](const std::unique_ptr<TweenData>& t) { return t->done; });
}

void TweenManager::Stop(const Node* node) {
    for (auto& t : list)
        if (t->node.Raw() == node) t->done = true;
    if (!updating) std::erase_if(list, [](const std::unique_ptr<TweenData>& t) { return t->done; });
}

// Only marks the entries; a later sweep erases them.
void TweenManager::Stop(const Node* node, TweenKind kind) {
    for (auto& t : list)
        if (t->node.Raw() == node && t->kind == kind) t->done = true;
}

void TweenManager::StopAll() {
    for (auto& t : list) t->done = true;
    if (!updating) list.clear();
}

// Affects just the tweens present now; one added afterwards runs normally.
void TweenManager::Pause(const Node* node) {
    for (auto& t : list)
        if (t->node.Raw() == node) t->paused = true;
}

void TweenManager::Resume(const Node* node) {
    for (auto& t : list)
        if (t->node.Raw() == node) t->paused = false;
}

// Paused tweens count. The last test rules out a destroyed node whose entries Update has not yet
// marked.
bool TweenManager::IsTweening(const Node* node) const {
    for (auto& t : list)
        if (!t->done && t->node.Raw() == node && t->node) return true;
    return false;
}

size_t TweenManager::Count() const {
    size_t c = 0;
    for (auto& t : list)
        if (!t->done) ++c;
    return c;
}

namespace Tween {

static TweenManager& M() { return Engine::Current().Tweens(); }

// Setting the target after Add is in time, because Begin first reads it during an Update.
static TweenBuilder Make(TweenKind kind, Node* node, Vec3 to, float seconds) {
    TweenData* d = M().Add(kind, node, seconds);
    if (d) d->to = to;
    return TweenBuilder(d);
}

TweenBuilder MoveTo(Node* node, Vec3 target, float s) { return Make(TweenKind::Move, node, target, s); }
TweenBuilder MoveToLocal(Node* node, Vec3 target, float s) { return Make(TweenKind::MoveLocal, node, target, s); }
TweenBuilder ScaleTo(Node* node, Vec3 scale, float s) { return Make(TweenKind::Scale, node, scale, s); }
TweenBuilder RotateTo(Node* node, Vec3 euler, float s) { return Make(TweenKind::Rotate, node, euler, s); }
TweenBuilder AlphaTo(Node* node, float alpha, float s) { return Make(TweenKind::Alpha, node, Vec3(alpha), s); }

TweenBuilder RotateBy(Node* node, Vec3 degrees, float s) {
    TweenData* d = M().Add(TweenKind::RotateBy, node, s);
    if (d) d->amount = degrees;
    return TweenBuilder(d);
}

TweenBuilder ValueTo(Node* owner, float from, float to, float s, std::function<void(float)> onUpdate) {
    TweenData* d = M().Add(TweenKind::Value, owner, s);
    if (d) { d->from = Vec3(from); d->to = Vec3(to); d->onUpdate = std::move(onUpdate); }
    return TweenBuilder(d);
}

TweenBuilder Shake(Node* node, Vec3 amount, float s) {
    TweenData* d = M().Add(TweenKind::Shake, node, s);
    if (d) d->amount = amount;
    return TweenBuilder(d);
}

TweenBuilder LookTo(Node* node, Vec3 point, float s) {
    TweenData* d = M().Add(TweenKind::LookTo, node, s);
    if (d) d->amount = point;
    return TweenBuilder(d);
}

void Stop(const Node* node) { M().Stop(node); }
void Pause(const Node* node) { M().Pause(node); }
void Resume(const Node* node) { M().Resume(node); }
bool IsTweening(const Node* node) { return M().IsTweening(node); }

}  // namespace Tween
}  // namespace cl
