#pragma once
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include "platform/runtime/Runtime.h"
#include "platform/services/Video.h"

class PlayerVideo;

// The double tap on the video: a tap between 0.1 s and 0.5 s after the first tap of a series
// skips `avanceTime` seconds forward when the last press lay right of the video's centre, back
// when it lay left of it. The mouse stands in for touches.
class DoubleClick final : public Component {
public:
    static constexpr double kSeriesSeconds = 0.5;
    static constexpr double kMinGapSeconds = 0.1;
    static constexpr double kMaxGapSeconds = 1.0;

    Ref<PlayerVideo> playerVideo;
    float avanceTime = 10;
    bool AvanceTime = false, RecedeTime = false;
    float time = 0;
    bool clicked = false;
    bool doubleClick = false;
    QPointF currentMouseClickWorldSpace;
    // The tap area: a press is placed relative to its centre.
    QPointer<QWidget> tapArea;

    void Start() override;
    void Update() override;
    void Click();

    // A window position relative to the tap area's centre (y up), as the main camera maps it.
    QPointF ToWorld(QPointF windowPosition) const;
};

// Asks its hosted player to load and play when it starts.
class PlayVideo final : public Component {
public:
    HostedVideoPlayer* player = nullptr;
    StreamingVideoPlayer* mediaplayer = nullptr;

    void Start() override;
    void Start2();
};
