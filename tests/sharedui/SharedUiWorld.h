#pragma once
#include <memory>

#include "platform/runtime/Runtime.h"
#include "platform/services/Services.h"
#include "support/FakeImageDownloader.h"
#include "support/FakeSystemServices.h"

// An engine on virtual time with the small fakes and a scripted picture downloader, its window
// shown offscreen (Qt lays out only shown widgets). Tests build what they need with Scene().
struct SharedUiWorld {
    FakeSystemServices system;
    std::shared_ptr<FakeImageDownloader> pictures = std::make_shared<FakeImageDownloader>();
    std::unique_ptr<Engine> engine;

    SharedUiWorld() {
        Services s;
        system.Fill(s);
        s.imageDownloader = pictures;
        s.tickers.push_back(pictures);
        engine = std::make_unique<Engine>(std::move(s), Engine::Clock::Virtual);
        engine->window()->show();
    }

    // Builds a scene with `build` and runs its first frame (every Start).
    template <class F>
    void Scene(F build) {
        engine->RegisterScene("Test", [build](Engine& e) { build(e); });
        engine->LoadScene("Test");
        engine->RunFrames(1);
    }

    void Advance(double seconds) { engine->Advance(seconds); }
    double Time() const { return engine->time(); }
};
