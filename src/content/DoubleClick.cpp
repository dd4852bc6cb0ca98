#include "content/DoubleClick.h"

#include "content/PlayerVideo.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"

void DoubleClick::Start() {
    Lazy(playerVideo, true);
    time = 0;
}

QPointF DoubleClick::ToWorld(QPointF windowPosition) const {
    QWidget* area = tapArea.data();
    if (!area) return windowPosition;
    const QPointF local = area->mapFrom(area->window(), windowPosition.toPoint());
    return {local.x() - area->width() / 2.0, area->height() / 2.0 - local.y()};
}

void DoubleClick::Update() {
    if (Input* input = services().input.get()) {
        bool pressed = input->GetMouseButtonDown(0);
        QPointF at = input->MousePosition();
        for (const Input::Touch& t : input->Touches())
            if (t.phase == Input::Touch::Phase::Began) {
                pressed = true;
                at = t.position;
            }
        if (pressed) {
            currentMouseClickWorldSpace = ToWorld(at);
            if (currentMouseClickWorldSpace.x() > 0) {
                AvanceTime = true;
                RecedeTime = false;
            } else if (currentMouseClickWorldSpace.x() < 0) {
                AvanceTime = false;
                RecedeTime = true;
            }
        }
    }

    if (clicked) {
        time += static_cast<float>(engine().deltaTime());
        if (time >= kSeriesSeconds) {
            clicked = false;
            doubleClick = false;
        }
    } else {
        time = 0;
    }

    if (doubleClick) {
        doubleClick = false;
        if (PlayerVideo* page = Lazy(playerVideo, true)) {
            if (AvanceTime) page->AvanceVideo(avanceTime);
            if (RecedeTime) page->Recede(avanceTime);
        }
        Log("doubleClick");
    }
}

void DoubleClick::Click() {
    clicked = true;
    Log("Click");
    if (time > kMinGapSeconds && time < kMaxGapSeconds) doubleClick = true;
}

void PlayVideo::Start() {
    if (player) player->LoadAndPlay();
}

void PlayVideo::Start2() {
    if (mediaplayer) mediaplayer->Play();
}
