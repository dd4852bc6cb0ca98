#pragma once
#include <QImage>
#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/services/Device.h"
#include "platform/ui/Button.h"
#include "ui/RectSize.h"

class Page;

// A rectangle of the video area's layout: the widget it sizes, with the corner offsets and the
// anchored position the layout gives it. Sizes go through the widget's declared size, which the
// layouts honour.
struct VideoRect {
    QPointer<QWidget> widget;
    Vector2 offsetMin, offsetMax, anchoredPosition;
    float width = -1, height = -1;   // the sizes last set along each axis, unrounded; -1: none

    float Width() const;    // the set width, else the widget's
    float Height() const;   // the set height, else the widget's
    void SetVerticalSize(float height);
    void SetHorizontalSize(float width);
    // Insets the rectangle's content by its corner offsets: the lower-left one counts inwards
    // (left, bottom), the upper-right one outwards (right, top); an outward inset is none.
    void ApplyOffsets();
};

// The layout of the video area: in portrait it sits in a holder near the top of the video page,
// sized from its width, with the notes list below; in full screen it moves into the full-screen
// holder and the screen turns to landscape. The switch follows the device's orientation each
// frame and the full-screen button. It also shows and hides the video's control buttons.
class FullScreenMode final : public Component {
public:
    static constexpr double kButtonsShownSeconds = 3.0;
    static constexpr ui::Color32 kPortraitBackground{37, 40, 50, 255};

    float BottomActive = 0, TopActive = 0, LeftActive = 0, RightActive = 0;
    VideoRect rectTransform;        // the video area's own rectangle
    Ref<Page> screenCurse;          // the page whose background turns black in full screen
    Ref<Object> Screen16x9;         // portrait holder of recorded videos
    Ref<Object> ScreenLive;         // portrait holder while isLive
    Ref<Object> ScreenFull;         // full-screen holder
    bool isLive = false;
    Ref<Object> Notes_Objetcts;
    QPointer<ui::Button> bntFullScreen;
    Ref<Object> Buttons_Video;
    Ref<Object> panelTop;
    QImage FullScreenOn, FullScreenOff;
    VideoRect With_Aspectio_Area;
    VideoRect PanelTopVideo;
    VideoRect Scroll_Notes;
    VideoRect Screen16x9Rect;
    VideoRect ScreenLiveRect;
    bool fullscreen = false;
    bool goFull = false;
    bool exitFull = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void FullScreen(bool changeFullscreen);
    void Change_AspectioVideo();
    void ViewButtons();
    void HideButtons();

    // The orientation the screen shows. While it turns by itself the device reports automatic
    // rotation; the last orientation it was turned to stands for it then.
    ScreenOrientation ScreenShows();

private:
    // The full-screen or the portrait layout: holder, screen mode, button, top panel, colours.
    void ShowLayout(bool full);
    void ApplyOwnOffsets();
    void ColorBackground(bool black);
    void DrawFullHolder(bool on);
    Object* PortraitHolder() const;
    void MoveUnder(Object* holder);

    ScreenOrientation lastShown_ = ScreenOrientation::Portrait;
};

// Resizes one element of the video area (a button) when full screen is entered and left:
// `width` is its vertical size and `height` its horizontal one, three times as large in full
// screen.
class Video_ElementsSizes final : public Component {
public:
    Ref<FullScreenMode> fullScreen;
    float width = 60;
    float height = 40;
    bool goFull = false;

    void Start() override;
    void Update() override;
};
