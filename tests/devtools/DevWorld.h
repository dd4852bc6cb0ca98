#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/services/Input.h"
#include "support/AppHarness.h"

// The app's fakes on virtual time with a scene of the test's own: Scene() builds it and runs its
// first frame (every Start).
struct DevWorld {
    AppHarness app{[](Engine&) {}};

    void Scene(std::function<void(Engine&)> build) {
        app.engine().RegisterScene("Test" + std::to_string(++scenes_), std::move(build));
        app.LoadScene("Test" + std::to_string(scenes_));
        app.RunFrames(1);
    }
    Engine& engine() { return app.engine(); }
    Input& input() { return app.input(); }
    void Advance(double seconds) { app.Advance(seconds); }
    void Frames(int n = 1) { app.RunFrames(n); }

    // One touch for the next frame.
    void Touch(int finger, QPointF at, Input::Touch::Phase phase) {
        input().SetTouches({Input::Touch{.fingerId = finger, .position = at, .phase = phase}});
    }
    void Touches(std::vector<Input::Touch> touches) { input().SetTouches(std::move(touches)); }
    void NoTouches() { input().SetTouches({}); }
    // A key pressed and released, seen as down in the next frame.
    void Tap(Key k) {
        input().PressKey(k);
        Frames(1);
        input().ReleaseKey(k);
        Frames(1);
    }

private:
    int scenes_ = 0;
};
