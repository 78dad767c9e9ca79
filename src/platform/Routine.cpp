/*
 * Runs coroutines for Behaviours, each advancing from one suspension to the next. Awaiting one of
 * the wait builders stores a WaitState in the coroutine's promise; RunRoutines later tests it with
 * WaitOver and passes a routine whose wait is over to ResumeRoutine. An entry in the routine list
 * with an empty handle stands for a routine that has ended or been stopped. The file-level running
 * variables let a stop that comes from inside a body wait until that body suspends.
 */
#include "platform/Routine.h"

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace cl {

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    // Stamped at suspension, not when the wait was built, so that WaitOver can refuse to resume in
    // the same frame.
    state.frame = Time::frameCount;
    h.promise().wait = std::move(state);
}
}  // namespace detail

detail::WaitAwaiter Wait(float seconds) {
    WaitState s;
    s.kind = WaitKind::GameSeconds;
    s.until = Time::time + seconds;
    return {std::move(s)};
}

detail::WaitAwaiter WaitRealtime(float seconds) {
    WaitState s;
    s.kind = WaitKind::RealSeconds;
    s.until = Time::realtimeSinceStartup + seconds;
    return {std::move(s)};
}

detail::WaitAwaiter NextFrame() {
    WaitState s;
    s.kind = WaitKind::Frame;
    return {std::move(s)};
}

detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncJob> job) {
    WaitState s;
    s.kind = WaitKind::Job;
    s.job = std::move(job);
    return {std::move(s)};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    WaitState s;
    s.kind = WaitKind::Predicate;
    s.predicate = std::move(condition);
    return {std::move(s)};
}

detail::WaitAwaiter WaitRoutine(RoutineHandle other) {
    WaitState s;
    s.kind = WaitKind::Routine;
    s.routineId = other.id;
    return {std::move(s)};
}

// ---------------------------------------------------------------- Behaviour side

RoutineHandle Behaviour::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineHandle h) { Engine::Current().StopRoutine(h); }
void Behaviour::StopAllRoutines() { Engine::Current().StopRoutinesOf(this); }

// ---------------------------------------------------------------- scheduler

namespace {
// The routine whose body is running now; stopping it is deferred until it suspends.
uint64_t runningRoutine = 0;
const Behaviour* runningOwner = nullptr;
bool runningStopRequested = false;
// Waits count as over within a microsecond, so float durations land on the frame they name.
constexpr double kTimeSlack = 1e-6;
}  // namespace

bool Engine::ResumeRoutine(RoutineEntry& e) {
    // A body can start another routine, which nests a second resume inside this one. The outer
    // values are put back afterwards, so a later stop request reaches the outer routine again.
    const uint64_t outer = runningRoutine;
    const Behaviour* outerOwner = runningOwner;
    const bool outerStop = runningStopRequested;
    runningRoutine = e.id;
    runningOwner = e.owner;
    runningStopRequested = false;
    Routine::Handle h = e.handle;
    h.resume();
    const bool stop = runningStopRequested;
    runningRoutine = outer;
    runningOwner = outerOwner;
    runningStopRequested = outerStop;
    // The copied exception pointer keeps the exception alive after the coroutine frame is
    // destroyed.
    if (auto err = h.promise().error) {
        h.promise().error = nullptr;
        h.destroy();
        if (e.ownerLife->alive) ReportFailure(e.owner, "routine", err);
        return false;
    }
    // Destroying a coroutine while it runs is undefined behaviour, so a stop requested from its
    // own body takes effect here, once control has come back.
    if (h.done() || stop) {
        h.destroy();
        return false;
    }
    return true;
}

RoutineHandle Engine::StartRoutine(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner || !owner->IsAlive() || !owner->GetNode()->ActiveInHierarchy()) {
        Log::Write("Routine not started: " + std::string(owner ? owner->ClassName() : "?") + " is on an inactive node");
        h.destroy();
        return {};
    }
    RoutineEntry e{nextRoutineId++, owner, owner->Life(), h};
    // The body runs at once up to its first suspension, before it is in the list. If it finishes,
    // throws or stops itself by then, the caller gets an empty handle.
    if (!ResumeRoutine(e)) return {};
    routineList.push_back(e);
    return {e.id};
}

void Engine::StopRoutine(RoutineHandle h) {
    if (!h) return;
    if (h.id == runningRoutine) { runningStopRequested = true; return; }
    for (auto& e : routineList)
        if (e.id == h.id && e.handle) {
            // The entry stays in place with an empty handle, because RunRoutines may be walking
            // the list by index while a body calls this.
            e.handle.destroy();
            e.handle = {};
        }
}

void Engine::StopRoutinesOf(const Behaviour* owner) {
    // Covers a routine still in its first step, which the loop below cannot find.
    if (owner == runningOwner && runningRoutine) runningStopRequested = true;
    for (auto& e : routineList) {
        if (e.owner != owner || !e.handle) continue;
        if (e.id == runningRoutine) { runningStopRequested = true; continue; }
        e.handle.destroy();
        e.handle = {};
    }
}

bool Engine::RoutineRunning(RoutineHandle h) const {
    if (!h) return false;
    if (h.id == runningRoutine) return true;
    for (auto& e : routineList)
        if (e.id == h.id) return static_cast<bool>(e.handle);
    return false;
}

size_t Engine::RoutineCount() const {
    size_t n = 0;
    for (auto& e : routineList)
        if (e.handle) ++n;
    return n;
}

bool Engine::WaitOver(const WaitState& w) const {
    // A wait stamped in frame 10 can end in frame 11 at the earliest, so even Wait(0) gives up one
    // frame.
    if (w.frame >= Time::frameCount) return false;  // never in the frame that suspended
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::Frame: return true;
        case WaitKind::GameSeconds: return Time::time + kTimeSlack >= w.until;
        case WaitKind::RealSeconds: return Time::realtimeSinceStartup + kTimeSlack >= w.until;
        case WaitKind::Job: return !w.job || w.job->Done();
        case WaitKind::Predicate: return !w.predicate || w.predicate();
        case WaitKind::Routine: return !RoutineRunning({w.routineId});
    }
    return true;
}

void Engine::RunRoutines() {
    // Routines started during this pass are appended past n and get their first check in the next
    // call.
    const size_t n = routineList.size();
    for (size_t i = 0; i < n; ++i) {
        if (!routineList[i].handle) continue;
        {
            RoutineEntry& e = routineList[i];
            // The life flag is tested before the owner pointer is used. An inactive node ends the
            // routine for good; reactivating it does not resume the body.
            if (!e.ownerLife->alive || !e.owner->GetNode()->ActiveInHierarchy()) {
                e.handle.destroy();
                e.handle = {};
                continue;
            }
            bool over = false;
            try {
                over = WaitOver(e.handle.promise().wait);
            } catch (...) {
                ReportFailure(e.owner, "routine", std::current_exception());
                e.handle.destroy();
                e.handle = {};
                continue;
            }
            if (!over) continue;
        }
        RoutineEntry copy = routineList[i];  // resuming may grow the list
        const bool alive = ResumeRoutine(copy);
        if (!alive) routineList[i].handle = {};
    }
}

}  // namespace cl
