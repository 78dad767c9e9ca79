// Timed routines as C++20 coroutines.
//
//   class Blinker : public Behaviour {
//   public:
//       Ref<OverlayImage> img;
//       void Start() override { StartRoutine(Blink()); }
//
//   private:
//       Routine Blink() {
//           while (img) {
//               img->enabled = !img->enabled;
//               co_await Wait(0.2f);
//           }
//       }
//   };
//
// A routine runs its first step at once, inside StartRoutine, and resumes in
// the routine phase of later frames. It belongs to the behaviour that started
// it and ends when that behaviour's node is destroyed or deactivated (not when
// the behaviour is merely disabled). Write routines as member functions or
// free functions taking their arguments by value: a lambda's captures die with
// the lambda object.
#pragma once

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace cl {

// A piece of work finished somewhere else (a worker thread, an HTTP fetch).
// The worker sets done; the main thread polls it between frames.
struct AsyncJob {
    std::atomic<bool> done{false};
    bool Done() const { return done.load(std::memory_order_acquire); }
    void Finish() { done.store(true, std::memory_order_release); }
};

enum class WaitKind { None, GameSeconds, RealSeconds, Frame, Job, Predicate, Routine };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;       // game or real time to resume at
    long frame = 0;         // frame the wait began on
    std::shared_ptr<AsyncJob> job;
    std::function<bool()> predicate;
    uint64_t routineId = 0;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { if (handle) handle.destroy(); handle = o.handle; o.handle = {}; }
        return *this;
    }
    ~Routine() { if (handle) handle.destroy(); }
    Handle Release() { auto h = handle; handle = {}; return h; }

private:
    Handle handle;
};

// Identifies a started routine; 0 means none (it finished in its first step or never started).
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume after `seconds` of game time (frozen while the time scale is 0).
detail::WaitAwaiter Wait(float seconds);
// Resume after `seconds` of real time, whatever the time scale.
detail::WaitAwaiter WaitRealtime(float seconds);
// Resume in the next frame.
detail::WaitAwaiter NextFrame();
// Resume once the job is done (checked each frame).
detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncJob> job);
// Resume on the first frame the condition holds.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
// Resume when another routine has ended (at once if it already has).
detail::WaitAwaiter WaitRoutine(RoutineHandle other);

}  // namespace cl
