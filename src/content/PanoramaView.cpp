/*
 * Paints a window onto a wide picture, placed by a yaw and a pitch. PanoramaCamera passes its
 * object's Euler angles to SetAngles in LateUpdate, a changed angle asks for a repaint, and
 * paintEvent draws the picture where PictureOffset puts it. SamplePicture supplies the image until
 * SetPicture replaces it.
 */
#include "content/PanoramaView.h"

#include <QPainter>
#include <cmath>

#include "platform/runtime/Transform3D.h"

PanoramaView::PanoramaView(QWidget* parent) : QWidget(parent), picture_(SamplePicture()) {
    setObjectName("PanoramaView");
}

void PanoramaView::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void PanoramaView::SetAngles(float yawDegrees, float pitchDegrees) {
    // The camera calls this every frame, so unchanged angles must not cause a repaint.
    if (yawDegrees == yaw_ && pitchDegrees == pitch_) return;
    yaw_ = yawDegrees;
    pitch_ = pitchDegrees;
    update();
}

QPointF PanoramaView::PictureOffset() const {
    if (picture_.isNull() || height() <= 0) return {};
    // The picture is scaled so its 180 degrees of height span twice the view's height.
    const double scale = 2.0 * height() / picture_.height();
    const double w = picture_.width() * scale;
    // An upward look arrives as an angle just under 360: 350 becomes -10, which moves the picture
    // down instead of almost two view heights up.
    const double pitch = pitch_ > 180 ? pitch_ - 360 : pitch_;   // -180..180, positive looks down
    const double x = -std::fmod(double(yaw_) / 360.0 * w, w);
    // With a view 400 high the picture is 800 high, so pitch 0 gives y = -200 and puts the horizon
    // in the middle, at 200. Pitch 90 gives -600, with the picture's bottom edge in the middle.
    const double y = height() / 2.0 - picture_.height() * scale / 2.0 - pitch / 180.0 * picture_.height() * scale;
    return {x, y};
}

void PanoramaView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(10, 12, 20));
    if (picture_.isNull()) return;
    const double scale = 2.0 * height() / picture_.height();
    const QSizeF size(picture_.width() * scale, picture_.height() * scale);
    const QPointF at = PictureOffset();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Twice, so the seam of the 360 degrees never shows.
    for (int copy = 0; copy < 2; ++copy)
        p.drawImage(QRectF(QPointF(at.x() + copy * size.width(), at.y()), size), picture_);
}

QImage PanoramaView::SamplePicture(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, size.height() / 2.0);
    sky.setColorAt(0, QColor(20, 40, 110));
    sky.setColorAt(1, QColor(120, 170, 230));
    p.fillRect(QRectF(0, 0, size.width(), size.height() / 2.0), sky);
    p.fillRect(QRectF(0, size.height() / 2.0, size.width(), size.height() / 2.0), QColor(60, 110, 60));
    p.setPen(QColor(255, 255, 255, 160));
    QFont f = p.font();
    f.setPixelSize(size.height() / 18);
    p.setFont(f);
    const char* marks[] = {"N", "L", "S", "O"};
    for (int i = 0; i < 4; ++i) {
        const double x = size.width() * i / 4.0;
        p.drawLine(QPointF(x, 0), QPointF(x, size.height()));
        p.drawText(QRectF(x + 8, size.height() / 2.0 - f.pixelSize() * 1.6, 200, f.pixelSize() * 1.4), marks[i]);
    }
    for (int i = 1; i < 6; ++i) p.drawLine(QPointF(0, size.height() * i / 6.0), QPointF(size.width(), size.height() * i / 6.0));
    return img;
}

void PanoramaCamera::LateUpdate() {
    auto* t = GetComponent<Transform3D>();
    if (!t || !view) return;
    const QVector3D e = t->eulerAngles();
    view->SetAngles(e.y(), e.x());
}
