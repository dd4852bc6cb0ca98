/*
 * Owns the scenes and their objects and drives them frame by frame. Frame advances the clock, then
 * runs tickers, pending Starts, Update, delayed calls, routines and LateUpdate, and ends in
 * EndOfFrame, which loads a requested scene and frees what was destroyed. Destroying happens in
 * two steps: hooks run and the target is marked dead and detached at once, while its memory waits
 * for EndOfFrame, so loops over raw pointers stay valid during a frame. A build scope holds back
 * Awake until all the components of a scene or template exist.
 */
#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/runtime/Runtime.h"
#include "platform/runtime/RuntimeStats.h"
#include "platform/services/Log.h"

namespace {
// Fills its parent and makes every scene-root widget fill it.
class SceneRootWidget final : public QWidget {
public:
    explicit SceneRootWidget(QWidget* parent) : QWidget(parent) {
        setObjectName("SceneRoot");
        // The parent's resize is only observed here; the filter returns false, so the parent still
        // handles it.
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }
    void resizeEvent(QResizeEvent*) override {
        // Object::AttachWidget sets this property on widgets placed directly in the scene root;
        // other children keep their geometry.
        for (QObject* o : children())
            if (auto* w = qobject_cast<QWidget*>(o))
                if (w->property("escolaSceneRoot").toBool()) w->setGeometry(rect());
    }
};

// Drops the references whose target is destroyed and keeps the rest in order.
template <class T>
void Compact(std::vector<Ref<T>>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](const Ref<T>& r) { return !r; }), v.end());
}
}  // namespace

Engine::Engine(Services services, Clock clock, QWidget* window) : services_(std::move(services)), clock_(clock) {
    if (!window) {
        ownedWindow_ = std::make_unique<QWidget>();
        ownedWindow_->setObjectName("AppWindow");
        ownedWindow_->resize(390, 844);
        window = ownedWindow_.get();
    }
    window_ = window;
    // The window is its Qt parent and so deletes it.
    sceneWidget_ = new SceneRootWidget(window_);
    elapsed_ = std::make_unique<QElapsedTimer>();
    elapsed_->start();
}

Engine::~Engine() {
    Stop();
    UnloadScene();
    for (auto& k : keptRoots_) Destroy(k.get());
    deadComponents_.clear();
    deadObjects_.clear();
    roots_.clear();
    keptRoots_.clear();
}

// ---- scenes ---------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_.push_back(SceneEntry{std::move(name), std::move(builder)});
}

void Engine::LoadScene(std::string_view name) {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return LoadScene(static_cast<int>(i));
    Log("scene not found: " + std::string(name));
}

void Engine::LoadScene(int index) {
    if (index < 0 || index >= static_cast<int>(scenes_.size())) {
        Log("scene index out of range: " + std::to_string(index));
        return;
    }
    // Unloading now would destroy objects the frame is still working on, so the load waits for
    // EndOfFrame. If several are requested in one frame, the last one wins.
    if (inFrame_) {
        pendingScene_ = index;
        return;
    }
    DoLoadScene(index);
}

void Engine::ReloadScene() {
    if (sceneIndex_ >= 0) LoadScene(sceneIndex_);
}

std::string Engine::activeSceneName() const {
    return sceneIndex_ >= 0 ? scenes_[sceneIndex_].name : std::string();
}

// Works on scene roots only. The object moves to keptRoots_, which UnloadScene does not touch, so
// it outlives scene changes.
void Engine::KeepAlive(Object* root) {
    if (!root || root->parent()) return;
    for (size_t i = 0; i < roots_.size(); ++i) {
        if (roots_[i].get() != root) continue;
        keptRoots_.push_back(std::move(roots_[i]));
        roots_.erase(roots_.begin() + static_cast<long>(i));
        return;
    }
}

void Engine::UnloadScene() {
    // Destroy moves each root out of roots_, so take them from the back.
    while (!roots_.empty()) Destroy(roots_.back().get());
    pendingStart_.clear();
    pendingWake_.clear();
}

void Engine::DoLoadScene(int index) {
    UnloadScene();
    // Set before the builder runs, so activeSceneName already gives the new scene in the builder
    // and in Awake.
    sceneIndex_ = index;
    ++sceneLoads_;
    BeginBuild();
    scenes_[index].builder(*this);
    EndBuild();
}

// ---- objects --------------------------------------------------------------------------------

Object* Engine::CreateObject(std::string name, Object* parent) {
    // The parent's child list or roots_ owns the object; callers get a plain pointer.
    auto obj = std::make_unique<Object>(*this, std::move(name));
    Object* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    return raw;
}

// An empty template gives null, but the scope is closed all the same. Unless an outer build is
// still open, the components on active objects have had Awake when this returns.
Object* Engine::Instantiate(const Template& tmpl, Object& parent) {
    BeginBuild();
    Object* made = tmpl ? tmpl(parent) : nullptr;
    EndBuild();
    return made;
}

void Engine::EndBuild() {
    // Scopes nest, and only the outermost one wakes components: a template instantiated inside a
    // scene builder waits for the whole scene.
    if (building_ == 0 || --building_ > 0) return;
    auto wake = std::move(pendingWake_);
    pendingWake_.clear();
    // Every component of the build exists now: Awake all, then enable all.
    for (auto& r : wake) {
        Component* c = r.get();
        // Components on inactive objects are passed over; RefreshState wakes them when the object
        // becomes active.
        if (!c || c->awoken_ || !c->gameObject()->activeInHierarchy()) continue;
        c->awoken_ = true;
        c->Awake();
    }
    for (auto& r : wake)
        if (Component* c = r.get()) c->RefreshState();
}

void Engine::OnComponentAdded(Component* c) {
    registry_.push_back(c);
    updaters_.push_back(c);
    lateUpdaters_.push_back(c);
    // Outside a build, Awake and OnEnable run right here, before the call that added the component
    // returns.
    if (building_ > 0) pendingWake_.emplace_back(c);
    else c->RefreshState();
}

// A component stays listed until it dies, so its flag tells at once whether it is.
void Engine::NoteRoutineOwner(Component* c) {
    if (c->routineOwner_) return;
    c->routineOwner_ = true;
    routineOwners_.emplace_back(c);
}

void Engine::NoteInvokeOwner(Component* c) {
    if (c->invokeOwner_) return;
    c->invokeOwner_ = true;
    invokeOwners_.emplace_back(c);
}

void Engine::Destroy(Component* component) {
    if (!component || !component->Alive()) return;
    component->DestroyNow();
    Object* o = component->gameObject();
    auto& list = o->components_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() != component) continue;
        // Kept until EndOfFrame because the component may be destroying itself from one of its own
        // hooks, and the update lists still hold plain pointers to it.
        deadComponents_.push_back(std::move(list[i]));
        list.erase(list.begin() + static_cast<long>(i));
        break;
    }
}

void Engine::Destroy(Object* object) {
    if (!object || !object->Alive()) return;
    // Components first (children before parents), then mark every object dead.
    std::function<void(Object&)> end = [&](Object& o) {
        for (auto& ch : o.children_) end(*ch);
        for (auto& c : o.components_) c->DestroyNow();
    };
    end(*object);
    // Objects die only after all the components have had OnDestroy, so those hooks can still
    // follow references to any object of the tree.
    object->ForEachSelfAndDescendant([](Object& o) { o.MarkDead(); });
    if (QWidget* w = object->widget_) {
        // The widget itself is deleted with its object at the end of the frame; until then it must
        // not be seen.
        w->hide();
        // The last widget of a box leaves it now: a long list emptied from its end then never
        // has its layout searched once per deleted row.
        if (QWidget* parent = w->parentWidget())
            if (auto* box = qobject_cast<QBoxLayout*>(parent->layout()))
                if (box->count() > 0 && box->itemAt(box->count() - 1)->widget() == w) delete box->takeAt(box->count() - 1);
    }
    // Detach now so child counts and lookups are right at once; memory goes at the frame's end.
    // From the end: lists are mostly emptied last row first.
    auto& list = object->SiblingList();
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i].get() != object) continue;
        deadObjects_.push_back(std::move(list[i]));
        list.erase(list.begin() + static_cast<long>(i));
        break;
    }
}

std::vector<Object*> Engine::roots() const {
    std::vector<Object*> out;
    for (auto& r : roots_) out.push_back(r.get());
    for (auto& r : keptRoots_) out.push_back(r.get());
    return out;
}

Object* Engine::FindObject(std::string_view name) const {
    std::function<Object*(Object*)> dfs = [&](Object* o) -> Object* {
        if (o->name() == name) return o;
        for (auto& c : o->children_)
            if (Object* f = dfs(c.get())) return f;
        return nullptr;
    };
    for (Object* r : roots())
        if (Object* f = dfs(r)) return f;
    return nullptr;
}

// ---- the loop -------------------------------------------------------------------------------

void Engine::SetTargetFrameRate(int fps) {
    targetFrameRate_ = fps > 0 ? fps : 60;
    // Whole milliseconds: 60 fps gives an interval of 16, and rates above 1000 are held at 1
    // instead of 0.
    if (timer_) timer_->setInterval(std::max(1, 1000 / targetFrameRate_));
}

void Engine::Start() {
    // With any other clock no timer runs, and frames come from Advance, RunFrames or direct calls
    // to Frame.
    if (clock_ != Clock::Real || timer_) return;
    timer_ = std::make_unique<QTimer>();
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(std::max(1, 1000 / targetFrameRate_));
    lastTick_ = static_cast<double>(elapsed_->nsecsElapsed()) / 1e9;
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        const double t = static_cast<double>(elapsed_->nsecsElapsed()) / 1e9;
        // A long stall counts as a quarter of a second at most: after 2 s without a tick the frame
        // still gets 0.25, so game time does not leap.
        const double dt = std::clamp(t - lastTick_, 0.0, 0.25);
        lastTick_ = t;
        Frame(dt);
    });
    timer_->start();
}

void Engine::Stop() {
    if (timer_) timer_->stop();
    timer_.reset();
}

void Engine::Frame(double deltaSeconds) {
    if (inFrame_) return;  // a nested event loop inside a frame never runs another frame
    inFrame_ = true;
    now_.frame += 1;
    now_.deltaTime = deltaSeconds * timeScale_;
    now_.time += deltaSeconds * timeScale_;
    now_.unscaledTime += deltaSeconds;

    for (auto& t : services_.tickers)
        if (t) t->OnFrame(now_);

    // Taken out first, so a component enabled during these Starts is queued for the next frame
    // instead of growing the list being walked.
    auto starts = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& r : starts) {
        Component* c = r.get();
        // One that was disabled meanwhile loses its place here; RefreshState schedules it again
        // when it is next enabled.
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }

    RunUpdates(updaters_, &Component::Update, &Component::noUpdate_, &Component::updateListed_);

    // Walked by index because a callback may register new owners, which can move the vector's
    // storage.
    for (size_t i = 0; i < invokeOwners_.size(); ++i)
        if (Component* c = invokeOwners_[i].get()) c->RunDueInvokes(now_);

    for (size_t i = 0; i < routineOwners_.size(); ++i)
        if (Component* c = routineOwners_[i].get()) c->StepRoutines(now_);

    RunUpdates(lateUpdaters_, &Component::LateUpdate, &Component::noLateUpdate_, nullptr);

    EndOfFrame();
    inFrame_ = false;
}

void Engine::RunUpdates(std::vector<Component*>& list, void (Component::*hook)(), bool Component::*isDefault,
                        bool Component::*listed) {
    // Components added or woken meanwhile are appended and visited too; the write index never
    // passes the read index, so the list is compacted in the same pass.
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->Alive() && c->started_ && c->isActiveAndEnabled()) {
            if (!listed) (c->*hook)();
            else if (c->updatedFrame_ != now_.frame) {
                c->updatedFrame_ = now_.frame;
                (c->*hook)();
            }
        }
        // A component with this flag set leaves the list, which spares the call in later frames;
        // WakeUpdates clears the flag and puts it back.
        if (c->*isDefault) {
            if (listed) c->*listed = false;
            continue;
        }
        list[kept++] = c;
    }
    list.resize(kept);
}

void Engine::WakeUpdates(Component* c) {
    c->noUpdate_ = false;
    if (c->updateListed_ || !c->Alive()) return;
    c->updateListed_ = true;
    updaters_.push_back(c);
    ++runtime_stats::Mutable().updatesWoken;
}

void Engine::EndOfFrame() {
    // Loading comes first, so the old scene's objects are swept and freed in this same pass.
    if (pendingScene_ >= 0) {
        const int s = pendingScene_;
        // Cleared before loading: a LoadScene call made by the new scene's builder or Awake is
        // then kept for the end of the next frame.
        pendingScene_ = -1;
        DoLoadScene(s);
    }
    // Only a destroyed component or object leaves dead entries behind.
    if (!deadComponents_.empty() || !deadObjects_.empty()) {
        // These lists hold plain pointers, so dead entries must go before the memory is freed
        // below.
        const auto dead = [](Component* c) { return !c->Alive(); };
        for (auto* list : {&registry_, &updaters_, &lateUpdaters_})
            list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
        Compact(routineOwners_);
        Compact(invokeOwners_);
    }
    deadComponents_.clear();
    if (!deadObjects_.empty()) {
        // A widget deleted with events still queued for it has Qt search the whole queue, and
        // the frame that replaced a long list queued events for every new card: delivered first,
        // the queue is short again when the old cards' widgets go.
        QCoreApplication::sendPostedEvents();
        deadObjects_.clear();
    }
}

void Engine::Advance(double seconds) {
    // The small subtraction keeps rounding from adding a frame: a quotient of 3.0000000001 gives 3
    // frames, not 4. At least one frame runs, even for zero seconds.
    const int frames = std::max(1, static_cast<int>(std::ceil(seconds / fixedStep_ - 1e-9)));
    RunFrames(frames);
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Frame(fixedStep_);
        QCoreApplication::processEvents();
        // processEvents does not deliver deferred deletes, so without this line widgets given to
        // deleteLater would pile up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void Engine::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // Copied as weak references because a handler may add or destroy components; those destroyed
    // on the way are skipped, and those added are not told.
    std::vector<Ref<Component>> all(registry_.begin(), registry_.end());
    for (auto& r : all)
        if (Component* c = r.get()) c->OnApplicationPause(paused);
}

void Engine::Quit() {
    if (quitRequested_) return;
    // Set before the handlers run, so a Quit called from one of them returns at once.
    quitRequested_ = true;
    std::vector<Ref<Component>> all(registry_.begin(), registry_.end());
    for (auto& r : all)
        if (Component* c = r.get()) c->OnApplicationQuit();
    if (onQuit) onQuit();
}
