/*
 * Carries a component through waking, enabling and destruction, and runs its routines and delayed
 * calls. RefreshState compares the state the component should have with the one last announced,
 * and fires Awake, OnEnable or OnDisable to close the gap; SetEnabled, the end of a build and
 * changes in the object's hierarchy all lead there. The engine calls RunDueInvokes and
 * StepRoutines each frame for components that registered as owners. Hooks and callbacks may
 * destroy the component they run on, so its state is checked again after them.
 */
#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

#include "platform/runtime/Runtime.h"
#include "platform/runtime/RuntimeStats.h"
#include "platform/services/Log.h"

namespace runtime_stats {
Counts& Mutable() {
    static Counts counts;
    return counts;
}
const Counts& Current() { return Mutable(); }
std::string TypeName(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free; if it fails, the mangled
    // name is returned as it is.
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return out;
}
}  // namespace runtime_stats

Component::~Component() = default;

// object_ is filled in by Object::AddComponentImpl after construction, so these accessors cannot
// be used in a component's constructor.
Engine& Component::engine() const { return object_->engine(); }
Services& Component::services() const { return object_->engine().services(); }
const std::string& Component::name() const { return object_->name(); }

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    RefreshState();
}

void Component::WakeUpdates() { engine().WakeUpdates(this); }

bool Component::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && awoken_ && object_->activeInHierarchy();
}

void Component::RefreshState() {
    if (destroyed_) return;
    Ref<Component> self(this);
    if (object_->activeInHierarchy() && !awoken_) {
        if (engine().building_ > 0) return;  // woken when the build scope ends
        awoken_ = true;
        Awake();
        if (!self || destroyed_) return;
    }
    // Worked out after Awake, which may itself have disabled the component or deactivated its
    // object.
    const bool want = awoken_ && enabled_ && object_->activeInHierarchy();
    if (want && !enabledState_) {
        // Recorded before the hook runs, so a SetEnabled(false) inside OnEnable sees the enabled
        // state and calls OnDisable.
        enabledState_ = true;
        OnEnable();
        if (self && !destroyed_ && !started_) engine().ScheduleStart(this);
    } else if (!want && enabledState_) {
        enabledState_ = false;
        OnDisable();
    }
}

// destroyed_ is set first to stop re-entry, and MarkDead comes last so that references to the
// component still resolve in OnDisable and OnDestroy. A component that never woke gets no
// OnDestroy.
void Component::DestroyNow() {
    if (destroyed_) return;
    destroyed_ = true;
    if (enabledState_) {
        enabledState_ = false;
        OnDisable();
    }
    if (awoken_) OnDestroy();
    StopAllRoutines();
    invokes_.clear();
    MarkDead();
}

// ---- routines -------------------------------------------------------------------------------

Component::RoutineId Component::StartRoutine(Routine routine) {
    if (!routine) return 0;
    if (destroyed_ || !object_->activeInHierarchy()) {
        Log("routine not started: object \"" + object_->name() + "\" is inactive");
        return 0;
    }
    const RoutineId id = nextRoutineId_++;
    routines_.push_back(RoutineSlot{id, std::move(routine)});
    auto it = std::prev(routines_.end());
    engine().NoteRoutineOwner(this);
    // While this is set, a stop only marks the slot: erasing it would destroy the coroutine in the
    // middle of its own execution.
    it->running = true;
    routine_detail::Begin(it->routine.handle(), &engine());
    it->running = false;
    if (it->routine.Done() || it->stopped) routines_.erase(it);
    return id;
}

void Component::StopRoutine(RoutineId id) {
    for (auto it = routines_.begin(); it != routines_.end(); ++it) {
        if (it->id != id) continue;
        if (it->running) it->stopped = true;
        else routines_.erase(it);
        return;
    }
}

void Component::StopAllRoutines() {
    for (auto it = routines_.begin(); it != routines_.end();) {
        if (it->running) {
            it->stopped = true;
            ++it;
        } else {
            it = routines_.erase(it);
        }
    }
}

bool Component::IsRoutineRunning(RoutineId id) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [id](const RoutineSlot& s) { return s.id == id && !s.stopped; });
}

size_t Component::RunningRoutineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](const RoutineSlot& s) { return !s.stopped; }));
}

void Component::StepRoutines(const FrameTime& now) {
    for (auto it = routines_.begin(); it != routines_.end();) {
        if (it->stopped && !it->running) {
            it = routines_.erase(it);
            continue;
        }
        it->running = true;
        const bool finished = routine_detail::Step(it->routine.handle(), now);
        it->running = false;
        // The next position is taken only after the step, which may have erased the slots that
        // followed.
        if (finished || it->stopped) it = routines_.erase(it);
        else ++it;
    }
}

// ---- delayed calls --------------------------------------------------------------------------

void Component::ScheduleInvoke(std::string key, std::function<void()> call, double delay, double repeat) {
    if (destroyed_) return;
    const auto& now = engine().Now();
    InvokeEntry e;
    e.id = nextInvokeId_++;
    e.key = std::move(key);
    e.call = std::move(call);
    e.due = now.time + (delay > 0 ? delay : 0);
    e.repeat = repeat;
    // RunDueInvokes wants a later frame than this one: a call scheduled without delay in frame 10
    // runs in frame 11.
    e.frame = now.frame;
    invokes_.push_back(std::move(e));
    engine().NoteInvokeOwner(this);
    auto& counts = runtime_stats::Mutable();
    ++counts.invokesScheduled;
    ++counts.invokesByType[typeid(*this).name()];
}

void Component::CancelInvokeKey(const std::string& key) {
    invokes_.remove_if([&](const InvokeEntry& e) { return e.key == key; });
}

void Component::CancelInvoke() { invokes_.clear(); }

bool Component::IsInvokingKey(const std::string& key) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) { return e.key == key; });
}

bool Component::IsInvoking() const { return !invokes_.empty(); }

void Component::RunDueInvokes(const FrameTime& now) {
    constexpr double kEps = 1e-9;
    std::vector<std::pair<double, int>> due;
    for (const auto& e : invokes_)
        if (now.frame > e.frame && now.time + kEps >= e.due) due.emplace_back(e.due, e.id);
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Ref<Component> self(this);
    for (const auto& [when, id] : due) {
        if (!self) return;
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [id = id](const InvokeEntry& e) { return e.id == id; });
        if (it == invokes_.end()) continue;  // cancelled by an earlier call
        // Copied because erasing the entry, below or by a cancel inside the call, would destroy
        // the function while it runs.
        auto call = it->call;
        if (it->repeat > 0) {
            // Counted from the due time, not from now, so the period does not drift: due 1.0 with
            // repeat 0.5 gives 1.5 even when run at 1.1. After a long frame it catches up by one
            // call per frame.
            it->due += it->repeat;
            it->frame = now.frame;
        } else {
            invokes_.erase(it);
        }
        call();
    }
}
