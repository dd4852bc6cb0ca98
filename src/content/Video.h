#pragma once
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/services/Video.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

// A simple video view: a looping video from an address, a play/pause button, a frame slider and
// an overlay of controls that hides itself during playback.
class Video final : public Component {
public:
    std::unique_ptr<UrlVideoPlayer> videoPlayer;
    std::string urlVideo;                // empty at creation: the back end's test clip
    QPointer<ui::Slider> frameViwer;
    bool avanceTime = false;             // the user is moving the slider
    float timeVideo = 0;                 // current frame / number of frames
    QPointer<ui::Button> bntPlayPause;
    QImage imgPlay, imgPause;
    QPointer<QWidget> renderTexture;     // where the picture is drawn; the player's view goes in
    Ref<Object> UI_Viwer;                // the overlay of controls

    static constexpr double kOverlayHideDelay = 2.0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void LoadVideo();
    void LoadVideo(const std::string& url);
    void Play();
    void Pause();
    void Stop();
    void PlayPause_Click();
    void changeSliderValue(bool avance);
    void ApplyTimeAvanced() { avanceTime = false; }
    void PreviewUI_Viwer();
    void ShowUI_Viwer();
    void HideUI_Viwer();   // hides the overlay 2 s later

private:
    void HideUI_ViwerNow();
    void AttachView();
};
