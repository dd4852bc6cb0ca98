#include "content/FullScreenMode.h"

#include <algorithm>
#include <cmath>

#include "platform/services/Device.h"
#include "platform/ui/LayoutGroup.h"
#include "shell/Page.h"

// ---- Rectangles ----------------------------------------------------------------------------

float VideoRect::Width() const {
    if (width >= 0) return width;
    return widget ? static_cast<float>(widget->width()) : 0.f;
}

float VideoRect::Height() const {
    if (height >= 0) return height;
    return widget ? static_cast<float>(DeclaredSize(widget).height()) : 0.f;
}

void VideoRect::SetVerticalSize(float h) {
    height = h;
    SetDeclaredHeight(widget, h);
}

void VideoRect::SetHorizontalSize(float w) {
    width = w;
    SetDeclaredWidth(widget, w);
}

void VideoRect::ApplyOffsets() {
    if (!widget) return;
    const auto inset = [](float v) { return std::max(0, static_cast<int>(std::lround(v))); };
    const QMargins margins(inset(offsetMin.x), inset(-offsetMax.y), inset(-offsetMax.x), inset(offsetMin.y));
    if (widget->contentsMargins() != margins) widget->setContentsMargins(margins);
}

// ---- Layout --------------------------------------------------------------------------------

namespace {
constexpr float kAspect = 0.5555f;   // close to 9/16, plus the 12 of the frame
float PortraitHeight(float width) { return 12 + width * kAspect; }
}  // namespace

void FullScreenMode::Awake() {
    if (!rectTransform.widget) rectTransform.widget = gameObject()->widget();
}

void FullScreenMode::Start() {
    if (bntFullScreen) bntFullScreen->SetPicture(FullScreenOff);
    exitFull = false;
    fullscreen = false;
    goFull = false;
}

ScreenOrientation FullScreenMode::ScreenShows() {
    const ScreenOrientation now = services().device ? services().device->Orientation() : ScreenOrientation::Portrait;
    if (now != ScreenOrientation::AutoRotation) lastShown_ = now;
    return lastShown_;
}

void FullScreenMode::Update() {
    // The "u", "p" and "o" layout shortcuts are not read: they are plain letters, and a note
    // being typed under the video would trigger them.
    const ScreenOrientation shown = ScreenShows();
    if (shown == ScreenOrientation::LandscapeLeft && !goFull) {
        ShowLayout(true);
        exitFull = false;
        fullscreen = true;
        goFull = true;
    } else if (shown == ScreenOrientation::Portrait && !exitFull) {
        ShowLayout(false);
        exitFull = true;
        fullscreen = false;
        goFull = false;
    }
}

void FullScreenMode::Change_AspectioVideo() {
    const float a = PortraitHeight(Screen16x9Rect.Width());
    With_Aspectio_Area.SetVerticalSize(a);
    With_Aspectio_Area.anchoredPosition = {0, -a / 2 - PanelTopVideo.Height()};

    // The holders take the offsets the other way round than the area's own.
    for (VideoRect* holder : {&Screen16x9Rect, &ScreenLiveRect}) {
        holder->offsetMax = {LeftActive, BottomActive};
        holder->offsetMin = {RightActive, TopActive};
        holder->SetVerticalSize(PortraitHeight(holder->Width()));
        holder->ApplyOffsets();
    }

    // The page's column already puts the area right under the top panel and the notes right
    // under the area, where this position and these offsets say; insetting the notes by them
    // would push the list down by the video's height a second time.
    Scroll_Notes.offsetMin = {0, 0};
    Scroll_Notes.offsetMax = {0, -(With_Aspectio_Area.Height() + PanelTopVideo.Height())};
}

void FullScreenMode::FullScreen(bool changeFullscreen) {
    if (changeFullscreen) fullscreen = !fullscreen;
    if (Device* device = services().device.get())
        device->SetOrientation(fullscreen ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
    ShowLayout(fullscreen);
}

void FullScreenMode::ShowLayout(bool full) {
    MoveUnder(full ? ScreenFull.get() : PortraitHolder());
    if (Device* device = services().device.get()) device->SetFullScreen(full);
    if (bntFullScreen) bntFullScreen->SetPicture(full ? FullScreenOn : FullScreenOff);
    if (panelTop) panelTop->SetActive(!full);
    ApplyOwnOffsets();
    ColorBackground(full);
    DrawFullHolder(full);
}

void FullScreenMode::ViewButtons() {
    Object* buttons = Buttons_Video.get();
    if (!buttons) return;
    if (!buttons->activeSelf()) {
        CancelInvoke(&FullScreenMode::HideButtons);
        buttons->SetActive(true);
        Invoke(&FullScreenMode::HideButtons, kButtonsShownSeconds);
    } else {
        buttons->SetActive(false);
    }
}

void FullScreenMode::HideButtons() {
    if (Buttons_Video) Buttons_Video->SetActive(false);
}

void FullScreenMode::ApplyOwnOffsets() {
    rectTransform.offsetMin = {LeftActive, BottomActive};
    rectTransform.offsetMax = {RightActive, TopActive};
    rectTransform.ApplyOffsets();
}

void FullScreenMode::ColorBackground(bool black) {
    Page* page = screenCurse.get();
    if (!page) return;
    if (auto* panel = page->gameObject()->widgetAs<ui::Panel>())
        panel->SetColor(black ? ui::Color::Black() : ui::Color(kPortraitBackground));
}

void FullScreenMode::DrawFullHolder(bool on) {
    Object* holder = ScreenFull.get();
    if (!holder) return;
    // The holder covers the whole window: off, it must neither draw nor take taps.
    holder->SetLayerEnabled(on);
    if (auto* panel = holder->widgetAs<ui::Panel>()) panel->SetColor(on ? ui::Color::Black() : ui::Color::Clear());
}

Object* FullScreenMode::PortraitHolder() const { return isLive && ScreenLive ? ScreenLive.get() : Screen16x9.get(); }

void FullScreenMode::MoveUnder(Object* holder) {
    if (!holder) return;
    // Only the portrait holder that holds the area takes room on the page.
    if (holder == Screen16x9.get() || holder == ScreenLive.get()) {
        if (ScreenLive) ScreenLive->SetActive(holder == ScreenLive.get());
        if (Screen16x9) Screen16x9->SetActive(holder == Screen16x9.get());
    }
    if (gameObject()->parent() != holder) gameObject()->SetParent(holder);
}

// ---- Element sizes -------------------------------------------------------------------------

void Video_ElementsSizes::Start() { Lazy(fullScreen); }

void Video_ElementsSizes::Update() {
    FullScreenMode* mode = Lazy(fullScreen);
    if (!mode) return;
    QWidget* w = gameObject()->widget();
    if (mode->fullscreen && !goFull) {
        SetDeclaredHeight(w, width * 3);
        SetDeclaredWidth(w, height * 3);
        goFull = true;
    } else if (!mode->fullscreen && goFull) {
        SetDeclaredHeight(w, width);
        SetDeclaredWidth(w, height);
        goFull = false;
    }
}
