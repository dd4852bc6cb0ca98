#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/services/Http.h"

class Engine;
struct FrameTime;

// What a suspended routine waits for. Every wait lasts at least until the next frame.
struct RoutineWait {
    enum class Kind { None, Frame, Seconds, Realtime, Predicate, Call };
    Kind kind = Kind::None;
    long frame = 0;       // frame in which the routine suspended
    double until = 0;     // for Seconds (scaled time) and Realtime (unscaled time)
    std::function<bool()> predicate;
    HttpCallPtr call;
};

// A routine is a coroutine owned by a component (Component::StartRoutine). It runs synchronously
// up to its first wait, then the engine resumes it once a frame when its wait is over. It never
// resumes after its component is destroyed or its object deactivated.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        struct CallAwaiter;
        struct ChildAwaiter;
        Engine* engine = nullptr;
        RoutineWait wait;
        Handle child;  // the sub-routine this one awaits
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        template <class A>
        A&& await_transform(A&& awaitable) { return std::forward<A>(awaitable); }
        CallAwaiter await_transform(HttpCallPtr call);
        ChildAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle handle() const { return handle_; }
    bool Done() const { return !handle_ || handle_.done(); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaiting an HTTP call gives its reply. If the routine is destroyed while waiting, the request
// is aborted.
struct Routine::promise_type::CallAwaiter {
    HttpCallPtr call;
    CallAwaiter(HttpCallPtr c) : call(std::move(c)) {}
    CallAwaiter(CallAwaiter&&) = default;
    ~CallAwaiter() {
        if (call && !call->Done()) call->Abort();
    }
    bool await_ready() const noexcept { return !call || call->Done(); }
    void await_suspend(Routine::Handle h);
    HttpReply await_resume() const {
        if (!call) {
            HttpReply r;
            r.transportError = true;
            r.error = "no request";
            return r;
        }
        return call->Reply();
    }
};

// Awaiting a routine runs it at once; the caller goes on when it has finished.
struct Routine::promise_type::ChildAwaiter {
    Routine child;
    bool await_ready();
    void await_suspend(Routine::Handle h) noexcept { h.promise().child = child.handle(); }
    void await_resume() noexcept {}
};

// co_await Seconds{1.5}: scaled engine time. RealSeconds ignores the time scale.
struct Seconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct RealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await Until(pred): checked once a frame from the next frame on.
struct Until {
    // g++ 12 destroys a lambda temporary in a co_await operand twice, so a predicate may only
    // capture what needs no destructor (references, pointers, numbers).
    template <class F>
    explicit Until(F pred) : predicate(std::move(pred)) {
        static_assert(std::is_trivially_destructible_v<F>,
                      "capture by reference: a captured object would be destroyed twice");
    }
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

namespace routine_detail {
// Resumes h (and its awaited sub-routines) when its wait is over. Returns true once it has finished.
bool Step(Routine::Handle h, const FrameTime& now);
// Runs a freshly made routine up to its first wait.
void Begin(Routine::Handle h, Engine* engine);
}  // namespace routine_detail
