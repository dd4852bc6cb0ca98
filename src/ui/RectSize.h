#pragma once
#include <QSizeF>

class QWidget;
class Object;

// Two reals, as the scene gives sizes and gaps.
struct Vector2 {
    float x = 0, y = 0;
    constexpr bool operator==(const Vector2&) const = default;
};

// The size a widget declares for itself: its layout-element preferred width or height when it
// has one, else the size it was given, else its size hint. This is what the resizers and the
// grids measure; the layouts of the UI base honour it.
QSizeF DeclaredSize(const QWidget* widget);
// Declares a new width or height (a layout-element preference, applied at once too). Nothing
// changes, and no layout is marked dirty, when the value is the one already declared.
void SetDeclaredWidth(QWidget* widget, float width);
void SetDeclaredHeight(QWidget* widget, float height);

// The widget of an object that holds its children's widgets: the content of a scroll view,
// else the object's own widget (null when it has none).
QWidget* ContentWidget(const Object& object);
