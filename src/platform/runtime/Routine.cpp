/*
 * Runs coroutines by polling: a co_await stores its condition in the promise, and Step checks it
 * against the frame's clock and resumes the coroutine once it holds. An awaited sub-routine hangs
 * on its caller's promise, so Step works down the chain to the innermost routine and resumes
 * callers on the way back. Begin has to come before Step, because it sets the engine pointer
 * through which waits read the time.
 */
#include "platform/runtime/Routine.h"

#include "platform/runtime/Runtime.h"
#include "platform/services/Log.h"

namespace {
const FrameTime& NowOf(Routine::Handle h) {
    static const FrameTime kNever{};
    Engine* e = h.promise().engine;
    return e ? e->Now() : kNever;
}

void ReportError(Routine::Handle h) {
    auto& p = h.promise();
    if (!p.error) return;
    try {
        std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
        Log(std::string("routine ended by an error: ") + e.what());
    } catch (...) {
        Log("routine ended by an unknown error");
    }
    // A child's error is reported in its own Step and looked at again by its caller's; clearing it
    // keeps that to one log entry.
    p.error = nullptr;
}

bool Ready(const RoutineWait& w, const FrameTime& now) {
    using K = RoutineWait::Kind;
    if (w.kind == K::None) return true;
    // Suspended in frame 10, even a zero-second wait holds until frame 11.
    if (now.frame <= w.frame) return false;
    // Summed frame steps can land just under the target, such as 0.9999999999 for 1.0, which would
    // cost one more frame.
    constexpr double kEps = 1e-9;
    switch (w.kind) {
        case K::None:
        case K::Frame: return true;
        case K::Seconds: return now.time + kEps >= w.until;
        case K::Realtime: return now.unscaledTime + kEps >= w.until;
        case K::Predicate: return !w.predicate || w.predicate();
        case K::Call: return !w.call || w.call->Done();
    }
    return true;
}
}  // namespace

// Starts a wait of the given kind from the current frame.
RoutineWait& BeginWait(Routine::Handle h, RoutineWait::Kind kind) {
    auto& w = h.promise().wait;
    w = {};
    w.kind = kind;
    w.frame = NowOf(h).frame;
    return w;
}

Routine::promise_type::CallAwaiter Routine::promise_type::await_transform(HttpCallPtr call) {
    return CallAwaiter(std::move(call));
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{std::move(child)};
}

void Routine::promise_type::CallAwaiter::await_suspend(Routine::Handle h) {
    BeginWait(h, RoutineWait::Kind::Call).call = call;
}

// The caller always suspends; whoever resumed it then begins the child at once and, when the
// child finishes without waiting, resumes the caller in the same step.
bool Routine::promise_type::ChildAwaiter::await_ready() { return false; }

void Seconds::await_suspend(Routine::Handle h) const {
    BeginWait(h, RoutineWait::Kind::Seconds).until = NowOf(h).time + seconds;
}

void RealSeconds::await_suspend(Routine::Handle h) const {
    BeginWait(h, RoutineWait::Kind::Realtime).until = NowOf(h).unscaledTime + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const { BeginWait(h, RoutineWait::Kind::Frame); }

void Until::await_suspend(Routine::Handle h) {
    BeginWait(h, RoutineWait::Kind::Predicate).predicate = std::move(predicate);
}

namespace routine_detail {

// Sub-routines awaited while h ran begin at once; a child that finishes without waiting lets
// h go on in the same step.
void RunNewChildren(Routine::Handle h, Engine* engine) {
    auto& p = h.promise();
    // A null engine marks a child that has not begun, since Begin sets it. The loop repeats
    // because the resumed caller may await another child.
    while (!h.done() && p.child && !p.child.promise().engine) {
        auto child = p.child;
        Begin(child, engine);
        if (!child.done()) break;
        // Cleared before resuming, since the caller then destroys the finished child and may store
        // its next one here.
        p.child = {};
        h.resume();
    }
}

void Begin(Routine::Handle h, Engine* engine) {
    h.promise().engine = engine;
    h.resume();
    RunNewChildren(h, engine);
    if (h.done()) ReportError(h);
}

bool Step(Routine::Handle h, const FrameTime& now) {
    auto& p = h.promise();
    if (h.done()) return true;
    if (p.child) {
        if (!p.child.done() && !Step(p.child, now)) return false;
        ReportError(p.child);
        p.child = {};
        h.resume();
    } else {
        if (!Ready(p.wait, now)) return false;
        // Reset first, because the resumed code may store its next wait here.
        p.wait = {};
        h.resume();
    }
    RunNewChildren(h, p.engine);
    if (h.done()) {
        ReportError(h);
        return true;
    }
    return false;
}

}  // namespace routine_detail
