/*
 * Steps an engine by hand on a virtual clock and checks when components, routines, delayed calls,
 * references, scenes and widgets act and when they stop. The engine tests share a fixture: each
 * loads or registers a scene, creates objects, moves time with RunFrames or Advance, then reads
 * counters or the journal. Probe components write their hooks to that journal, and routines report
 * through references to locals of the test, so both have to outlive what writes to them. The retry
 * pacer and the key input are tested on their own, without an engine.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "platform/runtime/RetryPacer.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Input.h"

namespace {

// Records the hooks of every probe in one journal, in order.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    bool Has(const std::string& s) const { return std::find(lines.begin(), lines.end(), s) != lines.end(); }
    // Gives the first occurrence, or -1 when the line was never added. Comparing two indexes tells
    // which hook ran first.
    int IndexOf(const std::string& s) const {
        auto it = std::find(lines.begin(), lines.end(), s);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }
};

// Update only counts and leaves no line, so the journal holds the same entries however many frames
// a test runs.
class Probe : public Component {
public:
    Probe(Journal& j, std::string tag) : j_(j), tag_(std::move(tag)) {}
    void Awake() override { j_.Add(tag_ + ".Awake"); }
    void OnEnable() override { j_.Add(tag_ + ".OnEnable"); }
    void Start() override { j_.Add(tag_ + ".Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { j_.Add(tag_ + ".OnDisable"); }
    void OnDestroy() override { j_.Add(tag_ + ".OnDestroy"); }
    int updates = 0;

private:
    // Held by reference and not owned: OnDisable and OnDestroy write through it during teardown,
    // so the journal must still exist then.
    Journal& j_;
    std::string tag_;
};

// An empty component: something for a lookup to find, and an owner for routines in tests that need
// no behaviour of its own.
class Other : public Component {};

// Finds its partner in Awake, which is only sound when every component exists before any Awake.
class Seeker : public Component {
public:
    // The result is stored at this moment because the same lookup made later would succeed
    // whatever the order of Awake was.
    void Awake() override { foundInAwake = Find<Other>() != nullptr; }
    bool foundInAwake = false;
};

struct EngineFixture : ::testing::Test {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    // Members are destroyed in reverse order of declaration, so the engine has to stay declared
    // below the journal.
    Engine engine{Services{}, Engine::Clock::Virtual};

    // A scene whose builder is given by each test.
    void Load(SceneBuilder b) {
        // The builder stays registered under this name and runs again when a test reloads "Test".
        // What it captures must still be valid then.
        engine.RegisterScene("Test", std::move(b));
        engine.LoadScene("Test");
    }
};

// The seeker sits on the first object and its partner on the last, so the lookup in Awake succeeds
// only if the builder has finished before any hook runs.
TEST_F(EngineFixture, EveryComponentOfASceneAwakesBeforeAnyStartsAndStartsBeforeItsFirstUpdate) {
    Seeker* seeker = nullptr;
    Probe* a = nullptr;
    Load([&](Engine& e) {
        seeker = e.CreateObject("first")->AddComponent<Seeker>();
        a = e.CreateObject("a")->AddComponent<Probe>(journal, "A");
        e.CreateObject("b")->AddComponent<Probe>(journal, "B");
        e.CreateObject("last")->AddComponent<Other>();
    });
    EXPECT_TRUE(seeker->foundInAwake);
    EXPECT_FALSE(journal.Has("A.Start")) << "Start waits for the first frame";
    // Hooks run in passes over the whole scene and not object by object: B has awoken before A is
    // enabled, and B is enabled before A starts.
    EXPECT_LT(journal.IndexOf("B.Awake"), journal.IndexOf("A.OnEnable"));
    engine.RunFrames(1);
    EXPECT_LT(journal.IndexOf("B.OnEnable"), journal.IndexOf("A.Start"));
    // Start and the first Update fall in the same frame, so a single frame already counts one
    // update.
    EXPECT_EQ(a->updates, 1);
}

TEST_F(EngineFixture, TemplatesWakeAsAWholeAndInactiveObjectsWaitForActivation) {
    Load([](Engine&) {});
    Object* parent = engine.CreateObject("list");
    Seeker* seeker = nullptr;
    // The seeker is added before the icon that carries its partner exists. Awake must therefore
    // wait until the builder function has returned the finished card, although the scene itself is
    // already running.
    Object* card = engine.Instantiate(
        [&](Object& p) {
            Object* o = p.CreateChild("card");
            seeker = o->AddComponent<Seeker>();
            o->CreateChild("icon")->AddComponent<Other>();
            return o;
        },
        *parent);
    EXPECT_TRUE(seeker->foundInAwake);
    EXPECT_EQ(parent->child(0), card);

    Object* hidden = engine.CreateObject("hidden");
    // Deactivated before the component is added, so adding it must not run its hooks. Activation
    // makes up for both Awake and OnEnable at once, without a frame in between.
    hidden->SetActive(false);
    auto* p = hidden->AddComponent<Probe>(journal, "H");
    EXPECT_FALSE(journal.Has("H.Awake"));
    EXPECT_EQ(engine.Find<Probe>(), nullptr) << "inactive objects are not found by default";
    EXPECT_EQ(engine.Find<Probe>(true), p);
    hidden->SetActive(true);
    EXPECT_TRUE(journal.Has("H.Awake"));
    EXPECT_TRUE(journal.Has("H.OnEnable"));
}

// The references are kept in the suspended routine, so the variables behind them must live until
// it ends or is stopped.
Routine CountSteps(int& steps, bool& finished) {
    ++steps;  // runs synchronously when started
    co_await NextFrame();
    ++steps;
    co_await Seconds{1.0};
    ++steps;
    finished = true;
}

TEST_F(EngineFixture, RoutineRunsToItsFirstWaitAtOnceThenOnceAFrame) {
    Load([](Engine&) {});
    auto* c = engine.CreateObject("o")->AddComponent<Other>();
    int steps = 0;
    bool finished = false;
    c->StartRoutine(CountSteps(steps, finished));
    EXPECT_EQ(steps, 1);
    engine.RunFrames(1);
    EXPECT_EQ(steps, 2);
    engine.Advance(0.9);
    EXPECT_EQ(steps, 2);
    engine.Advance(0.2);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(finished);
    EXPECT_EQ(c->RunningRoutineCount(), 0u);
}

// Has no end of its own, so only its owner can stop it. The wait comes before the count, so
// starting it leaves resumes at 0 and each frame adds one.
Routine Forever(int& resumes) {
    for (;;) {
        co_await NextFrame();
        ++resumes;
    }
}

// Every way a routine's owner goes away ends the routine for good.
TEST_F(EngineFixture, RoutineNeverResumesAfterItsOwnerGoesAway) {
    // Each way of ending gets the engine, the object and the component, and uses only what it
    // needs.
    struct Case {
        const char* name;
        std::function<void(Engine&, Object*, Component*)> end;
    };
    const std::vector<Case> cases = {
        {"component destroyed", [](Engine& e, Object*, Component* c) { e.Destroy(c); }},
        {"object destroyed", [](Engine& e, Object* o, Component*) { e.Destroy(o); }},
        {"object deactivated", [](Engine&, Object* o, Component*) { o->SetActive(false); }},
        {"parent deactivated", [](Engine&, Object* o, Component*) { o->parent()->SetActive(false); }},
        {"scene unloaded", [](Engine& e, Object*, Component*) { e.LoadScene("Test"); }},
        {"stopped", [](Engine&, Object*, Component* c) { c->StopAllRoutines(); }},
    };
    Load([](Engine&) {});
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Object* root = engine.CreateObject("root");
        Object* o = root->CreateChild("o");
        auto* c = o->AddComponent<Other>();
        int resumes = 0;
        c->StartRoutine(Forever(resumes));
        engine.RunFrames(2);
        // Shows that the routine was really running before it is ended; one that never started
        // would also leave the count unchanged afterwards.
        ASSERT_EQ(resumes, 2);
        // The routine is suspended at its wait when this happens, between two frames. The next
        // three frames must leave the count at 2.
        tc.end(engine, o, c);
        Ref<Object> rootRef(root);
        engine.RunFrames(3);
        EXPECT_EQ(resumes, 2);
        engine.Destroy(rootRef.get());
    }
}

TEST_F(EngineFixture, RoutineStartedOnAnInactiveObjectDoesNotRun) {
    Load([](Engine&) {});
    Object* o = engine.CreateObject("o");
    auto* c = o->AddComponent<Other>();
    o->SetActive(false);
    int resumes = 0;
    // A return value of 0 tells the caller that no routine was started.
    EXPECT_EQ(c->StartRoutine(Forever(resumes)), 0);
    engine.RunFrames(2);
    EXPECT_EQ(resumes, 0);
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner begins");
    co_await Seconds{0.5};
    log.push_back("inner ends");
}

// Awaiting another routine runs it as part of this one: the outer routine stays suspended until
// the inner one has ended.
Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer begins");
    co_await Inner(log);
    log.push_back("outer goes on");
}

TEST_F(EngineFixture, AwaitingARoutineRunsItAtOnceAndResumesWhenItEnds) {
    Load([](Engine&) {});
    auto* c = engine.CreateObject("o")->AddComponent<Other>();
    std::vector<std::string> log;
    c->StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins"}));
    // 0.6 s takes the clock past the inner wait of 0.5 s. The inner end and the outer continuation
    // both follow from that one wait.
    engine.Advance(0.6);
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins", "inner ends", "outer goes on"}));
}

// The call is taken by value, so the suspended routine holds its own pointer to it. The reply is
// stored before resumed is set, so a test that sees the flag can read the reply.
Routine AwaitCall(HttpCallPtr call, HttpReply& got, bool& resumed) {
    got = co_await call;
    resumed = true;
}

TEST_F(EngineFixture, RoutineAwaitingARequestResumesOnTheFrameAfterItCompletes) {
    Load([](Engine&) {});
    auto* c = engine.CreateObject("o")->AddComponent<Other>();
    // No transport is involved: the test holds the call and completes it itself, which lets it
    // look at the state between completion and the next frame.
    auto call = std::make_shared<HttpCall>(HttpRequest{});
    HttpReply got;
    bool resumed = false;
    c->StartRoutine(AwaitCall(call, got, resumed));
    engine.RunFrames(3);
    EXPECT_FALSE(resumed);
    HttpReply r;
    r.status = 200;
    r.text = "{}";
    call->Complete(r);
    EXPECT_FALSE(resumed) << "completion never resumes a routine from inside the transport";
    engine.RunFrames(1);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(got.text, "{}");
}

// Reloading the scene destroys the owner, which ends the routine, which aborts the call it waits
// on. The call then counts as done, but the routine must not go on as if a reply had come.
TEST_F(EngineFixture, EndingARoutineAbortsItsRequest) {
    Load([](Engine&) {});
    auto* c = engine.CreateObject("o")->AddComponent<Other>();
    auto call = std::make_shared<HttpCall>(HttpRequest{});
    bool cancelled = false;
    call->onAbort = [&] { cancelled = true; };
    HttpReply got;
    bool resumed = false;
    c->StartRoutine(AwaitCall(call, got, resumed));
    engine.LoadScene("Test");
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(call->Done());
    EXPECT_FALSE(resumed);
}

class Caller : public Component {
public:
    void Ping() { ++pings; }
    void Pong() { ++pongs; }
    // Destroys its own object from inside a delayed call, while the engine is still working
    // through such calls.
    void SelfDestruct() { engine().Destroy(gameObject()); }
    int pings = 0, pongs = 0;
};

// Unlike a routine, a delayed call survives the deactivation of its object. By 0.55 s the first
// Ping and the Pong have fired. The Ping due at 1.0 s and the new one due at 2.55 s are then
// cancelled together, so the count is still 1 at 3.55 s.
TEST_F(EngineFixture, DelayedCallsStackCancelByNameAndFireOnInactiveObjects) {
    Load([](Engine&) {});
    Object* o = engine.CreateObject("o");
    auto* c = o->AddComponent<Caller>();
    c->Invoke(&Caller::Ping, 0.5);
    c->Invoke(&Caller::Ping, 1.0);
    c->Invoke(&Caller::Pong, 0.5);
    EXPECT_TRUE(c->IsInvoking(&Caller::Ping));
    o->SetActive(false);
    engine.Advance(0.55);
    EXPECT_EQ(c->pings, 1);
    EXPECT_EQ(c->pongs, 1);
    c->Invoke(&Caller::Ping, 2.0);
    c->CancelInvoke(&Caller::Ping);  // removes both pending Pings
    EXPECT_FALSE(c->IsInvoking(&Caller::Ping));
    engine.Advance(3);
    EXPECT_EQ(c->pings, 1);
}

TEST_F(EngineFixture, DelayedCallWithNoDelayFiresOnTheNextFrameAndDiesWithItsComponent) {
    Load([](Engine&) {});
    auto* c = engine.CreateObject("o")->AddComponent<Caller>();
    // Even a delay of 0 does not call from within Invoke; the caller finishes its own work first.
    c->Invoke(&Caller::Ping, 0);
    EXPECT_EQ(c->pings, 0);
    engine.RunFrames(1);
    EXPECT_EQ(c->pings, 1);

    auto* d = engine.CreateObject("d")->AddComponent<Caller>();
    Ref<Caller> ref(d);
    // This Ping is due at 0.2 s, but the object destroys itself at 0.1 s. The pending call has to
    // go with it, or it would run on a destroyed component.
    d->Invoke(&Caller::Ping, 0.2);
    d->Invoke(&Caller::SelfDestruct, 0.1);
    engine.Advance(0.5);
    EXPECT_FALSE(ref);
}

// Nothing waits for the end of the frame except the release of memory: right after Destroy the
// references are empty, the child list has closed up so that b is at index 0, and lookups no
// longer find the component.
TEST_F(EngineFixture, DestroyedReferencesReadEmptyAtOnceAndChildrenAreDetached) {
    Load([](Engine&) {});
    Object* list = engine.CreateObject("list");
    Object* a = list->CreateChild("a");
    list->CreateChild("b");
    auto* comp = a->AddComponent<Other>();
    Ref<Other> ref(comp);
    Ref<Object> objRef(a);
    engine.Destroy(a);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(list->childCount(), 1u);
    EXPECT_EQ(list->child(0)->name(), "b");
    EXPECT_EQ(engine.Find<Other>(), nullptr);
    engine.RunFrames(1);  // memory goes at the frame's end; nothing may touch it after
    EXPECT_FALSE(ref);
}

// A lower folder holds a higher one's component by an interface the component offers.
class Offers {
public:
    virtual ~Offers() = default;
    virtual int Answer() const = 0;
};

// The interface is a second base, so a pointer to it may differ from the component's own address.
// The test casts before it compares for that reason.
class Offering final : public Component, public Offers {
public:
    int Answer() const override { return 42; }
};

class Holder final : public Component {
public:
    Ref<Offers> offered;
};

// Lazy returns what the reference holds and searches when it is empty. It gives null while nothing
// offers the interface, finds the offering once that exists, and gives null again after it is
// destroyed.
TEST_F(EngineFixture, AReferenceByInterfaceFindsItsComponentAndReadsEmptyOnceItIsDestroyed) {
    Load([](Engine&) {});
    auto* holder = engine.CreateObject("holder")->AddComponent<Holder>();
    EXPECT_EQ(holder->Lazy(holder->offered), nullptr);
    Object* o = engine.CreateObject("offering");
    auto* offering = o->AddComponent<Offering>();
    Offers* found = holder->Lazy(holder->offered);
    ASSERT_EQ(found, static_cast<Offers*>(offering));
    EXPECT_EQ(found->Answer(), 42);
    engine.Destroy(o);
    EXPECT_FALSE(holder->offered);
    EXPECT_EQ(holder->Lazy(holder->offered), nullptr);
    // The offering's memory is released at the end of this frame, so the reference must be able to
    // read empty without touching the object it pointed to.
    engine.RunFrames(1);
    EXPECT_FALSE(holder->offered);
    // What is no component has no lifetime to follow: it reads empty from the start.
    struct Loose final : Offers {
        int Answer() const override { return 0; }
    } loose;
    EXPECT_FALSE(Ref<Offers>(&loose));
}

class LoadsInUpdate : public Component {
public:
    void Update() override {
        // Asks for the load once only, however many updates the component gets.
        if (!asked) {
            asked = true;
            engine().LoadScene("Next");
            stillHere = Alive();
        }
    }
    bool asked = false, stillHere = false;
};

// Outside a frame a load happens at once, which is why first is already set when the reference is
// made. Asked for during Update it waits for the end of the frame, so the running component is not
// destroyed under its own call.
TEST_F(EngineFixture, SceneLoadAskedDuringAFrameHappensAtItsEnd) {
    LoadsInUpdate* first = nullptr;
    engine.RegisterScene("First", [&](Engine& e) { first = e.CreateObject("o")->AddComponent<LoadsInUpdate>(); });
    engine.RegisterScene("Next", [&](Engine& e) { e.CreateObject("p")->AddComponent<Probe>(journal, "N"); });
    engine.LoadScene("First");
    Ref<LoadsInUpdate> ref(first);
    engine.RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.activeSceneName(), "Next");
    EXPECT_TRUE(journal.Has("N.Awake"));
    EXPECT_EQ(engine.sceneLoadCount(), 2);
    // Scenes can also be loaded by number, counted from 0 in the order they were registered, so 0
    // is First.
    engine.LoadScene(0);
    EXPECT_EQ(engine.activeSceneName(), "First");
}

TEST_F(EngineFixture, WidgetsFollowTheTreeAndTheDrawingLayer) {
    Load([](Engine&) {});
    Object* page = engine.CreateObject("page");
    auto* pageWidget = page->SetWidget(new QWidget);
    pageWidget->setLayout(new QVBoxLayout);
    Object* second = page->CreateChild("second");
    second->SetWidget(new QLabel("2"));
    Object* first = page->CreateChild("first");
    first->SetWidget(new QLabel("1"));
    // The widgets were added in the order second, first. Changing the sibling index has to move
    // the widget within the parent's layout too.
    first->SetSiblingIndex(0);
    auto* box = static_cast<QVBoxLayout*>(pageWidget->layout());
    EXPECT_EQ(box->itemAt(0)->widget(), first->widget());
    EXPECT_EQ(box->itemAt(1)->widget(), second->widget());

    // Turning the layer off hides the widget but leaves the object active. Deactivating a child,
    // further down, hides that child's widget and not its parent's.
    page->SetLayerEnabled(false);
    EXPECT_TRUE(pageWidget->isHidden());
    EXPECT_TRUE(page->activeInHierarchy()) << "a hidden page keeps running";
    page->SetLayerEnabled(true);
    first->SetActive(false);
    EXPECT_TRUE(first->widget()->isHidden());
    EXPECT_FALSE(pageWidget->isHidden());
}

TEST_F(EngineFixture, AHeldWidgetStaysHiddenUntilTheLastHoldEndsAndKeepsItsObjectsState) {
    Load([](Engine&) {});
    Object* page = engine.CreateObject("page");
    auto* pageWidget = page->SetWidget(new QWidget);
    pageWidget->setLayout(new QVBoxLayout);
    // Qt reports a widget as visible only when its window and all its parents are shown, so the
    // isVisible checks below need a shown window.
    engine.sceneWidget()->window()->show();
    Object* list = page->CreateChild("list");
    list->SetWidget(new QWidget);
    {
        // The hold lasts as long as this local variable and ends in its destructor, so the braces
        // decide when the widget may return.
        const WidgetHiddenDuring outer(list);
        EXPECT_TRUE(list->widget()->isHidden());
        EXPECT_TRUE(list->shownInHierarchy()) << "only the drawing waits";
        {
            const WidgetHiddenDuring inner(list);
        }
        EXPECT_TRUE(list->widget()->isHidden()) << "an inner hold ends, the outer one holds";
    }
    EXPECT_TRUE(list->widget()->isVisible());

    {
        // The end of a hold must go by the object's state at that moment and not simply show the
        // widget again, since the object was deactivated during the hold.
        const WidgetHiddenDuring hold(list);
        list->SetActive(false);
    }
    EXPECT_TRUE(list->widget()->isHidden()) << "deactivated meanwhile: it stays hidden";
    list->SetActive(true);
    EXPECT_TRUE(list->widget()->isVisible());

    // Off screen, a hold leaves the widget alone; a hold outliving its object does nothing.
    page->SetLayerEnabled(false);
    {
        // The page is off screen, so the list is not drawn anyway. isHidden tells only of the
        // widget's own state and not of its parents', so false here means the hold did not touch
        // it.
        const WidgetHiddenDuring hold(list);
        EXPECT_FALSE(list->widget()->isHidden());
    }
    page->SetLayerEnabled(true);
    {
        // The object is destroyed inside the braces, so the hold ends after its object is gone.
        const WidgetHiddenDuring hold(list);
        engine.Destroy(list);
    }
    engine.RunFrames(1);
    EXPECT_EQ(page->childCount(), 0u);
}

// Polls each frame until told to sleep; wakes another from its own Update when asked.
class Poller : public Component {
public:
    // Counts before it wakes or sleeps, so the update that puts the component to sleep is included
    // in the total.
    void Update() override {
        ++updates;
        if (wake) {
            wake->WakeUpdates();
            if (wakeTwice) wake->WakeUpdates();
        }
        if (sleepy) SleepUpdates();
    }
    void LateUpdate() override { ++lateUpdates; }
    int updates = 0;
    int lateUpdates = 0;
    bool sleepy = false;
    bool wakeTwice = false;
    // A plain pointer that does not empty itself, so the test sets it back to null before the
    // component it names is destroyed.
    Component* wake = nullptr;
};

// The sleeper is created before the waker and so runs before it in each frame. Its count goes 1,
// 2, 4, 5, 6, 7 through the steps below.
TEST_F(EngineFixture, ASleepingComponentIsLeftOutOfTheFrameUntilWokenAndRunsOnceAFrame) {
    Poller* sleeper = nullptr;
    Poller* waker = nullptr;
    Load([&](Engine& e) {
        sleeper = e.CreateObject("sleeper")->AddComponent<Poller>();
        waker = e.CreateObject("waker")->AddComponent<Poller>();
        e.CreateObject("plain")->AddComponent<Other>();
    });
    sleeper->sleepy = true;
    engine.RunFrames(3);
    EXPECT_EQ(sleeper->updates, 1) << "asleep after its first Update";
    EXPECT_EQ(sleeper->lateUpdates, 3) << "LateUpdate is not put to sleep";
    EXPECT_EQ(waker->updates, 3);

    // Woken (twice) by a component that runs after it in the frame: called again in that frame,
    // once, and asleep again after.
    waker->wake = sleeper;
    waker->wakeTwice = true;
    // The sleeper is already asleep and passed over when the waker wakes it twice, yet it gets one
    // call, taking it from 1 to 2. It is still sleepy, so that call puts it back to sleep.
    engine.RunFrames(1);
    EXPECT_EQ(sleeper->updates, 2);
    waker->wake = nullptr;
    engine.RunFrames(2);
    EXPECT_EQ(sleeper->updates, 2);

    // Woken between frames and kept awake: once every frame from the next on.
    sleeper->sleepy = false;
    sleeper->WakeUpdates();
    sleeper->WakeUpdates();
    engine.RunFrames(2);
    EXPECT_EQ(sleeper->updates, 4);
    // It runs first, falls asleep and is woken later in the same frame: not run twice in it,
    // and still listed, so the next frame runs it.
    Poller* late = engine.CreateObject("late")->AddComponent<Poller>();  // runs after it
    sleeper->sleepy = true;
    late->wake = sleeper;
    engine.RunFrames(1);
    EXPECT_EQ(sleeper->updates, 5);
    late->wake = nullptr;
    sleeper->sleepy = false;
    engine.RunFrames(1);
    EXPECT_EQ(sleeper->updates, 6);

    // An inactive one is skipped but stays listed; a destroyed one is not woken.
    sleeper->gameObject()->SetActive(false);
    // The inactive frame adds nothing to the count. The sleeper was not asleep, so it runs in the
    // next frame without being woken again.
    engine.RunFrames(1);
    sleeper->gameObject()->SetActive(true);
    engine.RunFrames(1);
    EXPECT_EQ(sleeper->updates, 7);
    engine.Destroy(sleeper->gameObject());
    sleeper->WakeUpdates();  // its memory lasts until the frame's end
    engine.RunFrames(2);
    // The waker never slept, so its count is the sum of all frames run: 3 + 1 + 2 + 2 + 1 + 1 + 1
    // + 1 + 2 = 14.
    EXPECT_EQ(waker->updates, 14);
}

TEST(RetryPacer, GrowsGeometricallyWithinTheJitterAndStopsAtTheCap) {
    RetryPacer pacer(RetryPacer::Options{.first = 0.5, .factor = 2, .cap = 30, .jitter = 0.2}, 7);
    // The base doubles from 0.5 to 16, and the next value, 32, is cut to the cap of 30. Each delay
    // may lie up to 20 percent to either side of its base; the tiny extra margin allows for
    // rounding.
    const double expected[] = {0.5, 1, 2, 4, 8, 16, 30, 30, 30};
    for (double base : expected) {
        const double d = pacer.NextDelay();
        EXPECT_GE(d, base * 0.8 - 1e-12);
        EXPECT_LE(d, base * 1.2 + 1e-12);
    }
    // 36 is the cap of 30 plus its 20 percent of jitter. A thousand further calls show that the
    // delay does not creep up after the cap is reached.
    for (int i = 0; i < 1000; ++i) EXPECT_LE(pacer.NextDelay(), 36.0);
    pacer.Reset();
    // After a reset the base is 0.5 again, so the longest possible delay is 0.5 times 1.2, or 0.6.
    EXPECT_LE(pacer.NextDelay(), 0.6);
}

// Presses are collected between frames and take effect in OnFrame. The first frame reports the key
// as both down and held, the second only as held.
TEST(Input, AKeyPressedBetweenFramesIsDownForExactlyOneFrame) {
    Input in;
    FrameTime t;
    in.PressKey(Key::Escape);
    EXPECT_FALSE(in.BackKeyDown()) << "latched at the next frame";
    in.OnFrame(t);
    EXPECT_TRUE(in.BackKeyDown());
    EXPECT_TRUE(in.GetKey(Key::Escape));
    in.OnFrame(t);
    EXPECT_FALSE(in.BackKeyDown());
    EXPECT_TRUE(in.GetKey(Key::Escape));
    // Release, press and release again all fall between two frames. The next frame reports the
    // release and a key that is no longer held, so the last state wins.
    in.ReleaseKey(Key::Escape);
    in.PressKey(Key::Escape);
    in.ReleaseKey(Key::Escape);
    in.OnFrame(t);
    EXPECT_TRUE(in.GetKeyUp(Key::Escape));
    EXPECT_FALSE(in.GetKey(Key::Escape));
}

}  // namespace

namespace {
// The tag is taken by value and so lives in the routine itself. The predicate refers to it in
// every frame it is asked, which is valid while the routine is suspended.
Routine WaitForFlag(const bool& flag, std::string tag, std::vector<std::string>& log) {
    co_await Until([&flag, &tag] { return flag && !tag.empty(); });
    log.push_back(tag);
}

TEST_F(EngineFixture, UntilWaitsForItsPredicateFromTheNextFrameOn) {
    Load([](Engine&) {});
    auto* c = engine.CreateObject("o")->AddComponent<Other>();
    bool flag = true;
    std::vector<std::string> log;
    // Forty characters exceed the usual small-string buffer, so the text sits in allocated memory
    // that the routine has to keep alive across its waits.
    c->StartRoutine(WaitForFlag(flag, std::string(40, 'x'), log));
    EXPECT_TRUE(log.empty()) << "even a true predicate waits for the next frame";
    // The flag was true at the start and is cleared before any frame runs. The log stays empty, so
    // the predicate's value at the time of the call did not count.
    flag = false;
    engine.RunFrames(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    engine.RunFrames(1);
    EXPECT_EQ(log.size(), 1u);
}
}  // namespace
