#pragma once
#include <string>

#include "platform/runtime/Runtime.h"

// The booking scene's one component: opens the subject's booking page in the in-app browser
// half a second after the scene starts, and takes the user back to the main scene when they
// leave the browser (its back button or the device back key).
class BrowserOpener final : public Component {
public:
    std::string pageToOpen;  // the booking address last built

    static constexpr double kOpenDelaySeconds = 0.5;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnButtonClicked();
    void ReturnToBase();
    void OnClearCacheClicked();

    bool returned() const { return returned_; }

private:
    Routine OpenAfterDelay();
    bool returned_ = false;
};
