#pragma once
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <map>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/CacheImage.h"

// The chat's full-screen picture viewer: pinch or the mouse wheel zooms between 1 and 10, the
// rotate button turns the picture by -90 degrees.
class PinchAndZoom final : public Component {
public:
    float MouseZoomSpeed = 1;
    float TouchZoomSpeed = 0.01f;
    float ZoomMinBound = 1;
    float ZoomMaxBound = 10;
    float zoomValue = 1;
    QPointer<ui::Image> Image_Content;
    QImage defaultSprite;
    CacheImage cacheImage;
    QPointer<ui::Button> bntRotateImage;
    int rot = 0;
    QSize baseSize{320, 320};

    void Start() override;
    void Update() override;
    void Zoom(float deltaMagnitudeDiff, float speed);
    void RotateImage();
    // Opens on a picture: the server's at `url` through the picture cache, else `own`; zoom 1,
    // upright.
    void Show(const std::string& url, const QImage* own);
    // Wheel steps since the last frame (forward positive), fed by the viewer's widget.
    void AddWheel(float steps) { wheel_ += steps; }

private:
    float wheel_ = 0;
    std::map<int, QPointF> lastTouches_;
};
