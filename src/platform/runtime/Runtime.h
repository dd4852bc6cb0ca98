#pragma once
// The app's runtime: an engine with a frame loop on a real or virtual clock, scenes built by
// code, a tree of objects that carry components and widgets, routines and delayed calls.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "platform/runtime/Lifetime.h"
#include "platform/runtime/Routine.h"
#include "platform/services/Services.h"
#include "platform/services/Ticker.h"

class QTimer;
class QElapsedTimer;
class Engine;
class Component;

// ---------------------------------------------------------------------------------------------
// Object: a node of the scene tree. It has a name, an active flag, ordered children, components
// and at most one widget that draws it. A child's widget sits inside its parent's widget (or the
// parent's child container) in sibling order.
class Object final : public Lifetime {
public:
    Object(Engine& engine, std::string name);
    ~Object() override;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // The drawing layer: a page is shown exactly when it is on. Components keep running while
    // it is off.
    bool layerEnabled() const { return layer_; }
    void SetLayerEnabled(bool on);
    bool shownInHierarchy() const;  // active, layer on, and every ancestor likewise
    // While held, the widget stays hidden whatever the flags say: children added, changed or
    // taken then post no layout requests and lay nothing out, and the widget lays out once when
    // it shows again. Holds nest; shownInHierarchy() is not affected.
    void HoldWidgetHidden(bool hold);

    Object* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Object* child(size_t index) const;
    Object* Child(std::string_view name) const;      // direct child by name, active or not
    Object* FindPath(std::string_view path) const;   // "a/b/c" below this object
    std::vector<Object*> children() const;
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Moves this object under another parent (null: scene root), at the end or at index.
    void SetParent(Object* parent, int index = -1);
    Object* CreateChild(std::string name);

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The widget that draws this object (owned by the object).
    QWidget* widget() const { return widget_; }
    template <class W>
    W* widgetAs() const { return dynamic_cast<W*>(widget_.data()); }
    // Takes ownership; the widget is placed in the parent's widget at this object's position.
    template <class W>
    W* SetWidget(W* widget) {
        SetWidgetImpl(widget);
        return widget;
    }
    QWidget* WidgetParentForChildren() const;  // where children's widgets go

private:
    friend class Engine;
    friend class Component;
    void SetWidgetImpl(QWidget* widget);
    void AttachWidget();
    void UpdateWidgetVisibility();
    void HierarchyActiveChanged();  // after this object's activeInHierarchy may have changed
    Component* AddComponentImpl(std::unique_ptr<Component> c);
    void ForEachSelfAndDescendant(const std::function<void(Object&)>& fn);
    std::vector<std::unique_ptr<Object>>& SiblingList();

    Engine* engine_;
    std::string name_;
    bool active_ = true;
    bool layer_ = true;
    int widgetHolds_ = 0;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    QPointer<QWidget> widget_;
};

// Holds an object's widget hidden for a scope (see Object::HoldWidgetHidden) when it is on
// screen; the object may be destroyed meanwhile.
class WidgetHiddenDuring {
public:
    explicit WidgetHiddenDuring(Object* object);
    ~WidgetHiddenDuring();
    WidgetHiddenDuring(const WidgetHiddenDuring&) = delete;
    WidgetHiddenDuring& operator=(const WidgetHiddenDuring&) = delete;

private:
    Ref<Object> object_;
};

// ---------------------------------------------------------------------------------------------
// Component: the unit of behaviour. Hooks run in this order: Awake when its object is first
// active (for a scene or a template: after every component of it exists), OnEnable, Start
// before its first Update, Update and LateUpdate once a frame while enabled and active,
// OnDisable, OnDestroy.
class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component that does not override them is called once, then left out of the frame's
    // loops: a scene of thousands of widgets' components then costs per frame only the ones
    // that do something each frame.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    Object* gameObject() const { return object_; }
    Engine& engine() const;
    Services& services() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // A component whose Update only polls for something rare leaves the frame's loop until
    // woken. Woken by the frame's own Update loop, it still runs in that frame unless it
    // already did.
    void SleepUpdates() { noUpdate_ = true; }
    void WakeUpdates();

    // Lookups. Find searches the whole loaded world (current scene and kept-alive objects).
    template <class T>
    T* Find(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const;
    template <class T>
    T* GetComponent() const { return object_->GetComponent<T>(); }
    // Looks a weak reference up again when it reads empty.
    template <class T>
    T* Lazy(Ref<T>& ref, bool includeInactive = false) const {
        if (!ref) ref = Find<T>(includeInactive);
        return ref.get();
    }

    // Routines. Starting one on an inactive object does nothing (and logs it).
    using RoutineId = int;
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;
    size_t RunningRoutineCount() const;

    // Delayed calls of an operation by name (the member function). Several calls of one name
    // may be pending; cancelling removes all of them. They fire on inactive objects and die with
    // the component. A delay of 0 fires on the next frame.
    template <class C>
    void Invoke(void (C::*method)(), double delaySeconds) {
        ScheduleInvoke(KeyOf(method), MakeCall(method), delaySeconds, 0);
    }
    template <class C>
    void InvokeRepeating(void (C::*method)(), double delaySeconds, double repeatSeconds) {
        ScheduleInvoke(KeyOf(method), MakeCall(method), delaySeconds, repeatSeconds > 0 ? repeatSeconds : 1e-6);
    }
    template <class C>
    void CancelInvoke(void (C::*method)()) { CancelInvokeKey(KeyOf(method)); }
    void CancelInvoke();  // every pending call of this component
    template <class C>
    bool IsInvoking(void (C::*method)()) const { return IsInvokingKey(KeyOf(method)); }
    bool IsInvoking() const;
    // Replaces every pending call of this name by one call after the delay.
    template <class C>
    void InvokeReplacing(void (C::*method)(), double delaySeconds) {
        CancelInvoke(method);
        Invoke(method, delaySeconds);
    }

private:
    friend class Object;
    friend class Engine;

    struct RoutineSlot {
        RoutineId id = 0;
        Routine routine;
        bool running = false;
        bool stopped = false;
    };
    struct InvokeEntry {
        int id = 0;
        std::string key;
        std::function<void()> call;
        double due = 0;
        double repeat = 0;
        long frame = 0;
    };

    template <class C>
    static std::string KeyOf(void (C::*method)()) {
        std::string key(typeid(C).name());
        key.push_back('#');
        const auto* bytes = reinterpret_cast<const char*>(&method);
        key.append(bytes, sizeof(method));
        return key;
    }
    template <class C>
    std::function<void()> MakeCall(void (C::*method)()) {
        static_assert(std::is_base_of_v<Component, C>, "Invoke takes an operation of a component");
        C* self = static_cast<C*>(this);
        return [self, method] { (self->*method)(); };
    }
    void ScheduleInvoke(std::string key, std::function<void()> call, double delay, double repeat);
    void CancelInvokeKey(const std::string& key);
    bool IsInvokingKey(const std::string& key) const;

    // Called by the engine.
    void RefreshState();          // Awake/OnEnable/OnDisable from active and enabled flags
    void DestroyNow();            // OnDisable, OnDestroy, stop routines and calls, mark dead
    void StepRoutines(const FrameTime& now);
    void RunDueInvokes(const FrameTime& now);

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;   // OnEnable called without a matching OnDisable
    bool started_ = false;
    bool destroyed_ = false;
    bool noUpdate_ = false;      // the default Update ran, or SleepUpdates
    bool noLateUpdate_ = false;  // the default LateUpdate ran
    bool updateListed_ = true;   // in the engine's Update loop
    long updatedFrame_ = -1;     // the frame of its last Update: woken again in it, not run twice
    bool routineOwner_ = false;  // listed among the engine's routine owners
    bool invokeOwner_ = false;   // listed among the engine's invoke owners
    std::list<RoutineSlot> routines_;
    RoutineId nextRoutineId_ = 1;
    std::list<InvokeEntry> invokes_;
    int nextInvokeId_ = 1;
};

// ---------------------------------------------------------------------------------------------
// Engine: owns the clock, the frame loop, the loaded scene and the services.
using SceneBuilder = std::function<void(Engine&)>;
// A template makes a new object (with its children and components) under a parent.
using Template = std::function<Object*(Object& parent)>;

class Engine {
public:
    enum class Clock { Real, Virtual };

    // `window` receives the scene's widgets; null creates an owned 390x844 window.
    Engine(Services services, Clock clock, QWidget* window = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Services& services() { return services_; }
    QWidget* window() const { return window_; }
    QWidget* sceneWidget() const { return sceneWidget_; }

    // Scenes, by name or by index in registration order. Loading happens at the end of the
    // current frame (or at once when no frame is running); unloading ends every routine, delayed
    // call and request of the old scene.
    void RegisterScene(std::string name, SceneBuilder builder);
    void LoadScene(std::string_view name);
    void LoadScene(int index);
    void ReloadScene();
    int activeSceneIndex() const { return sceneIndex_; }
    std::string activeSceneName() const;
    int sceneLoadCount() const { return sceneLoads_; }
    // Keeps an object (a root) across scene loads.
    void KeepAlive(Object* root);

    // Time.
    const FrameTime& Now() const { return now_; }
    double time() const { return now_.time; }
    double unscaledTime() const { return now_.unscaledTime; }
    double deltaTime() const { return now_.deltaTime; }
    long frameCount() const { return now_.frame; }
    double timeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps);

    // The loop. Real: Start() ticks frames from a Qt timer. Virtual: Advance() runs frames of a
    // fixed step and pumps Qt events between them.
    void Start();
    void Stop();
    void Frame(double deltaSeconds);
    void Advance(double seconds);
    void RunFrames(int frames);
    double fixedStep() const { return fixedStep_; }
    void SetFixedStep(double seconds) { fixedStep_ = seconds > 0 ? seconds : fixedStep_; }

    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    std::function<void()> onQuit;  // the real app ends the Qt loop here

    // Objects.
    Object* CreateObject(std::string name, Object* parent = nullptr);
    Object* Instantiate(const Template& tmpl, Object& parent);
    void Destroy(Object* object);
    void Destroy(Component* component);
    std::vector<Object*> roots() const;
    Object* FindObject(std::string_view name) const;  // first root or descendant with this name

    template <class T>
    T* Find(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const;

    // Build scopes: components added inside one wake only when the outermost scope ends, so that
    // every component of a scene or template exists before any Awake.
    void BeginBuild() { ++building_; }
    void EndBuild();

private:
    friend class Object;
    friend class Component;

    void RegisterComponent(Component* c);
    void OnComponentAdded(Component* c);
    void ScheduleStart(Component* c) { pendingStart_.push_back(Ref<Component>(c)); }
    void NoteRoutineOwner(Component* c);
    void NoteInvokeOwner(Component* c);
    void WakeUpdates(Component* c);
    void DoLoadScene(int index);
    void UnloadScene();
    void EndOfFrame();
    void RunUpdates(std::vector<Component*>& list, void (Component::*hook)(), bool Component::*isDefault,
                    bool Component::*listed);
    void Bury(std::unique_ptr<Object> object);
    void Bury(std::unique_ptr<Component> component);

    Services services_;
    Clock clock_;
    QWidget* window_ = nullptr;
    std::unique_ptr<QWidget> ownedWindow_;
    QWidget* sceneWidget_ = nullptr;
    std::unique_ptr<QTimer> timer_;
    std::unique_ptr<QElapsedTimer> elapsed_;
    double lastTick_ = 0;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> scenes_;
    int sceneIndex_ = -1;
    int pendingScene_ = -1;
    int sceneLoads_ = 0;

    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<std::unique_ptr<Object>> keptRoots_;
    std::vector<Component*> registry_;  // creation order; dead entries compacted at frame end
    std::vector<Component*> updaters_;      // registry_ less those with the default Update
    std::vector<Component*> lateUpdaters_;  // registry_ less those with the default LateUpdate
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> pendingWake_;
    std::vector<Ref<Component>> routineOwners_;
    std::vector<Ref<Component>> invokeOwners_;
    std::vector<std::unique_ptr<Object>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;

    FrameTime now_;
    double timeScale_ = 1.0;
    int targetFrameRate_ = 60;
    double fixedStep_ = 1.0 / 60.0;
    int building_ = 0;
    bool inFrame_ = false;
    bool paused_ = false;
    bool quitRequested_ = false;
};

// ---------------------------------------------------------------------------------------------
// Template members.

template <class T, class... Args>
T* Object::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponentImpl(std::move(c));
    return raw;
}

template <class T>
T* Object::GetComponent() const {
    for (const auto& c : components_)
        if (c->Alive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (c->Alive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (const auto& ch : children_)
        for (auto* t : ch->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Engine::Find(bool includeInactive) const {
    for (Component* c : registry_) {
        if (!c->Alive()) continue;
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindAll(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : registry_) {
        if (!c->Alive()) continue;
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

template <class T>
T* Component::Find(bool includeInactive) const {
    return engine().Find<T>(includeInactive);
}

template <class T>
std::vector<T*> Component::FindAll(bool includeInactive) const {
    return engine().FindAll<T>(includeInactive);
}
