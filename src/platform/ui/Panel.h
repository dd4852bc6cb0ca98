#pragma once
#include <QWidget>

#include "platform/ui/Color.h"

namespace ui {

// A rectangle with a background colour (RGBA; clear by default) and optional rounded corners:
// the base of pages, cards and layout groups.
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);
    Panel(const Color& color, QWidget* parent = nullptr);

    void SetColor(const Color& color);
    Color GetColor() const { return color_; }
    void SetCornerRadius(qreal radius);
    qreal CornerRadius() const { return radius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color color_ = Color::Clear();
    qreal radius_ = 0;
};

}  // namespace ui
