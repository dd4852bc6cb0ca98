/*
 * Runs one looping video and its overlay of controls. Awake chooses the address and the player,
 * Start loads the video without playing it, and Update copies the position to the slider unless
 * the user is moving it. The methods that use the player do nothing when the device offers none.
 */
#include "content/Video.h"

#include <QLayout>

#include "platform/services/Log.h"

void Video::Awake() {
    // Only blanks are filled, so an address or a player set before Awake is kept.
    if (urlVideo.empty()) urlVideo = services().backend.Api("/media/clip.mp4");
    if (!videoPlayer && services().video) videoPlayer = services().video->CreateUrlPlayer();
}

void Video::Start() {
    if (!videoPlayer) {
        Log("Video: no video player on this device");
        return;
    }
    videoPlayer->SetLooping(true);
    LoadVideo();
    if (bntPlayPause) bntPlayPause->AddListener([this] { PlayPause_Click(); });
}

void Video::Update() {
    if (!videoPlayer) return;
    // The player logs its own failures; its events are read so they do not pile up.
    videoPlayer->Streaming().TakeEvents();
    // Frame 150 of 600 gives 0.25.
    const int64_t frames = videoPlayer->FrameCount();
    // Until the length is known there is no fraction to show.
    timeVideo = frames > 0 ? float(double(videoPlayer->Frame()) / double(frames)) : 0.0f;
    if (!avanceTime && frameViwer) frameViwer->SetValueWithoutNotify(timeVideo);
}

void Video::LoadVideo() { LoadVideo(urlVideo); }

void Video::LoadVideo(const std::string& url) {
    if (videoPlayer) videoPlayer->SetUrl(url);
}

void Video::AttachView() {
    if (!renderTexture || !videoPlayer) return;
    QWidget* view = videoPlayer->View();
    // Each Play comes through here; a view already in place is left alone.
    if (!view || view->parentWidget() == renderTexture) return;
    view->setParent(renderTexture);
    if (QLayout* layout = renderTexture->layout()) layout->addWidget(view);
    else view->setGeometry(renderTexture->rect());
    view->show();
}

void Video::Play() {
    if (!videoPlayer) return;
    AttachView();
    videoPlayer->Play();
    if (bntPlayPause) bntPlayPause->SetPicture(imgPause);
    HideUI_Viwer();
}

void Video::Pause() {
    if (!videoPlayer) return;
    videoPlayer->Pause();
    // The picture shows what the next click does: play while paused, pause while playing.
    if (bntPlayPause) bntPlayPause->SetPicture(imgPlay);
    // A paused video keeps its controls: the hide asked for by Play no longer applies.
    CancelInvoke(&Video::HideUI_ViwerNow);
    ShowUI_Viwer();
}

void Video::Stop() {
    if (videoPlayer) videoPlayer->Stop();
}

void Video::PlayPause_Click() {
    if (!videoPlayer) return;
    if (videoPlayer->IsPaused()) Play();
    else Pause();
}

// The flag is stored first, even without a player, and holds Update off the slider until it is
// cleared. A slider at 0.25 over 600 frames seeks to frame 150.
void Video::changeSliderValue(bool avance) {
    avanceTime = avance;
    if (!videoPlayer || !frameViwer) return;
    videoPlayer->SetFrame(int64_t(double(frameViwer->Value()) * double(videoPlayer->FrameCount())));
}

// Hiding goes through the delay, showing is immediate.
void Video::PreviewUI_Viwer() {
    if (UI_Viwer && UI_Viwer->activeSelf()) HideUI_Viwer();
    else ShowUI_Viwer();
}

void Video::ShowUI_Viwer() {
    if (UI_Viwer) UI_Viwer->SetActive(true);
}

void Video::HideUI_Viwer() { Invoke(&Video::HideUI_ViwerNow, kOverlayHideDelay); }

void Video::HideUI_ViwerNow() {
    if (UI_Viwer) UI_Viwer->SetActive(false);
}
