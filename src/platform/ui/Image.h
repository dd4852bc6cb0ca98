#pragma once
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "platform/ui/Color.h"
#include "platform/ui/Drawing.h"

namespace ui {

// A picture scaled to the widget's rectangle and multiplied by its colour (alpha included);
// without a picture it is a flat rectangle of that colour. Rounded corners, a circular mask
// and a rotation about its centre are drawing options.
class Image : public QWidget {
    Q_OBJECT
public:
    explicit Image(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    void SetPicture(const QPixmap& picture) { SetPicture(picture.toImage()); }
    void ClearPicture();
    bool HasPicture() const { return !picture_.isNull(); }
    const QImage& Picture() const { return picture_; }

    // The tint of the picture, or the fill when there is none. White leaves a picture as it is.
    void SetColor(const Color& color);
    Color GetColor() const { return color_; }

    void SetPreserveAspect(bool keep);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetCornerRadius(qreal radius);
    qreal CornerRadius() const { return radius_; }
    void SetCircular(bool circular);  // an ellipse inside the rectangle: user photos
    bool Circular() const { return circular_; }
    // Degrees about the centre, counter-clockwise like the engine's z rotation.
    void SetRotation(float degrees);
    float Rotation() const { return rotation_; }
    // Off: nothing is drawn, while the widget and its children stay.
    void SetGraphicEnabled(bool on);
    bool GraphicEnabled() const { return graphicEnabled_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    Color color_;
    bool preserveAspect_ = false;
    qreal radius_ = 0;
    bool circular_ = false;
    float rotation_ = 0;
    bool graphicEnabled_ = true;
    detail::TintedPictureCache cache_;
};

}  // namespace ui
