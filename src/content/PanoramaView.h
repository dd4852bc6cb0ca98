#pragma once
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "platform/runtime/Runtime.h"

// What a camera in the middle of a 360-degree picture sees, on a flat screen: the wide picture
// (360 degrees across, 180 high) shifted by the yaw and the pitch of the view.
class PanoramaView final : public QWidget {
public:
    explicit PanoramaView(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);   // equirectangular, twice as wide as high
    void SetAngles(float yawDegrees, float pitchDegrees);
    float Yaw() const { return yaw_; }
    float Pitch() const { return pitch_; }
    // Where the picture's left edge and its horizon are drawn, in widget pixels.
    QPointF PictureOffset() const;

    // A drawn stand-in: a sky, a horizon and a compass band.
    static QImage SamplePicture(QSize size = {1440, 720});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    float yaw_ = 0;
    float pitch_ = 0;
};

// Shows the look of the Transform3D on its object in the PanoramaView `view`, each frame.
class PanoramaCamera final : public Component {
public:
    QPointer<PanoramaView> view;
    void LateUpdate() override;
};
