// The harness's wait for a condition against real transports: virtual time must not run ahead
// of a real answer that is still on its way, and must run freely when nothing real is pending.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "support/AppHarness.h"

namespace {

// A real-time transport: every call is answered by a Qt timer after `delayMs` of wall clock.
class SlowHttp final : public Http {
public:
    explicit SlowHttp(int delayMs) : delayMs_(delayMs) {}
    HttpCallPtr Send(HttpRequest request) override {
        auto call = std::make_shared<HttpCall>(std::move(request));
        std::weak_ptr<HttpCall> weak = call;
        QTimer::singleShot(delayMs_, [weak] {
            if (auto c = weak.lock()) {
                HttpReply r;
                r.status = 200;
                r.text = "{}";
                c->Complete(std::move(r));
            }
        });
        return call;
    }

private:
    int delayMs_;
};

AppHarness::SceneRegistry EmptyScene() {
    return [](Engine& e) { e.RegisterScene("Empty", [](Engine&) {}); };
}

TEST(HarnessClock, VirtualTimeWaitsForARealAnswerAndRunsFreelyOtherwise) {
    AppHarness app(AppHarness::RealHttp{std::make_shared<SlowHttp>(300), "http://127.0.0.1:9", "", nullptr, nullptr}, EmptyScene());
    app.LoadScene("Empty");
    app.RunFrames(1);

    const double before = app.engine().time();
    QElapsedTimer wall;
    wall.start();
    HttpCallPtr call = app.engine().services().http->Get("http://127.0.0.1:9/prod/x");
    EXPECT_TRUE(app.RealWorkPending());
    ASSERT_TRUE(app.RunUntil([&] { return call->Done(); }));
    const double realSeconds = static_cast<double>(wall.elapsed()) / 1000.0;
    const double virtualSeconds = app.engine().time() - before;
    // Unheld, the loop runs thousands of frames (tens of virtual seconds) in 0.3 s of wall clock.
    EXPECT_LE(virtualSeconds, realSeconds + 2 * app.engine().fixedStep());
    EXPECT_FALSE(app.RealWorkPending());

    // Nothing real pending: a minute of virtual time passes well within the wall-clock cap.
    const double from = app.engine().time();
    EXPECT_TRUE(app.RunUntil([&] { return app.engine().time() - from >= 60; }, 15000));
}

TEST(HarnessClock, AnotherRealSourceHoldsVirtualTimeToo) {
    AppHarness app(EmptyScene());
    app.LoadScene("Empty");
    app.RunFrames(1);
    bool playing = true;
    QTimer::singleShot(200, [&] { playing = false; });
    app.HoldWhile([&] { return playing; });

    const double before = app.engine().time();
    QElapsedTimer wall;
    wall.start();
    ASSERT_TRUE(app.RunUntil([&] { return !playing; }));
    EXPECT_LE(app.engine().time() - before,
              static_cast<double>(wall.elapsed()) / 1000.0 + 2 * app.engine().fixedStep());
}

}  // namespace
